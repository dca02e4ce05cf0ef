// The IMAP control against the test Dovecot: log-on, the recent count, and
// the error numbers of the ways a log-on fails.
#include "ImapAttrappe.h"
#include "ImapTestServer.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "mail/Imap.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// Tests mail::Imap against the Dovecot started by scripts/test-services.sh, plus ImapAttrappe
// servers run inside the test process.
class TstImap : public QObject
{
    Q_OBJECT

    static qint32 fehlerNummer(mail::Imap &imap, const QString &server, const QString &user, const QString &pw)
    {
        // Returns the ImapFehler number of a failed Logon, or 0 when Logon succeeds. Exceptions of
        // any other type pass through.
        try {
            imap.Logon(server, user, pw);
        } catch (const mail::ImapFehler &f) {
            return f.Nummer();
        }
        return 0;
    }

private slots:
    void init()
    {
        // These bring their own server or none.
        static const QList<QByteArray> ohneDovecot{"passwordGoesOnlyOverTls", "loopbackServers",
                                                   "aWaitingLogonEndsWhenTheApplicationQuits", "statusAnswerParsing"};
        // Any test function not listed is reported as a missing service when VELMARISK_IMAP_PORT
        // is unset. The listed ones need no Dovecot.
        if (!imaptest::vorhanden() && !ohneDovecot.contains(QByteArray(QTest::currentTestFunction()))) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein Dovecot-Testserver (scripts/test-services.sh)"));
        }
    }

    void logonAndRecentCount()
    {
        // neueMail moves a file into the Maildir's new/ folder, so Dovecot holds at least one
        // recent message for anna.
        QVERIFY(imaptest::neueMail(QStringLiteral("anna")));
        mail::Imap imap;
        imap.Logon(imaptest::server(), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        QVERIFY(imap.Angemeldet());
        imap.AfterLogon();
        const QString recent = imap.Status(QStringLiteral("INBOX"), QStringLiteral("RECENT"));
        // At least 1 rather than exactly 1: mail left behind by earlier runs stays recent too.
        QVERIFY2(recent.toInt() >= 1, qPrintable(recent));
        // Asking does not select the inbox: the mail stays recent.
        QCOMPARE(imap.Status(QStringLiteral("INBOX"), QStringLiteral("RECENT")), recent);
        // After a log-off and a fresh log-on the count must still match, since no session selected
        // the inbox. The last query also passes the item in lower case.
        imap.Logoff();
        QVERIFY(!imap.Angemeldet());
        imap.Logon(imaptest::server(), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        QCOMPARE(imap.Status(QStringLiteral("INBOX"), QStringLiteral("recent")), recent);
    }

    // bernd gets no new mail in these tests. A RECENT count of zero must come back as an empty
    // string, while MESSAGES still returns "0".
    void noRecentMailIsEmptyNotZero()
    {
        mail::Imap imap;
        imap.Logon(imaptest::server(), QStringLiteral("bernd"), QStringLiteral("Kies2003"));
        QCOMPARE(imap.Status(QStringLiteral("INBOX"), QStringLiteral("RECENT")), QString());
        // Other counts keep their 0.
        QCOMPARE(imap.Status(QStringLiteral("INBOX"), QStringLiteral("MESSAGES")), QStringLiteral("0"));
    }

    void failuresCarryTheControlsNumbers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("kennwort");
        QTest::addColumn<int>("nummer");
        // Each row names a server, a password and the mail:: error number Logon must raise.
        // stummerServer is the Dovecot-side silent port from VELMARISK_IMAP_STUMM_PORT.
        QTest::newRow("falsches Kennwort") << imaptest::server() << "Sand2004" << mail::FehlerAnmeldung;
        QTest::newRow("leeres Kennwort") << imaptest::server() << "" << mail::FehlerAnmeldung;
        QTest::newRow("Port geschlossen")
            << imaptest::geschlossenerServer() << "Sand2003" << mail::FehlerVerbindungAbgelehnt;
        QTest::newRow("Server schweigt") << imaptest::stummerServer() << "Sand2003" << mail::FehlerZeitueberschreitung;
        // An empty server name and a name containing a path or query both count as an unknown
        // server.
        QTest::newRow("kein Servername") << ""
                                         << "Sand2003" << mail::FehlerServerUnbekannt;
        QTest::newRow("Pfad im Namen") << "127.0.0.1/INBOX?x"
                                       << "Sand2003" << mail::FehlerServerUnbekannt;
    }
    void failuresCarryTheControlsNumbers()
    {
        QFETCH(QString, server);
        QFETCH(QString, kennwort);
        QFETCH(int, nummer);
        mail::Imap imap;
        // 400 ms keeps the silent-server row short. The time-out is raised to 10 s again before
        // the follow-up log-on to the real server.
        imap.setTimeout(400);
        QCOMPARE(fehlerNummer(imap, server, QStringLiteral("anna"), kennwort), nummer);
        QVERIFY(!imap.Angemeldet());
        // The control is usable again at once.
        imap.setTimeout(10000);
        // Whatever the failure, the same control must log on successfully right after it.
        imap.Logon(imaptest::server(), QStringLiteral("bernd"), QStringLiteral("Kies2003"));
        QVERIFY(imap.Angemeldet());
    }

    void eventsRunWhileTheServerIsSilent()
    {
        mail::Imap imap;
        // With a 600 ms time-out and a 20 ms timer, roughly 30 ticks fit into the wait. At least 2
        // ticks shows Logon waits in a nested event loop rather than blocking. The 500 ms bound
        // leaves slack under 600.
        imap.setTimeout(600);
        int ticks = 0;
        QTimer takt;
        connect(&takt, &QTimer::timeout, [&ticks] { ++ticks; });
        takt.start(20);
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(fehlerNummer(imap, imaptest::stummerServer(), QStringLiteral("anna"), QStringLiteral("x")),
                 mail::FehlerZeitueberschreitung);
        // Not before its time, and the loop ran more than once meanwhile.
        QVERIFY(uhr.elapsed() >= 500);
        QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
    }

    // The single-shot fires 100 ms into the first Logon's 800 ms wait on the silent server. The
    // nested Logon must throw, while the outer call still ends with its own time-out.
    void aSecondCallWhileWaitingIsRefused()
    {
        mail::Imap imap;
        imap.setTimeout(800);
        bool abgewiesen = false;
        QTimer::singleShot(100, &imap, [&] {
            try {
                imap.Logon(imaptest::server(), QStringLiteral("bernd"), QStringLiteral("Kies2003"));
            } catch (const mail::ImapFehler &) {
                abgewiesen = true;
            }
        });
        // The first call runs on to its own end.
        QCOMPARE(fehlerNummer(imap, imaptest::stummerServer(), QStringLiteral("anna"), QStringLiteral("x")),
                 mail::FehlerZeitueberschreitung);
        QVERIFY(abgewiesen);
    }

    void logoffBreaksOffAWaitingLogon()
    {
        mail::Imap imap;
        imap.setTimeout(30000);
        // Logoff from a timer during the wait must end Logon with 12011 long before the 30 s
        // time-out. After that the control logs on normally.
        QTimer::singleShot(100, &imap, [&] { imap.Logoff(); });
        // Broken off (12011), not timed out.
        QCOMPARE(fehlerNummer(imap, imaptest::stummerServer(), QStringLiteral("anna"), QStringLiteral("x")), 12011);
        imap.Logon(imaptest::server(), QStringLiteral("bernd"), QStringLiteral("Kies2003"));
        QVERIFY(imap.Angemeldet());
    }

    // A server that offers no STARTTLS never sees the password, unless the
    // administrator allows plain text or the server is on this machine.
    void passwordGoesOnlyOverTls()
    {
        // The test needs a non-loopback address, because servers on loopback are exempt from the
        // STARTTLS rule checked here.
        const QHostAddress entfernt = imaptest::ImapAttrappe::entfernteAdresse();
        if (entfernt.isNull()) {
            QSKIP("dieser Rechner hat keine Adresse außer Loopback");
        }
        imaptest::ImapAttrappe attrappe(imaptest::ImapAttrappe::Art::OhneTls, entfernt);
        QVERIFY(attrappe.lauscht());
        mail::Imap imap;
        try {
            imap.Logon(attrappe.server(entfernt), QStringLiteral("anna"), QStringLiteral("Geheim2003"));
            QFAIL("ohne TLS angemeldet");
        } catch (const mail::ImapFehler &f) {
            QCOMPARE(f.Nummer(), mail::FehlerOhneVerschluesselung);
            QCOMPARE(f.Beschreibung(),
                     QStringLiteral("Der Mailserver bietet keine verschlüsselte Verbindung (STARTTLS) an; "
                                    "das Kennwort wird nicht unverschlüsselt gesendet."));
        }
        QVERIFY(!imap.Angemeldet());
        // Exactly one connection: the refused log-on made no second attempt.
        QCOMPARE(attrappe.verbindungen(), 1);
        // Both checks read the bytes the Attrappe recorded. Neither the password nor a LOGIN
        // command may have arrived.
        QVERIFY2(!attrappe.empfangen().contains("Geheim2003"), attrappe.empfangen().constData());
        QVERIFY2(!attrappe.empfangen().toUpper().contains("LOGIN"), attrappe.empfangen().constData());

        // With plain text allowed, the same server accepts the log-on, and LOGIN now shows up in
        // the recorded bytes.
        imap.setKlartextErlaubt(true);
        imap.Logon(attrappe.server(entfernt), QStringLiteral("anna"), QStringLiteral("Geheim2003"));
        QVERIFY(imap.Angemeldet());
        QVERIFY(attrappe.empfangen().contains("LOGIN"));

        // This second Attrappe listens on 127.0.0.1. With plain text forbidden again, the log-on
        // still succeeds, because the server is on loopback.
        imaptest::ImapAttrappe lokal(imaptest::ImapAttrappe::Art::OhneTls);
        imap.setKlartextErlaubt(false);
        imap.Logon(lokal.server(), QStringLiteral("anna"), QStringLiteral("Geheim2003"));
        QVERIFY(imap.Angemeldet());
    }

    void loopbackServers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("loopback");
        // Loopback rows: any 127.x.y.z address, with or without a port, "::1", the IPv4-mapped
        // form and "localhost" in any case. A name that merely starts with "localhost" is not
        // loopback, nor is 128.0.0.1.
        QTest::newRow("127.0.0.1 mit Port") << "127.0.0.1:143" << true;
        QTest::newRow("127.x.y.z") << "127.8.9.10" << true;
        QTest::newRow("::1") << "[::1]:143" << true;
        QTest::newRow("IPv4 in IPv6") << "[::ffff:127.0.0.1]" << true;
        QTest::newRow("localhost") << "LocalHost:10143" << true;
        QTest::newRow("Adresse im Netz") << "192.0.2.2:143" << false;
        QTest::newRow("128.0.0.1") << "128.0.0.1" << false;
        QTest::newRow("IPv6 im Netz") << "[2001:db8::1]" << false;
        QTest::newRow("Name") << "mail.example" << false;
        QTest::newRow("localhost als Teil") << "localhost.example" << false;
    }
    void loopbackServers()
    {
        QFETCH(QString, server);
        QFETCH(bool, loopback);
        QCOMPARE(mail::AufLoopback(server), loopback);
    }

    // Once the application is quitting every nested event loop returns at
    // once: a waiting log-on is broken off, and the next one neither waits
    // nor spins.
    void aWaitingLogonEndsWhenTheApplicationQuits()
    {
        // A silent Attrappe counts connections but never sends a greeting, so no Dovecot is
        // needed.
        imaptest::ImapAttrappe still(imaptest::ImapAttrappe::Art::Stumm);
        mail::Imap imap;
        imap.setTimeout(60000);
        qint32 erste = 0;
        qint32 zweite = 0;
        // The log-ons run inside exec()'s loop, so the exit(0) queued for 200 ms reaches the first
        // call's nested wait. The second call starts after the application is quitting and must
        // also end with 12011 at once, not after 60 s.
        QTimer::singleShot(0, this, [&] {
            QTimer::singleShot(200, this, [] { QCoreApplication::exit(0); });
            erste = fehlerNummer(imap, still.server(), QStringLiteral("anna"), QStringLiteral("x"));
            zweite = fehlerNummer(imap, still.server(), QStringLiteral("bernd"), QStringLiteral("y"));
        });
        // Returns once the lambda has finished both calls and the outer loop sees the exit.
        QCoreApplication::exec();
        QCOMPARE(erste, 12011);
        QCOMPARE(zweite, 12011);
        QVERIFY(!imap.Angemeldet());
    }

    void statusNeedsALogonAndAPlainItem()
    {
        mail::Imap imap;
        // Status before any log-on must throw.
        QVERIFY_THROWS_EXCEPTION(mail::ImapFehler, imap.Status(QStringLiteral("INBOX"), QStringLiteral("RECENT")));
        imap.Logon(imaptest::server(), QStringLiteral("bernd"), QStringLiteral("Kies2003"));
        // Both refused inputs carry CR LF, in the item and in the mailbox name. Status must reject
        // them rather than send a second command to the server.
        QVERIFY_THROWS_EXCEPTION(mail::ImapFehler,
                                 imap.Status(QStringLiteral("INBOX"), QStringLiteral("RECENT)\r\nA1 LOGOUT")));
        QVERIFY_THROWS_EXCEPTION(mail::ImapFehler, imap.Status(QStringLiteral("IN\r\nBOX"), QStringLiteral("RECENT")));
        // A mailbox that does not exist is the server's "NO", not an empty count.
        QVERIFY_THROWS_EXCEPTION(mail::ImapFehler, imap.Status(QStringLiteral("Fehlt"), QStringLiteral("RECENT")));
    }

    void statusAnswerParsing_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("wert");
        // StatusWert rows: the item is found in a list of several, after a quoted mailbox name
        // containing parentheses, and in a lower-case answer. An absent item or an empty answer
        // gives an empty string.
        QTest::newRow("eins") << QByteArray("* STATUS INBOX (RECENT 3)\r\n") << "RECENT"
                              << "3";
        QTest::newRow("mehrere") << QByteArray("* STATUS INBOX (MESSAGES 5 RECENT 2 UNSEEN 1)\r\n") << "UNSEEN"
                                 << "1";
        QTest::newRow("gequotet") << QByteArray("* STATUS \"Neu (1)\" (RECENT 4)\r\n") << "RECENT"
                                  << "4";
        QTest::newRow("klein") << QByteArray("* status INBOX (recent 7)\r\n") << "RECENT"
                               << "7";
        QTest::newRow("fehlt") << QByteArray("* STATUS INBOX (MESSAGES 5)\r\n") << "RECENT"
                               << "";
        QTest::newRow("leer") << QByteArray() << "RECENT"
                              << "";
    }
    void statusAnswerParsing()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, eintrag);
        QFETCH(QString, wert);
        QCOMPARE(mail::StatusWert(antwort, eintrag), wert);
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstImap)
#include "tst_imap.moc"
