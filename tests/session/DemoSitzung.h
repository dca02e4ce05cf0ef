#pragma once
// Shared set-up of the session tests: a temporary configuration, a demo
// database (SQLite, or PostgreSQL on the test server when the suite runs with
// VELMARISK_SITZUNG_DB=postgresql), a machine registry whose default server
// is that database, the session's dialogs, an observer of the program's
// end, and a clean session before each test.

#include "ScriptedDialogs.h"
#include "TestDatenbank.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "registry/Registry.h"
#include "session/DBZugriff.h"
#include "session/Sitzung.h"
#include "session_forms/Anmeldeformulare.h"
#include "session_forms/FMPass.h"
#include "session_forms/FMServer.h"
#include "settings/Einstellungen.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class DemoSitzung
{
public:
    QTemporaryDir dir;
    Anmeldeformulare formulare; // the session asks the user through these
    std::unique_ptr<TestDatenbank> db;
    QString server;        // address of the demo database, also the default server
    QString port;          // the port the settings hold ("1973", the default, for SQLite)
    int programmEnden = 0; // how often the program ended
    QStringList befehle;   // the session commands sent on connecting

    bool postgres() const { return qEnvironmentVariable("VELMARISK_SITZUNG_DB") == QLatin1String("postgresql"); }

    // False when the suite has to be skipped (no PostgreSQL on this machine).
    bool einrichten()
    {
        if (!dir.isValid()) {
            qFatal("kein temporäres Verzeichnis");
        }
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("konfig")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("daten")).toLocal8Bit());
        qputenv("VELMARISK_REGISTRY_MASCHINE", dir.filePath(QStringLiteral("maschine")).toLocal8Bit());
        db = std::make_unique<TestDatenbank>(postgres() ? TestDatenbank::Art::PostgreSQL : TestDatenbank::Art::SQLite);
        if (db->fehltServer()) {
            return false;
        }
        if (!db->grund().isEmpty()) {
            qFatal("%s", qPrintable(db->grund()));
        }
        objectdb::SchemaAktualisieren(db->connectString());
        objectdb::DemoDatenLaden(db->connectString());
        // "cn_iptcp:<server>[<port>]:TOLVAR"
        const QString cs = db->connectString();
        server = cs.mid(9, cs.lastIndexOf(QLatin1Char('[')) - 9);
        port = postgres() ? QString::number(db->pgPort()) : QStringLiteral("1973");
        if (!registry::Registry(dir.filePath(QStringLiteral("maschine")), QString())
                 .werteSchreiben(registry::Wurzel::AktuellerBenutzer, QStringLiteral("Software\\Velmarisk"),
                                 {{QStringLiteral("StandardServer"), registry::Wert::alsText(server)}})
                 .ok()) {
            return false;
        }
        cacheapi::setzeProgrammEndeBeobachter([this] { ++programmEnden; });
        cacheapi::setzeSitzungsbefehlBeobachter([this](const QString &b) { befehle << b; });
        return cacheapi::StandardServer() == server;
    }

    // Nobody logged on, no connection, no settings (but the port of a
    // PostgreSQL test server), no command line.
    void zuruecksetzen()
    {
        cacheapi::Trennen();
        cacheapi::Sitzungsdaten() = cacheapi::SitzungsdatenTyp{};
        formulare.Entladen();
        cacheapi::ProgrammEndeZuruecksetzen();
        QFile::remove(registry::Registry::standardBenutzerDatei());
        if (postgres()) {
            settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Port"), port);
        }
        cacheapi::setzeBefehlszeile(QString());
        formulare.setzeHauptfenster(nullptr);
        programmEnden = 0;
        befehle.clear();
    }

    // Log-in data on the command line; server and port only where the
    // defaults do not reach the test database.
    QString befehlszeile(const QString &code, const QString &passwort) const
    {
        QString z = QStringLiteral("1 0 %1 %2").arg(code, passwort);
        if (postgres()) {
            z += QLatin1Char(' ') + server + QLatin1Char(' ') + port;
        }
        return z;
    }

    static const objectdb::DemoBenutzer &benutzer(bool aktiv)
    {
        for (int i = 0; i < objectdb::DemoBenutzerAnzahl; ++i) {
            if (objectdb::DemoBenutzerListe[i].aktiv == aktiv) {
                return objectdb::DemoBenutzerListe[i];
            }
        }
        return objectdb::DemoBenutzerListe[0];
    }
};
