#pragma once
// Shared set-up of the session tests: a temporary configuration, a machine
// registry whose default server is a fresh demo database (SQLite), the
// program-end hook, and a clean session before each test.

#include "ScriptedDialogs.h"
#include "objectdb/Datenbestand.h"
#include "registry/Registry.h"
#include "session/DBZugriff.h"
#include "session/FMPass.h"
#include "session/FMServer.h"
#include "session/Sitzung.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class DemoSitzung
{
public:
    QTemporaryDir dir;
    QString datenbank;     // the SQLite file, also the default server address
    int programmEnden = 0; // how often the program ended
    QStringList befehle;   // the session commands sent on connecting

    void einrichten()
    {
        QVERIFY(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("konfig")).toLocal8Bit());
        qputenv("VELMARISK_REGISTRY_MASCHINE", dir.filePath(QStringLiteral("maschine")).toLocal8Bit());
        datenbank = dir.filePath(QStringLiteral("tolvar.sqlite"));
        const QString cs = cacheapi::Verbindungstext(datenbank, QStringLiteral("1972"));
        objectdb::SchemaAktualisieren(cs);
        objectdb::DemoDatenLaden(cs);
        registry::Registry(dir.filePath(QStringLiteral("maschine")), QString())
            .werteSchreiben(registry::Wurzel::AktuellerBenutzer, QStringLiteral("Software\\Velmarisk"),
                            {{QStringLiteral("StandardServer"), registry::Wert::alsText(datenbank)}});
        QCOMPARE(cacheapi::StandardServer(), datenbank);
        cacheapi::setzeProgrammEndeHook([this] { ++programmEnden; });
        cacheapi::setzeSitzungsbefehlBeobachter([this](const QString &b) { befehle << b; });
    }

    // Nobody logged on, no connection, no settings, no command line.
    void zuruecksetzen()
    {
        cacheapi::Trennen();
        cacheapi::Sitzungsdaten() = cacheapi::SitzungsdatenTyp{};
        FormulareEntladen();
        QFile::remove(registry::Registry::standardBenutzerDatei());
        cacheapi::setzeBefehlszeile(QString());
        cacheapi::setzeHauptfenster(nullptr);
        programmEnden = 0;
        befehle.clear();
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
