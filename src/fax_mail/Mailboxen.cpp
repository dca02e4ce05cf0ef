/*
 * Stores and reads the watched mailboxes as settings sections under one application name, one
 * section per display name. Lesen, Speichern, Loeschen, BoolLesen and Existiert first check the
 * name with NameGueltig and give their empty result for a bad name. Booleans are written as Wahr
 * or Falsch, while BoolLesen also accepts English words and numbers.
 */
#include "fax_mail/Mailboxen.h"

#include "session/Passwortschutz.h"
#include "session/Protokoll.h"
#include "session/clsRegistry.h"
#include "settings/Einstellungen.h"

#include <QLocale>

namespace Mailboxen {

namespace {
QString app() { return QString::fromLatin1(Anwendung); }
const QString kNtUser = QStringLiteral("NT-USER");
const QString kPw = QStringLiteral("PW");
const QString kOL = QStringLiteral("Mail-Client-OL");
const QString kTE = QStringLiteral("Mail-Client-TE");
const QString kAngezeigt = QStringLiteral("Angezeigt");
} // namespace

bool NameGueltig(const QString &anzeigeName)
{
    // A name such as "a\b" would address a nested section instead of one of its own.
    return !anzeigeName.trimmed().isEmpty() && !anzeigeName.contains(QLatin1Char('\\'));
}

QString BoolText(bool wert) { return wert ? QStringLiteral("Wahr") : QStringLiteral("Falsch"); }

QStringList Namen()
{
    try {
        clsRegistry reg;
        reg.setKey(settings::RegistryPfad(app()));
        reg.setAutoCreate(false);
        if (!reg.KeyExists()) {
            return {};
        }
        return reg.regEnum();
    } catch (const ObjektFehler &e) {
        globalVelmarisk::Protokoll(QStringLiteral("Mailboxen.Namen"), QStringLiteral("Mailboxen nicht lesbar"),
                                   e.Beschreibung());
        return {};
    }
}

bool Existiert(const QString &anzeigeName)
{
    if (!NameGueltig(anzeigeName)) {
        return false;
    }
    // The match ignores case, so "Info" finds a section listed as "INFO".
    return Namen().contains(anzeigeName, Qt::CaseInsensitive);
}

Eintrag Lesen(const QString &anzeigeName)
{
    Eintrag e;
    if (!NameGueltig(anzeigeName)) {
        return e;
    }
    e.ntUser = settings::GetSetting(app(), anzeigeName, kNtUser, QString());
    e.passwort = cacheapi::PasswortAusEinstellung(settings::GetSetting(app(), anzeigeName, kPw, QString()));
    // Here only the exact text Wahr counts as set, which is stricter than BoolLesen; a missing
    // value reads as Falsch.
    e.clientOL = settings::GetSetting(app(), anzeigeName, kOL, QStringLiteral("Falsch")) == QLatin1String("Wahr");
    e.clientTE = settings::GetSetting(app(), anzeigeName, kTE, QStringLiteral("Falsch")) == QLatin1String("Wahr");
    return e;
}

bool Speichern(const QString &anzeigeName, const Eintrag &e)
{
    if (!NameGueltig(anzeigeName)) {
        return false;
    }
    const QString pw = cacheapi::PasswortFuerEinstellung(e.passwort);
    // Each SaveSetting runs before its "&& ok", so an earlier failure never skips the later
    // writes; ok only remembers that something failed.
    bool ok = settings::SaveSetting(app(), anzeigeName, kNtUser, e.ntUser);
    // An empty protected text for a non-empty password means protection failed. The stored
    // password is then not overwritten, and the result is false.
    if (pw.isEmpty() && !e.passwort.isEmpty()) {
        ok = false;
    } else {
        ok = settings::SaveSetting(app(), anzeigeName, kPw, pw) && ok;
    }
    ok = settings::SaveSetting(app(), anzeigeName, kOL, BoolText(e.clientOL)) && ok;
    ok = settings::SaveSetting(app(), anzeigeName, kTE, BoolText(e.clientTE)) && ok;
    return ok;
}

void Loeschen(const QString &anzeigeName)
{
    // An empty section would name the whole list.
    if (!NameGueltig(anzeigeName)) {
        return;
    }
    settings::DeleteSetting(app(), anzeigeName);
}

std::optional<bool> BoolLesen(const QString &anzeigeName, const QString &wertName)
{
    if (!NameGueltig(anzeigeName)) {
        return std::nullopt;
    }
    const QString wert = settings::GetSetting(app(), anzeigeName, wertName, QString()).trimmed();
    if (wert.compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0
        || wert.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (wert.compare(QLatin1String("Falsch"), Qt::CaseInsensitive) == 0
        || wert.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool zahl = false;
    // A German-locale number counts as true unless it is zero: "1" and "0,5" give true, and "0"
    // gives false. Anything else, including a missing value, gives nothing.
    const double d = QLocale(QLocale::German).toDouble(wert, &zahl);
    if (zahl) {
        return d != 0;
    }
    return std::nullopt;
}

bool Angezeigt(const QString &anzeigeName)
{
    const QString wert = settings::GetSetting(app(), anzeigeName, kAngezeigt, QStringLiteral("Wahr"));
    // Any other text, such as Falsch or 0, marks the mailbox as not watched.
    return wert == QLatin1String("Wahr") || wert == QLatin1String("1");
}

} // namespace Mailboxen
