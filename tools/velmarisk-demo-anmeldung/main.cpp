// Stores a demo user's log-in in the per-user settings ("Cache Login"),
// the password protected for this user, unless a log-in is stored already.
// The password is taken from the demo data set, never from the command line.
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "session/Passwortschutz.h"
#include "settings/Einstellungen.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmarisk-demo-anmeldung"));
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Speichert die Anmeldung eines Demobenutzers in den Benutzereinstellungen."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("code"), QStringLiteral("Personalcode des Demobenutzers (ABC, KMU, JOE)"));
    p.addOption({QStringLiteral("server"), QStringLiteral("Datenbankserver oder SQLite-Datei"),
                 QStringLiteral("server"), objectdb::StandardDatenbank()});
    p.addOption({QStringLiteral("port"), QStringLiteral("Port des Datenbankservers"), QStringLiteral("port"),
                 QStringLiteral("1972")});
    p.addOption({QStringLiteral("ersetzen"), QStringLiteral("Eine gespeicherte Anmeldung überschreiben.")});
    p.process(app);

    QTextStream fehler(stderr);
    QTextStream aus(stdout);
    if (p.positionalArguments().size() != 1) {
        fehler << "Aufruf: velmarisk-demo-anmeldung [--server S] [--port P] [--ersetzen] CODE\n";
        return 2;
    }
    // The code is upper-cased, so "abc" finds the user "ABC".
    const QString code = p.positionalArguments().first().toUpper();
    QString passwort;
    // Inactive entries never match. An unknown or inactive code leaves passwort empty and exits
    // with 2. If several entries matched, the last one would win.
    for (int i = 0; i < objectdb::DemoBenutzerAnzahl; ++i) {
        const auto &b = objectdb::DemoBenutzerListe[i];
        if (code == QLatin1String(b.code) && b.aktiv) {
            passwort = QString::fromUtf8(b.passwort);
        }
    }
    if (passwort.isEmpty()) {
        fehler << "Kein aktiver Demobenutzer \"" << code << "\".\n";
        return 2;
    }

    const QString app_ = QStringLiteral("Cache Login");
    const QString abschnitt = QStringLiteral("Login");
    // A stored log-in counts only when both Name and Passwort are non-empty. A stored name without
    // a password is overwritten.
    const bool vorhanden = !settings::GetSetting(app_, abschnitt, QStringLiteral("Name")).isEmpty()
        && !settings::GetSetting(app_, abschnitt, QStringLiteral("Passwort")).isEmpty();
    if (vorhanden && !p.isSet(QStringLiteral("ersetzen"))) {
        aus << "Anmeldung bereits gespeichert; unverändert.\n";
        return 0;
    }
    // An empty result means the password could not be protected for this user. Nothing is saved
    // then.
    const QString geschuetzt = cacheapi::PasswortFuerEinstellung(passwort);
    if (geschuetzt.isEmpty()) {
        fehler << "Das Kennwort kann nicht geschützt gespeichert werden.\n";
        return 1;
    }
    bool ok = settings::SaveSetting(app_, abschnitt, QStringLiteral("Firma"), QStringLiteral("1"));
    // Each save call comes before "&& ok", so every setting is still attempted after a failed one.
    // ok ends up true only if all seven saves succeeded.
    ok = settings::SaveSetting(app_, abschnitt, QStringLiteral("Filiale"), QStringLiteral("0")) && ok;
    ok = settings::SaveSetting(app_, abschnitt, QStringLiteral("Name"), code) && ok;
    ok = settings::SaveSetting(app_, abschnitt, QStringLiteral("Passwort"), geschuetzt) && ok;
    ok = settings::SaveSetting(app_, abschnitt, QStringLiteral("Server"), p.value(QStringLiteral("server"))) && ok;
    ok = settings::SaveSetting(app_, abschnitt, QStringLiteral("Port"), p.value(QStringLiteral("port"))) && ok;
    ok = settings::SaveSetting(app_, abschnitt, QStringLiteral("Namespace"), QStringLiteral("TOLVAR")) && ok;
    if (!ok) {
        fehler << "Die Einstellungen können nicht geschrieben werden.\n";
        return 1;
    }
    aus << "Anmeldung von " << code << " gespeichert.\n";
    return 0;
}
