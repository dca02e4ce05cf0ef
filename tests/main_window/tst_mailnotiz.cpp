// The mail notice against the test Dovecot: the mailbox log-on and how its
// failures are reported over the day, the mailbox check with its notice
// windows and log lines, the presence menu, and the mail timer's ticks.
#include "ImapAttrappe.h"
#include "ImapTestServer.h"
#include "TestMain.h"
#include "TestUmgebung.h"
#include "Testdienste.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "fax_mail/Mailboxen.h"
#include "fax_mail_forms/MailGlobals.h"
#include "fax_mail_forms/MailboxDialoge.h"
#include "fax_mail_forms/MailboxMenue.h"
#include "fax_mail_forms/fmNewMail.h"
#include "mail/Imap.h"
#include "main_window/Bildlauf.h"
#include "registry/Registry.h"
#include "runtime/Uhr.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "settings/Einstellungen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
// Same settings path as the mailbox store uses: one section per display name.
const QString kApp = QStringLiteral("Mail Benachrichtigung\\Benutzer");

// Stores a mailbox directly through Mailboxen::Speichern, without the dialogs, always with the TE
// client switch. The watched flag is written through BoolText so that it has the same form the
// menu reads.
void mailbox(const QString &name, const QString &user, const QString &pw, bool angezeigt = true)
{
    Mailboxen::Eintrag e;
    e.ntUser = user;
    e.passwort = pw;
    e.clientTE = true;
    QVERIFY(Mailboxen::Speichern(name, e));
    settings::SaveSetting(kApp, name, QStringLiteral("Angezeigt"), Mailboxen::BoolText(angezeigt));
}

// Collects the notice windows that are visible among the top-level widgets. Hidden ones still
// waiting for deletion are left out.
QList<fmNewMail *> hinweise()
{
    QList<fmNewMail *> l;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *h = qobject_cast<fmNewMail *>(w); h && h->isVisible()) {
            l << h;
        }
    }
    return l;
}

// Clicks OK on every visible notice. Sending the posted DeferredDelete events then runs any
// pending deleteLater, so closed windows are gone before the next listing.
void hinweiseSchliessen()
{
    for (fmNewMail *h : hinweise()) {
        h->OKButton->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Turns a "hh:mm:ss" time of day into a full date-time for the fixed test clock. The seconds are
// required by the format.
QDateTime um(const QString &zeit)
{
    return QDateTime(QDate(2026, 3, 2), QTime::fromString(zeit, QStringLiteral("hh:mm:ss")));
}
} // namespace

class TstMailnotiz : public QObject
{
    Q_OBJECT
    TestUmgebung umgebung;

private slots:
    // Tests in this list use their own fake server or no server, so they also run when the test
    // IMAP server is missing; every other test is ended through VELMARISK_DIENST_FEHLT in that
    // case.
    void init()
    {
        // These bring their own server or none.
        static const QList<QByteArray> ohneDovecot{"scrollSteps",           "reportWindows",
                                                   "mailTimerTicks",        "closingDuringACheckTriesNoFurtherMailbox",
                                                   "aFailingCheckIsLogged", "aServerWithoutTlsIsRefusedUnlessAllowed"};
        if (!imaptest::vorhanden() && !ohneDovecot.contains(QByteArray(QTest::currentTestFunction()))) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein Dovecot-Testserver (scripts/test-services.sh)"));
        }
        settings::DeleteSetting(QStringLiteral("Mail Benachrichtigung"));
        // Program values go back to their defaults, then the mail server is pointed at the test
        // server.
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        globalVelmarisk::Werte().ParEXServer = imaptest::server();
        MailGlobals::ServerNichtErreichbar = false;
        // Every test starts with a 10000 ms logon limit; logonSucceedsAndClearsUnreachable reads
        // exactly this value back from the connection.
        MailGlobals::setzeAnmeldeZeitlimit(10000);
    }
    void cleanup()
    {
        // Closes leftover notices and any edit dialog that a failed logon opened, then runs their
        // deferred deletions before the log is unloaded.
        hinweiseSchliessen();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<fmEdit *>(w)) {
                w->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        globalVelmarisk::ProgrammverlaufEntladen();
    }

    // The rows pin both report windows to the second. 07:30:00 is outside and 07:30:01 inside, so
    // the start is exclusive; 08:00:00 is outside, so the end is exclusive too. The second window
    // holds 13:20:00 to 13:29:59 but not 13:00:00 or 13:30:00.
    void reportWindows_data()
    {
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<bool>("imFenster");
        QTest::newRow("07:30:00 genau") << "07:30:00" << false;
        QTest::newRow("07:30:01") << "07:30:01" << true;
        QTest::newRow("07:45:00") << "07:45:00" << true;
        QTest::newRow("07:59:59") << "07:59:59" << true;
        QTest::newRow("08:00:00") << "08:00:00" << false;
        QTest::newRow("10:00:00") << "10:00:00" << false;
        QTest::newRow("13:00:00") << "13:00:00" << false;
        QTest::newRow("13:20:00") << "13:20:00" << true;
        QTest::newRow("13:29:59") << "13:29:59" << true;
        QTest::newRow("13:30:00") << "13:30:00" << false;
    }
    void reportWindows()
    {
        QFETCH(QString, zeit);
        QFETCH(bool, imFenster);
        QCOMPARE(MailGlobals::ImMeldefenster(QTime::fromString(zeit, QStringLiteral("hh:mm:ss"))), imFenster);
    }

    void logonSucceedsAndClearsUnreachable()
    {
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        // The flag is set on purpose beforehand, so that a successful logon has to clear it.
        MailGlobals::ServerNichtErreichbar = true;
        mail::Imap imap;
        QVERIFY(MailGlobals::MailboxAnmelden(imap, QStringLiteral("Anna"), nullptr));
        QVERIFY(imap.Angemeldet());
        // The connection takes its time-out from the limit set in init.
        QCOMPARE(imap.Timeout(), 10000);
        QVERIFY(!MailGlobals::ServerNichtErreichbar);
    }

    void wrongPasswordIsReportedOncePerWindow()
    {
        mailbox(QStringLiteral("Lager"), QStringLiteral("bernd"), QStringLiteral("falsch"));
        mail::Imap imap;
        // 07:50 lies inside the first report window, so this failure is reported.
        runtime::FesteUhr uhr(um(QStringLiteral("07:50:00")));
        auto &werte = globalVelmarisk::Werte();
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(
                [](const runtime::BoxRecord &b) {
                    // The box must match text, title and OK-only buttons exactly. It is answered
                    // with OK, and pending() at 0 proves it really appeared.
                    return b.text == QStringLiteral("Passwort oder Benutzernahme von Lager falsch!")
                        && b.title == QStringLiteral("Falscher Eintrag! Bitte um Änderung!!")
                        && b.buttons == runtime::vbOKOnly;
                },
                runtime::vbOK);
            QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Lager"), nullptr));
            QCOMPARE(dialoge.pending(), 0);
        }
        // The flag records that this window's failure has been reported, which holds back further
        // boxes until it is cleared.
        QVERIFY(werte.AnmeldefehlerGemeldet);
        // The mailbox editor is open on the entry.
        fmEdit *editor = nullptr;
        // The logon failure also opens the mailbox editor on that entry. The last visible one
        // found is used.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *e = qobject_cast<fmEdit *>(w); e && e->isVisible()) {
                editor = e;
            }
        }
        QVERIFY(editor);
        QCOMPARE(editor->cmbAnzeigeName->currentText(), QStringLiteral("Lager"));
        QCOMPARE(editor->txtUserName->text(), QStringLiteral("bernd"));
        editor->close();

        // The same failure later in the window, after it, and in the next one.
        ScriptedDialogs still;
        uhr.setze(um(QStringLiteral("07:55:00")));
        // 07:55 is in the same window with the flag still set, so nothing is shown.
        QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Lager"), nullptr));
        QVERIFY(werte.AnmeldefehlerGemeldet);
        uhr.setze(um(QStringLiteral("09:00:00")));
        // At 09:00, outside every window, the failure clears the flag without a box.
        QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Lager"), nullptr));
        QVERIFY(!werte.AnmeldefehlerGemeldet);
        QVERIFY(still.shown().isEmpty());
        uhr.setze(um(QStringLiteral("13:20:00")));
        still.expectBox(QStringLiteral("Passwort oder Benutzernahme von Lager falsch!"));
        // 13:20 is in the next window and the flag was cleared, so the box appears again.
        QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Lager"), nullptr));
        QCOMPARE(still.pending(), 0);
    }

    void wrongPasswordOutsideTheWindowsShowsNothing()
    {
        mailbox(QStringLiteral("Lager"), QStringLiteral("bernd"), QStringLiteral("falsch"));
        mail::Imap imap;
        runtime::FesteUhr uhr(um(QStringLiteral("10:00:00")));
        ScriptedDialogs still;
        // At 10:00 the failure neither shows a box nor sets the flag.
        QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Lager"), nullptr));
        QVERIFY(!globalVelmarisk::Werte().AnmeldefehlerGemeldet);
        QVERIFY(still.shown().isEmpty());
    }

    void unreachableServerIsNeverReported()
    {
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        mail::Imap imap;
        runtime::FesteUhr uhr(um(QStringLiteral("07:50:00")));
        ScriptedDialogs still;
        auto &werte = globalVelmarisk::Werte();
        // A server that refuses the connection makes logon fail and sets the unreachable flag, but
        // no box is ever shown for it.
        werte.ParEXServer = imaptest::geschlossenerServer();
        QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Anna"), nullptr));
        QVERIFY(MailGlobals::ServerNichtErreichbar);
        // A server that takes the connection and says nothing: a short limit
        // through the same setting.
        MailGlobals::setzeAnmeldeZeitlimit(300);
        // With a 300 ms limit, a server that accepts but never answers also counts as unreachable;
        // the connection keeps that limit as its time-out.
        werte.ParEXServer = imaptest::stummerServer();
        QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Anna"), nullptr));
        QCOMPARE(imap.Timeout(), 300);
        QVERIFY(MailGlobals::ServerNichtErreichbar);
        QVERIFY(still.shown().isEmpty());
        MailGlobals::setzeAnmeldeZeitlimit(10000);
        werte.ParEXServer = imaptest::server();
        // Back on the real server, a successful logon clears the flag again.
        QVERIFY(MailGlobals::MailboxAnmelden(imap, QStringLiteral("Anna"), nullptr));
        QVERIFY(!MailGlobals::ServerNichtErreichbar);
    }

    void otherErrorsAreShownWithNumberAndText()
    {
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        // A host name containing a space cannot be resolved. Such an error is shown as a box whose
        // text starts with the error number and whose title is the general error title.
        globalVelmarisk::Werte().ParEXServer = QStringLiteral("mail server");
        mail::Imap imap;
        ScriptedDialogs dialoge;
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.text.startsWith(QStringLiteral("Error#11001: "))
                    && b.title == QStringLiteral("Mailbenachrichtgung unerwarteter Fehler!");
            },
            runtime::vbOK);
        QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Anna"), nullptr));
        QCOMPARE(dialoge.pending(), 0);
    }

    void mailboxCheckOpensANoticeOnlyForRecentMail()
    {
        // Only "anna" gets a new message. "Bernd" has no mail, "Carl" has a wrong password, and
        // the unwatched entry shares Anna's account, so it would find the same mail if it were
        // checked.
        QVERIFY(imaptest::neueMail(QStringLiteral("anna")));
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        mailbox(QStringLiteral("Bernd"), QStringLiteral("bernd"), QStringLiteral("Kies2003"));
        mailbox(QStringLiteral("Carl"), QStringLiteral("carl"), QStringLiteral("falsch"));
        mailbox(QStringLiteral("Nicht beobachtet"), QStringLiteral("anna"), QStringLiteral("Sand2003"), false);
        // 10:00 is outside the report windows, so Carl's failure goes only to the log and shows no
        // box.
        runtime::FesteUhr uhr(um(QStringLiteral("10:00:00")));
        ScriptedDialogs still;
        FMStart fenster;
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        fenster.mStatusMail_Click();
        QList<fmNewMail *> l = hinweise();
        // Exactly one notice, for Anna. The unwatched entry gets none although its account has the
        // same new mail.
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0]->NameBox->text(), QStringLiteral("Anna"));
        QCOMPARE(l[0]->windowTitle(), QStringLiteral("Neue Nachricht!"));
        QCOMPARE(l[0]->lblNachricht->text(), QStringLiteral("Neue Nachricht für"));
        QCOMPARE(l[0]->Open->text(), QStringLiteral("Ö&ffnen"));
        QCOMPARE(l[0]->Open->toolTip(), QStringLiteral("Mailprogramm Öffnen"));
        // The window's connection is logged off again once the check is over.
        QVERIFY(!fenster.Imap1().Angemeldet());
        // The log lines must match exactly: a start line for each watched mailbox, Carl's logon
        // failure with its error text, and an end line that carries only the last mailbox's name.
        QCOMPARE(protokollZeilen(),
                 (QStringList{"fmstart.mStatusMail_click|Suchlauf für Mailbox gestartet|Anna",
                              "fmstart.mStatusMail_click|Suchlauf für Mailbox gestartet|Bernd",
                              "fmstart.mStatusMail_click|Suchlauf für Mailbox gestartet|Carl",
                              "MailGlobals.MailboxAnmelden|Anmeldung fehlgeschlagen|Carl: Error#11101: "
                              "Anmeldung abgelehnt: Benutzername oder Kennwort falsch",
                              "fmstart.mStatusMail_Click|Suchlauf für Mailbox beendet|Carl"}));
        // Still recent: each check brings a window of its own.
        fenster.mStatusMail_Click();
        // The message is still recent, so the second check opens a second notice instead of
        // reusing the first.
        QCOMPARE(hinweise().size(), 2);
        QVERIFY(still.shown().isEmpty());
        // No password reaches the log.
        for (const QString &z : protokollZeilen()) {
            // Neither password may appear in any log line, including the one for the failed logon.
            QVERIFY(!z.contains(QStringLiteral("Sand2003")) && !z.contains(QStringLiteral("Kies2003")));
        }
    }

    void closingTheWindowLogsTheMailboxOff()
    {
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        FMStart fenster;
        // Logs on through the window's own connection, so that closing the window can be seen to
        // log it off.
        QVERIFY(MailGlobals::MailboxAnmelden(fenster.Imap1(), QStringLiteral("Anna"), &fenster));
        QVERIFY(fenster.Imap1().Angemeldet());
        int cancel = 0;
        // With this close reason, cancel stays 0 and the connection is logged off.
        fenster.Form_QueryUnload(cancel, 2);
        QCOMPARE(cancel, 0);
        QVERIFY(!fenster.Imap1().Angemeldet());
        // A check that waits for a silent server is broken off, and the
        // pointer is the default again.
        globalVelmarisk::Werte().ParEXServer = imaptest::stummerServer();
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        // The timer fires while mStatusMail_Click is still waiting for the silent server, so that
        // wait must run an event loop. The wait cursor is checked at that moment, and then closing
        // breaks off the check.
        QTimer::singleShot(200, &fenster, [&] {
            QCOMPARE(fenster.cursor().shape(), Qt::WaitCursor);
            int c = 0;
            fenster.Form_QueryUnload(c, 3);
        });
        fenster.mStatusMail_Click();
        // Broken off: a time-out would have marked the server unreachable.
        QVERIFY(!MailGlobals::ServerNichtErreichbar);
        QCOMPARE(fenster.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(hinweise().isEmpty());
    }

    // Closing while the check waits for a silent server ends the whole
    // check: the second mailbox is not tried.
    void closingDuringACheckTriesNoFurtherMailbox()
    {
        // This fake accepts connections and never answers. The 60000 ms limit means that only the
        // close can end the wait within the test.
        imaptest::ImapAttrappe still(imaptest::ImapAttrappe::Art::Stumm);
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        mailbox(QStringLiteral("Bernd"), QStringLiteral("bernd"), QStringLiteral("Kies2003"));
        globalVelmarisk::Werte().ParEXServer = still.server();
        MailGlobals::setzeAnmeldeZeitlimit(60000);
        FMStart fenster;
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        QTimer warten;
        // Polls every 20 ms until the first connection has arrived, then stops polling and closes
        // the window once.
        connect(&warten, &QTimer::timeout, &fenster, [&] {
            if (still.verbindungen() == 1) {
                warten.stop();
                int cancel = 0;
                fenster.Form_QueryUnload(cancel, 3);
            }
        });
        warten.start(20);
        fenster.mStatusMail_Click();
        // Still one connection: Bernd was never tried after the break.
        QCOMPARE(still.verbindungen(), 1);
        QVERIFY(!fenster.Imap1().Angemeldet());
        const QStringList zeilen = protokollZeilen();
        // The full log is printed on failure, so the actual lines can be seen.
        QVERIFY2(zeilen.contains(QStringLiteral("fmstart.mStatusMail_Click|Suchlauf für Mailbox abgebrochen|Anna")),
                 qPrintable(zeilen.join(QLatin1Char('\n'))));
        QVERIFY(!zeilen.contains(QStringLiteral("fmstart.mStatusMail_click|Suchlauf für Mailbox gestartet|Bernd")));
        // The next check tries both again.
        MailGlobals::setzeAnmeldeZeitlimit(300);
        fenster.mStatusMail_Click();
        // With a 300 ms limit both mailboxes time out one after the other, adding two connections
        // to the earlier one for a total of 3.
        QCOMPARE(still.verbindungen(), 3);
    }

    // An error ends the check without a box, and the log says what it was.
    void aFailingCheckIsLogged()
    {
        // A fake server of kind StatusNein. With it the check ends with an error but shows no box.
        imaptest::ImapAttrappe attrappe(imaptest::ImapAttrappe::Art::StatusNein);
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        globalVelmarisk::Werte().ParEXServer = attrappe.server();
        ScriptedDialogs still;
        FMStart fenster;
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        fenster.mStatusMail_Click();
        QVERIFY(still.shown().isEmpty());
        const QStringList zeilen = protokollZeilen();
        // Two lines only; the second names the mailbox and starts with an error number.
        QCOMPARE(zeilen.size(), 2);
        QVERIFY2(
            zeilen[1].startsWith(QStringLiteral("fmstart.mStatusMail_Click|Suchlauf für Mailbox Fehler|Anna: Error#")),
            qPrintable(zeilen.join(QLatin1Char('\n'))));
    }

    // A mailbox on a server without STARTTLS: a clear message, no password
    // on the wire; the machine registry can allow plain text.
    void aServerWithoutTlsIsRefusedUnlessAllowed()
    {
        // The test needs an address other than loopback and is skipped where the machine has none.
        const QHostAddress entfernt = imaptest::ImapAttrappe::entfernteAdresse();
        if (entfernt.isNull()) {
            QSKIP("dieser Rechner hat keine Adresse außer Loopback");
        }
        imaptest::ImapAttrappe attrappe(imaptest::ImapAttrappe::Art::OhneTls, entfernt);
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Geheim2003"));
        globalVelmarisk::Werte().ParEXServer = attrappe.server(entfernt);
        runtime::FesteUhr uhr(um(QStringLiteral("10:00:00")));
        mail::Imap imap;
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(
                [](const runtime::BoxRecord &b) {
                    return b.text
                        == QStringLiteral("Error#30064: Der Mailserver bietet keine verschlüsselte Verbindung "
                                          "(STARTTLS) an; das Kennwort wird nicht unverschlüsselt gesendet.")
                        && b.title == QStringLiteral("Mailbenachrichtgung unerwarteter Fehler!");
                },
                runtime::vbOK);
            // Logon fails with one box carrying this exact text and the general error title.
            QVERIFY(!MailGlobals::MailboxAnmelden(imap, QStringLiteral("Anna"), nullptr));
            QCOMPARE(dialoge.pending(), 0);
        }
        // Everything the fake server received is searched, and the password must not be in it.
        QVERIFY(!attrappe.empfangen().contains("Geheim2003"));

        registry::Registry reg;
        const QString schluessel = QStringLiteral("Software\\Velmarisk\\Mail");
        // Creates the key under the local machine root; CodeVon turns the result into a code that
        // must equal Erfolg.
        QCOMPARE(registry::CodeVon(reg.schluesselAnlegen(registry::Wurzel::LokaleMaschine, schluessel)),
                 long(registry::Code::Erfolg));
        QCOMPARE(registry::CodeVon(reg.wertSchreiben(registry::Wurzel::LokaleMaschine, schluessel,
                                                     QStringLiteral("ImapKlartextErlaubt"),
                                                     registry::Wert::alsText(QStringLiteral("Wahr")))),
                 long(registry::Code::Erfolg));
        // The scope guard deletes the value on every exit, a failed check included, so later tests
        // see plain text as forbidden again. The key itself is left in place.
        const auto zurueck = qScopeGuard([&] {
            static_cast<void>(
                reg.wertLoeschen(registry::Wurzel::LokaleMaschine, schluessel, QStringLiteral("ImapKlartextErlaubt")));
        });
        ScriptedDialogs still;
        // With ImapKlartextErlaubt set to "Wahr", the same logon succeeds and shows no box.
        QVERIFY(MailGlobals::MailboxAnmelden(imap, QStringLiteral("Anna"), nullptr));
        QVERIFY(still.shown().isEmpty());
    }

    void noticeShowsTheNameAgainWhenRefreshed()
    {
        globalVelmarisk::Werte().MailboxName = QStringLiteral("Zentrale");
        fmNewMail h;
        // The notice takes its name from MailboxName when it is created.
        QCOMPARE(h.Anzeigename(), QStringLiteral("Zentrale"));
        globalVelmarisk::Werte().MailboxName = QStringLiteral("Lager");
        // Changing MailboxName afterwards leaves the shown name as it was until Aktualisieren
        // reads it again.
        QCOMPARE(h.NameBox->text(), QStringLiteral("Zentrale"));
        h.Aktualisieren();
        QCOMPARE(h.NameBox->text(), QStringLiteral("Lager"));
        // "Öffnen" of an entry without client switches starts nothing and closes.
        h.show();
        // The entry written in init has no client switches, so "Öffnen" starts nothing and only
        // hides the notice.
        h.Open->click();
        QVERIFY(!h.isVisible());
    }

    void presenceMenuNoTogglesAndStores()
    {
        mailbox(QStringLiteral("Anna"), QStringLiteral("anna"), QStringLiteral("Sand2003"));
        FMStart fenster;
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        QAction *anna = ui(fenster).mUser().value(1);
        QVERIFY(anna && anna->isChecked());
        {
            ScriptedDialogs nichts;
            // Index 0 is the heading; clicking it shows no box.
            fenster.mUser_Click(0);
            QVERIFY(nichts.shown().isEmpty());
        }
        ScriptedDialogs dialoge;
        const auto frage = [](const runtime::BoxRecord &b) {
            // Line endings are normalised to "\n" first, so the question matches whether it uses
            // "\r\n" or "\n".
            return b.title == QStringLiteral("Mailvorschau?")
                && QString(b.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                == QStringLiteral("Wollen Sie das Mailprogramm aufrufen? (JA)\n"
                                  "Oder wollen sie die Anwesenheit aktivieren? (NEIN)")
                && b.buttons == runtime::vbYesNo;
        };
        dialoge.expectBox(frage, runtime::vbNo);
        // Answering No to the question flips the check mark and stores the new state as "Falsch".
        fenster.mUser_Click(1);
        QVERIFY(!anna->isChecked());
        QCOMPARE(settings::GetSetting(kApp, QStringLiteral("Anna"), QStringLiteral("Angezeigt")),
                 QStringLiteral("Falsch"));
        // Choosing it from the menu asks the same; the entry changes only by the answer.
        dialoge.expectBox(frage, runtime::vbNo);
        // Triggering the action asks the same question. After No the action is checked again and
        // "Wahr" is stored.
        anna->trigger();
        QVERIFY(anna->isChecked());
        QCOMPARE(settings::GetSetting(kApp, QStringLiteral("Anna"), QStringLiteral("Angezeigt")),
                 QStringLiteral("Wahr"));
        QCOMPARE(dialoge.pending(), 0);
        // An unchecked entry is not checked for mail.
        settings::SaveSetting(kApp, QStringLiteral("Anna"), QStringLiteral("Angezeigt"), QStringLiteral("Falsch"));
        // The menu is rebuilt after the setting is stored directly, so the check reads the
        // unwatched state.
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        QVERIFY(imaptest::neueMail(QStringLiteral("anna")));
        fenster.mStatusMail_Click();
        QVERIFY(hinweise().isEmpty());
    }

    void mailTimerTicks_data()
    {
        QTest::addColumn<bool>("faxAktiv");
        QTest::addColumn<bool>("vermittlung");
        QTest::addColumn<bool>("sitzung");
        QTest::addColumn<bool>("marke");
        // The send check clears the mark on its n-th run; 0 means never.
        QTest::addColumn<int>("markeBisPruefung"); // the send check clears the mark on its n-th run (0: never)
        QTest::addColumn<int>("listeOffenBis");    // the received-fax list is open up to this tick
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QList<int>>("sendeTicks");
        QTest::addColumn<int>("empfangsLaeufe");
        QTest::addColumn<int>("zaehler");

        // Without a mark the send check runs at ticks 62 and 122, sixty ticks apart, while the
        // receive check runs on every tick. In "Prüfmarke" the mark makes the send check run on
        // ticks 1 to 3; after it is cleared on the third run, the next one comes sixty ticks later
        // at 63. "Marke bleibt" keeps the mark, so the send check runs on every tick.
        QTest::newRow("periodisch") << true << false << true << false << 0 << 0 << 130 << QList<int>{62, 122} << 130
                                    << 10;
        QTest::newRow("Prüfmarke") << true << false << true << true << 3 << 0 << 70 << QList<int>{1, 2, 3, 63} << 70
                                   << 9;
        QTest::newRow("Marke bleibt") << true << false << true << true << 0 << 0 << 5 << QList<int>{1, 2, 3, 4, 5} << 5
                                      << 1;
        // Without a session nothing runs. The counter stays at 0 when a mark is set and reaches 61
        // after 200 ticks when none is set.
        QTest::newRow("keine Sitzung") << true << false << false << true << 0 << 0 << 200 << QList<int>{} << 0 << 0;
        QTest::newRow("keine Sitzung, keine Marke")
            << true << false << false << false << 0 << 0 << 200 << QList<int>{} << 0 << 61;
        // While the received-fax list is open, up to tick 70, no check runs. Tick 71 brings a send
        // check, and ticks 71 to 75 bring five receive checks.
        QTest::newRow("Liste offen") << true << false << true << false << 0 << 70 << 75 << QList<int>{71} << 5 << 6;
        // Fax switched off, or fax used as a relay: nothing runs and the counter stays 0.
        QTest::newRow("Fax aus") << false << false << true << true << 0 << 0 << 3 << QList<int>{} << 0 << 0;
        QTest::newRow("Vermittlung") << true << true << true << true << 0 << 0 << 3 << QList<int>{} << 0 << 0;
    }
    void mailTimerTicks()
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

        auto &werte = globalVelmarisk::Werte();
        werte.FaxAktiv = faxAktiv;
        werte.MailEmpfangAktiv = false;
        globalVelmarisk::FaxAlsVermittlung = vermittlung;
        globalVelmarisk::FaxPruefungOffen = marke;
        // A session object is created only for rows that need one. The guard resets all three
        // globals so that later tests start without them.
        globalVelmarisk::FaxSitzung = sitzung ? std::make_shared<faxclient::FaxSession>() : nullptr;
        const auto zurueck = qScopeGuard([] {
            globalVelmarisk::FaxSitzung.reset();
            globalVelmarisk::FaxAlsVermittlung = false;
            globalVelmarisk::FaxPruefungOffen = false;
        });

        FMStart fenster;
        QTimer *timer1 = ui(fenster).Timer1;
        int tick = 0;
        QList<int> gesendet;
        int empfangen = 0;
        bool timerLiefWaehrendPruefung = false;
        // The three callables are the list-open query, the send check and the receive check. Both
        // checks record whether Timer1 was running during them, which must never be the case.
        fenster.setzeFaxPruefer({[&] { return tick <= listeOffenBis; },
                                 [&] {
                                     gesendet << tick;
                                     timerLiefWaehrendPruefung |= timer1->isActive();
                                     if (markeBisPruefung && gesendet.size() == markeBisPruefung) {
                                         globalVelmarisk::FaxPruefungOffen = false;
                                     }
                                 },
                                 [&] {
                                     ++empfangen;
                                     timerLiefWaehrendPruefung |= timer1->isActive();
                                 }});
        // tick is captured by reference, so the callables see the current tick number.
        for (tick = 1; tick <= ticks; ++tick) {
            fenster.Timer1_Timer();
            // After every tick the timer must be running again, whatever ran during the tick.
            QVERIFY(timer1->isActive());
        }
        QCOMPARE(gesendet, sendeTicks);
        QCOMPARE(empfangen, empfangsLaeufe);
        QCOMPARE(fenster.SendePruefZaehler(), zaehler);
        QVERIFY(!timerLiefWaehrendPruefung);
    }

    void mailTimerLogLines()
    {
        auto &werte = globalVelmarisk::Werte();
        FMStart fenster;
        // Clears the log before a single tick and returns only the lines that tick wrote.
        const auto zeilen = [&] {
            globalVelmarisk::ProgrammverlaufEntladen();
            globalVelmarisk::Programmverlauf();
            fenster.Timer1_Timer();
            return protokollZeilen();
        };
        werte.MailEmpfangAktiv = true;
        werte.FaxAktiv = false;
        // Mail on and fax off: the mail line, an end-of-search line with an empty name because no
        // mailbox exists, and the closing line.
        QCOMPARE(zeilen(),
                 (QStringList{"fmstart.Timer1_Timer|Mail Empfang?|",
                              "fmstart.mStatusMail_Click|Suchlauf für Mailbox beendet|",
                              "fmstart.Timer1_Timer|erledigt Warten ...|"}));
        werte.MailEmpfangAktiv = false;
        werte.FaxAktiv = true;
        // Fax on and mail off: one send check and one receive check on the first tick, then the
        // closing line.
        QCOMPARE(
            zeilen(),
            (QStringList{"fmstart.Timer1_Timer|Fax Sendeüberprüfung|", "fmstart.Timer1_Timer|Fax Empfangsüberprüfung|",
                         "fmstart.Timer1_Timer|erledigt Warten ...|"}));
    }

    void scrollSteps_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<QList<int>>("schritte");
        // A start of 100 goes down in steps of 9 from 99, 25 in steps of 2 from 24, and 16 in
        // steps of 1 from 15, each ending at 0. 0 and 1 give a single 0, while 2 and 15 give no
        // steps at all.
        QTest::newRow("100") << 100 << QList<int>{99, 90, 81, 72, 63, 54, 45, 36, 27, 18, 9, 0};
        QTest::newRow("0") << 0 << QList<int>{0};
        QTest::newRow("1") << 1 << QList<int>{0};
        QTest::newRow("2") << 2 << QList<int>{};
        QTest::newRow("15") << 15 << QList<int>{};
        QTest::newRow("16") << 16 << QList<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        QTest::newRow("25") << 25 << QList<int>{24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0};
    }
    void scrollSteps()
    {
        QFETCH(int, y);
        QFETCH(QList<int>, schritte);
        QCOMPARE(hauptfenster::ScrollSchritte(y), schritte);
    }
};

VELMARISK_TEST_MAIN(TstMailnotiz)
#include "tst_mailnotiz.moc"
