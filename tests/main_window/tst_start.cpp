// Start-up and shut-down of the main window on the embedded demo database.
#include "DemoSitzung.h"
#include "TestMain.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "main_window/Register.h"
#include "main_window/Splash.h"
#include "runtime/Pfade.h"
#include "session/FaxSitzung.h"
#include "session/Passwortschutz.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session_forms/FMPass.h"
#include "session_forms/frmAbout.h"
#include "session_forms/frmProgrammverlauf.h"
#include "settings/Einstellungen.h"
#include "textcontrol/TextControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QTest>
#include <QTimer>

namespace {

// Creates an empty file at the given path, making its parent directories first, so the shut-down
// test has work files to delete or keep.
void anlegen(const QString &pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// Tests the start-up, panel behaviour and shut-down of FMStart against the demo database held by
// demo; init and cleanup reset the shared global state around each test function.
class TstStart : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    // The window under test, recreated by starten and destroyed in cleanup before the connection
    // is dropped, so each test gets a fresh window.
    std::unique_ptr<FMStart> fenster;

    // Builds a new window and runs its start-up; QVERIFY fails the test when Form_Load reports
    // false, which happens when the log-in is cancelled.
    void starten()
    {
        fenster = std::make_unique<FMStart>();
        QVERIFY(fenster->Form_Load());
    }

private slots:
    // Returns the globals, the session flags and the three settings sections to their defaults, so
    // settings stored by one test do not leak into the next one's start-up.
    void init()
    {
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        auto &s = cacheapi::Sitzungsdaten();
        s.AnmeldeFehler = false;
        s.PasswortFalsch = false;
        settings::DeleteSetting(QStringLiteral("Velmarisk"));
        settings::DeleteSetting(QStringLiteral("Cache Login"));
        settings::DeleteSetting(QStringLiteral("Mail Benachrichtigung"));
        // By default each test logs in through the demo command line; tests that need another
        // log-in path overwrite it with an empty string or a file path.
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
    }
    void cleanup()
    {
        // The window goes first, then the connection, fax session, forms and log, and finally the
        // program-end flag, so the next starten begins from scratch.
        fenster.reset();
        cacheapi::Trennen();
        globalVelmarisk::FaxSitzung.reset();
        demo.formulare.Entladen();
        globalVelmarisk::ProgrammverlaufEntladen();
        cacheapi::ProgrammEndeZuruecksetzen();
        // featureSwitchesFromTheDatabase sets both switches to N; putting them back to J keeps the
        // other tests on the usual demo parameters.
        demo.ParameterSetzen(QStringLiteral("FAX_JN"), QStringLiteral("J"));
        demo.ParameterSetzen(QStringLiteral("MAILS_JN"), QStringLiteral("J"));
    }

    void startWithLoginOnTheCommandLine()
    {
        // A ScriptedDialogs with no expectations: any message box or scripted form shown while it
        // lives is recorded, and the count is checked at the end.
        ScriptedDialogs dialoge; // no box, no dialog
        starten();
        const auto &s = cacheapi::Sitzungsdaten();
        QCOMPARE(s.Personalcode, QStringLiteral("ABC"));
        QCOMPARE(fenster->windowTitle(),
                 QStringLiteral("TOLVAR Velmarisk              Firma: 1     Filiale: 0     Benutzer: Anna Becker"));
        // Parameters of the demo data.
        const auto &w = globalVelmarisk::Werte();
        QCOMPARE(globalVelmarisk::ParFaxServer, QStringLiteral("FAXSRV01"));
        QCOMPARE(w.ParDomain, QStringLiteral("@uerma-baustoffe.de"));
        QCOMPARE(w.ParMailSPort, 25L);
        QCOMPARE(w.ParDirPdfFile, QStringLiteral("i:\\gui\\pdf\\"));
        QCOMPARE(w.ParEXServer, QStringLiteral("imap.uerma-baustoffe.de"));
        QCOMPARE(w.ParMailVorsp, QStringLiteral("i:\\gui"));
        QCOMPARE(w.RandOben, 1417.5);
        QCOMPARE(w.RandRechts, 850.5);
        QVERIFY(w.FaxAktiv);
        QVERIFY(!w.MailEmpfangAktiv);
        QCOMPARE(w.PersonalFilter, QStringLiteral("ALLE"));
        // The fax session of the test user.
        QVERIFY(globalVelmarisk::FaxSitzung);
        // The defaults of the settings: fax, customer.
        QCOMPARE(int(w.Versandart), 0);
        // Option 0 matches Versandart 0, the fax kind, which also decides the send button caption
        // checked two lines below.
        QVERIFY(ui(*fenster).o_Art[0]->isChecked());
        // With no stored setting the account circle falls back to index 0, which maps to "K";
        // index 1 maps to "L" in settingsRestoreKindAndCircleAndTimer.
        QCOMPARE(w.AktKontoKreis, QStringLiteral("K"));
        QCOMPARE(ui(*fenster).cmdSend->text(), QStringLiteral("Fax senden"));
        // Started with the middle band hidden; the wait window is gone.
        QVERIFY(ui(*fenster).cmdBausteine->isChecked());
        QVERIFY(ui(*fenster).fld_Baustein->isHidden());
        for (QGroupBox *fr : ui(*fenster).fr_Adresse) {
            QVERIFY(fr->isHidden());
        }
        QVERIFY(!fenster->WarteFenster()->isVisible());
        QCOMPARE(fenster->WarteFenster()->windowTitle(), QStringLiteral("Bitte warten..."));
        QCOMPARE(fenster->WarteFenster()->StatusText(), QStringLiteral("Refresh"));
        // Panel start values and menu texts.
        QCOMPARE(ui(*fenster).txtFirma[0]->text(), QStringLiteral("1"));
        QCOMPARE(ui(*fenster).txtPersonal[1]->text(), QStringLiteral("ABC"));
        QCOMPARE(ui(*fenster).txtArt->count(), 4);
        QCOMPARE(ui(*fenster).Beenden->text(), QStringLiteral("Beenden\tALT+F4"));
        QVERIFY(!ui(*fenster).H_MailServer->menuAction()->isEnabled()); // MAILE_JN = N in the demo data
        QVERIFY(ui(*fenster).H_FaxServer->menuAction()->isEnabled());
        // 60000 ms is the default interval when no Timer1 setting is stored.
        QCOMPARE(ui(*fenster).Timer1->interval(), 60000);
        // The numeric command line carried the log-in: no document file.
        QVERIFY(!ui(*fenster).TimerArchivFileLaden->isActive());
        QCOMPARE(dialoge.shown().size(), 0);

        const QStringList log = protokollZeilen();
        const QStringList schritte{"fmstart.form_load|Laden der Parameter|", "Startparameter|Parameter|Laden",
                                   "fmstart.form_load|Am Faxserver anmelden|", "fmstart.formload|Einstellungen|default",
                                   "fmstart.form_load|Anzeige|refresh"};
        // Each step is searched from where the previous one was found, so the test checks that the
        // steps appear in this order and not just that they appear. If "Anzeige|refresh" came
        // before "Einstellungen|default", the search for it would start after that point and
        // return -1.
        qsizetype bei = 0;
        for (const QString &schritt : schritte) {
            bei = log.indexOf(schritt, bei);
            QVERIFY2(bei >= 0, qPrintable(schritt));
        }
    }

    // One row per kind: 0 fax, 1 letter, 2 mail, each stored as the "Art" setting before the
    // window starts.
    void firstKeysGoToTheEditorInEveryKind_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("Fax") << 0;
        QTest::newRow("Brief") << 1;
        QTest::newRow("Mail") << 2;
    }

    void firstKeysGoToTheEditorInEveryKind()
    {
        QFETCH(int, art);
        // Stored before starten so Form_Load reads it as the kind to restore.
        settings::SaveSetting("Velmarisk", "Environment", "Art", QString::number(art));
        starten();
        fenster->showMaximized();
        // The keys below go to whatever has focus, so the window must be active first.
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        fenster->activateWindow();
        // QTRY_ polls, because the focus can reach the editor only after the event loop runs.
        QTRY_COMPARE(QApplication::focusWidget(), ui(*fenster).RTXT);
        // Typed into the window as the keyboard does, not into a chosen widget.
        for (const QChar c : QStringLiteral("Hallo Welt")) {
            // Sent to the window handle, so Qt routes each key to the focus widget just as a real
            // keyboard would; every character of the text is ASCII, so toLatin1 keeps it.
            QTest::keyClick(fenster->windowHandle(), c.toLatin1());
        }
        QVERIFY2(ui(*fenster).RTXT->Text().contains(QStringLiteral("Hallo Welt")),
                 qPrintable(ui(*fenster).RTXT->Text()));
        QCOMPARE(int(globalVelmarisk::Werte().Versandart), art);
        QVERIFY(ui(*fenster).o_Art[art]->isChecked());
        // Starting the window with a stored kind does not rewrite the setting with a different
        // value.
        QCOMPARE(settings::GetSetting("Velmarisk", "Environment", "Art"), QString::number(art));
    }

    void settingsRestoreKindAndCircleAndTimer()
    {
        settings::SaveSetting("Velmarisk", "Environment", "Art", "2");
        // Circle index 1 is expected to show up as the "L" account circle and as the checked
        // second option.
        settings::SaveSetting("Velmarisk", "Environment", "KontoKreis", "1");
        // A stored timer value in milliseconds replaces the 60000 ms default.
        settings::SaveSetting("Mail Benachrichtigung", "Timer", "Timer1", "30000");
        starten();
        QCOMPARE(int(globalVelmarisk::Werte().Versandart), 2);
        QVERIFY(ui(*fenster).o_Art[2]->isChecked());
        QVERIFY(ui(*fenster).o_KontoKreis[1]->isChecked());
        QCOMPARE(globalVelmarisk::Werte().AktKontoKreis, QStringLiteral("L"));
        QCOMPARE(ui(*fenster).cmdSend->text(), QStringLiteral("Mail senden"));
        QCOMPARE(ui(*fenster).Timer1->interval(), 30000);
        // Settings that are no valid index fall back to the default.
        fenster.reset();
        // Only three kinds exist (indexes 0 to 2), so 7 is out of range, and "viel" is not a
        // number; both are expected to fall back to kind 0 and 60000 ms.
        settings::SaveSetting("Velmarisk", "Environment", "Art", "7");
        settings::SaveSetting("Mail Benachrichtigung", "Timer", "Timer1", "viel");
        starten();
        QCOMPARE(int(globalVelmarisk::Werte().Versandart), 0);
        QCOMPARE(ui(*fenster).Timer1->interval(), 60000);
    }

    void loginFromTheSettings()
    {
        // An empty command line carries no log-in, so the stored Cache Login values have to be
        // used.
        cacheapi::setzeBefehlszeile(QString());
        settings::SaveSetting("Cache Login", "Login", "Name", "KMU");
        // The password is stored in the form PasswortFuerEinstellung produces, as the log-in
        // dialog stores it, not as plain text.
        settings::SaveSetting("Cache Login", "Login", "Passwort", cacheapi::PasswortFuerEinstellung("Kies2003"));
        settings::SaveSetting("Cache Login", "Login", "Server", demo.datenbank);
        ScriptedDialogs dialoge; // the stored log-in needs no dialog
        starten();
        QCOMPARE(cacheapi::Sitzungsdaten().Personalcode, QStringLiteral("KMU"));
        QVERIFY(fenster->windowTitle().endsWith(QStringLiteral("Benutzer: Klaus Müller")));
        QVERIFY(!ui(*fenster).TimerArchivFileLaden->isActive());
    }

    void loginWithTheDialog()
    {
        cacheapi::setzeBefehlszeile(QString());
        settings::SaveSetting("Cache Login", "Login", "Server", demo.datenbank);
        ScriptedDialogs dialoge;
        int gezeigt = 0;
        // The handler runs in place of showing FMPass: it fills in user and password and presses
        // the save button, which logs in and stores the log-in.
        dialoge.onForm(QStringLiteral("FMPass"), [&gezeigt](QDialog &d) {
            ++gezeigt;
            auto &pass = static_cast<FMPass &>(d);
            pass.BUSER()->setText(QStringLiteral("JOE"));
            pass.BPASSWORT()->setText(QStringLiteral("Zement2003"));
            pass.BUSpeich_Click();
        });
        starten();
        // The dialog must come up exactly once; a second call would mean the first log-in did not
        // succeed.
        QCOMPARE(gezeigt, 1);
        QCOMPARE(cacheapi::Sitzungsdaten().Personalcode, QStringLiteral("JOE"));
        // The dialog stored the log-in protected.
        const QString pw = settings::GetSetting("Cache Login", "Login", "Passwort");
        // Checks only that something was stored and that the plain password is not readable in it.
        QVERIFY(!pw.isEmpty() && !pw.contains(QStringLiteral("Zement")));
    }

    // "Abbruch", Escape and the close box of the start-up's log-in dialog.
    void cancellingTheStartUpLoginEndsWithoutTheQuestion_data()
    {
        // Three ways to cancel: 0 presses the "Abbruch" button, 1 sends Escape to the password
        // field, 2 closes the dialog window.
        QTest::addColumn<int>("weg");
        QTest::newRow("Abbruch") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("Schließfeld") << 2;
    }
    void cancellingTheStartUpLoginEndsWithoutTheQuestion()
    {
        QFETCH(int, weg);
        cacheapi::setzeBefehlszeile(QString());
        // Cleared first so that the check at the end shows the cancelled start-up did not create a
        // factory.
        cacheapi::Sitzungsdaten().CacheFactory.reset();
        settings::SaveSetting("Cache Login", "Login", "Server", demo.datenbank);
        ScriptedDialogs dialoge; // the question "Wollen Sie das Programm verlassen?" would fail here
        dialoge.onForm(QStringLiteral("FMPass"), [weg](QDialog &d) {
            // The handler shows the dialog itself before cancelling it in the chosen way.
            d.show();
            if (weg == 0) {
                static_cast<FMPass &>(d).BUAusst()->click();
            } else if (weg == 1) {
                QTest::keyClick(static_cast<FMPass &>(d).BPASSWORT(), Qt::Key_Escape);
            } else {
                d.close();
            }
        });
        fenster = std::make_unique<FMStart>();
        // Form_Load reports false, so the caller must not enter the event loop.
        QVERIFY(!fenster->Form_Load()); // returns: main ends without its event loop
        QVERIFY(cacheapi::ProgrammEndet());
        // No message box came up, so the program ended without asking whether to leave.
        QCOMPARE(dialoge.shown().size(), 0);
        QVERIFY(!fenster->isVisible());
        QVERIFY(!cacheapi::Sitzungsdaten().CacheFactory);
        QVERIFY(!globalVelmarisk::FaxSitzung);
    }

    void documentFileOnTheCommandLineArmsTheTimer()
    {
        // The command line below holds a file path instead of a log-in, so the log-in comes from
        // these settings.
        settings::SaveSetting("Cache Login", "Login", "Name", "ABC");
        settings::SaveSetting("Cache Login", "Login", "Passwort", cacheapi::PasswortFuerEinstellung("Sand2003"));
        settings::SaveSetting("Cache Login", "Login", "Server", demo.datenbank);
        cacheapi::setzeBefehlszeile(demo.pfad(QStringLiteral("brief.ntf")));
        starten();
        QVERIFY(ui(*fenster).TimerArchivFileLaden->isActive());
        // The file is not opened during Form_Load but by a single-shot run of this 500 ms timer
        // after start-up.
        QCOMPARE(ui(*fenster).TimerArchivFileLaden->interval(), 500);
        // It fires once and opens the file, which is not there.
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("File kann nicht geöffnet werden: ") + demo.pfad(QStringLiteral("brief.ntf")));
        // The timer stopping shows it fired once and did not restart.
        QTRY_VERIFY(!ui(*fenster).TimerArchivFileLaden->isActive());
        QTRY_COMPARE(dialoge.pending(), 0);
        // After the failed open, the window is expected to be in its normal mode.
        QVERIFY(fenster->NormalModus());
    }

    void featureSwitchesFromTheDatabase()
    {
        // With fax and sending of mails switched off in the database, the fax and mail kinds and
        // the fax server menu are disabled. Entry 4 of the fax server menu, the new log-in on the
        // fax server, stays enabled.
        demo.ParameterSetzen(QStringLiteral("FAX_JN"), QStringLiteral("N"));
        demo.ParameterSetzen(QStringLiteral("MAILS_JN"), QStringLiteral("N"));
        starten();
        QVERIFY(!globalVelmarisk::Werte().FaxAktiv);
        QVERIFY(!ui(*fenster).o_Art[0]->isEnabled());
        QVERIFY(!ui(*fenster).o_Art[2]->isEnabled());
        QVERIFY(!ui(*fenster).H_FaxServer->menuAction()->isEnabled());
        QVERIFY(ui(*fenster).M_FaxServer[4]->isEnabled());
    }

    void missingParameterUsesItsDefaultAfterTheErrorBox()
    {
        // Called with an empty value and true, so the start-up finds no MAILE_JN parameter.
        demo.ParameterSetzen(QStringLiteral("MAILE_JN"), QString(), true);
        ScriptedDialogs dialoge;
        // The box naming the parameter is answered with OK, and the start-up goes on with the
        // default value, which is off.
        dialoge.expectBox(QStringLiteral("MAILE_JN"), runtime::vbOK);
        starten();
        QVERIFY(!globalVelmarisk::Werte().MailEmpfangAktiv);
        // With mail notification off, the attendance menu is disabled as well.
        QVERIFY(!ui(*fenster).mAnwesenheit->menuAction()->isEnabled());
        QCOMPARE(dialoge.pending(), 0);
        demo.ParameterSetzen(QStringLiteral("MAILE_JN"), QString(), true);
        // Put it back for the other tests.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zurueck"));
        db.setDatabaseName(demo.datenbank);
        db.open();
        // Puts back the N row, which other tests rely on, such as the disabled mail server menu in
        // startWithLoginOnTheCommandLine.
        QSqlQuery(db).exec(
            QStringLiteral("INSERT INTO tl_paranwpar VALUES ('1','FTL','MAILE_JN','N','Mailbenachrichtigung aktiv')"));
        db.close();
    }

    void panelFiltersOnTheDemoData()
    {
        starten();
        // The band starts hidden with the button checked, so the button is unchecked before the
        // click handler runs, which opens the band.
        ui(*fenster).cmdBausteine->setChecked(false);
        fenster->cmdBausteine_Click();
        // The templates tab shows the user's own templates.
        QVERIFY(!ui(*fenster).fr_Bausteine[1]->isHidden());
        // The templates tab narrows the filter from "ALLE" to the logged-in user's code.
        QCOMPARE(globalVelmarisk::Werte().PersonalFilter, QStringLiteral("ABC"));
        QCOMPARE(ui(*fenster).txtVorlage->count(), 1);
        QCOMPARE(ui(*fenster).txtVorlage->itemText(0), QStringLiteral("Angebot mit Beratung"));
        // Each template entry carries its id as item data; template 3 is also the one
        // templateModuleAboveTheSmallIdRange extends.
        QCOMPARE(ui(*fenster).txtVorlage->itemData(0).toInt(), 3);
        ui(*fenster).txtVorlage->setCurrentIndex(0);
        fenster->txtVorlage_Click();
        QStringList module;
        QList<int> ids;
        const QAbstractItemModel *elemente = ui(*fenster).lstBausteine->model();
        // Collects each row's label and the module id stored under Qt::UserRole.
        for (int i = 0; i < elemente->rowCount(); ++i) {
            module << elemente->index(i, 0).data().toString();
            ids << elemente->index(i, 0).data(Qt::UserRole).toInt();
        }
        QCOMPARE(module, (QStringList{"Dank für Anfrage", "Persönliche Beratung", "Gültigkeit", "Grußformel"}));
        // The ids follow the template's positions, not id order: 1, 9, 3, 8.
        QCOMPARE(ids, (QList<int>{1, 9, 3, 8}));
        QCOMPARE(ui(*fenster).txtArt->count(), 2); // Allgemein, Angebot of ABC

        // The general options refill kinds and templates; the module list stays.
        ui(*fenster).O_BausteinAuswahl[2]->setChecked(true);
        // The general option widens the template and kind lists (1 to 2 templates, 2 to 4 kinds),
        // while the module list stays at the template's 4 rows.
        fenster->O_BausteinAuswahl_Click(2);
        QCOMPARE(ui(*fenster).txtVorlage->count(), 2);
        QCOMPARE(ui(*fenster).txtArt->count(), 4);
        QCOMPARE(ui(*fenster).lstBausteine->model()->rowCount(), 4);

        // The modules tab: general modules, kind -> position -> label.
        ui(*fenster).fld_Baustein->setzeTab(2);
        fenster->fld_Baustein_Click();
        QCOMPARE(globalVelmarisk::Werte().PersonalFilter, QStringLiteral("ALLE"));
        ui(*fenster).txtArt->setCurrentText(QStringLiteral("Angebot"));
        fenster->txtStelleErmitteln();
        // Kind "Angebot" has three positions; choosing "M" and leaving the box loads its labels,
        // here a single one with id 2.
        QCOMPARE(ui(*fenster).txtStelle->count(), 3);
        ui(*fenster).txtStelle->setCurrentText(QStringLiteral("M"));
        fenster->txtStelle_LostFocus();
        QCOMPARE(ui(*fenster).txtStelleBez->count(), 1);
        QCOMPARE(ui(*fenster).txtStelleBez->itemText(0), QStringLiteral("Lieferbedingungen"));
        QCOMPARE(ui(*fenster).txtStelleBez->itemData(0).toInt(), 2);

        const QStringList log = protokollZeilen();
        QVERIFY(log.contains(QStringLiteral("fmstart.txtArtErmitteln|Mögliche Textarten|")));
        QVERIFY(log.contains(QStringLiteral("fmstart.txtStelle_lostFocus|Bausteine lesen|")));
        QVERIFY(log.contains(QStringLiteral("fmstart.txtVorlageErmitteln|Vorlage lesen|")));
    }

    void panelQueriesRunOnceAndOnlyWhenDue()
    {
        starten();
        fenster->show();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        ui(*fenster).cmdBausteine->click();
        ui(*fenster).fld_Baustein->setzeTab(2);
        fenster->fld_Baustein_Click();
        // Counts the log lines that contain the given text, so each check below compares counts
        // before and after one action.
        auto anzahl = [](const char *text) { return protokollZeilen().filter(QString::fromUtf8(text)).size(); };

        // One refill of the kinds: one positions query.
        const auto stellen = anzahl("|Mögliche Stellen|");
        // Choosing another selection option refills the kinds, and that refill runs the positions
        // query exactly once.
        ui(*fenster).O_BausteinAuswahl[1]->click();
        QCOMPARE(anzahl("|Mögliche Stellen|"), stellen + 1);

        // Dropping the position list down and closing it again keeps the focus
        // in the box: no label query.
        ui(*fenster).txtStelle->setFocus();
        QTRY_VERIFY(ui(*fenster).txtStelle->hasFocus());
        const auto labels = anzahl("|Bausteine lesen|");
        // The popup takes the input for a while, but the combo box keeps the focus, so no
        // lost-focus handling should run.
        ui(*fenster).txtStelle->showPopup();
        QTRY_VERIFY(ui(*fenster).txtStelle->view()->isVisible());
        ui(*fenster).txtStelle->hidePopup();
        QTRY_VERIFY(ui(*fenster).txtStelle->hasFocus());
        QCOMPARE(anzahl("|Bausteine lesen|"), labels);
        // Leaving the box for another control runs it once.
        QTest::keyClick(ui(*fenster).txtStelle, Qt::Key_Tab);
        QTRY_VERIFY(!ui(*fenster).txtStelle->hasFocus());
        QCOMPARE(anzahl("|Bausteine lesen|"), labels + 1);
    }

    void templateModulesAreAllInViewAndTextsWhole()
    {
        starten();
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        ui(*fenster).cmdBausteine->click();
        ui(*fenster).txtVorlage->setCurrentIndex(0);
        fenster->txtVorlage_Click();
        QListView *liste = ui(*fenster).lstBausteine;
        QCOMPARE(liste->model()->rowCount(), 4);
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex zeile = liste->model()->index(i, 0);
            // Each row's visual rectangle must lie wholly inside the viewport, so all four modules
            // can be seen without scrolling.
            QVERIFY2(liste->viewport()->rect().contains(liste->visualRect(zeile)), qPrintable(zeile.data().toString()));
        }
        // Room for a fifth; the buttons of both frames show their captions whole.
        QVERIFY(liste->viewport()->height() >= 5 * liste->sizeHintForRow(0));
        for (QPushButton *b : {ui(*fenster).b_Einfuegen[0], ui(*fenster).b_Einfuegen[1]}) {
            // The caption's pixel width plus an 8 px margin must fit the button, and the button
            // must lie wholly inside its frame.
            QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width());
            QVERIFY(b->parentWidget()->rect().contains(b->geometry()));
        }
    }

    void panelListErrorShowsTheBoxAndLogsIt()
    {
        starten();
        // Renames a table in the demo database through a separate connection, so the window's
        // queries on it fail until it is renamed back.
        auto umbenennen = [this](const char *von, const char *nach) {
            {
                // The inner block makes sure the QSqlDatabase handle is destroyed before
                // removeDatabase, because Qt warns when a connection is removed while a handle to
                // it still exists.
                auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("umbenennen"));
                db.setDatabaseName(demo.datenbank);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY2(
                    q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(von), QLatin1String(nach))),
                    qPrintable(q.lastError().text()));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("umbenennen"));
        };
        umbenennen("ftl_bausteine", "ftl_bausteine_weg");
        ScriptedDialogs dialoge;
        // txtArtErmitteln fails first and then goes on to txtStelleErmitteln, which fails too, so
        // two boxes are expected in this order, each answered with OK.
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.title == QStringLiteral("Caché Zugriffsfehler")
                    && b.text.contains(QStringLiteral("txtArtErmitteln"));
            },
            runtime::vbOK);
        dialoge.expectBox(QStringLiteral("txtStelleErmitteln"), runtime::vbOK);
        fenster->txtArtErmitteln();
        // Renamed back before the checks, so a failing check does not leave the table missing for
        // later tests.
        umbenennen("ftl_bausteine_weg", "ftl_bausteine");
        QCOMPARE(dialoge.pending(), 0);
        // After the failure the kinds list is left empty.
        QCOMPARE(ui(*fenster).txtArt->count(), 0);
        const QStringList log = protokollZeilen();
        QVERIFY(!log.filter(QStringLiteral("fmstart.txtArtErmitteln|Mögliche Textarten Fehler|")).isEmpty());
        QVERIFY(!log.filter(QStringLiteral("fmstart.txtStelleErmitteln|Mögliche Stellen Fehler|")).isEmpty());
        // The next load works again.
        fenster->txtArtErmitteln();
        // The next run finds all 4 kinds again, as in the start-up checks.
        QCOMPARE(ui(*fenster).txtArt->count(), 4);
    }

    void templateModuleAboveTheSmallIdRange()
    {
        {
            // Adds module 40000 to the user's modules and places it at position 4 of template 3.
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gross"));
            db.setDatabaseName(demo.datenbank);
            db.open();
            QSqlQuery q(db);
            QVERIFY2(
                q.exec(QStringLiteral("INSERT INTO ftl_bausteine (id, firma, personal, art, stelle, stellebez, text) "
                                      "VALUES (40000, '1', 'ABC', 'Angebot', 'Z', 'Gross', 'x')")),
                qPrintable(q.lastError().text()));
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO ftl_vorlage_baustein (vorlage_id, pos, baustein_id) "
                                           "VALUES (3, 4, 40000)")),
                     qPrintable(q.lastError().text()));
            // Closed inside the block so the handle is gone before removeDatabase runs.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("gross"));
        starten();
        ui(*fenster).cmdBausteine->setChecked(false);
        fenster->cmdBausteine_Click();
        ui(*fenster).txtVorlage->setCurrentIndex(0);
        ScriptedDialogs dialoge;
        // Loading the template brings up a box naming txtVorlage_Click, answered with OK.
        dialoge.expectBox(QStringLiteral("txtVorlage_Click"), runtime::vbOK);
        fenster->txtVorlage_Click();
        QCOMPARE(dialoge.pending(), 0);
        // The modules before it are listed.
        QCOMPARE(ui(*fenster).lstBausteine->model()->rowCount(), 2);
    }

    void shutDownLogsOffAndDeletesTheUsersWorkFiles()
    {
        starten();
        // The PDF directory parameter is written as a Windows path; WindowsPfadAbbilden gives the
        // local directory where the files are created.
        const QString dok = runtime::WindowsPfadAbbilden(globalVelmarisk::Werte().ParDirPdfFile);
        anlegen(dok + QStringLiteral("ABC20261216101010.ntf"));
        anlegen(dok + QStringLiteral("ABC20261216101010.zip"));
        // Files named after the logged-in user, ABC, are expected to be deleted; another user's
        // file, KMU, must stay.
        anlegen(dok + QStringLiteral("KMU20261216101010.zip"));
        const QString tmp = runtime::TempVerzeichnis();
        anlegen(tmp + QStringLiteral("/dummy.bmp"));
        // In the temporary directory, dummy.bmp and ImageEditDocSeite1 are expected to be removed,
        // while other files such as anderes.txt must stay.
        anlegen(tmp + QStringLiteral("/ImageEditDocSeite1"));
        anlegen(tmp + QStringLiteral("/anderes.txt"));
        QVERIFY(globalVelmarisk::FaxSitzung);

        fenster->Form_Unload(); // returns: the program's end is the event loop's
        // Form_Unload sets the program-end flag and drops the fax session.
        QVERIFY(cacheapi::ProgrammEndet());
        QVERIFY(!globalVelmarisk::FaxSitzung);
        QVERIFY(!QFile::exists(dok + QStringLiteral("ABC20261216101010.ntf")));
        QVERIFY(!QFile::exists(dok + QStringLiteral("ABC20261216101010.zip")));
        QVERIFY(QFile::exists(dok + QStringLiteral("KMU20261216101010.zip")));
        QVERIFY(!QFile::exists(tmp + QStringLiteral("/dummy.bmp")));
        QVERIFY(!QFile::exists(tmp + QStringLiteral("/ImageEditDocSeite1")));
        QVERIFY(QFile::exists(tmp + QStringLiteral("/anderes.txt")));
    }

    void programEndClosesWindowsFromTheLastOpenedToTheFirst()
    {
        starten();
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        // Opens the log window, then a mailbox form, then the log-in dialog, so the close order
        // can be compared with the opening order.
        ui(*fenster).mProgrammverlauf->trigger();
        fenster->m_Mailbox_Click(0);
        ui(*fenster).mLogin->trigger();

        // Records the object name of each top-level widget that gets a Close event, in the order
        // the events arrive.
        struct Schliessprotokoll : QObject {
            QStringList namen;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Close && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) {
                    namen << o->objectName();
                }
                // Returning false lets each close go through as usual; the filter only watches.
                return false;
            }
        } protokoll;
        // Installed on the application, so it sees Close events sent to every object, not only to
        // the main window.
        qApp->installEventFilter(&protokoll);
        fenster->Form_Unload();
        qApp->removeEventFilter(&protokoll);
        QStringList folge;
        // Keeps only the windows of interest, each at its first close, since one window can get
        // more than one Close event.
        for (const QString &n : protokoll.namen) {
            if (QStringList{"FMPass", "fmNew", "frmProgrammverlauf", "FMStart", "Splash"}.contains(n)
                && !folge.contains(n)) {
                folge << n;
            }
        }
        // The wait window was opened during the start-up, before the main window.
        QCOMPARE(folge, (QStringList{"FMPass", "fmNew", "frmProgrammverlauf", "FMStart", "Splash"}));
    }

    void pageSizeAndMenuTargets()
    {
        starten();
        // "Page_W" 21 cm and "Page_H" 29,7 cm on the main and the off-screen editor.
        for (auto *ed : {ui(*fenster).RTXT, ui(*fenster).DummyTxt}) {
            // 21 cm at 567 units per cm gives 11907; the height 29.7 × 567 = 16839.9 is compared
            // within 0.6.
            QCOMPARE(ed->PageWidth(), 11907.0);
            QVERIFY(qAbs(ed->PageHeight() - 29.7 * 567) < 0.6);
        }
        ScriptedDialogs dialoge;
        QStringList gezeigt;
        // One handler per format dialog records the dialog's name and rejects it, so the triggers
        // below do not block.
        for (const char *name : {"TextControlZeichen", "TextControlAbsatz", "TextControlTabstopp"}) {
            dialoge.onForm(QString::fromLatin1(name), [&gezeigt](QDialog &d) {
                gezeigt << d.objectName();
                d.reject();
            });
        }
        // Each entry of the format menu opens one dialog, in the order the menu lists them.
        for (QAction *a : ui(*fenster).M_Format) {
            a->trigger();
        }
        QCOMPARE(gezeigt, (QStringList{"TextControlZeichen", "TextControlAbsatz", "TextControlTabstopp"}));

        // Help menu: the about box, without blocking. There is one: F1 or
        // "Hilfe über ..." again shows the open one.
        ui(*fenster).HilfeUeber->trigger();
        // The QPointer turns null when the dialog is deleted, which lets the test check that
        // closing it unloads it.
        QPointer<QDialog> about = fenster->findChild<QDialog *>(QStringLiteral("frmAbout"));
        QVERIFY(about && about->isVisible() && !about->isModal());
        ui(*fenster).HilfeUeber->trigger();
        ui(*fenster).HilfeUeber->trigger();
        // Triggering twice more on the open box must not make a second one.
        QCOMPARE(fenster->findChildren<frmAbout *>().size(), 1);
        QVERIFY(about && about->isVisible());
        about->close();
        QTRY_VERIFY(!about); // "OK" and the close box unload it
        ui(*fenster).HilfeUeber->trigger();
        QCOMPARE(fenster->findChildren<frmAbout *>().size(), 1);
        fenster->findChild<frmAbout *>()->close();

        // "&Login" and "Benutzerwechseln": the log-in dialog, without blocking.
        fenster->show();
        ui(*fenster).mLogin->trigger();
        // The log-in dialog is shown without a modal state, so trigger returns at once.
        QVERIFY(FMPassForm().isVisible());
        QVERIFY(!FMPassForm().isModal());
        FMPassForm().hide();
        // The user-change button opens the same log-in dialog.
        ui(*fenster).cmbUser->click();
        QVERIFY(FMPassForm().isVisible());
        FMPassForm().hide();
    }

    void faxServerMenuWithoutSession()
    {
        starten();
        // The session is dropped after start-up, so the menu entries run without one.
        globalVelmarisk::FaxSitzung.reset();
        for (int i : {0, 1, 2}) {
            ui(*fenster).M_FaxServer[i]->trigger();
            // Zeile(0) is the newest line of the log: each of entries 0 to 2 logs only "Nicht
            // angemeldet".
            QCOMPARE(globalVelmarisk::Programmverlauf().Zeile(0).join('|'),
                     QStringLiteral("fmstart.m_faxserver_click|Faxe|Nicht angemeldet"));
        }
        // Cleared first so that the true value checked below can only come from the new log-in.
        globalVelmarisk::FaxPruefungOffen = false;
        // Entry 4 logs in to the fax server again, creating a new session.
        ui(*fenster).M_FaxServer[4]->trigger();
        QVERIFY(globalVelmarisk::FaxSitzung);
        QVERIFY(globalVelmarisk::FaxPruefungOffen);
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmstart.m_faxserver_click|Fax erneut Anmelden|")));
    }
};

VELMARISK_TEST_MAIN(TstStart)
#include "tst_start.moc"
