#pragma once
// The correspondence workflows' world without a widget (the tests link no
// widget library, not even the common test main's): the demo database
// logged on as the demo user ABC, a fax server spool, the user as a script
// (cacheapi::Nachfrage for the workflows, cacheapi::Rueckfrage for the
// session's own boxes), and the program log.

#include "FaxServerSimulator.h"
#include "Protokollzeilen.h"
#include "Tabellenzeilen.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "session/Anmeldung.h"
#include "session/DBZugriff.h"
#include "session/FaxAnmeldung.h"
#include "session/FaxSitzung.h"
#include "session/Nachfrage.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Every question and box as "Art|Titel|Text"; answers come from the queues,
// a question without an answer gets "Nein" or "" and is marked unexpected.
struct Skriptnutzer
    : cacheapi::Nachfrage
    , cacheapi::Rueckfrage {
    QStringList gezeigt;
    QList<bool> antworten;
    QStringList eingaben;
    int sanduhr = 0; // the hourglass's depth, 0 once every one went

    void Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel) override
    {
        gezeigt << QStringLiteral("Melden%1|%2|%3")
                       .arg(symbol == cacheapi::Symbol::Kritisch ? QStringLiteral("!") : QString(), titel, text);
    }
    bool Fragen(const QString &text, const QString &titel) override
    {
        gezeigt << QStringLiteral("Fragen|%1|%2").arg(titel, text);
        if (antworten.isEmpty()) {
            gezeigt << QStringLiteral("UNERWARTET");
            return false;
        }
        return antworten.takeFirst();
    }
    QString Eingeben(const QString &text, const QString &titel) override
    {
        gezeigt << QStringLiteral("Eingeben|%1|%2").arg(titel, text);
        if (eingaben.isEmpty()) {
            gezeigt << QStringLiteral("UNERWARTET");
            return QString();
        }
        return eingaben.takeFirst();
    }
    void Sanduhr(bool an) override { sanduhr += an ? 1 : -1; }
};

using testsupport::protokollZeilen;

// HOME, TMPDIR and the XDG folders point into the test's folder, so no
// setting, outbox or work file touches the real ones.
inline void eigeneOrdner(const QTemporaryDir &dir)
{
    for (const char *v : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        const QString pfad = dir.filePath(QStringLiteral("ordner/") + QLatin1String(v));
        QDir().mkpath(pfad);
        qputenv(v, QFile::encodeName(pfad));
    }
    qputenv("VELMARISK_REGISTRY_MASCHINE", QFile::encodeName(dir.filePath(QStringLiteral("maschine"))));
}

struct Testwelt {
    QTemporaryDir dir;
    QString datenbank;
    Skriptnutzer nutzer;

    QString pfad(const QString &rest) const { return dir.filePath(rest); }

    // False (with the reason in grund) when the world cannot be built.
    bool einrichten(QString &grund)
    {
        eigeneOrdner(dir);
        qputenv("VELMARISK_FAXSPOOL", pfad(QStringLiteral("spool")).toUtf8());
        qputenv("VELMARISK_USERNAME", "testnutzer");
        datenbank = pfad(QStringLiteral("tolvar.sqlite"));
        objectdb::DemoDatenLaden(objectdb::VerbindungsText(datenbank, QStringLiteral("1972")));
        faxserver::ServerAnlegen(QStringLiteral("FAXSRV01"), {QStringLiteral("testnutzer")});
        cacheapi::setzeRueckfrage(&nutzer);
        cacheapi::setzeProgrammEndeBeobachter([] {});
        cacheapi::setzeBefehlszeile(QStringLiteral("1 0 ABC Sand2003 %1 1972 TOLVAR").arg(datenbank));
        if (!cacheapi::Anmelden()) {
            grund = QStringLiteral("Anmeldung an der Demodatenbank fehlgeschlagen: ") + nutzer.gezeigt.join(u'\n');
            return false;
        }
        return true;
    }

    // Fresh program values, the document folder, a fax session, an empty log.
    void vorbereiten()
    {
        auto &w = globalVelmarisk::Werte();
        w = globalVelmarisk::Programmwerte{};
        w.ParDirPdfFile = pfad(QStringLiteral("dokumente")) + QLatin1Char('/');
        w.ParDomain = QStringLiteral("@uerma-baustoffe.de");
        w.AktKontoKreis = QStringLiteral("K");
        QDir().mkpath(pfad(QStringLiteral("dokumente")));
        globalVelmarisk::ParFaxServer = QStringLiteral("FAXSRV01");
        globalVelmarisk::AnmeldenAmFaxserver();
        globalVelmarisk::FaxPruefungOffen = false;
        globalVelmarisk::ProgrammverlaufEntladen();
        nutzer.gezeigt.clear();
        nutzer.antworten.clear();
        nutzer.eingaben.clear();
    }

    void beenden()
    {
        globalVelmarisk::FaxSitzung.reset();
        cacheapi::Trennen();
        cacheapi::setzeRueckfrage(nullptr);
        globalVelmarisk::ProgrammverlaufEntladen();
    }

    QList<QSqlRecord> zeilen(const QString &tabelle) { return testsupport::tabellenZeilen(datenbank, tabelle); }
};
