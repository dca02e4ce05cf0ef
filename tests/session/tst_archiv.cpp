// Archive registration: the eight parameters, the "|" mend, and the outbox
// that keeps a failed registration until the archive takes it (SQLite and,
// as tst_archiv_pg, PostgreSQL).
#include "Dateigroessengrenze.h"
#include "DemoSitzung.h"
#include "TestMain.h"
#include "Testdienste.h"
#include "session/Anmeldung.h"
#include "session/Archiv.h"
#include "session/ArchivAusgang.h"
#include "session/DBZugriff.h"
#include "session/Passwortschutz.h"
#include "session/Protokoll.h"
#include "settings/Einstellungen.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace globalVelmarisk;

namespace {

// A letter with no linked voucher and no file; each field has its own value, so its place in the
// eight parameters can be checked.
ArchivDokument brief()
{
    ArchivDokument d;
    d.BelegArt = QStringLiteral("BR");
    d.BelegNummer = QStringLiteral("ABC20250314101500");
    d.Dokumentdatum = QStringLiteral("14.03.2025");
    d.KKR = QStringLiteral("K");
    d.Konto = QStringLiteral("10001");
    d.Dokumentstatus = QStringLiteral("1");
    d.Dokumentzeit = QStringLiteral("10:15:00");
    d.Suchbegriff = QStringLiteral("MÜLLER BAU");
    d.DateiVorhanden = QStringLiteral("N");
    d.Betreff = QStringLiteral("Angebot Zement");
    d.PERSONAL = QStringLiteral("ABC");
    d.Hauptdokument = QStringLiteral("J");
    d.Baust = QStringLiteral("0");
    d.Archivdatei = QStringLiteral("ABC.zip");
    d.Doctype = QStringLiteral("NTF");
    d.Zusatzkennzeichen = QStringLiteral("N");
    return d;
}

// A received fax with its image file and a linked voucher; search term, subject, site and archive
// fields stay empty.
ArchivDokument empfangenesFax()
{
    ArchivDokument d;
    d.BelegArt = QStringLiteral("FX");
    d.BelegNummer = QStringLiteral("FAX0001200250314");
    d.Dokumentdatum = QStringLiteral("14.03.2025");
    d.KKR = QStringLiteral("L");
    d.Konto = QStringLiteral("70001");
    d.Dokumentstatus = QStringLiteral("5");
    d.Dokumentzeit = QStringLiteral("08:01:02");
    d.DateiVorhanden = QStringLiteral("J");
    d.Dateiname = QStringLiteral("fax0001.tif");
    d.Dateityp = QStringLiteral("tif");
    d.Hauptdokument = QStringLiteral("J");
    d.LinkBelArt = QStringLiteral("BE");
    d.LinkBelNr = QStringLiteral("4711");
    d.LinkBelDat = QStringLiteral("01.03.2025");
    d.PERSONAL = QStringLiteral("ABC");
    return d;
}

} // namespace

// Lets QTest data columns hold an ArchivDokument.
Q_DECLARE_METATYPE(globalVelmarisk::ArchivDokument)

class TstArchiv : public QObject
{
    Q_OBJECT
    DemoSitzung m_demo;

    // Stores the active demo user's name and protected password, so Anmelden logs on from settings
    // without a dialog.
    void anmelden()
    {
        const auto &b = DemoSitzung::benutzer(true);
        settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Name"),
                              QString::fromLatin1(b.code));
        settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Passwort"),
                              cacheapi::PasswortFuerEinstellung(QString::fromLatin1(b.passwort)));
        QVERIFY(cacheapi::Anmelden());
    }

    // A connection of our own to the test database, beside the program's.
    QSqlDatabase roh() { return m_demo.db->verbindung(QStringLiteral("archivtest")); }
    void sql(const QString &befehl)
    {
        // Runs on the test's own connection "archivtest", so the table can be changed and read
        // beside the program's own connection.
        QSqlQuery q(roh());
        QVERIFY2(q.exec(befehl), qPrintable(q.lastError().text()));
    }
    // Returns each registration as its eight texts, in id order, so the order of deliveries can be
    // compared.
    QList<QStringList> registrierungen()
    {
        QList<QStringList> zeilen;
        QSqlQuery q(roh());
        if (!q.exec(QStringLiteral("SELECT p1, p2, p3, p4, p5, p6, p7, p8 FROM ar_dokumente ORDER BY id"))) {
            // qFatal instead of QVERIFY, because QVERIFY can only return from a function that
            // returns void.
            qFatal("%s", qPrintable(q.lastError().text()));
        }
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < 8; ++i) {
                z << q.value(i).toString();
            }
            zeilen << z;
        }
        return zeilen;
    }
    // Joins the fields of each log row with ";", so each entry can be compared as one string; the
    // first row is the newest, as the checks below show.
    static QStringList protokollTexte()
    {
        QStringList t;
        const auto &v = Programmverlauf();
        for (int i = 0; i < v.Anzahl(); ++i) {
            t << v.Zeile(i).join(QLatin1Char(';'));
        }
        return t;
    }
    // Matches the access error box of a failed SetDokument whose error text begins with 5001.
    static bool fehlerBox(const runtime::BoxRecord &b)
    {
        return b.title == QStringLiteral("Caché Zugriffsfehler")
            && b.text.startsWith(QStringLiteral("Vorgang: SetDokument.\n\nFehler: 5001"));
    }

private slots:
    void initTestCase()
    {
        if (!m_demo.einrichten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein PostgreSQL auf diesem Rechner"));
        }
    }
    void init()
    {
        m_demo.zuruecksetzen();
        // Each test starts with no outbox file, an empty registration table and an empty log.
        QFile::remove(ArchivAusgang().datei());
        sql(QStringLiteral("DELETE FROM ar_dokumente"));
        ProgrammverlaufEntladen();
    }
    void cleanupTestCase() { m_demo.zuruecksetzen(); }

    void parameter_data()
    {
        QTest::addColumn<ArchivDokument>("dokument");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<QStringList>("ersetzt");
        // A letter without a linked voucher: parameter 5 is three bars alone.
        QTest::newRow("Brief ohne Beleg") << brief() << QStringList{"1|K|10001|ABC|0",
                                                                    "BR|ABC20250314101500|1",
                                                                    "MÜLLER BAU|Angebot Zement",
                                                                    "N|||J",
                                                                    "|||",
                                                                    "ABC.zip|NTF|N",
                                                                    "14.03.2025",
                                                                    "10:15:00"}
                                          << QStringList{};
        // A received fax with its image file: parameter 4 names it.
        QTest::newRow("Fax empfangen") << empfangenesFax() << QStringList{"1|L|70001|ABC|",
                                                                          "FX|FAX0001200250314|5",
                                                                          "|",
                                                                          "J|fax0001.tif|tif|J",
                                                                          "BE|4711|01.03.2025|",
                                                                          "||",
                                                                          "14.03.2025",
                                                                          "08:01:02"}
                                       << QStringList{};
        // Each "|" inside a value becomes "/", so the bar keeps separating fields only; the
        // changed fields are named in parameter order.
        ArchivDokument strich = brief();
        strich.Betreff = QStringLiteral("Angebot | Rabatt");
        strich.Suchbegriff = QStringLiteral("A|B|C");
        strich.Dokumentzeit = QStringLiteral("10|15");
        QTest::newRow("Strich im Wert") << strich
                                        << QStringList{"1|K|10001|ABC|0",
                                                       "BR|ABC20250314101500|1",
                                                       "A/B/C|Angebot / Rabatt",
                                                       "N|||J",
                                                       "|||",
                                                       "ABC.zip|NTF|N",
                                                       "14.03.2025",
                                                       "10/15"}
                                        << QStringList{"Suchbegriff", "Betreff", "Dokumentzeit"};
    }
    void parameter()
    {
        QFETCH(ArchivDokument, dokument);
        QFETCH(QStringList, erwartet);
        QFETCH(QStringList, ersetzt);
        QStringList geaendert;
        // The firm comes as the first argument; the names of the mended fields are returned
        // through the third.
        QCOMPARE(ArchivParameter(QStringLiteral("1"), dokument, &geaendert), erwartet);
        QCOMPARE(geaendert, ersetzt);

        // The same eight texts reach the archive, and a mended "|" is logged.
        anmelden();
        SetDokument(dokument);
        // SetDokument writes exactly one row holding the same eight texts.
        QCOMPARE(registrierungen(), QList<QStringList>{erwartet});
        const QStringList log = protokollTexte();
        for (const QString &name : ersetzt) {
            // Each mended field is logged once, with its name as the last field.
            QVERIFY2(log.contains(
                         QStringLiteral("globalVelmarisk.SetDokument;Senkrechter Strich im Argument durch / ersetzt;")
                         + name),
                     qPrintable(log.join(QLatin1Char('\n'))));
        }
        QVERIFY(!QFile::exists(ArchivAusgang().datei()));
    }

    // The 21 positional texts end up in the parameters in an order of their own: the subject,
    // 13th, comes between the linked voucher's number and date, and the personnel code is 15th.
    void einundzwanzigTexteInDerReihenfolge()
    {
        anmelden();
        SetDokument("BR", "N1", "D", "K", "KTO", "1", "Z", "SU", "J", "DATEI", "LA", "LN", "BE", "LD", "P", "tif", "J",
                    "BAU", "AR.zip", "NTF", "N");
        const QList<QStringList> erwartet{
            {"1|K|KTO|P|BAU", "BR|N1|1", "SU|BE", "J|DATEI|tif|J", "LA|LN|LD|", "AR.zip|NTF|N", "D", "Z"}};
        QCOMPARE(registrierungen(), erwartet);
    }

    // The archive refuses the call: the box, the registration kept; after a
    // restart it is delivered once, oldest first, and nothing is doubled.
    void ausgangUeberstehtNeustart()
    {
        anmelden();
        // Renaming the table makes every archive call fail until it is renamed back.
        sql(QStringLiteral("ALTER TABLE ar_dokumente RENAME TO ar_dokumente_weg"));
        ScriptedDialogs dialoge;
        // Two boxes are expected, one per failed SetDokument, both answered OK.
        dialoge.expectBox(&TstArchiv::fehlerBox, runtime::vbOK).expectBox(&TstArchiv::fehlerBox, runtime::vbOK);
        ArchivDokument erster = brief();
        ArchivDokument zweiter = empfangenesFax();
        SetDokument(erster);
        SetDokument(zweiter);
        QCOMPARE(dialoge.pending(), 0);
        const auto offen = ArchivAusgang().eintraege();
        QCOMPARE(offen.size(), 2);
        // The outbox keeps the entries in the order of the failed calls, each with the same
        // parameters a direct call would send.
        QCOMPARE(offen[0].parameter, ArchivParameter(QStringLiteral("1"), erster));
        QCOMPARE(offen[1].parameter, ArchivParameter(QStringLiteral("1"), zweiter));
        QVERIFY(protokollTexte().first().startsWith(QStringLiteral(
            "globalVelmarisk.SetDokument;Archivübergabe fehlgeschlagen, im Archivausgang gespeichert;")));

        // Still failing at the next start: kept, no box, logged.
        m_demo.zuruecksetzen();
        anmelden();
        // ArchivAusgangSenden returns how many entries were delivered; no box is scripted, and
        // none is shown for a failed resend.
        QCOMPARE(ArchivAusgangSenden(), 0);
        QCOMPARE(ArchivAusgang().eintraege().size(), 2);
        QVERIFY(
            protokollTexte().first().contains(QStringLiteral("Nachlieferung aus dem Archivausgang fehlgeschlagen")));

        // The archive is back: the next start delivers both, oldest first.
        sql(QStringLiteral("ALTER TABLE ar_dokumente_weg RENAME TO ar_dokumente"));
        m_demo.zuruecksetzen();
        anmelden();
        QCOMPARE(ArchivAusgangSenden(), 2);
        QCOMPARE(registrierungen(),
                 (QList<QStringList>{ArchivParameter(QStringLiteral("1"), erster),
                                     ArchivParameter(QStringLiteral("1"), zweiter)}));
        QVERIFY(ArchivAusgang().eintraege().isEmpty());
        // The fax was delivered second, so it is the newest log entry.
        QVERIFY(protokollTexte().first().startsWith(
            QStringLiteral("globalVelmarisk.SetDokument;Archivübergabe aus dem Archivausgang nachgeliefert;FX|")));
        // Nothing is sent twice.
        QCOMPARE(ArchivAusgangSenden(), 0);
        SetDokument(brief());
        QCOMPARE(registrierungen().size(), 3);
    }

    // The program ending because the server is gone: the registration waits
    // in the outbox, and the end goes on to the caller.
    void programmEndeLegtImAusgangAb()
    {
        anmelden();
        auto &sitzung = cacheapi::Sitzungsdaten();
        // An address that cannot be reached: port 1 on the local host for PostgreSQL, a path that
        // does not exist for SQLite.
        sitzung.ServerAdresse = m_demo.postgres() ? QStringLiteral("127.0.0.1") : QStringLiteral("/gibt/es/nicht");
        sitzung.ServerPort = m_demo.postgres() ? QStringLiteral("1") : QStringLiteral("1972");
        sitzung.Verbindung = cacheapi::Verbindungstext(sitzung.ServerAdresse, sitzung.ServerPort);
        // Disconnects, so that the next archive call has to reconnect and fails.
        cacheapi::Trennen();
        ScriptedDialogs dialoge;
        // Every server dialog is rejected, so each of the three tries fails and the boxes count
        // down to the final message.
        dialoge.onForm(QStringLiteral("FMServer"), [](QDialog &d) { d.reject(); });
        dialoge.expectBox(QStringLiteral("Noch 2"), runtime::vbOK)
            .expectBox(QStringLiteral("Noch 1"), runtime::vbOK)
            .expectBox(QStringLiteral("Server nach 3 Versuchen nicht erreichbar!"), runtime::vbOK);
        // The ProgramEnde exception passes through SetDokument, but only after the registration
        // was put in the outbox.
        QVERIFY_THROWS_EXCEPTION(cacheapi::ProgrammEnde, SetDokument(brief()));
        const auto offen = ArchivAusgang().eintraege();
        QCOMPARE(offen.size(), 1);
        QCOMPARE(offen[0].parameter, ArchivParameter(QStringLiteral("1"), brief()));
    }

    // A successful registration sends what is left in the outbox after itself.
    void nachErfolgWirdAusgangGesendet()
    {
        anmelden();
        sql(QStringLiteral("ALTER TABLE ar_dokumente RENAME TO ar_dokumente_weg"));
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(&TstArchiv::fehlerBox, runtime::vbOK);
            SetDokument(empfangenesFax());
        }
        sql(QStringLiteral("ALTER TABLE ar_dokumente_weg RENAME TO ar_dokumente"));
        // After its own row, a successful call sends the waiting fax, so the letter's row comes
        // first.
        SetDokument(brief());
        QCOMPARE(registrierungen(),
                 (QList<QStringList>{ArchivParameter(QStringLiteral("1"), brief()),
                                     ArchivParameter(QStringLiteral("1"), empfangenesFax())}));
        QVERIFY(ArchivAusgang().eintraege().isEmpty());
    }

    // Entries of another database stay for that database.
    void nurDieEigeneDatenbank()
    {
        // The entry is kept for another server's connect string, so sending from this database
        // must leave it alone.
        QVERIFY(ArchivAusgang()
                    .ablegen(QStringLiteral("cn_iptcp:anderer[1972]:TOLVAR"), ArchivParameter("1", brief()))
                    .ok());
        anmelden();
        QCOMPARE(ArchivAusgangSenden(), 0);
        QCOMPARE(ArchivAusgang().eintraege().size(), 1);
        QVERIFY(registrierungen().isEmpty());
    }

    // A damaged outbox file is kept beside the new one, never overwritten.
    void defekteDateiBleibtErhalten()
    {
        const QString datei = ArchivAusgang().datei();
        QDir().mkpath(QFileInfo(datei).absolutePath());
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A truncated JSON array that cannot be parsed.
        f.write("[{\"id\": \"x\", halb");
        f.close();
        // Storing a new entry still succeeds; the damaged file is moved aside, and the new outbox
        // holds only the new entry.
        QVERIFY(ArchivAusgang().ablegen(QStringLiteral("v"), ArchivParameter("1", brief())).ok());
        QCOMPARE(ArchivAusgang().eintraege().size(), 1);
        // Exactly one copy aside exists, named after the outbox file with a ".defekt-" suffix,
        // with its content byte for byte.
        const QStringList beiseite = QFileInfo(datei).dir().entryList({QStringLiteral("archiv-ausgang.json.defekt-*")});
        QCOMPARE(beiseite.size(), 1);
        QFile alt(QFileInfo(datei).dir().filePath(beiseite[0]));
        QVERIFY(alt.open(QIODevice::ReadOnly));
        QCOMPARE(alt.readAll(), QByteArray("[{\"id\": \"x\", halb"));
    }

    // A damaged outbox that cannot be copied aside (no room) is not written
    // over: keeping and removing an entry fail and say why.
    void defekteDateiOhneSicherungBleibtUnberuehrt()
    {
        const QString datei = ArchivAusgang().datei();
        QDir().mkpath(QFileInfo(datei).absolutePath());
        // The earlier test can leave a copy aside in this directory, and init does not remove it,
        // so the count before is taken to compare with.
        const QStringList vorher = QFileInfo(datei).dir().entryList({QStringLiteral("archiv-ausgang.json.defekt-*")});
        // The padding makes the damaged file 256 KiB and more, larger than the 64 * 1024 given to
        // grenze, so the copy aside cannot be written.
        const QByteArray kaputt = "[{\"id\": \"x\", halb" + QByteArray(256 * 1024, ' ');
        {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kaputt);
        }
        // Declared outside the block so both results can be checked after grenze is gone.
        runtime::Ergebnis<void> abgelegt;
        runtime::Ergebnis<void> entfernt;
        {
            const testsupport::Dateigroessengrenze grenze(64 * 1024);
            QVERIFY(grenze.gesetzt());
            abgelegt = ArchivAusgang().ablegen(QStringLiteral("v"), ArchivParameter("1", brief()));
            entfernt = ArchivAusgang().entfernen(QStringLiteral("x"));
        }
        QVERIFY(!abgelegt);
        QVERIFY(!entfernt);
        QCOMPARE(abgelegt.fehler().Nummer(), 75);
        QCOMPARE(entfernt.fehler().Quelle(), QStringLiteral("Archivausgang"));
        // Both messages name the damaged file and say it will not be overwritten.
        for (const QString &fehler : {abgelegt.fehler().Beschreibung(), entfernt.fehler().Beschreibung()}) {
            QVERIFY2(fehler.startsWith(QStringLiteral("Der beschädigte Archivausgang ")) && fehler.contains(datei)
                         && fehler.endsWith(QStringLiteral("er wird nicht überschrieben.")),
                     qPrintable(fehler));
        }
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The damaged file is unchanged, and no new copy aside was made.
        QCOMPARE(f.readAll(), kaputt);
        QCOMPARE(QFileInfo(datei).dir().entryList({QStringLiteral("archiv-ausgang.json.defekt-*")}), vorher);
    }
};

VELMARISK_TEST_MAIN(TstArchiv)
#include "tst_archiv.moc"
