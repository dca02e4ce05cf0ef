// What a hand-over writes into the database: the rendering job with the zip
// file's bytes and the fax record (SQLite and, as tst_versand_pg,
// PostgreSQL), the error box of a job that cannot be written, and the small
// rules of the pieces' values.
#include "DemoSitzung.h"
#include "TestMain.h"
#include "Testdienste.h"
#include "session/Anmeldung.h"
#include "session/Passwortschutz.h"
#include "session/Protokoll.h"
#include "session/Versand.h"
#include "settings/Einstellungen.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace versand;

class TstVersand : public QObject
{
    Q_OBJECT
    DemoSitzung m_demo;

    // A separate raw connection named "versandtest" reads the tables directly, apart from the code
    // under test.
    QSqlDatabase roh() { return m_demo.db->verbindung(QStringLiteral("versandtest")); }
    // Rows come back in id order, so index 0 is the first row written; a failed query ends the
    // program through qFatal instead of returning a partial list.
    QList<QSqlRecord> zeilen(const QString &tabelle)
    {
        QList<QSqlRecord> l;
        QSqlQuery q(roh());
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(tabelle))) {
            qFatal("%s", qPrintable(q.lastError().text()));
        }
        while (q.next()) {
            l << q.record();
        }
        return l;
    }
    static Beleg beleg()
    {
        Beleg b;
        b.BelegArt = QStringLiteral("BR");
        b.BelegNummer = QStringLiteral("ABC20030415090507");
        b.Firma = QStringLiteral("1");
        b.PERSONAL = QStringLiteral("ABC");
        b.KKR = QStringLiteral("L");
        b.Konto = QStringLiteral("70001");
        b.Suchbegriff = QStringLiteral("M\u00dcLLER");
        b.Betreff = QStringLiteral("Angebot \u00fcber Zement");
        b.LinkBelArt = QStringLiteral("BE");
        b.LinkBelNr = QStringLiteral("4711");
        b.LinkBelDat = QStringLiteral("150403");
        b.Baust = QStringLiteral("12");
        return b;
    }

private slots:
    void initTestCase()
    {
        // If einrichten fails, the test reports a missing service; the message names PostgreSQL,
        // as the _pg variant needs it.
        if (!m_demo.einrichten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein PostgreSQL auf diesem Rechner"));
        }
        // Starts from fresh demo data, then stores the demo user's code and the settings form of
        // its password, so Anmelden logs in without asking.
        m_demo.zuruecksetzen();
        const auto &b = DemoSitzung::benutzer(true);
        settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Name"),
                              QString::fromLatin1(b.code));
        settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Passwort"),
                              cacheapi::PasswortFuerEinstellung(QString::fromLatin1(b.passwort)));
        QVERIFY(cacheapi::Anmelden());
    }
    void cleanupTestCase() { m_demo.zuruecksetzen(); }

    // The job carries the zip file byte for byte (bytes no text encoding
    // survives), a letter leaves the company of the recipient empty.
    void druckauftrag()
    {
        // 70000 bytes from a fixed seed (3), so every run gets the same data. Setting byte 0 to
        // NUL guarantees a byte that C strings and text conversions would not carry through.
        QByteArray zip(70000, Qt::Uninitialized);
        QRandomGenerator zufall(3);
        for (auto &c : zip) {
            c = char(zufall.bounded(256));
        }
        zip[0] = '\0';
        const QString datei = m_demo.dir.filePath(QStringLiteral("ABC.zip"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(zip);
        f.close();

        Druckauftrag a;
        a.beleg = beleg();
        a.EmpfaengerName = QStringLiteral(" Max M\u00fcller ");
        a.Seiten = 3;
        a.zipDatei = datei;
        // The first job is a letter (BR) with no recipient company or number; the second turns it
        // into a fax (FX) with no document number.
        QVERIFY(DruckauftragSchreiben(a, QStringLiteral("test")));
        a.beleg.BelegArt = QStringLiteral("FX");
        a.beleg.BelegNummer = QString(); // a fax of the image-document mode has none
        a.EmpfaengerFirma = QStringLiteral("Bau & Co");
        a.EmpfaengerNummer = QStringLiteral("0511/99");
        QVERIFY(DruckauftragSchreiben(a, QStringLiteral("test")));

        const auto z = zeilen(QStringLiteral("ftl_rtfdrucken"));
        QCOMPARE(z.size(), 2);
        QStringList werte;
        for (const char *s : {"belegart", "belegnummer", "firma", "personal", "kkr", "konto", "suchbegriff", "betreff",
                              "linkbelart", "linkbelnr", "linkbeldat", "empfaenger_name", "empfaenger_firma",
                              "empfaenger_nummer", "doctype", "seiten"}) {
            // Each column is read as text: the letter's recipient company and number come back
            // empty, the name keeps its outer spaces, doctype is "NTF" and seiten is "3".
            werte << z[0].value(QLatin1String(s)).toString();
        }
        QCOMPARE(
            werte,
            (QStringList{"BR", "ABC20030415090507", "1", "ABC", "L", "70001", "M\u00dcLLER", "Angebot \u00fcber Zement",
                         "BE", "4711", "150403", " Max M\u00fcller ", "", "", "NTF", "3"}));
        // The text column must hold the zip file's bytes unchanged, NUL included.
        QCOMPARE(z[0].value("text").toByteArray(), zip);
        QCOMPARE(z[1].value("belegnummer").toString(), QString());
        QCOMPARE(z[1].value("empfaenger_firma").toString(), QStringLiteral("Bau & Co"));
        QCOMPARE(z[1].value("empfaenger_nummer").toString(), QStringLiteral("0511/99"));
    }

    // A zip file that cannot be read: the database error box with the
    // step, the log line, and no job.
    void druckauftragOhneZip()
    {
        // Expects exactly one box with this title and opening text, answered OK; pending() at 0
        // shows that it was shown.
        ScriptedDialogs d;
        d.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.title == QStringLiteral("Cach\u00e9 Zugriffsfehler")
                    && b.text.startsWith(
                        QStringLiteral("Vorgang: Zwischenspeicher in DB f\u00fcr Briefdruck erstellen."));
            },
            runtime::vbOK);
        // The row count beforehand, so the test can prove that no job was added.
        const int vorher = zeilen(QStringLiteral("ftl_rtfdrucken")).size();
        Druckauftrag a;
        a.beleg = beleg();
        a.zipDatei = m_demo.dir.filePath(QStringLiteral("fehlt.zip"));
        QVERIFY(!DruckauftragSchreiben(a, QStringLiteral("tag")));
        QCOMPARE(d.pending(), 0);
        QCOMPARE(zeilen(QStringLiteral("ftl_rtfdrucken")).size(), vorher);
        const QStringList z = globalVelmarisk::Programmverlauf().Zeile(0);
        QCOMPARE(z.value(0), QStringLiteral("tag"));
        QCOMPARE(z.value(1), QStringLiteral("\u00dcbergabe zum Archivsystem Fehler"));
        QVERIFY(!z.value(2).isEmpty());
    }

    void faxsatz()
    {
        Faxsatz s;
        s.faxid = QStringLiteral("2003041517");
        s.beleg = beleg();
        // An empty search term must be written as empty text.
        s.beleg.Suchbegriff = QString(); // nothing chosen in the voucher link
        QVERIFY(FaxsatzSchreiben(s));
        const auto z = zeilen(QStringLiteral("ftl_faxe"));
        QVERIFY(!z.isEmpty());
        QStringList werte;
        for (const char *f : {"faxid", "firma", "pers", "kkr", "konto", "suchbegriff", "text", "linkbelart",
                              "linkbelnr", "linkbeldat", "baust"}) {
            // z.last() is the new fax, because rows come in id order.
            werte << z.last().value(QLatin1String(f)).toString();
        }
        QCOMPARE(werte,
                 (QStringList{"2003041517", "1", "ABC", "L", "70001", "", "Angebot \u00fcber Zement", "BE", "4711",
                              "150403", "12"}));
    }

    void regeln()
    {
        // Code followed by yyyyMMddhhmmss: 2003-04-15 09:05:07 gives "ABC" + "20030415090507".
        QCOMPARE(Belegnummer("ABC", QDateTime(QDate(2003, 4, 15), QTime(9, 5, 7))),
                 QStringLiteral("ABC20030415090507"));
        QCOMPARE(Belegnummer("KMU", QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))),
                 QStringLiteral("KMU20251231235959"));
        QCOMPARE((QStringList{BelegArt(0), BelegArt(1), BelegArt(2)}), (QStringList{"FX", "BR", "EM"}));
        // "a : b : 0123" gives " b " with its spaces kept; text without " : " comes back whole, "a
        // ::1" included; empty text gives "persönlich"; "a :  : 1" gives two spaces.
        const QList<QPair<QString, QString>> kontakte{{"a : b : 0123", " b "},
                                                      {"Herr Weber", "Herr Weber"},
                                                      {"", "pers\u00f6nlich"},
                                                      {"a :  : 1", "  "},
                                                      {"a ::1", "a ::1"}};
        for (const auto &[text, name] : kontakte) {
            QCOMPARE(Kontaktname(text), name);
        }
        // "15.04.03" gives "150403"; a date mask with no digits, or an empty text, gives "0".
        const QList<QPair<QString, QString>> daten{{"15.04.03", "150403"}, {"  .  .", "0"}, {"", "0"}};
        for (const auto &[text, ziffern] : daten) {
            QCOMPARE(BelegDatumZiffern(text), ziffern);
        }
        // Faxziffern keeps only digits ("0511/47-11" gives "05114711"); text with no digits, or
        // just "0", counts as a missing number.
        QVERIFY(FaxnummerFehlt(Faxziffern("FaxNummer")));
        QVERIFY(FaxnummerFehlt(Faxziffern("0")));
        QVERIFY(!FaxnummerFehlt(Faxziffern("0511/47-11")));
        QCOMPARE(Faxziffern("0511/47-11"), QStringLiteral("05114711"));

        // Eight parameter lines; the last two, "15.04.2003" and "09:05:07", come from the
        // timestamp passed here.
        const auto d = Archivdaten(beleg(), QStringLiteral("ABC.zip"), QDateTime(QDate(2003, 4, 15), QTime(9, 5, 7)));
        QCOMPARE(globalVelmarisk::ArchivParameter(QStringLiteral("1"), d),
                 (QStringList{"1|L|70001|ABC|12", "BR|ABC20030415090507|1", "M\u00dcLLER|Angebot \u00fcber Zement",
                              "N||tif|J", "BE|4711|150403|", "ABC.zip|NTF|N", "15.04.2003", "09:05:07"}));
    }
};

VELMARISK_TEST_MAIN(TstVersand)
#include "tst_versand.moc"
