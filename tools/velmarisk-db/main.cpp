// velmarisk-db: creates, upgrades and fills a Tolvar database.
//   velmarisk-db upgrade  [ZIEL]     schema anlegen oder aktualisieren
//   velmarisk-db demo     [ZIEL]     schema + Demodaten (ersetzt alle Daten)
//   velmarisk-db gross    [ZIEL] [--konten N] [--artikel N] [--bausteine N] [--belege N]
//                                    Massendaten für Messungen (nach demo)
//   velmarisk-db passwort [ZIEL] CODE  neues Passwort (von stdin) für Benutzer CODE
// ZIEL: SQLite-Datei, "host:port" eines PostgreSQL-Servers oder eine
// vollständige Verbindungsangabe "cn_iptcp:server[port]:TOLVAR";
// ohne ZIEL die eingebaute Demodatenbank.
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/Factory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

namespace {

// All output goes through this one stdout stream. It is buffered, so hilfe and the progress
// callback flush it explicitly.
QTextStream &aus()
{
    static QTextStream s(stdout);
    return s;
}

// A "cn_iptcp:" target passes through unchanged, in any case. A target with a '/' or ending in
// .sqlite or .db is a file and becomes an absolute path. Otherwise the last colon splits host and
// port ("db1:5433" gives "db1" and "5433"). Without a colon, or with a colon in first place, the
// whole text is the host and the port is 5432.
QString verbindung(const QString &ziel)
{
    if (ziel.startsWith(QLatin1String("cn_iptcp:"), Qt::CaseInsensitive))
        return ziel;
    const bool datei = ziel.contains(QLatin1Char('/')) || ziel.endsWith(QLatin1String(".sqlite"))
        || ziel.endsWith(QLatin1String(".db"));
    if (datei)
        return objectdb::VerbindungsText(QFileInfo(ziel).absoluteFilePath(), QString());
    const int doppelpunkt = ziel.lastIndexOf(QLatin1Char(':'));
    if (doppelpunkt > 0)
        return objectdb::VerbindungsText(ziel.left(doppelpunkt), ziel.mid(doppelpunkt + 1));
    return objectdb::VerbindungsText(ziel, QStringLiteral("5432"));
}

// Exit code 2 marks a usage error. Every bad command line returns through here.
int hilfe()
{
    aus() << "Aufruf: velmarisk-db upgrade|demo|gross|passwort [ZIEL] [Optionen]\n"
             "  upgrade            Schema anlegen oder aktualisieren\n"
             "  demo               Schema und Demodaten laden (ersetzt alle Daten)\n"
             "  gross              Massendaten hinzufügen: --konten N --artikel N --bausteine N --belege N\n"
             "  passwort CODE      neues Passwort für Benutzer CODE (Firma 1) von der Standardeingabe\n"
             "ZIEL: SQLite-Datei | host:port (PostgreSQL, Datenbank tolvar) | cn_iptcp:server[port]:TOLVAR\n"
             "Ohne ZIEL: "
          << objectdb::StandardDatenbank() << "\n";
    aus().flush();
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption konten(QStringLiteral("konten"), QString(), QStringLiteral("N"));
    const QCommandLineOption artikel(QStringLiteral("artikel"), QString(), QStringLiteral("N"));
    const QCommandLineOption bausteine(QStringLiteral("bausteine"), QString(), QStringLiteral("N"));
    const QCommandLineOption belege(QStringLiteral("belege"), QString(), QStringLiteral("N"));
    const QCommandLineOption hilfeOption(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("hilfe")});
    parser.addOptions({konten, artikel, bausteine, belege, hilfeOption});
    // A parse error prints the parser's message before the usage text. -h, --help and --hilfe
    // print the usage text alone.
    if (!parser.parse(app.arguments()) || parser.isSet(hilfeOption)) {
        if (!parser.errorText().isEmpty())
            aus() << parser.errorText() << "\n";
        return hilfe();
    }
    QStringList frei = parser.positionalArguments();
    if (frei.isEmpty())
        return hilfe();
    const QString befehl = frei.takeFirst();

    objectdb::Grossdaten umfang;
    // Pairs each option with its Grossdaten field, so only options that were given override the
    // defaults. Any command accepts them, but only "gross" uses them. A value such as "abc" or
    // "-5" ends in the usage text.
    for (const auto &[option, wert] : {std::pair{&konten, &umfang.konten}, std::pair{&artikel, &umfang.artikel},
                                       std::pair{&bausteine, &umfang.bausteine}, std::pair{&belege, &umfang.belege}}) {
        if (!parser.isSet(*option))
            continue;
        bool ok = false;
        *wert = parser.value(*option).toInt(&ok);
        if (!ok || *wert < 0) {
            aus() << "--" << option->names().constFirst() << " erwartet eine Anzahl.\n";
            return hilfe();
        }
    }
    QString code;
    // CODE is taken from the end, so both "passwort CODE" and "passwort ZIEL CODE" work. Any
    // remaining argument is the target.
    if (befehl == QLatin1String("passwort")) {
        if (frei.isEmpty())
            return hilfe();
        code = frei.takeLast();
    }
    if (frei.size() > 1)
        return hilfe();
    QString ziel = frei.value(0);
    // Without a target, the default database is used, and its directory is created first.
    if (ziel.isEmpty()) {
        ziel = objectdb::StandardDatenbank();
        QDir().mkpath(QFileInfo(ziel).absolutePath());
    }
    const QString cs = verbindung(ziel);

    try {
        // The timer starts before the command runs, but only "gross" reports the elapsed seconds.
        QElapsedTimer uhr;
        uhr.start();
        if (befehl == QLatin1String("upgrade")) {
            const int vorher = objectdb::SchemaAktualisieren(cs);
            aus() << "Schema: Version " << vorher << " -> " << objectdb::SchemaVersionSoll() << "\n";
        } else if (befehl == QLatin1String("demo")) {
            objectdb::DemoDatenLaden(cs);
            aus() << "Demodaten geladen: " << ziel << "\n";
        } else if (befehl == QLatin1String("gross")) {
            objectdb::GrossdatenErzeugen(cs, umfang, [](const QString &schritt, qint64 n) {
                aus() << schritt << ": " << n << "\n";
                aus().flush();
            });
            aus() << "Massendaten geschrieben in " << uhr.elapsed() / 1000.0 << " s\n";
        } else if (befehl == QLatin1String("passwort")) {
            // Reads exactly one line from standard input and trims it. An empty password ends with
            // exit code 1 before the database is touched. The company is always "1".
            std::string zeile;
            std::getline(std::cin, zeile);
            const QString neu = QString::fromStdString(zeile).trimmed();
            if (neu.isEmpty()) {
                aus() << "Kein Passwort angegeben.\n";
                return 1;
            }
            objectdb::PasswortSetzen(cs, QStringLiteral("1"), code, neu);
            aus() << "Passwort für " << code << " gesetzt.\n";
        } else {
            return hilfe();
        }
    } catch (const objectdb::DbError &e) {
        aus() << "Fehler " << e.Nummer() << ": " << e.Beschreibung() << "\n";
        return 1;
    }
    return 0;
}
