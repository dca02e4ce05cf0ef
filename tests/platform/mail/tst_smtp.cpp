/*
 * Tests mail::Smtp and SmtpNachricht: whole sends against the SMTP test servers, plus address
 * checks and the quoted-printable and subject encoders on their own. One SmtpTestServer is made in
 * initTestCase and shared by every test. Each message goes to a recipient from
 * eindeutigerEmpfaenger, so nachrichtAn can pick it out of the shared storage. Mitschrift records
 * every Progress signal of a control, so tests check the reported replies alongside the stored
 * bytes. In the failure rows, the recipient's local part chooses how the failing server behaves.
 */
#include "SmtpTestServer.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "mail/Smtp.h"
#include "runtime/Uhr.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>

using namespace mail;

namespace {
// One Progress signal, its five arguments in signal order.
struct Meldung {
    int methode, status;
    QString antwort;
    qint64 uebertragen, gesamt;
};

// Every progress report of one control.
struct Mitschrift {
    QList<Meldung> meldungen;
    explicit Mitschrift(Smtp &s)
    {
        // The lambda captures this, so the Mitschrift has to live as long as the Smtp emits
        // reports.
        QObject::connect(&s, &Smtp::Progress, &s, [this](int m, int st, const QString &a, qint64 u, qint64 g) {
            meldungen.append({m, st, a, u, g});
        });
    }
    // The reply texts of all reports with status Fehler, in the order they were emitted.
    QStringList fehler() const
    {
        QStringList l;
        for (const auto &m : meldungen)
            if (m.status == SmtpStatus::Fehler)
                l << m.antwort;
        return l;
    }
};

// Decodes quoted-printable, for checking what a reader gets back.
QByteArray qpLesen(const QByteArray &qp)
{
    // Decodes quoted-printable: "=\r\n" is a soft break and is dropped, and "=XX" becomes one
    // byte, e.g. "a=3Db" gives "a=b". The hex is not checked.
    QByteArray aus;
    for (qsizetype i = 0; i < qp.size(); ++i) {
        if (qp[i] != '=') {
            aus += qp[i];
        } else if (qp.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            aus += char(qp.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return aus;
}

// Lengths are bytes between '\n', so a CR LF line of 76 characters measures 77.
int laengsteZeile(const QByteArray &text)
{
    int l = 0;
    for (const QByteArray &z : text.split('\n'))
        l = qMax(l, int(z.size()));
    return l;
}
} // namespace

class TstSmtp : public QObject
{
    Q_OBJECT
    std::unique_ptr<SmtpTestServer> server;

    // Leeren() first, so a reused Smtp carries no recipients or text from an earlier message. The
    // sender is always the same fixed address.
    void nachricht(Smtp &s, const QString &an, const QString &betreff = QStringLiteral("Test"),
                   const QString &text = QStringLiteral("Hallo\r\n"))
    {
        s.Message().Leeren();
        s.Message().EmpfaengerHinzufuegen(an);
        s.Message().AbsenderSetzen(QStringLiteral("abc@baustoffe.example"));
        s.Message().BetreffSetzen(betreff);
        s.Message().TextSetzen(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A non-empty grund() reports the missing service, so the tests that follow do not run
        // against absent servers.
        server = std::make_unique<SmtpTestServer>();
        if (!server->grund().isEmpty())
            VELMARISK_DIENST_FEHLT(server->grund());
    }
    void cleanupTestCase() { server.reset(); }

    // The whole message as the server stored it, byte for byte.
    void gespeicherteNachricht()
    {
        // FesteUhr fixes the time the Date header uses, so the header can be compared byte for
        // byte below.
        const runtime::FesteUhr uhr(QDateTime(QDate(2026, 3, 5), QTime(9, 5, 7), Qt::UTC));
        const QString an = SmtpTestServer::eindeutigerEmpfaenger();
        // Each ü is 2 bytes in UTF-8 and "=C3=BC" encoded, so 300 of them are 600 bytes and 1800
        // characters. That needs many soft breaks.
        const QString langeZeile = QString(300, u'ü'); // 600 bytes of UTF-8, 1800 encoded
        Smtp s;
        s.setServer(QStringLiteral("127.0.0.1"), server->ablagePort());
        nachricht(s, an, QStringLiteral("Angebot für Bödeker & Söhne"),
                  QStringLiteral("Sehr geehrte Damen und Herren,\r\n.Punkt am Anfang\rPreis = 10 € \n") + langeZeile);
        Mitschrift m(s);
        bool timerLief = false;
        // A zero-delay timer fires only if Senden runs the event loop while it waits.
        QTimer::singleShot(0, &s, [&] { timerLief = true; });
        s.Senden();
        QVERIFY2(timerLief, "the event loop ran during the send");

        const auto n = server->nachrichtAn(an);
        QVERIFY(!n.eml.isEmpty());
        QCOMPARE(n.absender, QStringLiteral("abc@baustoffe.example"));
        QCOMPARE(n.empfaenger, QStringList{an});

        // The header ends at the first blank line. kopf keeps its last CR LF, and koerper starts
        // after the four separator bytes.
        const qsizetype trenner = n.eml.indexOf("\r\n\r\n");
        const QByteArray kopf = n.eml.left(trenner + 2);
        const QByteArray koerper = n.eml.mid(trenner + 4);
        // The Message-ID is a 36-character id at the sender's domain. It differs each run, so it
        // is matched by pattern and then cut out before the exact comparison.
        const QRegularExpression id(QStringLiteral("^Message-ID: <[0-9a-f-]{36}@baustoffe\\.example>\r$"),
                                    QRegularExpression::MultilineOption);
        QVERIFY2(id.match(QString::fromLatin1(kopf)).hasMatch(), kopf.constData());
        QByteArray ohneId = kopf;
        ohneId.replace(QRegularExpression(QStringLiteral("Message-ID: [^\r]*\r\n"))
                           .match(QString::fromLatin1(kopf))
                           .captured(0)
                           .toLatin1(),
                       "");
        QCOMPARE(ohneId,
                 QByteArray("Date: 05 Mar 2026 09:05:07 +0000\r\n"
                            "From: abc@baustoffe.example\r\n"
                            "To: "
                            + an.toLatin1()
                            + "\r\n"
                              "Subject: =?UTF-8?Q?Angebot_f=C3=BCr_B=C3=B6deker_=26_S=C3=B6hne?=\r\n"
                              "MIME-Version: 1.0\r\n"
                              "Content-Type: text/plain; charset=UTF-8\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n"));
        // The lone CR and lone LF both become CR LF, '=' becomes =3D, the trailing blank =20 and €
        // =E2=82=AC. The line starting with '.' arrives unchanged in the stored message.
        QVERIFY(koerper.startsWith("Sehr geehrte Damen und Herren,\r\n"
                                   ".Punkt am Anfang\r\n"
                                   "Preis =3D 10 =E2=82=AC=20\r\n"
                                   "=C3=BC=C3=BC"));
        // 77 is 76 encoded characters plus the CR that laengsteZeile counts.
        QVERIFY2(laengsteZeile(n.eml) <= 77, "no encoded line longer than 76 characters");
        // Decoding gives back the text with every line end as CR LF and one CR LF appended.
        QCOMPARE(QString::fromUtf8(qpLesen(koerper)),
                 QStringLiteral("Sehr geehrte Damen und Herren,\r\n.Punkt am Anfang\r\nPreis = 10 € \r\n") + langeZeile
                     + QStringLiteral("\r\n"));

        // The reports: log-on, sender, recipient, transfer, acceptance, log-off.
        QVERIFY(m.fehler().isEmpty());
        // The first report is the log-on, carrying the server's 220 greeting.
        const Meldung &erste = m.meldungen.first();
        QCOMPARE(erste.methode, int(SmtpMethode::Anmelden));
        QVERIFY2(erste.antwort.startsWith(u"220"), qPrintable(erste.antwort));
        // Returns the first report with this method and status, or null.
        auto finde = [&](int methode, int status) {
            for (const auto &x : m.meldungen)
                if (x.methode == methode && x.status == status)
                    return &x;
            return static_cast<const Meldung *>(nullptr);
        };
        QVERIFY(finde(SmtpMethode::Senden, SmtpStatus::Sender));
        QVERIFY(finde(SmtpMethode::Senden, SmtpStatus::Empfaenger));
        QVERIFY(finde(SmtpMethode::Senden, SmtpStatus::Senden));
        const Meldung *fertig = finde(SmtpMethode::Senden, SmtpStatus::OK);
        QVERIFY(fertig);
        QCOMPARE(fertig->antwort, QStringLiteral("250 2.0.0 Nachricht angenommen"));
        // Both byte counts of the acceptance report must equal the size of the stored message.
        QCOMPARE(fertig->uebertragen, n.eml.size());
        QCOMPARE(fertig->gesamt, n.eml.size());
        // The last report is the log-off, carrying the 221 reply.
        QCOMPARE(m.meldungen.last().methode, int(SmtpMethode::Abmelden));
        QVERIFY(m.meldungen.last().antwort.startsWith(u"221"));
    }

    // A subject can not add headers, an address can not add recipients.
    void kopfzeilenEinschleusen_data()
    {
        QTest::addColumn<QString>("adresse");
        // Every row must be refused by both EmpfaengerHinzufuegen and AbsenderSetzen: line breaks,
        // lists, display names, angle brackets, inner blanks, a missing or doubled @, non-ASCII, a
        // dot before @, an empty domain, and empty or blank input.
        QTest::addRow("CR LF und Bcc") << QStringLiteral("kunde@example.com\r\nBcc: opfer@example.com");
        QTest::addRow("LF am Ende") << QStringLiteral("kunde@example.com\n");
        QTest::addRow("zwei durch Komma") << QStringLiteral("kunde@example.com, opfer@example.com");
        QTest::addRow("Semikolon") << QStringLiteral("kunde@example.com;opfer@example.com");
        QTest::addRow("Name in spitzen Klammern") << QStringLiteral("Kunde <kunde@example.com>");
        QTest::addRow("Klammern allein") << QStringLiteral("<kunde@example.com>");
        QTest::addRow("Leerzeichen innen") << QStringLiteral("kun de@example.com");
        QTest::addRow("ohne @") << QStringLiteral("kunde.example.com");
        QTest::addRow("zwei @") << QStringLiteral("kunde@opfer@example.com");
        QTest::addRow("Umlaut") << QStringLiteral("jürgen@example.com");
        QTest::addRow("Punkt am Ende") << QStringLiteral("kunde.@example.com");
        QTest::addRow("Domain leer") << QStringLiteral("kunde@");
        QTest::addRow("leer") << QString();
        QTest::addRow("nur Blanks") << QStringLiteral("   ");
    }
    void kopfzeilenEinschleusen()
    {
        QFETCH(QString, adresse);
        SmtpNachricht n;
        try {
            n.EmpfaengerHinzufuegen(adresse);
            QFAIL("accepted");
        } catch (const SmtpFehler &f) {
            // Either number is accepted, invalid address or no recipient.
            QVERIFY(f.Nummer() == SmtpFehlerNummer::UngueltigeAdresse
                    || f.Nummer() == SmtpFehlerNummer::KeinEmpfaenger);
            QVERIFY2(f.Beschreibung().contains(QStringLiteral("Adresse")), qPrintable(f.Beschreibung()));
            // The description must stay on one line even when the address held CR LF.
            QVERIFY(!f.Beschreibung().contains(u'\n'));
        }
        // A refused address leaves the recipient list empty.
        QVERIFY(n.Empfaenger().isEmpty());
        QVERIFY_THROWS_EXCEPTION(SmtpFehler, n.AbsenderSetzen(adresse));
    }

    void adressenAngenommen()
    {
        SmtpNachricht n;
        // Surrounding blanks are trimmed. '+', dots in the local part and a one-label domain are
        // accepted.
        n.EmpfaengerHinzufuegen(QStringLiteral("  info@baustoffe-nord.example  "));
        n.EmpfaengerHinzufuegen(QStringLiteral("a.b+c@localhost"));
        QCOMPARE(n.Empfaenger(),
                 (QStringList{QStringLiteral("info@baustoffe-nord.example"), QStringLiteral("a.b+c@localhost")}));
    }

    void betreffMitZeilenumbruch()
    {
        const QString an = SmtpTestServer::eindeutigerEmpfaenger();
        Smtp s;
        s.setServer(QStringLiteral("127.0.0.1"), server->ablagePort());
        nachricht(s, an, QStringLiteral("Rechnung\r\nBcc: opfer@example.com\nX-Test: 1"));
        // Each CR and each LF becomes one blank, so "\r\n" gives two blanks and "\n" one.
        QCOMPARE(s.Message().Betreff(), QStringLiteral("Rechnung  Bcc: opfer@example.com X-Test: 1"));
        s.Senden();
        const auto n = server->nachrichtAn(an);
        QCOMPARE(n.empfaenger, QStringList{an});
        QVERIFY(n.eml.contains("\r\nSubject: Rechnung  Bcc: opfer@example.com X-Test: 1\r\n"));
        // The fake headers may appear only inside the Subject line, never at the start of a line
        // of their own.
        QVERIFY(!n.eml.contains("\r\nBcc:"));
        QVERIFY(!n.eml.contains("\r\nX-Test:"));
    }

    void quotedPrintable_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("kodiert");
        // '=' and control bytes are always encoded, a blank or tab only before a line end. Lines
        // hold at most 76 characters: 77 'x' give 75 plus '=' and CR LF, then 2. After 74 'x', the
        // whole "=C3=BC" moves to the next line rather than being split.
        QTest::addRow("schlicht") << QByteArray("Hallo Welt\r\n") << QByteArray("Hallo Welt\r\n");
        QTest::addRow("Gleichheitszeichen") << QByteArray("a=b") << QByteArray("a=3Db");
        QTest::addRow("Blank und Tab am Zeilenende") << QByteArray("a \r\nb\t\r\n") << QByteArray("a=20\r\nb=09\r\n");
        QTest::addRow("Umlaut") << QByteArray("f\xC3\xBCr") << QByteArray("f=C3=BCr");
        QTest::addRow("76 Zeichen passen") << QByteArray(76, 'x') << QByteArray(76, 'x');
        QTest::addRow("77 Zeichen brechen weich")
            << QByteArray(77, 'x') << QByteArray(75, 'x') + "=\r\n" + QByteArray(2, 'x');
        QTest::addRow("kein Bruch in =XX") << QByteArray(74, 'x') + "\xC3\xBC" << QByteArray(74, 'x') + "=\r\n=C3=BC";
        QTest::addRow("Steuerzeichen") << QByteArray("a\fb\x7f") << QByteArray("a=0Cb=7F");
    }
    void quotedPrintable()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, kodiert);
        QCOMPARE(QuotedPrintable(text), kodiert);
        // The encoding must also decode back to the input.
        QCOMPARE(qpLesen(kodiert), text);
    }

    void betreffKodiert_data()
    {
        QTest::addColumn<QString>("betreff");
        QTest::addColumn<QByteArray>("kodiert");
        // A pure ASCII subject stays as it is. Non-ASCII, "=?" or a tab turns the whole subject
        // into one encoded word, with '=', '?' and tab encoded.
        QTest::addRow("ASCII bleibt") << QStringLiteral("Ihre Anfrage vom 3.5.") << QByteArray("Ihre Anfrage vom 3.5.");
        QTest::addRow("Umlaute") << QStringLiteral("Grüße") << QByteArray("=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=");
        QTest::addRow("=? im Text") << QStringLiteral("a=?b") << QByteArray("=?UTF-8?Q?a=3D=3Fb?=");
        QTest::addRow("Tab") << QStringLiteral("a\tb") << QByteArray("=?UTF-8?Q?a=09b?=");
    }
    void betreffKodiert()
    {
        QFETCH(QString, betreff);
        QFETCH(QByteArray, kodiert);
        QCOMPARE(BetreffKodiert(betreff), kodiert);
    }

    // Long subjects fold into encoded words that each hold whole characters.
    void langerBetreff()
    {
        // 60 Ä are 120 bytes and 360 encoded characters, and the emoji is 4 bytes. That forces
        // several encoded words, with a chance to cut a character apart.
        const QString betreff = QString(60, u'Ä') + QStringLiteral(" Lieferung 😀 ") + QString(40, u'x');
        const QByteArray k = BetreffKodiert(betreff);
        QString zurueck;
        // Each folded line, trimmed, must be one encoded word of at most 75 characters. The
        // 10-character prefix and 2-character suffix are cut off, and '_' stands for a blank.
        for (const QByteArray &zeile : k.split('\n')) {
            const QByteArray w = zeile.trimmed();
            QVERIFY2(w.size() <= 75, w.constData());
            QVERIFY(w.startsWith("=?UTF-8?Q?") && w.endsWith("?="));
            QByteArray inhalt = w.mid(10, w.size() - 12).replace('_', ' ');
            const QByteArray bytes = qpLesen(inhalt);
            const QString teil = QString::fromUtf8(bytes);
            // Re-encoding to the same bytes, with no replacement character, shows each word held
            // whole UTF-8 characters.
            QVERIFY2(teil.toUtf8() == bytes && !teil.contains(QChar::ReplacementCharacter), w.constData());
            zurueck += teil;
        }
        QCOMPARE(zurueck, betreff);
    }

    // Every way a send can fail: the error raised and the replies reported.
    void fehlschlaege_data()
    {
        QTest::addColumn<QString>("welcher");
        QTest::addColumn<QString>("lokal");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QStringList>("fehlerAntworten");
        QTest::addColumn<QString>("inBeschreibung");
        // welcher picks the fehler server, the zweifehler server or a closed port. lokal is the
        // recipient's local part, fehlerAntworten the replies reported with status Fehler, and
        // inBeschreibung text the error description must contain. With two errors, the description
        // carries the first.
        QTest::addRow("Empfänger abgelehnt")
            << "fehler"
            << "abgelehnt" << SmtpFehlerNummer::Abgelehnt
            << QStringList{QStringLiteral("550 5.1.1 Empfaenger unbekannt")} << "550 5.1.1 Empfaenger unbekannt";
        QTest::addRow("Ende von DATA abgelehnt")
            << "fehler"
            << "ablehnung" << SmtpFehlerNummer::Abgelehnt
            << QStringList{QStringLiteral("554 5.6.0 Nachricht abgelehnt")} << "554 5.6.0 Nachricht abgelehnt";
        QTest::addRow("zwei Fehler") << "zweifehler"
                                     << "empfaenger" << SmtpFehlerNummer::Abgelehnt
                                     << QStringList{QStringLiteral("502 5.5.1 EHLO nicht erlaubt"),
                                                    QStringLiteral("554 5.7.1 Zugang verweigert")}
                                     << "502 5.5.1 EHLO nicht erlaubt";
        QTest::addRow("Verbindung mitten in DATA geschlossen")
            << "fehler"
            << "abbruch" << SmtpFehlerNummer::Abgebrochen << QStringList{} << "unterbrochen";
        QTest::addRow("Verbindung abgelehnt") << "geschlossen"
                                              << "empfaenger" << SmtpFehlerNummer::KeineVerbindung << QStringList{}
                                              << "Keine Verbindung zum Mailserver 127.0.0.1:";
    }
    void fehlschlaege()
    {
        QFETCH(QString, welcher);
        QFETCH(QString, lokal);
        QFETCH(int, nummer);
        QFETCH(QStringList, fehlerAntworten);
        QFETCH(QString, inBeschreibung);
        // Any value other than the two server names selects a closed port, which gives the
        // connection-refused row.
        const int port = welcher == u"fehler" ? server->fehlerPort()
            : welcher == u"zweifehler"        ? server->zweiFehlerPort()
                                              : SmtpTestServer::geschlossenerPort();
        Smtp s;
        s.setTimeout(10000);
        s.setServer(QStringLiteral("127.0.0.1"), port);
        nachricht(s, SmtpTestServer::eindeutigerEmpfaenger(lokal));
        Mitschrift m(s);
        try {
            s.Senden();
            QFAIL("sent");
        } catch (const SmtpFehler &f) {
            QCOMPARE(f.Nummer(), nummer);
            QVERIFY2(f.Beschreibung().contains(inBeschreibung), qPrintable(f.Beschreibung()));
        }
        // The error replies must match exactly and in order. Rows without a server reply expect
        // none.
        QCOMPARE(m.fehler(), fehlerAntworten);
        // No failing send may report an acceptance.
        for (const auto &x : m.meldungen)
            QVERIFY2(x.status != SmtpStatus::OK || x.methode != SmtpMethode::Senden, "no acceptance reported");
    }

    // A server offering STARTTLS with a certificate the system does not trust gets nothing.
    void unsicheresZertifikat()
    {
        // tlsPort() is 0 when the servers started without a TLS server.
        if (!server->tlsPort())
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein STARTTLS-Testserver (openssl fehlt)"));
        const QString an = SmtpTestServer::eindeutigerEmpfaenger();
        Smtp s;
        s.setServer(QStringLiteral("127.0.0.1"), server->tlsPort());
        nachricht(s, an);
        // The first send only has to throw. The second, on the same Smtp, checks the error number
        // is the certificate one.
        QVERIFY_THROWS_EXCEPTION(SmtpFehler, s.Senden());
        try {
            s.Senden();
        } catch (const SmtpFehler &f) {
            QCOMPARE(f.Nummer(), SmtpFehlerNummer::Zertifikat);
        }
        // The TLS server stores into the "tls" subfolder, and it must hold nothing for this
        // recipient.
        QVERIFY(server->nachrichtAn(an, QStringLiteral("tls")).eml.isEmpty());
    }

    // A server that accepts the connection and says nothing: the time-out ends the wait.
    void zeitueberschreitung()
    {
        QTcpServer stumm;
        QVERIFY(stumm.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> offen;
        // Accepted sockets stay open as children of stumm, so the connection lives on and never
        // gets a greeting.
        connect(&stumm, &QTcpServer::newConnection, this, [&] { offen << stumm.nextPendingConnection(); });
        Smtp s;
        // 1 s keeps the test short. The send must end with the time-out number.
        s.setTimeout(1000);
        s.setServer(QStringLiteral("127.0.0.1"), stumm.serverPort());
        nachricht(s, QStringLiteral("kunde@example.com"));
        try {
            s.Senden();
            QFAIL("sent");
        } catch (const SmtpFehler &f) {
            QCOMPARE(f.Nummer(), SmtpFehlerNummer::Zeitueberschreitung);
        }
    }

    void ohneEmpfaengerOderServer()
    {
        Smtp s;
        s.Message().AbsenderSetzen(QStringLiteral("abc@baustoffe.example"));
        // No server has been set yet, so the first send must throw.
        QVERIFY_THROWS_EXCEPTION(SmtpFehler, s.Senden()); // no server
        s.setServer(QStringLiteral("127.0.0.1"), server->ablagePort());
        try {
            s.Senden();
            QFAIL("sent without recipient");
        } catch (const SmtpFehler &f) {
            QCOMPARE(f.Nummer(), SmtpFehlerNummer::KeinEmpfaenger);
        }
        // setServer refuses a name containing '/' or '@', port 0 and an empty name.
        QVERIFY_THROWS_EXCEPTION(SmtpFehler, s.setServer(QStringLiteral("mail.example/x@y"), 25));
        QVERIFY_THROWS_EXCEPTION(SmtpFehler, s.setServer(QStringLiteral("mail.example"), 0));
        QVERIFY_THROWS_EXCEPTION(SmtpFehler, s.setServer(QString(), 25));
    }

    // Once the application is quitting every nested event loop returns at
    // once: a send that has begun still runs to its end, without spinning.
    void sendingEndsWhenTheApplicationQuits()
    {
        const QString an = SmtpTestServer::eindeutigerEmpfaenger();
        Smtp s;
        s.setServer(QStringLiteral("127.0.0.1"), server->ablagePort());
        nachricht(s, an);
        // Quits the application as soon as the sender report arrives, so the quit lands in the
        // middle of the send.
        connect(&s, &Smtp::Progress, this, [](int, int status) {
            if (status == SmtpStatus::Sender) {
                QCoreApplication::exit(0);
            }
        });
        QString fehler = QStringLiteral("nicht gesendet");
        // Senden runs inside exec()'s loop. It must finish without an error despite the quit, and
        // the message must be stored.
        QTimer::singleShot(0, this, [&] {
            try {
                s.Senden();
                fehler.clear();
            } catch (const SmtpFehler &f) {
                fehler = f.Beschreibung();
            }
        });
        QCoreApplication::exec();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QVERIFY(!server->nachrichtAn(an).eml.isEmpty());
    }

    // A second send while one runs (from a handler during the first) is refused.
    void keinZweiterSendeLauf()
    {
        const QString an = SmtpTestServer::eindeutigerEmpfaenger();
        Smtp s;
        s.setServer(QStringLiteral("127.0.0.1"), server->ablagePort());
        nachricht(s, an);
        int zweiter = 0;
        // A Senden started from a Progress handler during the first send must throw Beschaeftigt.
        // The first send still delivers its message.
        connect(&s, &Smtp::Progress, this, [&](int, int status) {
            if (status == SmtpStatus::Sender) {
                try {
                    s.Senden();
                } catch (const SmtpFehler &f) {
                    zweiter = f.Nummer();
                }
            }
        });
        s.Senden();
        QCOMPARE(zweiter, SmtpFehlerNummer::Beschaeftigt);
        QVERIFY(!server->nachrichtAn(an).eml.isEmpty());
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstSmtp)
#include "tst_smtp.moc"
