/*
 * Sets up the shared state every fax test runs against and offers small helpers on it. einrichten
 * must run once before anything else: it points the config, data, machine-registry and temp
 * locations into the temporary directory, opens a PostgreSQL or SQLite test database, loads schema
 * and demo data, fills the cache session data and writes the recording viewer script.
 * neuerFaxserver then gives each test its own spool and global fax session and empties the fax and
 * archive tables, the program log and the viewer log. beenden drops the global session and the
 * database link. The query helpers all go through one named connection.
 */
#pragma once
// A logged-on user (ABC) over the demo database, a fax server spool on which
// the fax session is logged on as that user, a stand-in viewer registered
// for "tif" that records what it is asked to open, and helpers that put
// messages, open fax records and received faxes in place. No widget: the
// session asks nobody (FaxWelt adds the program's dialogs).

#include "FaxServerSimulator.h"
#include "TestDatenbank.h"
#include "datenbestand/Demodaten.h"
#include "faxclient/FaxSession.h"
#include "objectdb/Datenbestand.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "session/clsRegistry.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The clock moves on with every reading, so the re-send's waits end at once.
struct LaufendeUhr {
    // The clock starts here and never goes back.
    QDateTime zeit{QDate(2026, 12, 16), QTime(10, 0)};
    LaufendeUhr()
    {
        // Each reading adds 250 ms and returns the new time, so readings give 10:00:00.250,
        // 10:00:00.500 and so on; a wait of 5 s ends after 20 readings.
        runtime::setzeUhr([this] {
            zeit = zeit.addMSecs(250);
            return zeit;
        });
    }
    // The lambda captures this, so it is replaced before the object goes away; a copy of a
    // LaufendeUhr would still leave the lambda bound to the original.
    ~LaufendeUhr() { runtime::setzeUhr({}); }
};

class FaxWeltKern
{
public:
    // Every path of the world lies under this directory, and it is removed together with the
    // object.
    QTemporaryDir dir;
    std::unique_ptr<TestDatenbank> db;
    // Empty until neuerFaxserver; the send, receive and time helpers all act on this spool.
    QString spool;
    QString viewerLog;
    inline static const QString Nutzer = QStringLiteral("anna");

    // Only the exact value "postgresql" selects PostgreSQL; any other value, or none, selects
    // SQLite.
    static bool postgres() { return qEnvironmentVariable("VELMARISK_SITZUNG_DB") == QLatin1String("postgresql"); }

    // False when the suite has to be skipped (no PostgreSQL on this machine).
    bool einrichten()
    {
        if (!dir.isValid()) {
            qFatal("kein temporäres Verzeichnis");
        }
        // The environment is set before the database and the registry are first used, so nothing
        // the tests write reaches the real user profile.
        qputenv("XDG_CONFIG_HOME", pfad(QStringLiteral("konfig")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", pfad(QStringLiteral("daten")).toLocal8Bit());
        qputenv("VELMARISK_REGISTRY_MASCHINE", pfad(QStringLiteral("maschine")).toLocal8Bit());
        qputenv("TMPDIR", pfad(QStringLiteral("tmp")).toLocal8Bit());
        // TMPDIR is only useful once the directory exists.
        QDir().mkpath(pfad(QStringLiteral("tmp")));
        db = std::make_unique<TestDatenbank>(postgres() ? TestDatenbank::Art::PostgreSQL : TestDatenbank::Art::SQLite);
        // A missing server is the only case that returns false; every other setup failure ends the
        // run with qFatal.
        if (db->fehltServer()) {
            return false;
        }
        if (!db->grund().isEmpty()) {
            qFatal("%s", qPrintable(db->grund()));
        }
        objectdb::SchemaAktualisieren(db->connectString());
        objectdb::DemoDatenLaden(db->connectString());
        auto &s = cacheapi::Sitzungsdaten();
        // The session data is reset to defaults first, so values from a previous run cannot
        // survive into Verbinden.
        s = cacheapi::SitzungsdatenTyp{};
        s.Personalcode = QStringLiteral("ABC");
        s.BenutzerKennung = QStringLiteral("ABC|Anna Becker");
        s.Verbindung = db->connectString();
        cacheapi::Verbinden();

        viewerLog = pfad(QStringLiteral("geoeffnet.txt"));
        const QString viewer = pfad(QStringLiteral("viewer.sh"));
        QFile f(viewer);
        f.open(QIODevice::WriteOnly);
        // The script appends each argument on its own line to the viewer log, which geoeffnet
        // reads back; %1 is filled with the log path here, while %s belongs to the shell's printf.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"%1\"\n").arg(viewerLog).toUtf8());
        f.close();
        // Owner-only permissions that include execute, so the command registered for tif can run
        // it.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        clsRegistry reg;
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\.tif\\"));
        reg.setValue(QStringLiteral("Velmarisk.Tif"), 1);
        viewerSetzen(viewer);
        return true;
    }

    // The program registered for "tif".
    static void viewerSetzen(const QString &programm)
    {
        clsRegistry reg;
        reg.setKey(QStringLiteral("HKCR\\Velmarisk.Tif\\Shell\\Open\\command\\"));
        QVERIFY(reg.setValue(QStringLiteral("\"%1\" \"%2\"").arg(programm, QStringLiteral("%1")), 1));
    }

    void beenden()
    {
        // The global session is dropped before the database is disconnected, and the session data
        // is then reset to defaults.
        globalVelmarisk::FaxSitzung.reset();
        cacheapi::Trennen();
        cacheapi::Sitzungsdaten() = cacheapi::SitzungsdatenTyp{};
    }

    QString pfad(const QString &name) const { return dir.filePath(name); }

    // A fresh spool and fax session; every open record and registration gone.
    void neuerFaxserver(const QString &name)
    {
        spool = pfad(name);
        faxserver::ServerAnlegen(spool, {Nutzer});
        globalVelmarisk::FaxSitzung = faxclient::CreateObject(QStringLiteral("facsys.faxsession"));
        globalVelmarisk::FaxSitzung->Logon(spool, Nutzer, QString());
        globalVelmarisk::FaxAlsVermittlung = false;
        sql(QStringLiteral("DELETE FROM ftl_faxe"));
        sql(QStringLiteral("DELETE FROM ar_dokumente"));
        globalVelmarisk::Programmverlauf().Leeren();
        // With the viewer log gone, geoeffnet starts each test from an empty list.
        QFile::remove(viewerLog);
    }

    // The fax work directory of the demo data ("i:\fax\work\").
    QString arbeitsverzeichnis() const { return runtime::WindowsPfadAbbilden(QStringLiteral("i:\\fax\\work\\")); }

    // Sends a message as the user; attachments are files to attach.
    qint32 senden(const QString &betreff, const QStringList &empfaenger = {QStringLiteral("Baustoff Müller")},
                  const QStringList &anhaenge = {}, bool mitText = true)
    {
        faxclient::FaxMessage m = globalVelmarisk::FaxSitzung->NewMessage();
        m.setProfile(globalVelmarisk::FaxSitzung->Profiles().Item(1));
        m.setSubject(betreff);
        if (mitText) {
            m.setBody(QStringLiteral("{\\rtf1 Sehr geehrte Damen und Herren}"));
        }
        int i = 0;
        for (const QString &name : empfaenger) {
            faxclient::FaxRecipient r = m.Recipients().Add();
            r.setName(name);
            r.setName2(QStringLiteral("z.Hd. Herrn Kurz"));
            r.setFaxNumber(QStringLiteral("07114711%1").arg(i++));
        }
        for (const QString &a : anhaenge) {
            m.Attachments().Add(a, 0, 0);
        }
        m.Send();
        return m.Id();
    }

    void uebertragen(qint32 id, int ergebnis)
    {
        faxserver::Uebertragung u;
        u.id = id;
        u.ergebnis = ergebnis;
        faxserver::Uebertragen(spool, u);
    }

    // Sets a message's first recipient's transmission time.
    void zeitSetzen(qint32 id, faxclient::Ordner ordner, const QDateTime &zeit)
    {
        // Only recipients[0] is changed; tst_empfang uses this on received messages in the inbox
        // to fix the time shown in the list and stored in the archive row.
        faxclient::Spool(spool).aendern(Nutzer, ordner, id, [&](faxclient::NachrichtDaten &n, const QString &) {
            n.recipients[0].transmissionTime = zeit;
        });
    }

    qint32 empfangen(const QString &absender, int ergebnis = 1)
    {
        faxserver::Empfang e;
        e.benutzer = Nutzer;
        e.absender = absender;
        e.ergebnis = ergebnis;
        // Returns the id of the message that appears in the user's inbox; ergebnis is passed
        // through as the reception result.
        return faxserver::Empfangen(spool, e);
    }

    // An open fax record, stored the way the program stores one.
    void faxRecord(const QString &faxid, const QString &betreff = QStringLiteral("Angebot Zement"),
                   const QString &pers = QStringLiteral("ABC"))
    {
        // Every field is set as a string between DBBeginn and DBEnde, and the object is saved and
        // closed before the transaction ends.
        cacheapi::DBBeginn(false);
        auto fax = cacheapi::Sitzungsdaten().CacheFactory->New(QStringLiteral("FTL.Faxe"));
        const QList<QPair<const char *, QString>> werte{{"faxid", faxid},      {"FIRMA", "1"},
                                                        {"pers", pers},        {"KKR", "K"},
                                                        {"Konto", "10001"},    {"Suchbegriff", "MUELLER"},
                                                        {"Text", betreff},     {"LinkBelArt", "AU"},
                                                        {"LinkBelNr", "4711"}, {"LinkBelDat", "15.04.03"},
                                                        {"Baust", "B12"}};
        for (const auto &[name, wert] : werte) {
            fax->Set(QString::fromLatin1(name), wert);
        }
        fax->sys_Save();
        fax->SYS_Close();
        cacheapi::DBEnde(false);
    }

    QStringList faxRecords()
    {
        QStringList ids;
        QSqlQuery q(roh());
        // Ascending id, so rows come in the order they were stored.
        q.exec(QStringLiteral("SELECT faxid FROM ftl_faxe ORDER BY id"));
        while (q.next()) {
            ids << q.value(0).toString();
        }
        return ids;
    }

    QList<QStringList> registrierungen()
    {
        QList<QStringList> zeilen;
        QSqlQuery q(roh());
        q.exec(QStringLiteral("SELECT p1, p2, p3, p4, p5, p6, p7, p8 FROM ar_dokumente ORDER BY id"));
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < 8; ++i) {
                // A NULL column reads as an empty string, so each row always has eight entries.
                z << q.value(i).toString();
            }
            zeilen << z;
        }
        return zeilen;
    }

    static QStringList protokoll()
    {
        QStringList t;
        const auto &p = globalVelmarisk::Programmverlauf();
        // Lines are collected from the highest index down to 0; each line's fields are joined with
        // ";", which the tests filter on as "source;text;" patterns.
        for (int i = p.Anzahl() - 1; i >= 0; --i) {
            t << p.Zeile(i).join(QLatin1Char(';'));
        }
        return t;
    }

    QStringList geoeffnet() const
    {
        QFile f(viewerLog);
        // A missing log means the viewer was not started since neuerFaxserver, so the list is
        // empty.
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void sql(const QString &befehl) { sqlBinden(befehl, {}); }

    // The rows of a query, each with its columns joined by "|".
    QStringList sqlWerte(const QString &abfrage)
    {
        QStringList zeilen;
        QSqlQuery q(roh());
        // The result of exec is not checked; a failing query yields an empty list.
        q.exec(abfrage);
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < q.record().count(); ++i) {
                z << q.value(i).toString();
            }
            zeilen << z.join(QLatin1Char('|'));
        }
        return zeilen;
    }

    void sqlBinden(const QString &befehl, const QVariantList &werte)
    {
        QSqlQuery q(roh());
        q.prepare(befehl);
        for (const QVariant &w : werte) {
            q.addBindValue(w);
        }
        // Values are bound positionally in the given order; a failing statement fails the current
        // test with the database's message.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

private:
    // All helper queries share the connection named "faxwelt".
    QSqlDatabase roh() { return db->verbindung(QStringLiteral("faxwelt")); }
};
