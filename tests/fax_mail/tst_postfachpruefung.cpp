// The mailbox check without a widget (a QCoreApplication): the presence
// menu and the notices as data, the log-on against the test Dovecot and the
// in-process IMAP stand-in. Which mailboxes are tried, the notice only for
// recent mail, breaking off, re-entry, and a failure that only logs.
#include "TestMainKern.h"
#include "Testdienste.h"

#include "ImapAttrappe.h"
#include "ImapTestServer.h"
#include "Protokollzeilen.h"
#include "fax_mail/Postfachpruefung.h"
#include "mail/Imap.h"
#include "runtime/Laufzeitfehler.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <QTest>

#include <functional>

namespace {

struct Postfach {
    QString name;
    bool angehakt = true;
    QString benutzer;
    QString kennwort = QStringLiteral("Sand2003");
};

// The menu's entries (0 the heading), the log-on on the server given, and
// what the check showed; beimAnmelden runs inside each log-on.
struct Datenfenster : postfach::Postfachfenster {
    QList<Postfach> postfaecher;
    QString server;
    QStringList anmeldungen;
    QList<int> hinweise;
    int sanduhr = 0;
    std::function<void()> beimAnmelden;

    int EintraegeMerken() override { return int(postfaecher.size()) + 1; }
    std::optional<QString> Angehakt(int index) const override
    {
        const Postfach &p = postfaecher.at(index - 1);
        return p.angehakt ? std::optional<QString>(p.name) : std::nullopt;
    }
    bool Anmelden(mail::Imap &imap, const QString &mailbox) override
    {
        anmeldungen << mailbox;
        if (beimAnmelden) {
            beimAnmelden();
        }
        for (const Postfach &p : std::as_const(postfaecher)) {
            if (p.name == mailbox) {
                try {
                    imap.Logon(server, p.benutzer, p.kennwort);
                    return true;
                } catch (const runtime::Laufzeitfehler &) {
                    return false;
                }
            }
        }
        return false;
    }
    void NeueMailZeigen(int index) override { hinweise << index; }
    void Sanduhr(bool an) override { sanduhr += an ? 1 : -1; }
};

using testsupport::protokollZeilen;

const QString kGestartet = QStringLiteral("fmstart.mStatusMail_click|Suchlauf für Mailbox gestartet|");

} // namespace

class TstPostfachpruefung : public QObject
{
    Q_OBJECT
    std::unique_ptr<mail::Imap> imap;
    std::unique_ptr<Datenfenster> fenster;
    std::unique_ptr<postfach::Postfachpruefung> pruefung;

    void mitDovecot()
    {
        if (!imaptest::vorhanden()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein Dovecot-Testserver (scripts/test-services.sh)"));
        }
        fenster->server = imaptest::server();
    }

private slots:
    void init()
    {
        cacheapi::ProgrammEndeZuruecksetzen();
        globalVelmarisk::ProgrammverlaufEntladen();
        imap = std::make_unique<mail::Imap>();
        imap->setTimeout(10000);
        fenster = std::make_unique<Datenfenster>();
        pruefung = std::make_unique<postfach::Postfachpruefung>(*imap, *fenster);
    }
    void cleanup()
    {
        QVERIFY(!pruefung->Laeuft());
        QCOMPARE(fenster->sanduhr, 0);
        pruefung.reset();
        imap.reset();
        globalVelmarisk::ProgrammverlaufEntladen();
    }

    // Only ticked mailboxes are tried; only one with recent mail gets a
    // notice, numbered as its entry; a refused log-on goes on with the next.
    void nurAngehakteUndNurNeueMail()
    {
        mitDovecot();
        QVERIFY(imaptest::neueMail(QStringLiteral("anna")));
        fenster->postfaecher = {{QStringLiteral("Bernd"), true, QStringLiteral("bernd"), QStringLiteral("Kies2003")},
                                {QStringLiteral("Nicht beobachtet"), false, QStringLiteral("anna")},
                                {QStringLiteral("Anna"), true, QStringLiteral("anna")},
                                {QStringLiteral("Carl"), true, QStringLiteral("carl"), QStringLiteral("falsch")}};
        pruefung->Pruefen();
        QCOMPARE(fenster->anmeldungen, (QStringList{"Bernd", "Anna", "Carl"}));
        QCOMPARE(fenster->hinweise, QList<int>{3});
        QVERIFY(!imap->Angemeldet());
        QCOMPARE(globalVelmarisk::Werte().MailboxName, QStringLiteral("Carl"));
        QCOMPARE(protokollZeilen(),
                 (QStringList{kGestartet + "Bernd", kGestartet + "Anna", kGestartet + "Carl",
                              "fmstart.mStatusMail_Click|Suchlauf für Mailbox beendet|Carl"}));
    }

    // Closing while a log-on waits ends the round: no further mailbox is
    // tried; a menu command meanwhile starts no second round; the next
    // round tries them all again.
    void abbrechenUndWiedereintritt()
    {
        mitDovecot();
        fenster->postfaecher = {{QStringLiteral("Anna"), true, QStringLiteral("anna")},
                                {QStringLiteral("Bernd"), true, QStringLiteral("bernd"), QStringLiteral("Kies2003")}};
        fenster->beimAnmelden = [this] {
            QVERIFY(pruefung->Laeuft());
            pruefung->Pruefen();
            pruefung->Beenden();
        };
        pruefung->Pruefen();
        QCOMPARE(fenster->anmeldungen, QStringList{"Anna"});
        QVERIFY(fenster->hinweise.isEmpty());
        QVERIFY(protokollZeilen().contains(
            QStringLiteral("fmstart.mStatusMail_Click|Suchlauf für Mailbox abgebrochen|Anna")));
        fenster->beimAnmelden = {};
        pruefung->Pruefen();
        QCOMPARE(fenster->anmeldungen, (QStringList{"Anna", "Anna", "Bernd"}));
    }

    // Once the program ends, nothing is checked.
    void nachDemProgrammendeNichts()
    {
        fenster->postfaecher = {{QStringLiteral("Anna"), true, QStringLiteral("anna")}};
        cacheapi::setzeProgrammEndeBeobachter([] {});
        cacheapi::ProgrammBeenden();
        pruefung->Pruefen();
        QVERIFY(fenster->anmeldungen.isEmpty());
        QVERIFY(protokollZeilen().isEmpty());
        QCOMPARE(fenster->sanduhr, 0);
        cacheapi::ProgrammEndeZuruecksetzen();
    }

    // A server that refuses STATUS: the round ends with a log line, no box,
    // and the next round runs again.
    void fehlerWirdNurProtokolliert()
    {
        imaptest::ImapAttrappe attrappe(imaptest::ImapAttrappe::Art::StatusNein);
        QVERIFY(attrappe.lauscht());
        fenster->server = attrappe.server();
        fenster->postfaecher = {{QStringLiteral("Anna"), true, QStringLiteral("anna")},
                                {QStringLiteral("Bernd"), true, QStringLiteral("bernd")}};
        pruefung->Pruefen();
        QCOMPARE(fenster->anmeldungen, QStringList{"Anna"});
        const QStringList zeilen = protokollZeilen();
        QCOMPARE(zeilen.size(), 2);
        QVERIFY2(
            zeilen[1].startsWith(QStringLiteral("fmstart.mStatusMail_Click|Suchlauf für Mailbox Fehler|Anna: Error#")),
            qPrintable(zeilen.join(QLatin1Char('\n'))));
        imap->Logoff();
        pruefung->Pruefen();
        QCOMPARE(fenster->anmeldungen.size(), 2);
    }
};

VELMARISK_TEST_KERN_MAIN(TstPostfachpruefung)
#include "tst_postfachpruefung.moc"
