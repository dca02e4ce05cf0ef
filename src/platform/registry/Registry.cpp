/*
 * Maps six roots onto two Speicher stores: the current user and the local machine each get their
 * own store, three roots have none and are read-only, and the classes root merges both stores'
 * "Software\Classes" with the desktop's MIME data from DesktopKlassen. Every call first normalises
 * the path with Baum::normalisieren, then picks the store with speicherVon. Reads of the classes
 * root are handled separately so they can merge. Writes go through schreibziel and then
 * Speicher::aendern, whose callback edits the parsed Baum while the file lock is held.
 */
#include "registry/Registry.h"

#include "registry/Desktopzuordnung.h"
#include "runtime/Pfade.h"

#include <QRegularExpression>
#include <QSet>

namespace registry {

namespace {
const QString kKlassen = QStringLiteral("Software\\Classes");

// Joins a path below a base key; an empty path gives the base itself, so unter(kKlassen, "") is
// "Software\Classes".
QString unter(const QString &basis, const QString &pfad)
{
    return pfad.isEmpty() ? basis : basis + QLatin1Char('\\') + pfad;
}

// The desktop's part of the classes root: ".ext" keys with the MIME type as
// default value, and "<type>\Shell\Open\command" with the open command.
struct DesktopKlassen {
    // Sub-keys of pfad that the desktop provides; nullopt when the key is not its own.
    static bool schluessel(const QString &pfad, QStringList *unter, QString *standardWert)
    {
        // Splitting an empty path still yields one empty piece, so the empty check below must come
        // before s[0] is used.
        const QStringList s = pfad.split(QLatin1Char('\\'));
        if (pfad.isEmpty()) {
            return false;
        }
        // A ".ext" key has no sub-keys; its default value is the extension's MIME type, e.g.
        // ".TXT" is looked up as "txt".
        if (s.size() == 1 && s[0].startsWith(QLatin1Char('.'))) {
            const QString typ = mimeTypFuerEndung(s[0].mid(1).toLower());
            if (typ.isEmpty()) {
                return false;
            }
            if (standardWert) {
                *standardWert = typ;
            }
            return true;
        }
        // A URL protocol ("mailto") stands for the desktop's handler of its links.
        static const QRegularExpression protokoll(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
        // A "/" in a name such as "text/plain" fails this pattern, so MIME types take the other
        // branch; any plain name like "mailto" becomes "x-scheme-handler/mailto".
        const bool istProtokoll = protokoll.match(s[0]).hasMatch();
        const QString typ = istProtokoll ? QStringLiteral("x-scheme-handler/") + s[0].toLower() : s[0];
        if (!istProtokoll && !mimeTypBekannt(typ)) {
            return false;
        }
        static const QStringList kette{QStringLiteral("Shell"), QStringLiteral("Open"), QStringLiteral("command")};
        // Deeper keys can only follow the fixed chain Shell, Open, command, compared
        // case-insensitively; "text/plain\Shell\Open" has two pieces after the type and is
        // accepted.
        if (s.size() - 1 > kette.size()) {
            return false;
        }
        for (qsizetype i = 1; i < s.size(); ++i) {
            if (s[i].compare(kette[i - 1], Qt::CaseInsensitive) != 0) {
                return false;
            }
        }
        const QString befehl = oeffnenBefehlFuerMimeTyp(typ);
        // A bare MIME type exists even with no application, but a chain key or a protocol exists
        // only when there is an open command.
        if ((s.size() > 1 || istProtokoll) && befehl.isEmpty()) {
            return false;
        }
        // One step short of the chain's end the next chain piece is the single sub-key, e.g.
        // "Open" lists "command".
        if (unter && !befehl.isEmpty() && s.size() - 1 < kette.size()) {
            *unter << kette[s.size() - 1];
        }
        // Only the full chain "<type>\Shell\Open\command" carries the open command as its default
        // value.
        if (standardWert && s.size() - 1 == kette.size()) {
            *standardWert = befehl;
        }
        return true;
    }
};

QStringList desktopUnterschluessel(const QString &pfad)
{
    QStringList namen;
    DesktopKlassen::schluessel(pfad, &namen, nullptr);
    return namen;
}

// The desktop's default value, when it has one, is the unnamed value.
QStringList desktopWertNamen(const QString &pfad)
{
    QString standard;
    if (DesktopKlassen::schluessel(pfad, nullptr, &standard) && !standard.isEmpty()) {
        return {QString()};
    }
    return {};
}

// These roots have no store; writes to them are refused with ZugriffVerweigert.
bool nurLesenWurzel(Wurzel w)
{
    return w == Wurzel::Benutzer || w == Wurzel::DynamischeDaten || w == Wurzel::AktuelleKonfiguration;
}

// Appends names not yet in ziel, compared case-insensitively; the first spelling wins, so user
// names shadow machine and desktop names.
void vereinigen(QStringList &ziel, const QStringList &neu)
{
    QSet<QString> da;
    for (const QString &n : std::as_const(ziel)) {
        da.insert(n.toLower());
    }
    for (const QString &n : neu) {
        if (!da.contains(n.toLower())) {
            da.insert(n.toLower());
            ziel << n;
        }
    }
}
} // namespace

Registry::Registry()
    : Registry(standardBenutzerDatei(), standardMaschinenDatei())
{}

Registry::Registry(QString benutzerDatei, QString maschinenDatei)
    : m_benutzer(std::move(benutzerDatei))
    , m_maschine(std::move(maschinenDatei))
{}

QString Registry::standardBenutzerDatei()
{
    return runtime::PfadVerbinden(runtime::KonfigVerzeichnis(), QStringLiteral("registry"));
}

// The environment variable, when set and not empty, replaces the built-in system path.
QString Registry::standardMaschinenDatei()
{
    const QString ueber = qEnvironmentVariable("VELMARISK_REGISTRY_MASCHINE");
    return ueber.isEmpty() ? QStringLiteral("/etc/velmarisk/registry") : ueber;
}

// Reuses the const lookup; the cast only removes constness that the members never had.
Speicher *Registry::speicherVon(Wurzel w, QString &pfad)
{
    return const_cast<Speicher *>(std::as_const(*this).speicherVon(w, pfad));
}

// For the classes root pfad is rewritten in place to lie below "Software\Classes"; reads of that
// root merge both stores before calling this, so the user store returned here serves writes.
const Speicher *Registry::speicherVon(Wurzel w, QString &pfad) const
{
    switch (w) {
    case Wurzel::AktuellerBenutzer:
        return &m_benutzer;
    case Wurzel::LokaleMaschine:
        return &m_maschine;
    case Wurzel::Klassen:
        pfad = unter(kKlassen, pfad);
        return &m_benutzer; // where writes go
    default:
        return nullptr;
    }
}

// The returned path is normalised and, for the classes root, already prefixed, so callers use
// z.pfad directly in the store.
Registry::Schreibziel Registry::schreibziel(Wurzel w, const QString &pfad, long ohneSpeicher)
{
    Schreibziel z{nullptr, pfad, Code::Erfolg};
    if (!Baum::normalisieren(z.pfad)) {
        z.fehler = Code::UngueltigerParameter;
        return z;
    }
    z.speicher = speicherVon(w, z.pfad);
    if (!z.speicher) {
        z.fehler = nurLesenWurzel(w) ? Code::ZugriffVerweigert : ohneSpeicher;
    }
    return z;
}

Registry::Ergebnis Registry::schluesselPruefen(Wurzel w, const QString &pfad) const
{
    QString p = pfad;
    if (!Baum::normalisieren(p)) {
        return Fehler(Code::UngueltigerParameter);
    }
    // The classes root itself (empty path) always exists, and so does any key that either store or
    // the desktop provides.
    if (w == Wurzel::Klassen) {
        if (m_benutzer.lesen().hatSchluessel(unter(kKlassen, p)) || m_maschine.lesen().hatSchluessel(unter(kKlassen, p))
            || p.isEmpty() || DesktopKlassen::schluessel(p, nullptr, nullptr)) {
            return {};
        }
        return Fehler(Code::NichtGefunden);
    }
    const Speicher *s = speicherVon(w, p);
    if (!s) {
        // A storeless root has only its empty root key; anything below it is NichtGefunden.
        return p.isEmpty() ? Ergebnis() : Ergebnis(Fehler(Code::NichtGefunden));
    }
    return s->lesen().hatSchluessel(p) ? Ergebnis() : Ergebnis(Fehler(Code::NichtGefunden));
}

Registry::Ergebnis Registry::schluesselAnlegen(Wurzel w, const QString &pfad)
{
    auto [s, p, fehler] = schreibziel(w, pfad, Code::UngueltigerParameter);
    if (!s) {
        return Fehler(fehler);
    }
    // A read-only store cannot create a key, but succeeds when the key already exists.
    if (!s->beschreibbar()) {
        // Opening an existing key of a read-only store still works.
        return s->lesen().hatSchluessel(p) ? Ergebnis() : Ergebnis(Fehler(Code::ZugriffVerweigert));
    }
    return s->aendern([&](Baum &b) {
        b.schluesselAnlegen(p);
        return Ergebnis();
    });
}

Registry::Ergebnis Registry::schluesselLoeschen(Wurzel w, const QString &pfad)
{
    QString p = pfad;
    if (!Baum::normalisieren(p)) {
        return Fehler(Code::UngueltigerParameter);
    }
    Speicher *s = speicherVon(w, p);
    if (!s) {
        // Deleting the root of a storeless root is refused; any path below it does not exist.
        return Fehler(nurLesenWurzel(w) && p.isEmpty() ? Code::ZugriffVerweigert : Code::NichtGefunden);
    }
    // Only the user store is touched for the classes root, so a key that the machine or desktop
    // provides stays visible afterwards.
    return s->aendern([&](Baum &b) { return b.schluesselLoeschen(p); });
}

Registry::Ergebnis Registry::baumLoeschen(Wurzel w, const QString &pfad)
{
    QString p = pfad;
    // The empty path is rejected, so a whole root can never be cleared this way.
    if (!Baum::normalisieren(p) || p.isEmpty()) {
        return Fehler(Code::UngueltigerParameter);
    }
    Speicher *s = speicherVon(w, p);
    if (!s) {
        return Fehler(Code::NichtGefunden);
    }
    return s->aendern([&](Baum &b) -> Ergebnis {
        if (!b.hatSchluessel(p)) {
            return Fehler(Code::NichtGefunden);
        }
        // Deepest keys first, so each one is a leaf when it goes.
        QStringList alle{p};
        // alle grows while it is scanned, collecting keys parents-first: for A with A\B and A\B\C
        // it becomes [A, A\B, A\B\C].
        for (qsizetype i = 0; i < alle.size(); ++i) {
            for (const QString &u : b.unterschluessel(alle[i])) {
                alle << alle[i] + QLatin1Char('\\') + u;
            }
        }
        // Walking backwards deletes A\B\C, then A\B, then A, so every key has lost its sub-keys
        // before it goes.
        for (qsizetype i = alle.size() - 1; i >= 0; --i) {
            static_cast<void>(b.schluesselLoeschen(alle[i]));
        }
        return {};
    });
}

runtime::Ergebnis<QStringList> Registry::namenLesen(Wurzel w, const QString &pfad, NamenListe liste,
                                                    QStringList (*desktop)(const QString &)) const
{
    // A missing key fails here with NichtGefunden instead of giving an empty list.
    if (auto da = schluesselPruefen(w, pfad); !da.ok()) {
        return da.fehler();
    }
    QString p = pfad;
    // Its result can be ignored because schluesselPruefen already rejected invalid paths.
    Baum::normalisieren(p);
    if (w == Wurzel::Klassen) {
        // Calls the given Baum member (sub-keys or value names) on the user store, then merges in
        // the machine's and the desktop's names.
        QStringList namen = (m_benutzer.lesen().*liste)(unter(kKlassen, p));
        vereinigen(namen, (m_maschine.lesen().*liste)(unter(kKlassen, p)));
        vereinigen(namen, desktop(p));
        return namen;
    }
    if (const Speicher *s = speicherVon(w, p)) {
        return (s->lesen().*liste)(p);
    }
    return QStringList();
}

runtime::Ergebnis<QStringList> Registry::unterschluessel(Wurzel w, const QString &pfad) const
{
    return namenLesen(w, pfad, &Baum::unterschluessel, desktopUnterschluessel);
}

runtime::Ergebnis<QStringList> Registry::wertNamen(Wurzel w, const QString &pfad) const
{
    return namenLesen(w, pfad, &Baum::wertNamen, desktopWertNamen);
}

runtime::Ergebnis<Wert> Registry::wertLesen(Wurzel w, const QString &pfad, const QString &name) const
{
    QString p = pfad;
    if (!Baum::normalisieren(p)) {
        return Fehler(Code::UngueltigerParameter);
    }
    if (w == Wurzel::Klassen) {
        // The user store is searched before the machine store, so a user value hides the machine's
        // one with the same name.
        for (const Speicher *s : {&m_benutzer, &m_maschine}) {
            // The tree is kept in a local because gefunden points into it; the value is copied out
            // before b goes away.
            const Baum b = s->lesen();
            if (const Wert *gefunden = b.wert(unter(kKlassen, p), name)) {
                return *gefunden;
            }
        }
        QString standard;
        // The desktop supplies only default values, so a named value is never found there.
        if (name.isEmpty() && DesktopKlassen::schluessel(p, nullptr, &standard) && !standard.isEmpty()) {
            return Wert::alsText(standard);
        }
        return Fehler(Code::NichtGefunden);
    }
    const Speicher *s = speicherVon(w, p);
    if (!s) {
        return Fehler(Code::NichtGefunden);
    }
    const Baum b = s->lesen();
    if (const Wert *gefunden = b.wert(p, name)) {
        return *gefunden;
    }
    return Fehler(Code::NichtGefunden);
}

Registry::Ergebnis Registry::wertSchreiben(Wurzel w, const QString &pfad, const QString &name, const Wert &wert)
{
    auto [s, p, fehler] = schreibziel(w, pfad, Code::UngueltigerParameter);
    if (!s) {
        return Fehler(fehler);
    }
    return s->aendern([&](Baum &b) -> Ergebnis {
        if (w == Wurzel::Klassen) {
            // A key seen only through the machine store or the desktop is created in the user
            // store so the value can be written.
            b.schluesselAnlegen(p); // the merged view may show a key this store lacks
        }
        if (!b.hatSchluessel(p)) {
            return Fehler(Code::NichtGefunden);
        }
        b.setzeWert(p, name, wert);
        return {};
    });
}

Registry::Ergebnis Registry::werteSchreiben(Wurzel w, const QString &pfad, const QList<QPair<QString, Wert>> &werte)
{
    auto [s, p, fehler] = schreibziel(w, pfad, Code::UngueltigerParameter);
    if (!s) {
        return Fehler(fehler);
    }
    return s->aendern([&](Baum &b) {
        // Unlike wertSchreiben, a missing key is created, and all values land in one rewrite of
        // the file.
        b.schluesselAnlegen(p);
        for (const auto &[name, wert] : werte) {
            b.setzeWert(p, name, wert);
        }
        return Ergebnis();
    });
}

Registry::Ergebnis Registry::wertLoeschen(Wurzel w, const QString &pfad, const QString &name)
{
    // Here a missing store answers NichtGefunden rather than UngueltigerParameter.
    auto [s, p, fehler] = schreibziel(w, pfad, Code::NichtGefunden);
    if (!s) {
        return Fehler(fehler);
    }
    return s->aendern([&](Baum &b) { return b.wertLoeschen(p, name); });
}

} // namespace registry
