/*
 * Gives path-addressed access to registry::Registry. Every public operation first re-checks m_key
 * through setKey, then splits it at backslashes into a root name, a key path and, unless the path
 * ends with a backslash, a value name. getRoot resolves the root through a fixed name table, and
 * OpenKey checks that the key exists before the store is used. Errors go through fehler as
 * ObjektFehler numbered ObjektFehlerBasis plus the class number. delKey returns store failures
 * instead of throwing them, and KeyExists turns thrown errors into false.
 */
#include "session/clsRegistry.h"

#include <QRegularExpression>
#include <QtDebug>

namespace {
QString gequotet(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// "ROOT\a\b\name" -> ("ROOT\a\b", "name")
QPair<QString, QString> amLetztenTrennen(const QString &pfad)
{
    // Callers first make sure a backslash exists. Without one, left(-1) and mid(0) would both
    // return the whole text.
    const qsizetype pos = pfad.lastIndexOf(QLatin1Char('\\'));
    return {pfad.left(pos), pfad.mid(pos + 1)};
}

QString binaerText(const QByteArray &bytes)
{
    QStringList paare;
    for (const char b : bytes) {
        // Two uppercase hex digits per byte, joined by single spaces: bytes 10 and 255 give "0A
        // FF", and no bytes give "". Type 3 of setValue reads this form back.
        paare << QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
    }
    return paare.join(QLatin1Char(' '));
}
} // namespace

clsRegistry::clsRegistry() = default;

clsRegistry::clsRegistry(const registry::Registry &registry)
    : m_registry(registry)
{}

void clsRegistry::fehler(int nummer, const QString &quelle, const QString &beschreibung)
{
    // Never returns, which is why getRoot and getValue can end on a call to fehler without a
    // return.
    throw ObjektFehler(ObjektFehlerBasis + nummer, quelle, beschreibung);
}

void clsRegistry::setKey(const QString &key)
{
    // Every operation calls setKey(m_key) first, so an unset key raises 514 before the store is
    // touched.
    if (key.isEmpty() || key == QLatin1String("\\")) {
        fehler(514, QStringLiteral("Let Key"), QStringLiteral("Ungültiger Schlüssel"));
    }
    m_key = key;
}

registry::Wurzel clsRegistry::getRoot(const QString &name) const
{
    using registry::Wurzel;
    // Built once. Short and long names both match, ignoring case: "hklm" and "HKEY_LOCAL_MACHINE"
    // both give LokaleMaschine.
    static const QList<QPair<QStringList, Wurzel>> tabelle{
        {{QStringLiteral("HKCU"), QStringLiteral("HKEY_CURRENT_USER")}, Wurzel::AktuellerBenutzer},
        {{QStringLiteral("HKLM"), QStringLiteral("HKEY_LOCAL_MACHINE")}, Wurzel::LokaleMaschine},
        {{QStringLiteral("HKU"), QStringLiteral("HKEY_USERS")}, Wurzel::Benutzer},
        {{QStringLiteral("HKDD"), QStringLiteral("HKEY_DYN_DATA")}, Wurzel::DynamischeDaten},
        {{QStringLiteral("HKCC"), QStringLiteral("HKEY_CURRENT_CONFIG")}, Wurzel::AktuelleKonfiguration},
        {{QStringLiteral("HKCR"), QStringLiteral("HKEY_CLASSES_ROOT")}, Wurzel::Klassen},
    };
    for (const auto &[namen, wurzel] : tabelle) {
        if (namen.contains(name, Qt::CaseInsensitive)) {
            return wurzel;
        }
    }
    fehler(515, QStringLiteral("getRoot"), QStringLiteral("Unbekannter Hauptschlüssel: ") + gequotet(name));
}

clsRegistry::OffenerSchluessel clsRegistry::OpenKey(const QString &pfad)
{
    const qsizetype pos = pfad.indexOf(QLatin1Char('\\'));
    if (pos < 0) {
        // A bare root name is returned without asking the store, so a root is never checked.
        return {getRoot(pfad), QString()};
    }
    // Only the first backslash splits: "HKCU\a\b" gives root HKCU and path "a\b".
    OffenerSchluessel s{getRoot(pfad.left(pos)), pfad.mid(pos + 1)};
    const long code = registry::CodeVon(m_registry.schluesselPruefen(s.wurzel, s.pfad));
    if (code != registry::Code::Erfolg) {
        fehler(516, QStringLiteral("OpenKey"),
               QStringLiteral("Kann Schlüssel nicht öffnen ") + gequotet(s.pfad) + QStringLiteral(", Error # ")
                   + QString::number(code));
    }
    return s;
}

runtime::Ergebnis<void> clsRegistry::delKey()
{
    setKey(m_key);
    QString pfad = m_key;
    if (!pfad.contains(QLatin1Char('\\'))) {
        fehler(514, QStringLiteral("delKey"), QStringLiteral("Ungültiger Schlüssel!"));
    }
    // "HKCU\a\" deletes key a. "HKCU\a\\" raises 514. "HKCU\" becomes "HKCU" after the chop and is
    // refused with a returned code, not a thrown error.
    const bool istSchluessel = pfad.endsWith(QLatin1Char('\\'));
    if (istSchluessel) {
        pfad.chop(1);
        if (pfad.endsWith(QLatin1Char('\\'))) {
            fehler(514, QStringLiteral("delKey"), QStringLiteral("Ungültiger Schlüssel!"));
        }
        if (!pfad.contains(QLatin1Char('\\'))) {
            return registry::Fehler(registry::Code::ZugriffVerweigert); // a root cannot be deleted
        }
    }
    const auto [elternPfad, letztes] = amLetztenTrennen(pfad);
    const OffenerSchluessel eltern = OpenKey(elternPfad);
    if (istSchluessel) {
        // The parent may be the root itself, with an empty path: "HKCU\a\" opens "HKCU" and
        // deletes "a".
        const QString ziel = eltern.pfad.isEmpty() ? letztes : eltern.pfad + QLatin1Char('\\') + letztes;
        return m_registry.schluesselLoeschen(eltern.wurzel, ziel);
    }
    // "HKCU\a\v" opens "HKCU\a" (516 if missing) and deletes value v there.
    return m_registry.wertLoeschen(eltern.wurzel, eltern.pfad, letztes);
}

QStringList clsRegistry::regEnum()
{
    setKey(m_key);
    QString pfad = m_key;
    // Both forms name a key: "HKCU\a\" lists the subkeys of a, and "HKCU\a" lists the value names
    // inside a.
    const bool unterschluessel = pfad.endsWith(QLatin1Char('\\'));
    if (unterschluessel) {
        pfad.chop(1);
    }
    const OffenerSchluessel s = OpenKey(pfad);
    // A key that went meanwhile has no names.
    return (unterschluessel ? m_registry.unterschluessel(s.wurzel, s.pfad) : m_registry.wertNamen(s.wurzel, s.pfad))
        .wertOder({});
}

QString clsRegistry::getValue()
{
    setKey(m_key);
    if (!m_key.contains(QLatin1Char('\\'))) {
        fehler(514, QStringLiteral("getValue"), QStringLiteral("Ungültiger Schlüssel: ") + gequotet(m_key));
    }
    // "HKCU\a\v" reads value v of key "HKCU\a". "HKCU\v" reads v directly under the root.
    const auto [schluesselPfad, name] = amLetztenTrennen(m_key);
    const OffenerSchluessel s = OpenKey(schluesselPfad);
    const auto gelesen = m_registry.wertLesen(s.wurzel, s.pfad, name);
    if (!gelesen.ok()) {
        fehler(520, QStringLiteral("getValue"), QStringLiteral("Kann Schlüssel nicht lesen ") + gequotet(m_key));
    }
    const registry::Wert &wert = gelesen.wert();
    switch (wert.typ) {
    case registry::Typ::Text:
    case registry::Typ::ErweiterbarerText:
        return wert.text;
    case registry::Typ::Binaer:
        return binaerText(wert.binaer);
    case registry::Typ::DoppelWort:
        // Shown signed, so a stored 4294967295 reads back as "-1". setValue type 4 accepts both
        // forms.
        return QString::number(static_cast<qint32>(wert.dword));
    }
    // Reached for any value type the switch does not return, raising the same 520 as a failed
    // read.
    fehler(520, QStringLiteral("getValue"), QStringLiteral("Kann Schlüssel nicht lesen ") + gequotet(m_key));
}

bool clsRegistry::setValue(const QString &strStore, long regType)
{
    setKey(m_key);
    if (!m_key.contains(QLatin1Char('\\'))) {
        fehler(514, QStringLiteral("setValue"), QStringLiteral("Ungültiger Schlüssel: ") + gequotet(m_key));
    }
    const auto [schluesselPfad, name] = amLetztenTrennen(m_key);
    const qsizetype pos = schluesselPfad.indexOf(QLatin1Char('\\'));
    // Without a second backslash the value goes directly under the root, and no key is created.
    const registry::Wurzel wurzel = getRoot(pos < 0 ? schluesselPfad : schluesselPfad.left(pos));
    const QString unterPfad = pos < 0 ? QString() : schluesselPfad.mid(pos + 1);
    if (pos >= 0) {
        // KeyExists tests the whole m_key, so without a trailing backslash it reads the value
        // itself. With autoCreate off, an unreadable value raises 517 even when its key exists.
        if (!KeyExists() && !m_autoCreate) {
            fehler(517, QStringLiteral("setValue"), QStringLiteral("Schlüssel wird nicht angelegt"));
        }
        // Any code other than Erfolg from this step gives 527 with the code, and nothing is
        // written.
        const long code = registry::CodeVon(m_registry.schluesselAnlegen(wurzel, unterPfad));
        if (code != registry::Code::Erfolg) {
            fehler(527, QStringLiteral("setValue"),
                   QStringLiteral("Fehler beim Erstellen/Zugriff auf Schlüssel ") + gequotet(m_key)
                       + QStringLiteral(" Error #: ") + QString::number(code));
        }
    }
    registry::Wert wert;
    switch (regType) {
    case 1:
        wert = registry::Wert::alsText(strStore);
        break;
    case 3: {
        QByteArray bytes;
        const QString paare = strStore.trimmed();
        // Runs of blanks are skipped. "0A  FF" gives two bytes, "1FF" raises 524 (511), "zz"
        // raises 524, and an empty text writes an empty binary value.
        for (const QString &paar : paare.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const uint b = paar.toUInt(&ok, 16);
            if (!ok || b > 255) {
                fehler(524, QStringLiteral("setValue"),
                       QStringLiteral("Ungültige Binärzahl (größer als 255): ") + gequotet(paar));
            }
            bytes.append(static_cast<char>(b));
        }
        wert = registry::Wert::alsBinaer(bytes);
        break;
    }
    case 4: {
        // Decimal text of a signed or unsigned 32-bit number; other text is not written.
        bool ok = false;
        const qint64 zahl = strStore.trimmed().toLongLong(&ok);
        // Accepts -2147483648 to 4294967295. "-1" is stored as 0xFFFFFFFF, while "4294967296" or
        // non-decimal text returns false without writing or throwing.
        if (!ok || zahl < -2147483648LL || zahl > 4294967295LL) {
            return false;
        }
        wert = registry::Wert::alsDoppelWort(static_cast<quint32>(zahl));
        break;
    }
    default:
        return false; // unknown type: nothing written
    }
    return m_registry.wertSchreiben(wurzel, unterPfad, name, wert).ok();
}

bool clsRegistry::KeyExists()
{
    setKey(m_key);
    try {
        // A trailing backslash tests only that the key opens. Otherwise the value has to be
        // readable and of a type getValue handles.
        if (m_key.endsWith(QLatin1Char('\\'))) {
            QString pfad = m_key;
            pfad.chop(1);
            OpenKey(pfad);
        } else {
            getValue();
        }
        m_keyExists = true;
    } catch (const ObjektFehler &e) {
        // The failure is the answer; it goes to the log output, not to the
        // program log, as every look-up of a file type asks this.
        qInfo().noquote() << QStringLiteral("clsRegistry.KeyExists: %1 (%2)").arg(e.Beschreibung(), e.Quelle());
        // Only ObjektFehler is caught, and the answer is also kept in m_keyExists.
        m_keyExists = false;
    }
    return m_keyExists;
}

void clsRegistry::setKeyExists(bool)
{
    // setKey runs first, so an invalid key raises 514 before 519.
    setKey(m_key);
    fehler(519, QStringLiteral("keyExists"), QString());
}
