// Starting a mailbox's mail program on a real X server (an Xvfb of the
// test's own): a matching window is raised (the desktop client's also gets
// Enter), the wrong ones are not taken, and otherwise the program is
// started - stand-ins made here that note their arguments.
#include "DemoSitzung.h"
#include "EigenesX11.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "desktop/Fenster.h"
#include "fax_mail/MailProgramm.h"
#include "fax_mail/Mailboxen.h"
#include "fax_mail_forms/MailboxDialoge.h"
#include "fax_mail_forms/MailboxMenue.h"
#include "registry/Registry.h"
#include "runtime/Laufzeitfehler.h"
#include "session/Anmeldung.h"
#include "session/Programmwerte.h"
#include "settings/Einstellungen.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {
// Settings application key under which each mailbox is a section; init deletes its parent "Mail
// Benachrichtigung", so every test starts with no mailboxes.
const QString kApp = QStringLiteral("Mail Benachrichtigung\\Benutzer");

// Writes one text value under the machine-wide mail key; a failed QCOMPARE here records the
// failure and returns from this helper only, so the calling test goes on.
void maschine(const QString &name, const QString &wert)
{
    registry::Registry r;
    QCOMPARE(registry::CodeVon(r.werteSchreiben(registry::Wurzel::LokaleMaschine,
                                                QStringLiteral("Software\\Velmarisk\\Mail"),
                                                {{name, registry::Wert::alsText(wert)}})),
             registry::Code::Erfolg);
}

// Stores one mailbox as a section with its user; the two client switches are written only when
// non-null, so passing QString() leaves that key absent, as the "OL fehlt" row needs.
void mailbox(const QString &name, const QString &user, const QString &ol, const QString &te)
{
    settings::SaveSetting(kApp, name, QStringLiteral("NT-USER"), user);
    if (!ol.isNull()) {
        settings::SaveSetting(kApp, name, QStringLiteral("Mail-Client-OL"), ol);
    }
    if (!te.isNull()) {
        settings::SaveSetting(kApp, name, QStringLiteral("Mail-Client-TE"), te);
    }
}
} // namespace

class TstMailprogramm : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    // Owned here and reset in cleanupTestCase, so the X server outlives every test window.
    std::unique_ptr<testsupport::EigenesXvfb> x;
    QString ordner;

    // A program that writes its arguments, one a line, next to itself.
    QString standIn(const QString &name) const
    {
        const QString pfad = ordner + QLatin1Char('/') + name;
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        // The script writes to a .tmp file and then renames it, so gestartet, which waits only for
        // the .args name, never reads a half-written list.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.args\"\n");
        f.close();
        // Owner-only read, write and execute; without the execute bit the start would fail instead
        // of leaving a .args file.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return pfad;
    }
    // The arguments the stand-in was started with; nullopt when it was not.
    std::optional<QStringList> gestartet(const QString &name, int wartenMs = 60000) const
    {
        const QString args = ordner + QLatin1Char('/') + name + QStringLiteral(".args");
        // qWaitFor keeps processing events while it polls, so the X windows stay served; callers
        // pass about 300 ms where they want to prove that nothing starts.
        if (!QTest::qWaitFor([&] { return QFile::exists(args); }, wartenMs)) {
            return std::nullopt;
        }
        QFile f(args);
        f.open(QIODevice::ReadOnly);
        // A start with no arguments makes printf write a single newline, which SkipEmptyParts
        // turns into an empty list, so QStringList{} means started without arguments and nullopt
        // means not started.
        QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        f.close();
        // Removing the file makes the next call wait for a fresh start instead of seeing this one
        // again.
        QFile::remove(args);
        return l;
    }
    // True while the desktop has an open command for mailto links.
    static bool mailtoBefehl()
    {
        // Reads the default value of the mailto open command under the class root; ok() is false
        // while the desktop knows no handler.
        return registry::Registry()
            .wertLesen(registry::Wurzel::Klassen, QStringLiteral("mailto\\Shell\\Open\\command"), QString())
            .ok();
    }

private slots:
    void initTestCase()
    {
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
        // The login has to succeed before anything here touches the session's settings or values.
        QVERIFY(cacheapi::Anmelden());
        x = std::make_unique<testsupport::EigenesXvfb>();
        if (!x->laeuft()) {
            // Without a running Xvfb none of the window tests can run, so the missing service is
            // reported here.
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein Xvfb"));
        }
        ordner = demo.pfad(QStringLiteral("programme"));
        QDir().mkpath(ordner);
    }
    void cleanupTestCase() { x.reset(); }
    void init()
    {
        // Removes all mailboxes and the machine key left by the previous test; a key that is
        // already gone is no error.
        settings::DeleteSetting(QStringLiteral("Mail Benachrichtigung"));
        // Gone already is as good.
        static_cast<void>(registry::Registry().baumLoeschen(registry::Wurzel::LokaleMaschine,
                                                            QStringLiteral("Software\\Velmarisk\\Mail")));
        auto &werte = globalVelmarisk::Werte();
        // Resetting the whole value set drops MailClientOutlook and anything else an earlier test
        // changed, before the values below are set.
        werte = globalVelmarisk::Programmwerte{};
        werte.ParEXServer = QStringLiteral("mail_firma.example");
        werte.ParMailVorsp = ordner;
        maschine(QStringLiteral("Programm"), standIn(QStringLiteral("mailclient")));
        standIn(QStringLiteral("Ostrelin"));
    }

    void desktopClientWindowIsRaisedAndGetsEnter()
    {
        testsupport::TestFenster outlook(QStringLiteral("Posteingang - Microsoft Outlook"),
                                         QStringLiteral("rctrl_renwnd32"));
        // Created after the Outlook window so it sits on top; only a real raise puts the Outlook
        // window back in front.
        testsupport::TestFenster davor(QStringLiteral("Notizen"), QStringLiteral("Editor"));
        QCOMPARE(MailProgrammAufruf::OutlookFensterSuchen(), QStringLiteral("Posteingang - Microsoft Outlook"));
        globalVelmarisk::Werte().MailClientOutlook = true;
        MailProgrammAufruf::MailProgrammStarten(QStringLiteral("anna"));
        // FensterVonOben lists windows from the top, so entry 0 is the front window; value(0)
        // gives 0 on an empty list instead of failing.
        QTRY_COMPARE_WITH_TIMEOUT(desktop::FensterVonOben().value(0), outlook.id(), 60000);
        QCOMPARE(outlook.tasten(), QList<unsigned long>{testsupport::TasteEnter});
        // Once a window is raised, no program is started, so a short 300 ms wait is enough to show
        // that.
        QVERIFY(!gestartet(QStringLiteral("mailclient"), 300));
    }

    void windowsThatDoNotMatchAreNotTaken_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("klasse");
        // Taken together, the rows require the class rctrl_renwnd32 and a title whose part after
        // its last " - " is exactly "Microsoft Outlook", with nothing trailing.
        QTest::newRow("ohne Strich") << "Posteingang Microsoft Outlook"
                                     << "rctrl_renwnd32";
        QTest::newRow("andere Klasse") << "Posteingang - Microsoft Outlook"
                                       << "Outlook";
        QTest::newRow("Blank am Ende") << "Posteingang - Microsoft Outlook "
                                       << "rctrl_renwnd32";
        QTest::newRow("nach dem letzten Strich") << "Microsoft Outlook - Posteingang"
                                                 << "rctrl_renwnd32";
    }
    void windowsThatDoNotMatchAreNotTaken()
    {
        QFETCH(QString, titel);
        QFETCH(QString, klasse);
        testsupport::TestFenster fenster(titel, klasse);
        QCOMPARE(MailProgrammAufruf::OutlookFensterSuchen(), QString());
        globalVelmarisk::Werte().MailClientOutlook = true;
        MailProgrammAufruf::MailProgrammStarten(QStringLiteral("anna"));
        QCOMPARE(gestartet(QStringLiteral("mailclient")), std::optional<QStringList>(QStringList{}));
        QVERIFY(fenster.tasten(100).isEmpty());
    }

    void classAndTitleEndComeFromTheMachineRegistry()
    {
        // These machine values replace the window class and title end that are looked for; this
        // title end starts with a blank, and the title holds more than one " - ".
        maschine(QStringLiteral("Fensterklasse"), QStringLiteral("thunderbird"));
        maschine(QStringLiteral("Titelende"), QStringLiteral(" Mozilla Thunderbird"));
        testsupport::TestFenster tb(QStringLiteral("Posteingang - anna@firma - Mozilla Thunderbird"),
                                    QStringLiteral("thunderbird"));
        testsupport::TestFenster davor(QStringLiteral("Notizen"), QStringLiteral("Editor"));
        globalVelmarisk::Werte().MailClientOutlook = true;
        // An empty user name still finds the desktop client's window.
        MailProgrammAufruf::MailProgrammStarten(QString());
        QTRY_COMPARE_WITH_TIMEOUT(desktop::FensterVonOben().value(0), tb.id(), 60000);
        QCOMPARE(tb.tasten(), QList<unsigned long>{testsupport::TasteEnter});
    }

    void withoutACommandTheDesktopsMailtoHandlerStarts()
    {
        // Gone already is as good.
        static_cast<void>(registry::Registry().baumLoeschen(registry::Wurzel::LokaleMaschine,
                                                            QStringLiteral("Software\\Velmarisk\\Mail")));
        const QString programm = standIn(QStringLiteral("mailto-handler"));
        const QString daten = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        const QString konfig = qEnvironmentVariable("XDG_CONFIG_HOME");
        QDir().mkpath(daten);
        QDir().mkpath(konfig);
        QFile d(daten + QStringLiteral("/testpost.desktop"));
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write("[Desktop Entry]\nType=Application\nName=Testpost\nExec=" + programm.toUtf8()
                + " --verfassen %u\nMimeType=x-scheme-handler/mailto;\n");
        d.close();
        QFile m(konfig + QStringLiteral("/mimeapps.list"));
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.write("[Default Applications]\nx-scheme-handler/mailto=testpost.desktop\n");
        m.close();
        // The desktop (GIO) learns of changed files from its file monitors.
        QTRY_VERIFY2_WITH_TIMEOUT(mailtoBefehl(), "the desktop to see the new mailto handler", 60000);
        globalVelmarisk::Werte().MailClientOutlook = true;
        MailProgrammAufruf::MailProgrammStarten(QStringLiteral("anna"));
        QCOMPARE(gestartet(QStringLiteral("mailto-handler")), std::optional<QStringList>(QStringList{"--verfassen"}));
        // Without any handler the start fails for the caller to handle.
        QFile::remove(m.fileName());
        QFile::remove(d.fileName());
        // Waits until the desktop has dropped the handler, so the throw below comes from a real
        // absence of any handler.
        QTRY_VERIFY2_WITH_TIMEOUT(!mailtoBefehl(), "the desktop to see the mailto handler gone", 60000);
        QVERIFY_THROWS_EXCEPTION(runtime::Laufzeitfehler, MailProgrammAufruf::MailProgrammStarten(QString()));
    }

    void mailboxCheckProgramIsRaisedOrStarted()
    {
        // With the desktop client switched off, the mailbox-check program is used; its window is
        // matched by class Ostrelin and the title "PowerTCP Brennholm IMAP Client " followed by
        // the user.
        globalVelmarisk::Werte().MailClientOutlook = false;
        {
            testsupport::TestFenster ostrelin(QStringLiteral("PowerTCP Brennholm IMAP Client anna"),
                                              QStringLiteral("Ostrelin"));
            testsupport::TestFenster davor(QStringLiteral("Notizen"), QStringLiteral("Editor"));
            MailProgrammAufruf::MailProgrammStarten(QStringLiteral("anna"));
            QTRY_COMPARE_WITH_TIMEOUT(desktop::FensterVonOben().value(0), ostrelin.id(), 60000);
            // Unlike the desktop client's window, this one is only raised and gets no Enter.
            QVERIFY(ostrelin.tasten(200).isEmpty());
            QVERIFY(!gestartet(QStringLiteral("Ostrelin"), 300));
        }
        // Only the exact title counts.
        testsupport::TestFenster anderer(QStringLiteral("PowerTCP Brennholm IMAP Client anna2"),
                                         QStringLiteral("Ostrelin"));
        MailProgrammAufruf::MailProgrammStarten(QStringLiteral("anna"));
        // The program gets the server from ParEXServer and the user name as its two arguments.
        QCOMPARE(gestartet(QStringLiteral("Ostrelin")),
                 std::optional<QStringList>(QStringList{"mail_firma.example", "anna"}));
        // A user name is one argument, whatever it holds.
        MailProgrammAufruf::MailProgrammStarten(QStringLiteral("anna; rm -rf x"));
        QCOMPARE(gestartet(QStringLiteral("Ostrelin")),
                 std::optional<QStringList>(QStringList{"mail_firma.example", "anna; rm -rf x"}));
    }

    void clientSwitchesChooseTheProgram_data()
    {
        QTest::addColumn<QString>("ol");
        QTest::addColumn<QString>("te");
        QTest::addColumn<bool>("vorher");
        QTest::addColumn<QString>("programm"); // "" = nothing started
        // The rows show Outlook winning when both switches are true, the earlier MailClientOutlook
        // choice deciding when neither is, and a missing OL or a TE that is not a Boolean text
        // starting nothing.
        QTest::newRow("Outlook") << "Wahr"
                                 << "Falsch" << false << "mailclient";
        QTest::newRow("Terminal") << "Falsch"
                                  << "Wahr" << true << "Ostrelin";
        QTest::newRow("beide: Outlook zuerst") << "Wahr"
                                               << "Wahr" << false << "mailclient";
        QTest::newRow("keiner, vorher Outlook") << "Falsch"
                                                << "Falsch" << true << "mailclient";
        QTest::newRow("keiner, vorher Terminal") << "Falsch"
                                                 << "Falsch" << false << "Ostrelin";
        QTest::newRow("OL fehlt") << QString() << "Wahr" << true << "";
        QTest::newRow("TE kein Boolean") << "Falsch"
                                         << "vielleicht" << true << "";
    }
    void clientSwitchesChooseTheProgram()
    {
        QFETCH(QString, ol);
        QFETCH(QString, te);
        QFETCH(bool, vorher);
        QFETCH(QString, programm);
        mailbox(QStringLiteral("Zentrale"), QStringLiteral("anna"), ol, te);
        FMStart fenster;
        // The menu is built from the stored mailboxes on the window's presence list, so the click
        // below has an entry to act on.
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        globalVelmarisk::Werte().MailClientOutlook = vorher;
        ScriptedDialogs dialoge;
        // The question has to be asked and answered yes; pending() of 0 below proves it was asked.
        dialoge.expectBox(QStringLiteral("Wollen Sie das Mailprogramm aufrufen?"), runtime::vbYes);
        fenster.mUser_Click(1);
        QCOMPARE(dialoge.pending(), 0);
        if (programm.isEmpty()) {
            QVERIFY(!gestartet(QStringLiteral("mailclient"), 300));
            // The first wait already spent 300 ms, so 10 ms is enough for the second program.
            QVERIFY(!gestartet(QStringLiteral("Ostrelin"), 10));
            // A start that does not happen keeps the earlier client choice.
            QCOMPARE(globalVelmarisk::Werte().MailClientOutlook, vorher);
        } else {
            QVERIFY(gestartet(programm));
        }
        // The entry's watching is left as it was.
        QVERIFY(ui(fenster).mUser().value(1)->isChecked());
    }

    void mailboxChoiceStartsTheOnlyMailboxAtOnce()
    {
        mailbox(QStringLiteral("Zentrale"), QStringLiteral("anna"), QStringLiteral("Falsch"), QStringLiteral("Wahr"));
        // QPointer turns null once the dialog deletes itself, so the checks below stay valid
        // whether it only hides or goes away.
        QPointer<fmVorschau> d = new fmVorschau;
        QCOMPARE(d->windowTitle(), QStringLiteral("Anzeige einer Mailbox"));
        d->show();
        d->activateWindow();
        // With a single mailbox the dialog starts it without asking and closes.
        QTRY_VERIFY(d.isNull() || !d->isVisible());
        QCOMPARE(gestartet(QStringLiteral("Ostrelin")),
                 std::optional<QStringList>(QStringList{"mail_firma.example", "anna"}));
        // Deleting a null pointer does nothing, so this also covers a dialog that has already
        // deleted itself.
        delete d.data();

        // Two mailboxes: the user chooses; an empty choice does nothing.
        mailbox(QStringLiteral("Lager"), QStringLiteral("bernd"), QStringLiteral("Wahr"), QStringLiteral("Falsch"));
        // The dialog deletes itself when it closes.
        QPointer<fmVorschau> zwei = new fmVorschau;
        zwei->show();
        zwei->activateWindow();
        QTRY_COMPARE(zwei->cmbAnzeigeName->count(), 2);
        // An empty choice leaves the dialog open and starts nothing.
        zwei->cmbAnzeigeName->setEditText(QString());
        zwei->cmdOK->click();
        QVERIFY(zwei->isVisible());
        zwei->cmbAnzeigeName->setCurrentText(QStringLiteral("Lager"));
        zwei->cmdOK->click();
        QTRY_VERIFY(zwei.isNull());
        QCOMPARE(gestartet(QStringLiteral("mailclient")), std::optional<QStringList>(QStringList{}));
    }
};

VELMARISK_TEST_MAIN(TstMailprogramm)
#include "tst_mailprogramm.moc"
