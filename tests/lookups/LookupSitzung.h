#pragma once
// A logged-on session over the demo database (SQLite, or PostgreSQL on the
// test server when the suite runs with VELMARISK_SITZUNG_DB=postgresql),
// in a temporary configuration.

#include "TestDatenbank.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "session/DBZugriff.h"
#include "session/Sitzung.h"
#include "session_forms/Anmeldeformulare.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

class LookupSitzung
{
public:
    QTemporaryDir dir;
    std::unique_ptr<TestDatenbank> db;
    Anmeldeformulare formulare; // the session's boxes, as in the program

    static bool postgres() { return qEnvironmentVariable("VELMARISK_SITZUNG_DB") == QLatin1String("postgresql"); }

    // False when the suite has to be skipped (no PostgreSQL on this machine).
    bool einrichten()
    {
        if (!dir.isValid())
            qFatal("kein temporäres Verzeichnis");
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("konfig")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("daten")).toLocal8Bit());
        qputenv("VELMARISK_REGISTRY_MASCHINE", dir.filePath(QStringLiteral("maschine")).toLocal8Bit());
        db = std::make_unique<TestDatenbank>(postgres() ? TestDatenbank::Art::PostgreSQL : TestDatenbank::Art::SQLite);
        if (db->fehltServer())
            return false;
        if (!db->grund().isEmpty())
            qFatal("%s", qPrintable(db->grund()));
        objectdb::SchemaAktualisieren(db->connectString());
        objectdb::DemoDatenLaden(db->connectString());
        auto &s = cacheapi::Sitzungsdaten();
        s = cacheapi::SitzungsdatenTyp{};
        s.Personalcode = QStringLiteral("ABC");
        s.BenutzerKennung = QStringLiteral("ABC|Anna Becker");
        s.Verbindung = db->connectString();
        cacheapi::Verbinden();
        return true;
    }

    void beenden()
    {
        cacheapi::Trennen();
        cacheapi::Sitzungsdaten() = cacheapi::SitzungsdatenTyp{};
    }
};
