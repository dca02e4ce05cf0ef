// Mail sending from the main window against the SMTP test servers: the
// stored mail, the hand-over after acceptance only, the error paths and
// their log lines, the progress handler and the code texts.
#include "DemoSitzung.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "SmtpTestServer.h"
#include "lookups/frmMatch.h"
#include "mail/Smtp.h"
#include "runtime/Uhr.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "settings/Einstellungen.h"
#include "textcontrol/TextControl.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using globalVelmarisk::Werte;

namespace {
// First question, asked by cmdSend_Click before MailSenden runs; fehlerpfade calls MailSenden
// directly and so never sees it.
const QString kAbschicken = QStringLiteral("Wollen Sie das E-Mail abschicken?");
// Second question, asked just before the mail goes out; a no here builds the mail but sends
// nothing.
const QString kSenden = QStringLiteral("Wollen Sie die Nachricht senden?");

// Decodes quoted-printable: "=" followed by two hex digits becomes that byte, so "=3D" gives '=',
// and "=\r\n" is a soft line break that is dropped; every other byte is copied as it is.
QByteArray qpLesen(const QByteArray &qp)
{
    QByteArray aus;
    for (qsizetype i = 0; i < qp.size(); ++i) {
        if (qp[i] != '=') {
            aus += qp[i];
        } else {
            if (qp.mid(i + 1, 2) != "\r\n")
                aus += char(qp.mid(i + 1, 2).toInt(nullptr, 16));
            // Skips the two characters after "=" in both cases; the loop's ++i then moves past the
            // escape.
            i += 2;
        }
    }
    return aus;
}

// Every line of the program log that contains the text anywhere, in the order protokollZeilen
// returns them.
QStringList zeilenMit(const QString &teil) { return protokollZeilen().filter(teil); }
} // namespace

// One main window is loaded once and shared by all tests, so each test clears the log or counts
// rows before acting and compares against those numbers.
class TstMailSenden : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    // Gives the storing, failing and two-failure ports used below; when it names a reason,
    // initTestCase reports the missing service.
    std::unique_ptr<SmtpTestServer> server;
    std::unique_ptr<FMStart> fenster;

    // Counts rows through a separate SQLite connection to the demo database; the condition is
    // appended as written, and -1 means the query returned no row.
    int anzahl(const QString &tabelle, const QString &bedingung = QString())
    {
        int n = -1;
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zaehlen"));
            db.setDatabaseName(demo.datenbank);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(tabelle, bedingung));
            n = q.next() ? q.value(0).toInt() : -1;
        }
        // The database handle and query leave scope before this line, since a connection can only
        // be removed once nothing uses it.
        QSqlDatabase::removeDatabase(QStringLiteral("zaehlen"));
        return n;
    }

    // A mail in the rich-text editor, addressed to an.
    void mailVorbereiten(const QString &an, int port)
    {
        // Switches the window to kind 2, whose address field txt_AdEMail[2] is filled below.
        fenster->o_Art_Click(2);
        // The SMTP test servers listen on the local address, so only the port picks how the server
        // behaves.
        Werte().ParMailServer = QStringLiteral("127.0.0.1");
        Werte().ParMailSPort = port;
        ui(*fenster).txt_AdEMail[2]->setText(an);
        // Subject and body hold non-ASCII characters, so both the encoded subject and the
        // quoted-printable body are exercised.
        ui(*fenster).txt_Betreff->setText(QStringLiteral("Lieferung Ihrer Bestellung – Größe XL"));
        ui(*fenster).RTXT->setText(QStringLiteral("Sehr geehrte Frau Öztürk,\r\nanbei die Maße: 3 × 4 m.\r\n"
                                                  "Mit freundlichen Grüßen"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<SmtpTestServer>();
        if (!server->grund().isEmpty())
            VELMARISK_DIENST_FEHLT(server->grund());
        // Clears the stored settings so the window loads with its defaults.
        settings::DeleteSetting(QStringLiteral("Velmarisk"));
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
        // Form_Load runs under scripted dialogs, so no real box can block the test.
        ScriptedDialogs dialoge;
        fenster = std::make_unique<FMStart>();
        QVERIFY(fenster->Form_Load());
    }
    void cleanupTestCase()
    {
        // Tear-down order: the window before the lookup form, then the connection and fax session,
        // the forms and the log, and the test server last.
        fenster.reset();
        frmMatchEntladen();
        cacheapi::Trennen();
        globalVelmarisk::FaxSitzung.reset();
        demo.formulare.Entladen();
        globalVelmarisk::ProgrammverlaufEntladen();
        server.reset();
    }

    // The send button's road for a mail: both questions, the mail as
    // stored by the server, the log, then zip file, job and registration.
    void mailSendenUndUebergeben()
    {
        // A unique recipient lets nachrichtAn find just this test's mail among everything the
        // server has stored.
        const QString an = SmtpTestServer::eindeutigerEmpfaenger(QStringLiteral("kunde"));
        mailVorbereiten(an, server->ablagePort());
        const int auftraege = anzahl(QStringLiteral("ftl_rtfdrucken"));
        const int archiv = anzahl(QStringLiteral("ar_dokumente"));
        // The fixed clock makes the time stamp in the archive row predictable for the LIKE check
        // below.
        const runtime::FesteUhr uhr(QDateTime(QDate(2026, 3, 5), QTime(9, 5, 7)));
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(kAbschicken, runtime::vbYes).expectBox(kSenden, runtime::vbYes);
            fenster->cmdSend_Click();
        }
        const auto n = server->nachrichtAn(an);
        QVERIFY(!n.eml.isEmpty());
        QCOMPARE(n.absender, QStringLiteral("a.becker@uerma-baustoffe.de"));
        QCOMPARE(n.empfaenger, QStringList{an});
        QVERIFY(n.eml.contains("\r\nFrom: a.becker@uerma-baustoffe.de\r\n"));
        QVERIFY(n.eml.contains("\r\nTo: " + an.toLatin1() + "\r\n"));
        // "Lieferung Ihrer Bestellung – Größe XL" as encoded words.
        QVERIFY2(n.eml.contains("\r\nSubject: =?UTF-8?Q?Lieferung_Ihrer_Bestellung_=E2=80=93_Gr=C3=B6=C3=9Fe_XL?=\r\n"),
                 n.eml.constData());
        // The body starts after the first blank line, which ends the header.
        const QByteArray koerper = n.eml.mid(n.eml.indexOf("\r\n\r\n") + 4);
        // After decoding, the body ends with a CRLF after its last line.
        QCOMPARE(
            QString::fromUtf8(qpLesen(koerper)),
            QStringLiteral("Sehr geehrte Frau Öztürk,\r\nanbei die Maße: 3 × 4 m.\r\nMit freundlichen Grüßen\r\n"));

        const QStringList log = protokollZeilen();
        QVERIFY(log.contains(QStringLiteral("fmstart.cmdSend_Click|Mail senden|")));
        QVERIFY(log.contains(
            QStringLiteral("fmstart.MailSenden|Anmeldung am Mailserver|127.0.0.1 %1").arg(server->ablagePort())));
        QVERIFY(log.contains(QStringLiteral("fmstart.MailSenden|Mail Senden|")));
        // Progress is logged as a percentage, then as "eledigt" when the send is done, spelled as
        // the code logs it.
        QVERIFY(log.contains(QStringLiteral("fmstart.Smtp1_progress|Nachricht senden|100")));
        QVERIFY(log.contains(QStringLiteral("fmstart.Smtp1_progress|Nachricht senden|eledigt")));
        QVERIFY(zeilenMit(QStringLiteral("Fehler")).isEmpty());
        QVERIFY(fenster->SmtpFehlerText.isEmpty());

        // An accepted send leads to exactly one new print job and one new archive row.
        QCOMPARE(anzahl(QStringLiteral("ftl_rtfdrucken")), auftraege + 1);
        // The archive row's p2 holds ABC followed by the fixed clock's year, month, day, hour,
        // minute and second digits.
        QCOMPARE(anzahl(QStringLiteral("ar_dokumente"), QStringLiteral("WHERE p2 LIKE '%ABC20260305090507%'")), 1);
        QCOMPARE(anzahl(QStringLiteral("ar_dokumente")), archiv + 1);
    }

    // No to the second question: built, not sent, nothing logged or handed over.
    void neinSendetNichts()
    {
        const QString an = SmtpTestServer::eindeutigerEmpfaenger(QStringLiteral("kunde"));
        mailVorbereiten(an, server->ablagePort());
        // Clearing the log first keeps lines from the previous test out of the checks below.
        globalVelmarisk::Programmverlauf().Leeren();
        const int auftraege = anzahl(QStringLiteral("ftl_rtfdrucken"));
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(kAbschicken, runtime::vbYes).expectBox(kSenden, runtime::vbNo);
            fenster->cmdSend_Click();
        }
        QVERIFY(server->nachrichtAn(an).eml.isEmpty());
        QVERIFY(zeilenMit(QStringLiteral("|Mail Senden|")).isEmpty());
        QVERIFY(zeilenMit(QStringLiteral("Smtp1_progress")).isEmpty());
        QCOMPARE(anzahl(QStringLiteral("ftl_rtfdrucken")), auftraege);
    }

    // Every failure: the box and log line of the error path, no hand-over.
    void fehlerpfade_data()
    {
        QTest::addColumn<QString>("welcher");
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("gefragt"); // the second question came before the failure
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("logzeile");
        QTest::addColumn<QStringList>("fehlerAntworten");
        // The reply text shows up in the box, in the Fehler1 log line and as the only progress
        // error line.
        const QString e550 = QStringLiteral("550 5.1.1 Empfaenger unbekannt");
        QTest::addRow("Empfänger abgelehnt")
            << "fehler"
            << "abgelehnt" << true << QStringLiteral("Fehler Mailerstellung : #") + e550
            << QStringLiteral("fmstart.MailSenden|Mail Senden Fehler1|") + e550 << QStringList{e550};
        const QString e502 = QStringLiteral("502 5.5.1 EHLO nicht erlaubt");
        // The server answers with two errors, and only the first one is reported.
        QTest::addRow("zwei Fehler, der erste zählt")
            << "zweifehler"
            << "kunde" << true << QStringLiteral("Fehler Mailerstellung : #") + e502
            << QStringLiteral("fmstart.MailSenden|Mail Senden Fehler1|") + e502 << QStringList{e502};
        // Failures at the connection level log Fehler2 and produce no progress error line.
        QTest::addRow("Verbindung mitten in DATA geschlossen")
            << "fehler"
            << "abbruch" << true << QStringLiteral("Smtp Fehler : #Die Verbindung zum Mailserver 127.0.0.1:")
            << QStringLiteral("fmstart.MailSenden|Mail Senden Fehler2|Die Verbindung zum Mailserver") << QStringList{};
        QTest::addRow("Verbindung abgelehnt")
            << "geschlossen"
            << "kunde" << true << QStringLiteral("Smtp Fehler : #Keine Verbindung zum Mailserver")
            << QStringLiteral("fmstart.MailSenden|Mail Senden Fehler2|Keine Verbindung") << QStringList{};
        // An address with a line break, like two addresses, fails before the second question, and
        // nothing reaches the extra address.
        QTest::addRow("Adresse mit Zeilenumbruch")
            << "ablage"
            << "kunde@example.com\r\nBcc: opfer@example.com" << false
            << QStringLiteral("Smtp Fehler : #Die E-Mail-Adresse")
            << QStringLiteral("fmstart.MailSenden|Mail Senden Fehler2|Die E-Mail-Adresse") << QStringList{};
        QTest::addRow("zwei Adressen") << "ablage"
                                       << "kunde@example.com, opfer@example.com" << false
                                       << QStringLiteral("Smtp Fehler : #Die E-Mail-Adresse")
                                       << QStringLiteral("fmstart.MailSenden|Mail Senden Fehler2|Die E-Mail-Adresse")
                                       << QStringList{};
        // An empty address also fails before the second question.
        QTest::addRow("leere Adresse") << "ablage"
                                       << "" << false << QStringLiteral("Smtp Fehler : #Es ist keine E-Mail-Adresse")
                                       << QStringLiteral(
                                              "fmstart.MailSenden|Mail Senden Fehler2|Es ist keine E-Mail-Adresse")
                                       << QStringList{};
    }
    void fehlerpfade()
    {
        QFETCH(QString, welcher);
        QFETCH(QString, adresse);
        QFETCH(bool, gefragt);
        QFETCH(QString, box);
        QFETCH(QString, logzeile);
        QFETCH(QStringList, fehlerAntworten);
        // welcher picks the server's behaviour; any other value uses a port with no listener.
        const int port = welcher == u"fehler" ? server->fehlerPort()
            : welcher == u"zweifehler"        ? server->zweiFehlerPort()
            : welcher == u"ablage"            ? server->ablagePort()
                                              : SmtpTestServer::geschlossenerPort();
        // A value without "@" becomes a unique recipient; full and empty addresses are used as
        // given.
        const QString an =
            adresse.contains(u'@') || adresse.isEmpty() ? adresse : SmtpTestServer::eindeutigerEmpfaenger(adresse);
        mailVorbereiten(an, port);
        globalVelmarisk::Programmverlauf().Leeren();
        const int auftraege = anzahl(QStringLiteral("ftl_rtfdrucken"));
        const int archiv = anzahl(QStringLiteral("ar_dokumente"));
        {
            ScriptedDialogs dialoge;
            if (gefragt)
                dialoge.expectBox(kSenden, runtime::vbYes);
            // The box has to start with the expected text, show only OK and have no icon.
            dialoge.expectBox(
                [box](const runtime::BoxRecord &b) {
                    return b.text.startsWith(box) && b.buttons == runtime::vbOKOnly && b.icon == 0;
                },
                runtime::vbOK);
            // Called directly, so only the second question can come up.
            fenster->MailSenden();
        }
        QVERIFY2(!zeilenMit(logzeile).isEmpty(), qPrintable(protokollZeilen().join(u'\n')));
        QStringList gemeldet;
        // Each progress error line carries the server reply as its third field.
        for (const QString &z : zeilenMit(QStringLiteral("fmstart.Smtp1_progress|Nachricht Fehler|")))
            gemeldet << z.section(u'|', 2);
        QCOMPARE(gemeldet, fehlerAntworten);
        // The error text is cleared again once the failed send is over.
        QVERIFY(fenster->SmtpFehlerText.isEmpty());
        // No failure reaches "eledigt", a print job or an archive row.
        QVERIFY(zeilenMit(QStringLiteral("eledigt")).isEmpty());
        QCOMPARE(anzahl(QStringLiteral("ftl_rtfdrucken")), auftraege);
        QCOMPARE(anzahl(QStringLiteral("ar_dokumente")), archiv);
        if (welcher == u"ablage")
            QVERIFY(server->nachrichtAn(QStringLiteral("opfer@example.com")).eml.isEmpty());
    }

    void fortschritt_data()
    {
        QTest::addColumn<int>("methode");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("uebertragen");
        QTest::addColumn<qint64>("gesamt");
        QTest::addColumn<QStringList>("zeilen");
        const QString t = QStringLiteral("fmstart.Smtp1_progress|Nachricht senden|");
        // The percentage is transferred times 100 over the total: 1 of 3 gives 33.333..., logged
        // with a decimal comma and 15 significant digits.
        QTest::addRow("Hälfte") << 2 << 4 << qint64(50) << qint64(100) << QStringList{t + "50"};
        QTest::addRow("Drittel") << 2 << 4 << qint64(1) << qint64(3) << QStringList{t + "33,3333333333333"};
        // Above the total, the percentage is capped at 100; a total of 0 logs nothing at all.
        QTest::addRow("mehr als gesamt") << 2 << 4 << qint64(150) << qint64(100) << QStringList{t + "100"};
        QTest::addRow("gesamt 0") << 2 << 4 << qint64(5) << qint64(0) << QStringList{};
        // Status 0 while sending logs "eledigt"; status 0 after the login and status 3 log
        // nothing.
        QTest::addRow("fertig") << 2 << 0 << qint64(0) << qint64(0) << QStringList{t + "eledigt"};
        QTest::addRow("Anmelden OK") << 0 << 0 << qint64(0) << qint64(0) << QStringList{};
        QTest::addRow("Empfänger") << 2 << 3 << qint64(0) << qint64(10) << QStringList{};
    }
    void fortschritt()
    {
        QFETCH(int, methode);
        QFETCH(int, status);
        QFETCH(qint64, uebertragen);
        QFETCH(qint64, gesamt);
        QFETCH(QStringList, zeilen);
        globalVelmarisk::Programmverlauf().Leeren();
        fenster->Smtp1_progress(methode, status, QStringLiteral("250 OK"), uebertragen, gesamt);
        QCOMPARE(protokollZeilen(), zeilen);
        // The handler leaves no override cursor set after any of these calls.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Only the first error reply of a send is kept and logged.
    void ersterFehlerBleibt()
    {
        globalVelmarisk::Programmverlauf().Leeren();
        fenster->SmtpFehlerText.clear();
        // Status 1 counts as an error whatever the method, as both calls here show.
        fenster->Smtp1_progress(0, 1, QStringLiteral("421 erster"), 0, 0);
        fenster->Smtp1_progress(2, 1, QStringLiteral("554 zweiter"), 0, 0);
        // The second reply does not replace the first one kept.
        QCOMPARE(fenster->SmtpFehlerText, QStringLiteral("421 erster"));
        QCOMPARE(protokollZeilen(), QStringList{QStringLiteral("fmstart.Smtp1_progress|Nachricht Fehler|421 erster")});
        // Cleared again so later tests start with no error kept.
        fenster->SmtpFehlerText.clear();
    }

    void codeTexte_data()
    {
        QTest::addColumn<bool>("methode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addRow("M0") << true << 0 << "Anmelden";
        QTest::addRow("M1") << true << 1 << "Abmelden";
        QTest::addRow("M2") << true << 2 << "Senden";
        QTest::addRow("M3") << true << 3 << "Schnelles Senden";
        // Spelled exactly as the code returns it.
        QTest::addRow("M4") << true << 4 << QStringLiteral("Rückstezen");
        QTest::addRow("M5") << true << 5 << "Befehl";
        // Codes outside 0 to 5 for methods and 0 to 4 for statuses, negatives included, give this
        // fallback text with the number.
        QTest::addRow("M6") << true << 6 << QStringLiteral("Kann Nachricht nicht auflösen: 6");
        QTest::addRow("M-1") << true << -1 << QStringLiteral("Kann Nachricht nicht auflösen: -1");
        QTest::addRow("S0") << false << 0 << "OK";
        QTest::addRow("S1") << false << 1 << "Fehler";
        QTest::addRow("S2") << false << 2 << "Sender";
        QTest::addRow("S3") << false << 3 << QStringLiteral("Empfänger");
        QTest::addRow("S4") << false << 4 << "Senden";
        QTest::addRow("S5") << false << 5 << QStringLiteral("Kann Nachricht nicht auflösen: 5");
        QTest::addRow("S-1") << false << -1 << QStringLiteral("Kann Nachricht nicht auflösen: -1");
    }
    void codeTexte()
    {
        QFETCH(bool, methode);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(methode ? FMStart::TranslateMethod(code) : FMStart::TranslateStatus(code), text);
    }
};

VELMARISK_TEST_MAIN(TstMailSenden)
#include "tst_mailsenden.moc"
