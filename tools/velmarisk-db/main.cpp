// velmarisk-db: creates, upgrades and fills a Tolvar database.
//   velmarisk-db upgrade  [ZIEL]     schema anlegen oder aktualisieren
//   velmarisk-db demo     [ZIEL]     schema + Demodaten (ersetzt alle Daten)
//   velmarisk-db gross    [ZIEL] [--konten N] [--artikel N] [--bausteine N]
//                                    Massendaten für Messungen (nach demo)
//   velmarisk-db passwort [ZIEL] CODE  neues Passwort (von stdin) für Benutzer CODE
// ZIEL: SQLite-Datei, "host:port" eines PostgreSQL-Servers oder eine
// vollständige Verbindungsangabe "cn_iptcp:server[port]:TOLVAR";
// ohne ZIEL die eingebaute Demodatenbank.
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/Factory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QTextStream &aus()
{
    static QTextStream s(stdout);
    return s;
}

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

int hilfe()
{
    aus() << "Aufruf: velmarisk-db upgrade|demo|gross|passwort [ZIEL] [Optionen]\n"
             "  upgrade            Schema anlegen oder aktualisieren\n"
             "  demo               Schema und Demodaten laden (ersetzt alle Daten)\n"
             "  gross              Massendaten hinzufügen: --konten N --artikel N --bausteine N\n"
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
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return hilfe();
    const QString befehl = args.takeFirst();

    objectdb::Grossdaten umfang;
    QStringList frei;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        int *ziel = a == QLatin1String("--konten") ? &umfang.konten
            : a == QLatin1String("--artikel")      ? &umfang.artikel
            : a == QLatin1String("--bausteine")    ? &umfang.bausteine
                                                   : nullptr;
        if (ziel) {
            if (i + 1 >= args.size())
                return hilfe();
            *ziel = args.at(++i).toInt();
        } else {
            frei << a;
        }
    }
    QString code;
    if (befehl == QLatin1String("passwort")) {
        if (frei.isEmpty())
            return hilfe();
        code = frei.takeLast();
    }
    QString ziel = frei.value(0);
    if (ziel.isEmpty()) {
        ziel = objectdb::StandardDatenbank();
        QDir().mkpath(QFileInfo(ziel).absolutePath());
    }
    const QString cs = verbindung(ziel);

    try {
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
