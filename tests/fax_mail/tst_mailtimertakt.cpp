// The mail timer's tick without a widget (a QCoreApplication): what runs on
// which tick, in which order against the timer, what is skipped without a
// fax session, while the received-fax list is open or after the program's
// end, and the log lines.
#include "Protokollzeilen.h"
#include "TestMainKern.h"
#include "fax_mail/Mailtimertakt.h"
#include "faxclient/FaxSession.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace {

// Every call of the tick as a word, in order; the timer's state as the
// checks see it.
struct Protokollfenster : mailtimer::Taktfenster {
    // Words of the recorded calls in call order: aus and an for the timer, post, senden and
    // empfang for the checks. The list query adds no word, so the list does not show how often the
    // list was asked.
    QStringList aufrufe;
    bool timerLaeuft = true;
    // Sticky flag: any check that runs while timerLaeuft is true sets it, and nothing resets it.
    // One such run in any of many ticks is enough to fail faxpruefungen.
    bool timerLiefWaehrendPruefung = false;
    std::function<bool()> listeOffen = [] { return false; };
    // These hooks run inside the send check and the mailbox check, so a test can act in the middle
    // of a tick, such as restarting the timer or ending the program.
    std::function<void()> beimSenden;
    std::function<void()> beimPostfach;

    void TimerAnhalten() override
    {
        aufrufe << QStringLiteral("aus");
        timerLaeuft = false;
    }
    void TimerStarten() override
    {
        aufrufe << QStringLiteral("an");
        timerLaeuft = true;
    }
    void PostfaecherPruefen() override
    {
        aufrufe << QStringLiteral("post");
        timerLiefWaehrendPruefung |= timerLaeuft;
        if (beimPostfach) {
            beimPostfach();
        }
    }
    bool FaxListeZurBearbeitung() override { return listeOffen(); }
    void Sendeueberpruefung() override
    {
        aufrufe << QStringLiteral("senden");
        timerLiefWaehrendPruefung |= timerLaeuft;
        if (beimSenden) {
            beimSenden();
        }
    }
    void Empfangsueberpruefung() override
    {
        aufrufe << QStringLiteral("empfang");
        timerLiefWaehrendPruefung |= timerLaeuft;
    }
};

using testsupport::protokollZeilen;

} // namespace

class TstMailtimertakt : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with mail receipt, fax, exchange mode and the check mark all off and a new
    // fax session, then switches on only what it needs.
    void init()
    {
        auto &werte = globalVelmarisk::Werte();
        werte.MailEmpfangAktiv = false;
        werte.FaxAktiv = false;
        globalVelmarisk::FaxAlsVermittlung = false;
        globalVelmarisk::FaxPruefungOffen = false;
        globalVelmarisk::FaxSitzung = std::make_shared<faxclient::FaxSession>();
        globalVelmarisk::ProgrammverlaufEntladen();
        cacheapi::ProgrammEndeZuruecksetzen();
    }
    // Drops the session and clears the program end again, so neither carries over into the next
    // test.
    void cleanup()
    {
        globalVelmarisk::FaxSitzung.reset();
        cacheapi::ProgrammEndeZuruecksetzen();
    }

    // One tick with everything on: the timer is off from the first check to
    // the last, and off again after the send check, which may restart it.
    void reihenfolgeUndProtokoll()
    {
        auto &werte = globalVelmarisk::Werte();
        werte.MailEmpfangAktiv = true;
        werte.FaxAktiv = true;
        globalVelmarisk::FaxPruefungOffen = true;
        Protokollfenster f;
        // The send check switches the timer on itself. The expected list shows the tick stopping
        // it again before the receive check and starting it once at the end.
        f.beimSenden = [&f] { f.TimerStarten(); };
        mailtimer::Takt takt(f);
        takt.Tick();
        QCOMPARE(f.aufrufe, (QStringList{"aus", "post", "senden", "an", "aus", "empfang", "an"}));
        // One log line before each of the three checks and a closing one, each shaped as
        // form.event|text| with an empty last field.
        QCOMPARE(protokollZeilen(),
                 (QStringList{"fmstart.Timer1_Timer|Mail Empfang?|", "fmstart.Timer1_Timer|Fax Sendeüberprüfung|",
                              "fmstart.Timer1_Timer|Fax Empfangsüberprüfung|",
                              "fmstart.Timer1_Timer|erledigt Warten ...|"}));
    }

    // The program ends while the mailbox check waits: no fax check, and the
    // timer stays off.
    void programmendeBeendetDenTakt()
    {
        auto &werte = globalVelmarisk::Werte();
        werte.MailEmpfangAktiv = true;
        werte.FaxAktiv = true;
        globalVelmarisk::FaxPruefungOffen = true;
        Protokollfenster f;
        // Ends the program from inside the mailbox check, so the tick can only see the end after
        // PostfaecherPruefen returns.
        f.beimPostfach = [] {
            cacheapi::setzeProgrammEndeBeobachter([] {});
            cacheapi::ProgrammBeenden();
        };
        mailtimer::Takt takt(f);
        takt.Tick();
        // Neither fax check runs and no an follows, so the timer stays stopped from the tick's own
        // aus.
        QCOMPARE(f.aufrufe, (QStringList{"aus", "post"}));
        QVERIFY(!f.timerLaeuft);
    }

    // Each row runs ticks with the mailbox check off and records the ticks on which the send check
    // ran. Without the mark it runs 60 ticks apart (62, 122). With the mark it runs on every tick
    // until it is cleared, then 60 ticks later (3, then 63). Without a session, with fax off or as
    // exchange it never runs.
    void faxpruefungen_data()
    {
        QTest::addColumn<bool>("faxAktiv");
        QTest::addColumn<bool>("vermittlung");
        QTest::addColumn<bool>("sitzung");
        QTest::addColumn<bool>("marke");
        QTest::addColumn<int>("markeBisPruefung"); // the send check clears the mark on its n-th run (0: never)
        QTest::addColumn<int>("listeOffenBis");    // the received-fax list is open up to this tick
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QList<int>>("sendeTicks");
        QTest::addColumn<int>("empfangsLaeufe");
        // SendePruefZaehler after the last tick; the rows show it still counts without a session
        // and mark (61 after 200 ticks) but stays 0 with the mark.
        QTest::addColumn<int>("zaehler");

        QTest::newRow("periodisch") << true << false << true << false << 0 << 0 << 130 << QList<int>{62, 122} << 130
                                    << 10;
        QTest::newRow("Prüfmarke") << true << false << true << true << 3 << 0 << 70 << QList<int>{1, 2, 3, 63} << 70
                                   << 9;
        QTest::newRow("Marke bleibt") << true << false << true << true << 0 << 0 << 5 << QList<int>{1, 2, 3, 4, 5} << 5
                                      << 1;
        QTest::newRow("keine Sitzung") << true << false << false << true << 0 << 0 << 200 << QList<int>{} << 0 << 0;
        QTest::newRow("keine Sitzung, keine Marke")
            << true << false << false << false << 0 << 0 << 200 << QList<int>{} << 0 << 61;
        // List open up to tick 70: the send check first runs at 71, and the receive check only on
        // ticks 71 to 75, five runs.
        QTest::newRow("Liste offen") << true << false << true << false << 0 << 70 << 75 << QList<int>{71} << 5 << 6;
        QTest::newRow("Liste offen mit Marke")
            << true << false << true << true << 0 << 3 << 5 << QList<int>{4, 5} << 2 << 1;
        QTest::newRow("Fax aus") << false << false << true << true << 0 << 0 << 3 << QList<int>{} << 0 << 0;
        QTest::newRow("Vermittlung") << true << true << true << true << 0 << 0 << 3 << QList<int>{} << 0 << 0;
    }
    void faxpruefungen()
    {
        QFETCH(bool, faxAktiv);
        QFETCH(bool, vermittlung);
        QFETCH(bool, sitzung);
        QFETCH(bool, marke);
        QFETCH(int, markeBisPruefung);
        QFETCH(int, listeOffenBis);
        QFETCH(int, ticks);
        QFETCH(QList<int>, sendeTicks);
        QFETCH(int, empfangsLaeufe);
        QFETCH(int, zaehler);

        globalVelmarisk::Werte().FaxAktiv = faxAktiv;
        globalVelmarisk::FaxAlsVermittlung = vermittlung;
        globalVelmarisk::FaxPruefungOffen = marke;
        if (!sitzung) {
            globalVelmarisk::FaxSitzung.reset();
        }
        Protokollfenster f;
        mailtimer::Takt takt(f);
        int tick = 0;
        QList<int> gesendet;
        // Captures tick by reference, so the query sees the loop's current tick.
        f.listeOffen = [&] { return tick <= listeOffenBis; };
        f.beimSenden = [&] {
            gesendet << tick;
            // A markeBisPruefung of 0 never clears the mark. With 3 it is cleared inside the third
            // send check, which is tick 3 in the Prüfmarke row.
            if (markeBisPruefung && gesendet.size() == markeBisPruefung) {
                globalVelmarisk::FaxPruefungOffen = false;
            }
        };
        for (tick = 1; tick <= ticks; ++tick) {
            takt.Tick();
            // Every tick must leave the timer running, whatever the checks did.
            QVERIFY(f.timerLaeuft);
        }
        QCOMPARE(gesendet, sendeTicks);
        QCOMPARE(int(f.aufrufe.count(QStringLiteral("empfang"))), empfangsLaeufe);
        QCOMPARE(takt.SendePruefZaehler(), zaehler);
        // No hook here restarts the timer, so each check must have run with it stopped.
        QVERIFY(!f.timerLiefWaehrendPruefung);
        // MailEmpfangAktiv stays false from init, so the mailbox check must never run.
        QVERIFY(!f.aufrufe.contains(QStringLiteral("post")));
    }
};

VELMARISK_TEST_KERN_MAIN(TstMailtimertakt)
#include "tst_mailtimertakt.moc"
