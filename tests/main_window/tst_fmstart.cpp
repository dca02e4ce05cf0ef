// The main window without the database: its controls and their design
// geometry, the menus, the feature switches, the kind and circle switches,
// the layout toggle, the panel tabs and the close question.
#include "DemoSitzung.h"
#include "TestMain.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "lookups/frmMatch.h"
#include "main_window/Beendigungssignal.h"
#include "main_window/Register.h"
#include "main_window/TXEinstellen.h"
#include "session/Anmeldung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session_forms/frmProgrammverlauf.h"
#include "settings/Einstellungen.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <csignal>

using runtime::TwipsRect;

namespace {

// Converts a widget's pixel geometry into twips, the unit the design values below are written in.
TwipsRect geo(const QWidget *w) { return runtime::twipsGeometrie(w); }

// Joins row i of the program log with "|"; e.g. the fields "vorher", "geschrieben" and "" give
// "vorher|geschrieben|".
QString zeile(int i) { return globalVelmarisk::Programmverlauf().Zeile(i).join(QLatin1Char('|')); }

} // namespace

// The demo session supplies the command line for logging on. A new window is built before every
// test and destroyed after it, while the log and the program values are shared and reset in init
// and cleanup.
class TstFMStart : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    std::unique_ptr<FMStart> fenster;

private slots:
    // Runs once before all tests; the logged-on session then serves every window built later.
    void initTestCase()
    {
        // A logged-on session for the panel's lists.
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
        QVERIFY(cacheapi::Anmelden());
    }

    // The program values are reset to their defaults and the stored settings removed before the
    // window is built. That way values an earlier test stored, such as Art or KontoKreis, cannot
    // reach the new window.
    void init()
    {
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        settings::DeleteSetting(QStringLiteral("Velmarisk"));
        fenster = std::make_unique<FMStart>();
        // A fixed size makes the size-dependent layout values repeatable.
        fenster->resize(1200, 800);
    }
    void cleanup()
    {
        // The window is destroyed before the log is unloaded, and the empty log makes zeile(0)
        // refer to the next test's first line.
        fenster.reset();
        globalVelmarisk::ProgrammverlaufEntladen();
    }

    // Each row gives the object name, the expected class, the caption and the rectangle Left, Top,
    // Width, Height in twips relative to the parent. Names with "(n)" are members of control
    // arrays.
    void designGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<TwipsRect>("r");
        // The row name and the object name are the same text.
        auto row = [](const char *name, const char *art, const char *caption, TwipsRect r) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromLatin1(art) << QString::fromUtf8(caption)
                                << r;
        };
        row("fr_Art", "QGroupBox", "", {120, 0, 3015, 615});
        row("fr_KontoKreis", "QGroupBox", " Kontokreis ", {3240, 0, 4215, 615});
        row("txt_KKRNr", "QLineEdit", "", {2160, 240, 1575, 315});
        row("b_KKRSuche", "QPushButton", "?", {3720, 240, 360, 360});
        row("cmdSend", "QPushButton", "Senden", {7560, 240, 1935, 375});
        row("cmbUser", "QPushButton", "Benutzerwechseln", {9600, 240, 1695, 375});
        row("cmbDruckvorschau", "QPushButton", "Druckvorschau", {11520, 240, 1575, 375});
        row("cmdBausteine", "QPushButton", "Adresse/Baust.", {13200, 240, 2055, 375});
        row("fr_Adresse(0)", "QGroupBox", " Adresse Fax", {120, 600, 7335, 2415});
        row("fr_Adresse(1)", "QGroupBox", " Adresse Brief", {120, 600, 7335, 2415});
        row("fr_Adresse(2)", "QGroupBox", " Adresse Mail", {120, 600, 7335, 2415});
        row("txt_AdAnrede(1)", "QLineEdit", "", {1200, 930, 5535, 315});
        row("fr_Faxnummern", "QGroupBox", " Faxnummern ", {120, 1320, 7095, 975});
        row("lbl_Sendenummer", "QLabel", "Sendenummer", {120, 270, 1455, 255});
        row("fld_Baustein", "Register", "", {7560, 720, 7695, 2295});
        row("fr_Bausteine(1)", "QGroupBox", "", {7680, 1080, 6975, 1695});
        row("fr_Bausteine(2)", "QGroupBox", "", {7680, 1080, 6975, 1695});
        row("O_BausteinAuswahl(0)", "QRadioButton", "Allgemein", {105, 300, 1200, 285});
        row("O_BausteinAuswahl(3)", "QRadioButton", "Eigene (PERS)", {1320, 300, 1500, 285});
        row("b_Einfügen(2)", "QPushButton", "»", {6960, 2520, 360, 360});
        row("b_Einfügen(3)", "QPushButton", "Sign", {15360, 240, 735, 375});
        row("fr_Betreff", "QGroupBox", "", {120, 3360, 10095, 615});
        row("txt_Betreff", "QLineEdit", "", {120, 240, 9855, 285});
        row("fr_Edit", "QGroupBox", " Editor ", {120, 5760, 10095, 2655});
        row("TXButtonBar1", "textcontrol::ButtonBar", "", {120, 360, 9975, 495});
        row("TXRuler1", "textcontrol::Ruler", "", {2400, 840, 7575, 495});
        row("ImgLstFileName", "QLabel", "", {120, 840, 2175, 495});
        row("LEADImgList1", "imaging::Bildliste", "", {120, 1320, 2175, 1095});
        row("RTXT", "textcontrol::TextControl", "", {2760, 1560, 7215, 495});
        row("TXStatusBar1", "textcontrol::StatusBar", "", {2880, 2160, 7095, 375});
        row("TXTEdit(1)", "textcontrol::TextControl", "", {960, 120, 3615, 375});
    }

    // The caption is checked only for group boxes (their title), buttons and labels.
    void designGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QString, art);
        QFETCH(QString, caption);
        QFETCH(TwipsRect, r);
        auto *w = fenster->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        if (!art.isEmpty()) {
            QCOMPARE(QString::fromLatin1(w->metaObject()->className()), art);
        }
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            QCOMPARE(g->title(), caption);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            QCOMPARE(b->text(), caption);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            QCOMPARE(l->text(), caption);
        }
        // A text control that has a hintergrund widget is checked through its own Rechteck instead
        // of the widget geometry.
        if (auto *box = qobject_cast<textcontrol::TextControl *>(w); box && box->hintergrund()) {
            QCOMPARE(box->Rechteck(), r);
        } else if (qobject_cast<textcontrol::Leiste *>(w)) {
            // The bars keep their own heights.
            const TwipsRect g = geo(w);
            QCOMPARE((TwipsRect{g.Left, g.Top, g.Width, 0}), (TwipsRect{r.Left, r.Top, r.Width, 0}));
        } else {
            // Every other widget must match the design rectangle exactly, e.g. the label
            // Sendenummer at Left 120, Top 270 inside the fax-number frame.
            QCOMPARE(geo(w), r);
        }
    }

    // o_Art[1], the letter, is the kind chosen by design, and the panel's tabs are counted from 1.
    void controlArraysAndDesignStates()
    {
        QCOMPARE(ui(*fenster).o_Art[0]->text(), QStringLiteral("Fax"));
        QCOMPARE(ui(*fenster).o_Art[2]->text(), QStringLiteral("@ Mail"));
        QVERIFY(ui(*fenster).o_Art[1]->isChecked());
        QCOMPARE(ui(*fenster).o_Art[1]->toolTip(), QStringLiteral("Brief Firmenpapier"));
        QCOMPARE(ui(*fenster).o_KontoKreis[1]->text(), QStringLiteral("Lieferant"));
        QCOMPARE(ui(*fenster).fld_Baustein->Anzahl(), 2);
        QCOMPARE(ui(*fenster).fld_Baustein->TabText(1), QStringLiteral("Vorlagen"));
        QCOMPARE(ui(*fenster).fld_Baustein->TabText(2), QStringLiteral("Bausteine"));
        // Timers with their design intervals; only the mail timer is meant to run.
        QCOMPARE(ui(*fenster).Timer1->interval(), 60000);
        QCOMPARE(ui(*fenster).TimerArchivFileLaden->interval(), 500);
        QVERIFY(!ui(*fenster).TimerArchivFileLaden->isActive());
        QCOMPARE(ui(*fenster).TimerFocusNachBildLaden->interval(), 1000);
        QVERIFY(!ui(*fenster).TimerFocusNachBildLaden->isActive());
        // DummyTxt, the off-screen editor, is hidden, yet it serves as the background widget of
        // DummyBoxTxt[1].
        QVERIFY(ui(*fenster).DummyTxt->isHidden());
        QVERIFY(ui(*fenster).DummyBoxTxt[1] && ui(*fenster).DummyBoxTxt[1]->hintergrund() == ui(*fenster).DummyTxt);
        QVERIFY(ui(*fenster).LEADImgList1->isHidden());
        // Every box of each kind's frame exists where the address fetching fills it.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui(*fenster).txt_AdName[0], ui(*fenster).txt_AdAnrede[0], ui(*fenster).cmb_AdzuHanden[0],
                 ui(*fenster).txt_AdFaxnummer[0], ui(*fenster).txt_AdFaxnummerFa, ui(*fenster).txt_AdFaxnummerLa,
                 ui(*fenster).txt_AdFaxnummerK, ui(*fenster).txt_AdName[1], ui(*fenster).txt_AdKurzAnrede[1],
                 ui(*fenster).txt_AdAnrede[1], ui(*fenster).cmb_AdzuHanden[1], ui(*fenster).txt_AdStrasse[1],
                 ui(*fenster).txt_AdPLZ[1], ui(*fenster).txt_AdOrt[1], ui(*fenster).txt_AdEMail[2],
                 ui(*fenster).txt_AdAnrede[2]}) {
            QVERIFY(w);
        }
        // The member is called txt_AdStrasse, but the object name keeps "ß" as in the design.
        QCOMPARE(ui(*fenster).txt_AdStrasse[1]->objectName(), QStringLiteral("txt_AdStraße(1)"));
        // The fax number boxes sit in fr_Faxnummern, not directly in the address frame.
        QVERIFY(ui(*fenster).txt_AdFaxnummer[0]->parentWidget() == fenster->findChild<QGroupBox *>("fr_Faxnummern"));
        // TXTEdit[1] uses RTXT as its background.
        QVERIFY(ui(*fenster).TXTEdit[1]->hintergrund() == ui(*fenster).RTXT);
    }

    // The accessors hand out the same widgets the window holds, and an index outside the control
    // array gives null.
    void documentFunctionsReachTheFieldsTheyStore()
    {
        // What an image document stores: the same boxes the window shows,
        // nothing outside the control arrays.
        QCOMPARE(fenster->o_Art(2), ui(*fenster).o_Art[2]);
        QCOMPARE(fenster->o_KontoKreis(1)->text(), QStringLiteral("Lieferant"));
        QCOMPARE(fenster->txt_AdStrasse(1)->objectName(), QStringLiteral("txt_AdStraße(1)"));
        QCOMPARE(fenster->txt_AdFaxnummer(0), ui(*fenster).txt_AdFaxnummer[0]);
        QCOMPARE(fenster->txt_AdEMail(2)->objectName(), QStringLiteral("txt_AdEMail(2)"));
        // -1 and 3 lie just outside the three kinds 0 to 2.
        for (int aussen : {-1, 3}) {
            QVERIFY(!fenster->o_Art(aussen));
            QVERIFY(!fenster->txt_AdName(aussen));
        }
        QVERIFY(!fenster->txt_AdFaxnummer(1)); // the letter has no fax number box
        // The mail kind has no street box, so index 2 gives null too.
        QVERIFY(!fenster->txt_AdStrasse(2));
        QCOMPARE(fenster->txt_Betreff()->objectName(), QStringLiteral("txt_Betreff"));
        QCOMPARE(fenster->txt_KKRNr()->objectName(), QStringLiteral("txt_KKRNr"));
        QCOMPARE(fenster->RTXT()->objectName(), QStringLiteral("RTXT"));
        // TXTEdit() is read with value(1), which yields a default instead of failing when the
        // entry is missing.
        QCOMPARE(fenster->TXTEdit().value(1)->objectName(), QStringLiteral("TXTEdit(1)"));
    }

    // The voucher-link dialog reads the account box of this window when it loads.
    void voucherLinkTakesTheAccountNumber()
    {
        ScriptedDialogs dialoge;
        // frmMatchEntladen drops any loaded form, so frmMatchForm() builds a new one that reads
        // the account box while loading.
        fenster->txt_KKRNr()->setText(QStringLiteral("10001"));
        frmMatchEntladen();
        QCOMPARE(frmMatchForm().Konto(), QStringLiteral("10001"));
        frmMatchEntladen();
        // Once the window is gone, a newly built form has no window to read from.
        fenster.reset();
        QCOMPARE(frmMatchForm().Konto(), QString()); // no window, no account
        frmMatchEntladen();
    }

    // The menu bar's top level is checked in order, "&" marking the access key; the Datei menu
    // shows separators as "-".
    void menuStructure()
    {
        const QMenuBar *bar = fenster->menuBar();
        QStringList oben;
        for (QAction *a : bar->actions()) {
            oben << a->text();
        }
        QCOMPARE(oben, (QStringList{"&Datei", "&Editieren", "Forma&t", "&FaxServer", "&Mailbox", "&Hilfe"}));

        QStringList datei;
        for (QAction *a : ui(*fenster).Datei->actions()) {
            datei << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        QCOMPARE(datei,
                 (QStringList{"Definition &Bausteine", "Definition &Vorlagen", "-", "&Druck ohne Archiv",
                              "&Druckvorschau", "&Seiteneinrichtung", "-", "&Login", "-", "&Beenden"}));
        // The two definition entries use function keys, entry 6 of the file array has Ctrl+P, help
        // has F1 and the log window Ctrl+F1.
        QCOMPARE(ui(*fenster).mDefBausteine->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(ui(*fenster).mDefVorlagen->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(ui(*fenster).M_File[6]->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(ui(*fenster).HilfeUeber->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(ui(*fenster).mProgrammverlauf->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));

        // Edit menu: keys, hidden, disabled and checked entries, in both menus.
        const QList<QPair<int, const char *>> tasten{{0, "Ctrl+Z"},  {3, "Ctrl+X"},  {4, "Ctrl+C"},
                                                     {5, "Ctrl+V"},  {7, "Ctrl+F"},  {9, "Ctrl+U"},
                                                     {17, "Ctrl+E"}, {19, "Ctrl+R"}, {20, "Ctrl+K"}};
        // Each pair is an index into M_Edit and the key that entry must carry.
        for (const auto &[i, t] : tasten) {
            QCOMPARE(ui(*fenster).M_Edit[i]->shortcut(), QKeySequence(QString::fromLatin1(t)));
        }
        // Both menus share the same layout: entries 13 and 19 hidden, 14 disabled, 15 checked, and
        // separators at 2, 6, 8, 10, 16 and 18.
        for (const auto &menue : {ui(*fenster).M_Edit, ui(*fenster).M_Rechts}) {
            QVERIFY(!menue[13]->isVisible());
            QVERIFY(!menue[14]->isEnabled());
            QVERIFY(menue[15]->isChecked());
            QVERIFY(!menue[19]->isVisible());
            for (int i : {2, 6, 8, 10, 16, 18}) {
                QVERIFY(menue[i]->isSeparator());
            }
        }
        QCOMPARE(ui(*fenster).M_Edit[12]->text(), QStringLiteral("&Eingangsfax bearbeiten"));
        QCOMPARE(ui(*fenster).M_Rechts[12]->text(), QStringLiteral("Eingagnsfax bearbeiten"));
        QCOMPARE(ui(*fenster).M_Edit[9]->text(), QStringLiteral("&Signatur Einfügen \"Unterschrift\""));

        QCOMPARE(ui(*fenster).M_Format[2]->text(), QStringLiteral("&Tabstopp..."));
        // M_FaxServer[3] separates the status entries from the entry for logging on again.
        QCOMPARE(ui(*fenster).M_FaxServer[1]->text(), QStringLiteral("Status gesendete Faxe überprüfen"));
        QVERIFY(ui(*fenster).M_FaxServer[3]->isSeparator());
        QCOMPARE(ui(*fenster).M_FaxServer[4]->text(), QStringLiteral("Erneut am Faxserver anmelden"));
        QCOMPARE(ui(*fenster).m_Mailbox[4]->text(), QStringLiteral("Ansicht angemeldeter User"));
        QCOMPARE(ui(*fenster).mAnwesenheit->title(), QStringLiteral("Anwesenheit | Ansicht"));
        QCOMPARE(ui(*fenster).mUser().size(), 1);
        QCOMPARE(ui(*fenster).mUser().at(0)->text(), QStringLiteral("Anwesend sind .."));
        QCOMPARE(ui(*fenster).mStatusMail->text(), QStringLiteral("auf neue Mails abfragen"));

        // The two context menus are not in the bar.
        for (QAction *a : bar->actions()) {
            QVERIFY(a->menu() != ui(*fenster).Rechtsklick && a->menu() != ui(*fenster).RechtsKlickEditBox);
        }
        QCOMPARE(ui(*fenster).Rechtsklick->title(), QStringLiteral("Rechts RTXT"));
        QCOMPARE(ui(*fenster).RechtsKlickEditBox->title(), QStringLiteral("Rechts EditBox"));
        // In the edit-box context menu, entry 0 starts checked and entry 1 reads "Kommentar".
        QVERIFY(ui(*fenster).M_RechtsEditBox[0]->isChecked());
        QCOMPARE(ui(*fenster).M_RechtsEditBox[1]->text(), QStringLiteral("Kommentar"));
    }

    // Choosing a checkable entry runs its command, which alone sets the marks.
    void checkableEntriesTakeTheirMarksFromTheirCommands()
    {
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        // Clicked in the open menus as the user does.
        auto klicken = [](QMenu *menue, QAction *eintrag) {
            // Opens the menu at a fixed point, waits until it is shown and clicks the centre of
            // the entry. The menu closing shows the click was taken. A QVERIFY inside the lambda
            // returns only from the lambda.
            menue->popup(QPoint(10, 10));
            QVERIFY(QTest::qWaitForWindowExposed(menue));
            QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(eintrag).center());
            QTRY_VERIFY(!menue->isVisible());
        };
        // The same steps run for the bar's edit menu and for the RTXT context menu.
        for (const auto &[menue, eintraege] : {std::pair{ui(*fenster).H_Edit, ui(*fenster).M_Edit},
                                               std::pair{ui(*fenster).Rechtsklick, ui(*fenster).M_Rechts}}) {
            // Choosing the checked entry 15 must leave it checked and the window in normal mode,
            // not toggle it off.
            klicken(menue, eintraege[15]);
            QVERIFY(eintraege[15]->isChecked());
            QVERIFY(fenster->NormalModus());
            // The comment box: on, then off again, marked in both menus.
            klicken(menue, eintraege[20]);
            QVERIFY(ui(*fenster).M_Edit[20]->isChecked() && ui(*fenster).M_Rechts[20]->isChecked());
            klicken(menue, eintraege[20]);
            QVERIFY(!ui(*fenster).M_Edit[20]->isChecked() && !ui(*fenster).M_Rechts[20]->isChecked());
        }
        // Choosing entry 1 of the edit-box menu leaves the marks as they were, entry 0 checked and
        // entry 1 not, so the command and not the click sets them.
        klicken(ui(*fenster).RechtsKlickEditBox, ui(*fenster).M_RechtsEditBox[1]);
        QVERIFY(ui(*fenster).M_RechtsEditBox[0]->isChecked());
        QVERIFY(!ui(*fenster).M_RechtsEditBox[1]->isChecked());
    }

    // NativeText gives the key text the menu draws; "Strg" instead of "Ctrl" shows the German
    // translation is in effect.
    void shortcutsReadGermanInEveryMenu()
    {
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        const QList<QPair<QAction *, const char *>> eintraege{{ui(*fenster).M_File[6], "Strg+P"},
                                                              {ui(*fenster).M_Edit[0], "Strg+Z"},
                                                              {ui(*fenster).mProgrammverlauf, "Strg+F1"},
                                                              {ui(*fenster).HilfeUeber, "F1"}};
        for (const auto &[eintrag, text] : eintraege) {
            // What the menu draws beside the caption.
            QCOMPARE(eintrag->shortcut().toString(QKeySequence::NativeText), QString::fromLatin1(text));
        }
        // A standard dialog of Qt's own speaks German too.
        QDialogButtonBox knoepfe(QDialogButtonBox::Cancel);
        QCOMPARE(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }

    // MenueTexteSetzen writes the key text into the caption after a tab, where the menu shows it
    // right-aligned; Beenden names ALT+F4 this way.
    void menuCaptionsWithKeyTexts()
    {
        fenster->MenueTexteSetzen();
        QCOMPARE(ui(*fenster).Beenden->text(), QStringLiteral("Beenden\tALT+F4"));
        // The context menu's captions show German key names even though its actions have no
        // shortcut.
        QCOMPARE(ui(*fenster).M_Rechts[0]->text(), QStringLiteral("&Rückgängig\tStrg+Z"));
        QCOMPARE(ui(*fenster).M_Rechts[20]->text(), QStringLiteral("Kommentar einfügen\tStrg+K"));
        // Entry 1 has no key, so its caption has no tab part.
        QCOMPARE(ui(*fenster).M_Rechts[1]->text(), QStringLiteral("Wiederholen"));
        // The context menu carries the texts only; the keys belong to the main menu.
        QVERIFY(ui(*fenster).M_Rechts[0]->shortcut().isEmpty());
    }

    // Only an exact capital "J" turns a switch on; "j" counts as off, just like "N".
    void featureSwitches_data()
    {
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("mails");
        QTest::addColumn<QString>("maile");
        QTest::newRow("all on") << "J"
                                << "J"
                                << "J";
        QTest::newRow("fax off") << "N"
                                 << "J"
                                 << "J";
        QTest::newRow("mail sending off") << "J"
                                          << "N"
                                          << "J";
        QTest::newRow("mail receiving default N") << "J"
                                                  << "J"
                                                  << "N";
        QTest::newRow("lower case is not J") << "j"
                                             << "j"
                                             << "j";
    }

    // The fax switch drives FaxAktiv, the fax kind, the FaxServer menu and its entries 0 to 2. The
    // mail-sending switch drives the mail kind. The mail-receiving switch drives MailEmpfangAktiv,
    // the Mailbox menu with its entries 0, 1, 2 and 4, the presence menu and its user entry.
    void featureSwitches()
    {
        QFETCH(QString, fax);
        QFETCH(QString, mails);
        QFETCH(QString, maile);
        fenster->SchalterAnwenden(fax, mails, maile);
        const bool f = fax == QLatin1String("J");
        const bool ms = mails == QLatin1String("J");
        const bool me = maile == QLatin1String("J");
        const auto &w = globalVelmarisk::Werte();
        QCOMPARE(w.FaxAktiv, f);
        QCOMPARE(w.MailEmpfangAktiv, me);
        QCOMPARE(ui(*fenster).o_Art[0]->isEnabled(), f);
        QCOMPARE(ui(*fenster).H_FaxServer->menuAction()->isEnabled(), f);
        for (int i : {0, 1, 2}) {
            QCOMPARE(ui(*fenster).M_FaxServer[i]->isEnabled(), f);
        }
        // The letter kind, entry 4 of the FaxServer menu and the mail status entry never change
        // with the switches.
        QVERIFY(ui(*fenster).M_FaxServer[4]->isEnabled()); // keeps its state
        QCOMPARE(ui(*fenster).o_Art[2]->isEnabled(), ms);
        QVERIFY(ui(*fenster).o_Art[1]->isEnabled());
        QCOMPARE(ui(*fenster).H_MailServer->menuAction()->isEnabled(), me);
        for (int i : {0, 1, 2, 4}) {
            QCOMPARE(ui(*fenster).m_Mailbox[i]->isEnabled(), me);
        }
        QCOMPARE(ui(*fenster).mAnwesenheit->menuAction()->isEnabled(), me);
        QCOMPARE(ui(*fenster).mUser().at(0)->isEnabled(), me);
        QVERIFY(ui(*fenster).mStatusMail->isEnabled());
    }

    // Columns: kind index, send button caption, titles of the subject and editor frames, and the
    // word logged for the kind.
    void kindSwitch_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("send");
        QTest::addColumn<QString>("betreff");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("log");
        QTest::newRow("fax") << 0 << "Fax senden"
                             << "Betrefftext ACHTUNG: Nur eine Zeile möglich! Achten Sie auf die Textlänge"
                             << "Editor"
                             << "Fax";
        QTest::newRow("letter") << 1 << "Brief drucken"
                                << "Betrefftext übernehmen durch dürcken der RETURNTASTE. ACHTUNG: Zeilenschaltung "
                                   "durch Eingabe von \\par möglich (Leerzeile mit \\par\\par )"
                                << "Editor"
                                << "Brief";
        QTest::newRow("mail") << 2 << "Mail senden"
                              << "Betreff der E-Mail"
                              << "Editor ACHTUNG: Es werden keine Formatirungen übertragen!"
                              << "Mail";
    }

    void kindSwitch()
    {
        QFETCH(int, art);
        QFETCH(QString, send);
        QFETCH(QString, betreff);
        QFETCH(QString, edit);
        QFETCH(QString, log);
        // Starting from page 3 shows which kinds reset the current page: the letter sets it to 0,
        // while fax and mail leave it.
        fenster->AktuelleSeite = 3;
        fenster->o_Art_Click(art);
        QCOMPARE(int(globalVelmarisk::Werte().Versandart), art);
        QCOMPARE(ui(*fenster).cmdSend->text(), send);
        QCOMPARE(ui(*fenster).fr_Betreff->title(), betreff);
        QCOMPARE(ui(*fenster).fr_Edit->title(), edit);
        // Only the chosen kind's address frame is shown.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ui(*fenster).fr_Adresse[i]->isHidden(), i != art);
        }
        QCOMPARE(fenster->AktuelleSeite, art == 1 ? 0 : 3);
        // The kind is stored as its number in text form.
        QCOMPARE(settings::GetSetting("Velmarisk", "Environment", "Art"), QString::number(art));
        // Three log lines in this order: the general settings, the kind's word, then its number.
        QCOMPARE(zeile(0), QStringLiteral("fmstart.o_art_Click|Allgemeineeinstellungen|"));
        QCOMPARE(zeile(1), QStringLiteral("fmstart.o_art_Click|Index|") + log);
        QCOMPARE(zeile(2), QStringLiteral("fmstart.o_art_Click|Index|") + QString::number(art));
        // The salutation button sits right of the kind's salutation box.
        const TwipsRect fr = geo(ui(*fenster).fr_Adresse[art]);
        const TwipsRect anrede = geo(ui(*fenster).txt_AdAnrede[art]);
        // The button stands 105 twips right of the salutation box and 80 above its top. For the
        // letter: frame Left 120 + box Left 1200 + Width 5535 + 105 = 6960.
        QCOMPARE(geo(ui(*fenster).b_Einfuegen[2]).Left, fr.Left + anrede.Left + anrede.Width + 105);
        QCOMPARE(geo(ui(*fenster).b_Einfuegen[2]).Top, fr.Top + anrede.Top - 80);
        if (art == 1) {
            QCOMPARE(geo(ui(*fenster).b_Einfuegen[2]).Left, 6960);
        }
    }

    void kindSwitchWithPanelHiddenShowsNoAddressFrame()
    {
        // Checking cmdBausteine and running its handler hides the address area.
        ui(*fenster).cmdBausteine->setChecked(true);
        fenster->cmdBausteine_Click();
        // No kind may bring an address frame back while the area is hidden.
        for (int art = 0; art < 3; ++art) {
            fenster->o_Art_Click(art);
            for (QGroupBox *fr : ui(*fenster).fr_Adresse) {
                QVERIFY(fr->isHidden());
            }
        }
        // Released while the mail kind is chosen: only the mail frame comes back.
        ui(*fenster).cmdBausteine->setChecked(false);
        // The last kind chosen was 2, so only its frame returns.
        fenster->cmdBausteine_Click();
        QVERIFY(ui(*fenster).fr_Adresse[0]->isHidden());
        QVERIFY(ui(*fenster).fr_Adresse[1]->isHidden());
        QVERIFY(!ui(*fenster).fr_Adresse[2]->isHidden());
        QVERIFY(!ui(*fenster).fld_Baustein->isHidden());
        QVERIFY(!ui(*fenster).b_Einfuegen[2]->isHidden());
    }

    // With cmdBausteine checked but its handler not run, the kind click alone lays things out. The
    // subject moves up to 720, and the editor follows 615 below it, which is the subject frame's
    // height.
    void kindSwitchMovesPanelSubjectAndEditor()
    {
        ui(*fenster).cmdBausteine->setChecked(true);
        fenster->o_Art_Click(0);
        QCOMPARE(geo(ui(*fenster).fr_Bausteine[1]).Top, 1080);
        QCOMPARE(geo(ui(*fenster).fr_Bausteine[2]).Top, 1080);
        QCOMPARE(geo(ui(*fenster).fr_Betreff).Top, 720);
        QCOMPARE(geo(ui(*fenster).fr_Edit).Top, 720 + 615);
        ui(*fenster).cmdBausteine->setChecked(false);
        fenster->o_Art_Click(0);
        // Unchecked, the subject sits below the address frame at 600 + 2415 = 3015, and the editor
        // at 3015 + 615 = 3630.
        QCOMPARE(geo(ui(*fenster).fr_Betreff).Top, 3015);
        QCOMPARE(geo(ui(*fenster).fr_Edit).Top, 3630);
    }

    void accountCircle()
    {
        // Index 1 is the circle "L" and index 0 the circle "K"; the stored setting is the index as
        // text.
        fenster->o_KontoKreis_Click(1);
        QCOMPARE(globalVelmarisk::Werte().AktKontoKreis, QStringLiteral("L"));
        QCOMPARE(settings::GetSetting("Velmarisk", "Environment", "KontoKreis"), QStringLiteral("1"));
        fenster->o_KontoKreis_Click(0);
        QCOMPARE(globalVelmarisk::Werte().AktKontoKreis, QStringLiteral("K"));
        fenster->o_KontoKreis_Click(5); // stored, but changes nothing
        QCOMPARE(globalVelmarisk::Werte().AktKontoKreis, QStringLiteral("K"));
    }

    // With the address area hidden, the subject frame spans the window area less 240 twips (120 on
    // each side), and the editor frame reaches down to 10 twips above the bottom.
    void resizeFollowsTheWindow()
    {
        ui(*fenster).cmdBausteine->setChecked(true);
        fenster->cmdBausteine_Click();
        const double dpi = runtime::dpiVon(ui(*fenster).Flaeche);
        const int w = runtime::pixelZuTwips(ui(*fenster).Flaeche->width(), dpi);
        const int h = runtime::pixelZuTwips(ui(*fenster).Flaeche->height(), dpi);
        QCOMPARE(geo(ui(*fenster).fr_Betreff).Width, w - 240);
        QCOMPARE(geo(ui(*fenster).fr_Edit).Height, h - geo(ui(*fenster).fr_Edit).Top - 10);
        // With the image list hidden the editor starts at 120. Once the list is shown it spans 120
        // to 2295, and the editor moves to 2415, leaving 120 twips between them.
        QCOMPARE(geo(ui(*fenster).RTXT).Left, 120);
        ui(*fenster).LEADImgList1->show();
        fenster->Form_Resize();
        QCOMPARE(geo(ui(*fenster).RTXT).Left, 2415);
        // The list's top follows the editor's top.
        QCOMPARE(geo(ui(*fenster).LEADImgList1).Top, geo(ui(*fenster).RTXT).Top);
    }

    // A window shown maximised first has no normal size of its own. Leaving maximised gives the
    // design area of 16335 × 9000 twips in pixels, bounded by the screen's free area less the menu
    // bar.
    void leavingMaximisedRestoresTheDesignSize()
    {
        // As the program shows it: maximised from the start.
        FMStart neu;
        neu.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&neu));
        QTRY_VERIFY(neu.isMaximized());
        neu.showNormal();
        QTRY_VERIFY(!neu.isMaximized());
        const double dpi = runtime::dpiVon(ui(neu).Flaeche);
        const QSize entwurf(runtime::twipsZuPixel(16335, dpi), runtime::twipsZuPixel(9000, dpi));
        const QSize frei = neu.screen()->availableGeometry().size();
        QTRY_COMPARE(ui(neu).Flaeche->size(), entwurf.boundedTo(frei - QSize(0, neu.menuBar()->height())));
        // Rejects a restore to a tiny window that would still satisfy the bound.
        QVERIFY(ui(neu).Flaeche->width() > 600 && ui(neu).Flaeche->height() > 400);

        // A normal size of the user's own is kept across maximising.
        neu.resize(900, 700);
        // A size the user set in the normal state must come back after maximising and restoring.
        QTRY_COMPARE(neu.size(), QSize(900, 700));
        neu.showMaximized();
        QTRY_VERIFY(neu.isMaximized());
        neu.showNormal();
        QTRY_COMPARE(neu.size(), QSize(900, 700));
    }

    // Form_Resize on a minimised window must leave the layout as it was, although the checked
    // state changed. Platforms that cannot minimise skip the test.
    void minimisedWindowIsNotLaidOut()
    {
        ui(*fenster).cmdBausteine->setChecked(true);
        fenster->show();
        fenster->Form_Resize();
        const TwipsRect vorher = geo(ui(*fenster).fr_Edit);
        fenster->showMinimized();
        if (!fenster->isMinimized()) {
            QSKIP("the platform does not minimise windows");
        }
        ui(*fenster).cmdBausteine->setChecked(false);
        fenster->Form_Resize();
        QCOMPARE(geo(ui(*fenster).fr_Edit), vorher);
    }

    void panelTabs()
    {
        auto &werte = globalVelmarisk::Werte();
        // Hidden first, so the check below sees the tab handler show it again.
        ui(*fenster).fr_Bausteine[1]->hide();
        // Templates tab: always the user's own; modules tab: always the general ones.
        ui(*fenster).fld_Baustein->setzeTab(1);
        ui(*fenster).O_BausteinAuswahl[2]->setChecked(true);
        // An old row in the list shows that switching to the templates tab empties it.
        qobject_cast<QStandardItemModel *>(ui(*fenster).lstBausteine->model())
            ->appendRow(new QStandardItem(QStringLiteral("alt")));
        fenster->fld_Baustein_Click();
        QVERIFY(!ui(*fenster).fr_Bausteine[1]->isHidden());
        QVERIFY(ui(*fenster).fr_Bausteine[2]->isHidden());
        // Option 3 is selected, although option 2 was checked before.
        QVERIFY(ui(*fenster).O_BausteinAuswahl[3]->isChecked());
        QCOMPARE(ui(*fenster).lstBausteine->model()->rowCount(), 0);
        QCOMPARE(fenster->PanelTab(), 1);

        ui(*fenster).fld_Baustein->setzeTab(2);
        fenster->fld_Baustein_Click();
        QVERIFY(ui(*fenster).fr_Bausteine[1]->isHidden());
        QVERIFY(!ui(*fenster).fr_Bausteine[2]->isHidden());
        QVERIFY(ui(*fenster).O_BausteinAuswahl[0]->isChecked());
        // The modules tab sets the filter "ALLE" in the program values and in both person boxes.
        QCOMPARE(werte.PersonalFilter, QStringLiteral("ALLE"));
        QCOMPARE(ui(*fenster).txtPersonal[0]->text(), QStringLiteral("ALLE"));
        QCOMPARE(ui(*fenster).txtPersonal[1]->text(), QStringLiteral("ALLE"));
        QCOMPARE(fenster->PanelTab(), 2);

        // The tab already shown changes nothing.
        werte.PersonalFilter = QStringLiteral("XY");
        // Clicking while the shown tab is unchanged keeps the changed filter, so the handler acts
        // only when the tab changes.
        fenster->fld_Baustein_Click();
        QCOMPARE(werte.PersonalFilter, QStringLiteral("XY"));
    }

    // Any filter other than "ALLE" selects option 1; "ALLE" selects option 0 and fills the first
    // person box.
    void focusSelectsTheOwnerOption()
    {
        auto &werte = globalVelmarisk::Werte();
        werte.PersonalFilter = QStringLiteral("IRGENDWER");
        fenster->Form_GotFocus();
        QVERIFY(ui(*fenster).O_BausteinAuswahl[1]->isChecked());
        werte.PersonalFilter = QStringLiteral("ALLE");
        fenster->Form_GotFocus();
        QVERIFY(ui(*fenster).O_BausteinAuswahl[0]->isChecked());
        QCOMPARE(ui(*fenster).txtPersonal[0]->text(), QStringLiteral("ALLE"));
    }

    // Columns: image page, letter head, kind, the expected view, edit and header/footer modes,
    // whether the page margins come from the program values, and whether the bars are bound to
    // TXTEdit[1] instead of RTXT.
    void editorSetUp_data()
    {
        QTest::addColumn<bool>("bild");
        QTest::addColumn<bool>("kopf");
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("editMode");
        QTest::addColumn<int>("headerFooter");
        QTest::addColumn<bool>("randAusParametern");
        QTest::addColumn<bool>("leistenAufBox");
        QTest::newRow("text, letter") << false << false << 1 << 2 << 0 << 16 << true << false;
        QTest::newRow("text, fax") << false << false << 0 << 0 << 0 << 16 << true << false;
        QTest::newRow("text, mail") << false << false << 2 << 0 << 0 << 16 << true << false;
        QTest::newRow("text with letter head") << false << true << 1 << 2 << 0 << 6 << true << false;
        QTest::newRow("image page") << true << false << 1 << 0 << 2 << 16 << false << true;
        // With both flags set, the letter head wins and the editor is set up for text.
        QTest::newRow("image, both flags end in text") << true << true << 1 << 2 << 0 << 6 << true << false;
    }

    void editorSetUp()
    {
        QFETCH(bool, bild);
        QFETCH(bool, kopf);
        QFETCH(int, art);
        auto &w = globalVelmarisk::Werte();
        // Margins in twips: 1417.5 is 2.5 cm and 850.5 is 1.5 cm, at 567 twips per centimetre.
        w.RandOben = 1417.5;
        w.RandUnten = 1417.5;
        w.RandLinks = 1417.5;
        w.RandRechts = 850.5;
        w.Versandart = static_cast<unsigned char>(art);
        w.FokusAufTextbox = true;
        ui(*fenster).TXTEdit[1]->setVisible(true);
        // nullptr sets up the window's own RTXT. The last argument, true, hides TXTEdit[1] and
        // clears the focus redirect in every row.
        globalVelmarisk::TXEinstellen(*fenster, bild, kopf, nullptr, true);
        auto *ed = ui(*fenster).RTXT;
        QTEST(ed->ViewMode(), "viewMode");
        QTEST(ed->EditMode(), "editMode");
        QTEST(ed->HeaderFooter(), "headerFooter");
        QFETCH(bool, randAusParametern);
        // An image page gets no page margins.
        QCOMPARE(ed->PageMarginT(), randAusParametern ? 1417.5 : 0.0);
        QCOMPARE(ed->PageMarginR(), randAusParametern ? 850.5 : 0.0);
        QVERIFY(ui(*fenster).TXTEdit[1]->isHidden());
        QVERIFY(!w.FokusAufTextbox);
        QFETCH(bool, leistenAufBox);
        // On an image page the bars are bound to TXTEdit[1]; otherwise they are bound to RTXT.
        textcontrol::TextControl *gebunden = leistenAufBox ? ui(*fenster).TXTEdit[1] : ui(*fenster).RTXT;
        QCOMPARE(ui(*fenster).TXButtonBar1->gebunden(), gebunden);
        QCOMPARE(ui(*fenster).TXRuler1->gebunden(), gebunden);
        QCOMPARE(ui(*fenster).TXStatusBar1->gebunden(), gebunden);
    }

    // Without the last two arguments, the image set-up leaves the box's visibility and the focus
    // redirect as they were, in both states.
    void imageSetUpWithoutHideKeepsBoxAndFocusRedirect()
    {
        auto &w = globalVelmarisk::Werte();
        for (bool sichtbar : {true, false}) {
            ui(*fenster).TXTEdit[1]->setVisible(sichtbar);
            w.FokusAufTextbox = sichtbar;
            globalVelmarisk::TXEinstellen(*fenster, true, false);
            QCOMPARE(!ui(*fenster).TXTEdit[1]->isHidden(), sichtbar);
            QCOMPARE(w.FokusAufTextbox, sichtbar);
            QCOMPARE(ui(*fenster).RTXT->EditMode(), 2);
        }
        // Showing box 1 on purpose sets the focus redirect.
        globalVelmarisk::TXEinstellen(*fenster, true, false, nullptr, false);
        QVERIFY(!ui(*fenster).TXTEdit[1]->isHidden());
        QVERIFY(w.FokusAufTextbox);
    }

    // Printing sets the off-screen editor up for every page: the page on
    // screen keeps its first box, its focus redirect and the bars.
    void offScreenEditorIsSetUpTheSameWay()
    {
        auto &w = globalVelmarisk::Werte();
        w.Versandart = 1;
        ui(*fenster).TXTEdit[1]->setVisible(true);
        w.FokusAufTextbox = true;
        // The bars are first bound to box 1 of the page on screen, and TXLeistenZuordnen reports
        // success.
        QVERIFY(globalVelmarisk::TXLeistenZuordnen(*fenster, 1));
        auto *dummy = ui(*fenster).DummyTxt;
        // DummyTxt is set up for a letter-head text page, then for an image page with hiding on.
        // Neither step touches the box, the redirect or the bars of the page on screen.
        globalVelmarisk::TXEinstellen(*fenster, false, true, dummy);
        QCOMPARE(dummy->ViewMode(), 2);
        QCOMPARE(dummy->HeaderFooter(), 6);
        globalVelmarisk::TXEinstellen(*fenster, true, false, dummy, true);
        QCOMPARE(dummy->EditMode(), 2);
        QCOMPARE(dummy->HeaderFooter(), 16);
        QVERIFY(!ui(*fenster).TXTEdit[1]->isHidden());
        QVERIFY(w.FokusAufTextbox);
        QCOMPARE(ui(*fenster).TXButtonBar1->gebunden(), ui(*fenster).TXTEdit[1]);
        // Index 2 is refused.
        QVERIFY(!globalVelmarisk::TXLeistenZuordnen(*fenster, 2));
    }

    // The rows combine a kind with a selected thumbnail: row 0 is the cover page, later rows are
    // attachment pages.
    void kindSwitchInImageMode_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("seite"); // selected thumbnail, -1 none loaded
        QTest::addColumn<int>("editMode");
        QTest::addColumn<int>("headerFooter");
        QTest::newRow("letter, cover page") << 1 << 0 << 0 << 6;
        QTest::newRow("letter, attachment page") << 1 << 1 << 2 << 16;
        QTest::newRow("letter, no pages") << 1 << -1 << 0 << 6;
        QTest::newRow("fax, attachment page") << 0 << 2 << 2 << 16;
        QTest::newRow("mail, cover page") << 2 << 0 << 0 << 16;
    }

    void kindSwitchInImageMode()
    {
        QFETCH(int, art);
        QFETCH(int, seite);
        // With entry 15 unchecked, the editor set-up follows the selected page.
        ui(*fenster).M_Edit[15]->setChecked(false);
        if (seite >= 0) {
            ui(*fenster).LEADImgList1->addItems({"Deckblatt", "1 von 2", " 2 von 2"});
            ui(*fenster).LEADImgList1->item(seite)->setSelected(true);
        }
        fenster->o_Art_Click(art);
        // A letter cover page, or no page at all, means text editing with the letter head (6). An
        // attachment page means image editing (2) without a head (16). The mail cover page is text
        // without a head.
        QTEST(ui(*fenster).RTXT->EditMode(), "editMode");
        QTEST(ui(*fenster).RTXT->HeaderFooter(), "headerFooter");
        // In rich-text mode every kind is text work.
        ui(*fenster).M_Edit[15]->setChecked(true);
        fenster->o_Art_Click(art);
        QCOMPARE(ui(*fenster).RTXT->EditMode(), 0);
    }

    void closeQuestion()
    {
        ScriptedDialogs dialoge;
        fenster->show();
        // The box must have this title, Yes/No buttons and exactly this text; the scripted answer
        // is No.
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.title == QLatin1String("Beenden") && b.buttons == runtime::vbYesNo
                    && b.text
                    == QStringLiteral("Wollen Sie das Programm verlassen?\n\n(Wenn Sie das Programm "
                                      "verlassen werden Sie keine Benachrichtigungen über \n neue "
                                      "Email und Faxe erhalten.)");
            },
            runtime::vbNo);
        int cancel = 0;
        // Modes 0 and 1 ask the question. No sets cancel to 1 and minimises the window instead of
        // closing it.
        fenster->Form_QueryUnload(cancel, 0);
        QCOMPARE(cancel, 1);
        QTRY_VERIFY(fenster->isMinimized() || fenster->windowState().testFlag(Qt::WindowMinimized));

        dialoge.expectBox(QStringLiteral("Wollen Sie das Programm verlassen?"), runtime::vbYes);
        cancel = 0;
        fenster->Form_QueryUnload(cancel, 1);
        QCOMPARE(cancel, 0);

        // The desktop session ends or the program is terminated: no question.
        for (int modus : {2, 3}) {
            // cancel starts at 1, so the reset to 0 is visible.
            cancel = 1;
            fenster->Form_QueryUnload(cancel, modus);
            QCOMPARE(cancel, 0);
        }
        // Both scripted answers were used and only two boxes were shown, so modes 2 and 3 asked
        // nothing.
        QCOMPARE(dialoge.pending(), 0);
        QCOMPARE(dialoge.shown().size(), 2);
    }

    void closeBoxAsksAndNoKeepsTheWindow()
    {
        ScriptedDialogs dialoge;
        fenster->show();
        dialoge.expectBox(QStringLiteral("Wollen Sie das Programm verlassen?"), runtime::vbNo);
        // close() returns false when the close is refused; the Beenden menu entry asks the same
        // question.
        QVERIFY(!fenster->close());
        dialoge.expectBox(QStringLiteral("Wollen Sie das Programm verlassen?"), runtime::vbNo);
        ui(*fenster).Beenden->trigger();
        QCOMPARE(dialoge.pending(), 0);
    }

    void terminationSignalBecomesAnEvent()
    {
        Beendigungssignal signal;
        // The spy counts beenden emissions. Raising SIGTERM in the process must lead to exactly
        // one, delivered through the event loop that QTRY keeps running.
        QSignalSpy spy(&signal, &Beendigungssignal::beenden);
        ::raise(SIGTERM);
        QTRY_COMPARE(spy.count(), 1);
    }

    void logWindowFromTheHelpMenu()
    {
        // A line written before the log window exists must appear in it.
        globalVelmarisk::Protokoll(QStringLiteral("vorher"), QStringLiteral("geschrieben"));
        ui(*fenster).mProgrammverlauf->trigger();
        auto *verlauf = fenster->findChild<frmProgrammverlauf *>(QStringLiteral("frmProgrammverlauf"));
        QVERIFY(verlauf && verlauf->isVisible());
        // Owned by the main window: its own window, in front of its owner.
        QVERIFY(verlauf->isWindow());
        QCOMPARE(verlauf->parentWidget(), fenster.get());
        // Row 0 holds the three fields, with the third empty.
        QCOMPARE(verlauf->Zeile(0), (QStringList{"vorher", "geschrieben", ""}));
        // Closed by the user and asked for again: the same window.
        QVERIFY(!verlauf->close());
        // close() reports false and the window stays a child of the main window, so the second
        // trigger shows the same object.
        ui(*fenster).mProgrammverlauf->trigger();
        QCOMPARE(fenster->findChildren<frmProgrammverlauf *>().size(), 1);
        QVERIFY(verlauf->isVisible());
    }

    void logWindowOpensOverItsOwnerWithTheNewestLineInView()
    {
        fenster->move(60, 50);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        // A hundred lines give the list enough rows to scroll.
        for (int i = 0; i < 100; ++i) {
            globalVelmarisk::Protokoll(QStringLiteral("test"), QStringLiteral("Zeile"), QString::number(i));
        }
        // Left scrolled down from an earlier look.
        ui(*fenster).mProgrammverlauf->trigger();
        auto &verlauf = *fenster->findChild<frmProgrammverlauf *>(QStringLiteral("frmProgrammverlauf"));
        verlauf.move(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&verlauf));
        verlauf.Verlauf()->scrollToBottom();
        verlauf.close();
        globalVelmarisk::Protokoll(QStringLiteral("test"), QStringLiteral("Zeile"), QStringLiteral("neueste"));

        ui(*fenster).mProgrammverlauf->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&verlauf));
        // On reopening, the log window's top-left must lie inside the main window's area in screen
        // coordinates, although it had been moved to 0,0.
        const QRect flaeche(ui(*fenster).Flaeche->mapToGlobal(QPoint(0, 0)), ui(*fenster).Flaeche->size());
        QVERIFY2(flaeche.contains(verlauf.frameGeometry().topLeft()),
                 qPrintable(QStringLiteral("%1,%2").arg(verlauf.frameGeometry().x()).arg(verlauf.frameGeometry().y())));
        QTreeWidget *liste = verlauf.Verlauf();
        // The newest line is row 0 and fully in view, so reopening scrolls back to the top.
        QCOMPARE(liste->topLevelItem(0)->text(2), QStringLiteral("neueste"));
        QVERIFY(liste->viewport()->rect().contains(liste->visualItemRect(liste->topLevelItem(0))));

        // Already open: it stays where the user put it.
        verlauf.move(5, 5);
        ui(*fenster).mProgrammverlauf->trigger();
        // A trigger while the window is open does not move it.
        QCOMPARE(verlauf.pos(), QPoint(5, 5));
    }
};

VELMARISK_TEST_MAIN(TstFMStart)
#include "tst_fmstart.moc"
