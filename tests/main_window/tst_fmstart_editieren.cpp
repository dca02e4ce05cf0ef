// The edit menu and the editing modes of the main window, the editors'
// mouse and focus events, and every entry of the menu tree reaching what it
// opens or does, on a logged-on window over the demo database.

#include "DemoSitzung.h"
#include "TestMain.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "Testbilder.h"
#include "documents/Bilddokument.h"
#include "documents/Bildfenster.h"
#include "fax_mail_forms/frmFaxHintergrund.h"
#include "faxclient/FaxMessage.h"
#include "faxclient/FaxSession.h"
#include "imagingwidgets/Bildliste.h"
#include "runtime/Pfade.h"
#include "session/FaxSitzung.h"
#include "session/Passwortschutz.h"
#include "session/Programmwerte.h"
#include "session/clsRegistry.h"
#include "session_forms/FMPass.h"
#include "settings/Einstellungen.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"
#include "widgets/ctList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

using runtime::TwipsRect;
using textcontrol::TextControl;

namespace {

// Focus first so the key clicks reach the editor the way typing does.
void tippen(TextControl &ed, const QString &text)
{
    ed.SetFocus();
    QTest::keyClicks(&ed, text);
}

// A visible top-level window of the class, if one is open.
QWidget *offenesFenster(const char *klasse)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String(klasse))
            return w;
    }
    return nullptr;
}

// Turns page twips into viewport pixels with the control's own scale, then shifts right by the
// page's left edge; y gets no shift, so the point holds only while the view is not scrolled. For
// example 1440 twips at 0.05 pixels per twip gives 72 pixels plus the left edge.
QPoint punktAufSeite(TextControl &ed, int xTwips, int yTwips)
{
    // Page coordinates as the control reports them, back to the viewport.
    const double s = ed.pixelProTwip();
    return QPoint(int(xTwips * s), int(yTwips * s)) + QPoint(ed.seitenLinksPixel(), 0);
}

} // namespace

// Every test starts with a shown, exposed main window logged on over the demo database; the
// three-page fax is written once for the class.
class TstFMStartEditieren : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    std::unique_ptr<FMStart> fenster;
    QString fax3;

    FMStartUi &u() { return ui(*fenster); }
    TextControl &rtxt() { return *u().RTXT; }
    imaging::Bildliste &liste() { return *u().LEADImgList1; }
    QStringList listentexte()
    {
        QStringList t;
        for (int i = 0; i < liste().Count(); ++i)
            t << liste().ItemText(i);
        return t;
    }
    // An empty argument means the demo command line. The log-in is stored in the settings before
    // Form_Load, which a document file on the command line needs, and the window is shown and
    // waited for so mouse clicks, focus and visibility checks work.
    void oeffnen(const QString &befehlszeile = QString())
    {
        cacheapi::setzeBefehlszeile(befehlszeile.isEmpty() ? demo.Befehlszeile() : befehlszeile);
        // A document file on the command line: the log-in from the settings.
        settings::SaveSetting("Cache Login", "Login", "Name", "ABC");
        settings::SaveSetting("Cache Login", "Login", "Passwort", cacheapi::PasswortFuerEinstellung("Sand2003"));
        settings::SaveSetting("Cache Login", "Login", "Server", demo.datenbank);
        fenster = std::make_unique<FMStart>();
        QVERIFY(fenster->Form_Load());
        fenster->resize(1400, 1000);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    }
    // Both menus' state of entry i: enabled, visible, checked.
    void eintragPruefen(int i, bool an, bool sichtbar, bool haken)
    {
        for (const auto &m : {u().M_Edit, u().M_Rechts}) {
            QCOMPARE(m[i]->isEnabled(), an);
            QCOMPARE(m[i]->isVisible(), sichtbar);
            QCOMPARE(m[i]->isChecked(), haken);
        }
    }

private slots:
    void initTestCase()
    {
        fax3 = demo.pfad(QStringLiteral("fax0815.tif"));
        QVERIFY(faxTiffSchreiben(fax3, 3));
        // The mailbox entries are reachable only with mail receiving on.
        demo.ParameterSetzen(QStringLiteral("MAILE_JN"), QStringLiteral("J"));
        // The PDF folder parameter points into the demo folder, which is created next.
        demo.ParameterSetzen(QStringLiteral("DirPdfFile"), demo.pfad(QStringLiteral("pdf")));
        QDir().mkpath(demo.pfad(QStringLiteral("pdf")));
    }
    void init()
    {
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        settings::DeleteSetting(QStringLiteral("Velmarisk"));
        oeffnen();
    }
    // Visible windows the menus opened as children of the main window are closed before it goes,
    // then the same teardown follows as in the other main-window tests.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != fenster.get() && w->isVisible() && w->parentWidget() == fenster.get())
                w->close();
        }
        fenster.reset();
        cacheapi::Trennen();
        globalVelmarisk::FaxSitzung.reset();
        demo.formulare.Entladen();
        globalVelmarisk::ProgrammverlaufEntladen();
    }

    // ---------------------------------------------------------------- commands

    // The text commands in rich-text mode, each from the menu, with the log
    // line it writes and what it leaves in the editor.
    void textCommandsInRichTextMode_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<QString>("zwischenablage");
        // Undo takes back only the second typing, "Sehr geehrte" at the start.
        QTest::newRow("0 undo") << 0 << "RTF|rückgängig"
                                << " Damen"
                                << ""
                                << "";
        // The test runs undo first for this row, so redo brings the full text back.
        QTest::newRow("1 redo") << 1 << "RTF|wiederholen"
                                << "Sehr geehrte Damen"
                                << ""
                                << "";
        // "Sehr geehrte" is 12 characters, so selection start 12 with length 6 covers " Damen",
        // which the cut removes and puts on the clipboard.
        QTest::newRow("3 cut") << 3 << "RTF|ausschneiden"
                               << "Sehr geehrte"
                               << ""
                               << " Damen";
        // Copy keeps text and selection and puts the same six characters on the clipboard.
        QTest::newRow("4 copy") << 4 << "RTF|kopieren"
                                << "Sehr geehrte Damen"
                                << " Damen"
                                << " Damen";
        // The cursor is at the end, so the clipboard's "XY" set by the test is appended.
        QTest::newRow("5 paste") << 5 << "RTF|einfügen"
                                 << "Sehr geehrte DamenXY"
                                 << ""
                                 << "XY";
    }
    void textCommandsInRichTextMode()
    {
        QFETCH(int, index);
        QFETCH(QString, log);
        QFETCH(QString, text);
        QFETCH(QString, auswahl);
        QFETCH(QString, zwischenablage);
        // A known clipboard for every row, replaced only by cut and copy.
        QApplication::clipboard()->setText(QStringLiteral("XY"));
        // Two steps: typing at one place is one step.
        tippen(rtxt(), QStringLiteral(" Damen"));
        rtxt().setSelStart(0);
        tippen(rtxt(), QStringLiteral("Sehr geehrte"));
        // The cursor goes to the end for paste and for the undo and redo rows.
        rtxt().setSelStart(TextControl::BisEnde);
        if (index == 1)
            u().M_Edit[0]->trigger();
        // Cut and copy need the selection over " Damen".
        if (index == 3 || index == 4) {
            rtxt().setSelStart(12);
            rtxt().setSelLength(6);
        }
        u().M_Edit[index]->trigger();
        QCOMPARE(rtxt().Text(), text);
        // The newest log line names the command.
        QCOMPARE(protokollZeilen().last(), "fmstart.m_edit_click|" + log);
        if (!zwischenablage.isEmpty())
            QCOMPARE(QApplication::clipboard()->text(), zwischenablage);
        if (!auswahl.isEmpty())
            QCOMPARE(rtxt().textCursor().selectedText(), auswahl);
    }

    // Undo and redo take back the newest step wherever it was made: the
    // letter head's part too.
    void undoCoversTheHeader()
    {
        u().o_Art[1]->click(); // letters have header and footer
        tippen(rtxt(), QStringLiteral("Text"));
        // Typing after activating the header part goes into the header, a separate step from the
        // body's.
        QVERIFY(rtxt().HeaderFooterActivate(TextControl::TeilKopf));
        tippen(rtxt(), QStringLiteral("Kopf"));
        QVERIFY(rtxt().HeaderFooterActivate(TextControl::TeilText));
        const auto kopf = [&] { return rtxt().dokument(TextControl::TeilKopf)->toPlainText(); };
        QVERIFY(kopf().contains(QStringLiteral("Kopf")));
        // The first undo removes the header's text, the second the body's; the two redos below
        // bring both back.
        u().M_Edit[0]->trigger();
        QVERIFY(!kopf().contains(QStringLiteral("Kopf")));
        QCOMPARE(rtxt().Text(), QStringLiteral("Text"));
        u().M_Edit[0]->trigger();
        QCOMPARE(rtxt().Text(), QString());
        u().M_Edit[1]->trigger();
        u().M_Edit[1]->trigger();
        QCOMPARE(rtxt().Text(), QStringLiteral("Text"));
        QVERIFY(kopf().contains(QStringLiteral("Kopf")));
    }

    void find()
    {
        rtxt().setText(QStringLiteral("Lieferung Kalksandstein\r\nRechnung Kalksandstein"));
        rtxt().setSelStart(0);
        ScriptedDialogs dialoge;
        dialoge.expectInput(QStringLiteral("Kalksandstein"), QStringLiteral("Geben Sie den Suchbegriff ein!"));
        u().M_Edit[7]->trigger();
        QCOMPARE(dialoge.shown().last().title, QStringLiteral("Suche nach ..."));
        // "Lieferung " is 10 characters and the term 13, so the first hit is at 10 with length 13.
        QCOMPARE(rtxt().SelStart(), 10);
        QCOMPARE(rtxt().SelLength(), 13);
        QCOMPARE(fenster->EditorSuchbegriff, QStringLiteral("Kalksandstein"));
        QCOMPARE(protokollZeilen().mid(protokollZeilen().size() - 2),
                 (QStringList{"fmstart.m_edit_click|RTF|suchen", "fmstart.m_edit_click|RTF suche|Kalksandstein"}));

        // The last term is the next default; the search goes on after the hit.
        dialoge.expectInput(QStringLiteral("Kalksandstein"));
        u().M_Rechts[7]->trigger();
        QCOMPARE(dialoge.shown().last().vorgabe, QStringLiteral("Kalksandstein"));
        // 33 is the 23 characters of the first line, one for the line break and nine for "Rechnung
        // ": the editor counts the line break as one character.
        QCOMPARE(rtxt().SelStart(), 33);
    }

    void findNotFoundAndCancelled()
    {
        rtxt().setText(QStringLiteral("Lieferung"));
        ScriptedDialogs dialoge;
        dialoge.expectInput(QStringLiteral("Zement"));
        // Not found gives a box with the term in quotes; its title is checked next.
        dialoge.expectBox(QStringLiteral("Der Suchbegriff \"Zement\" wurde nicht gefunden."));
        u().M_Edit[7]->trigger();
        QCOMPARE(dialoge.shown().last().title, QStringLiteral("Suchen"));
        // Cancelled: an empty term, searched for without a word.
        dialoge.expectInput(QString());
        u().M_Edit[7]->trigger();
        // The empty answer replaces the stored term and is logged as a search for nothing; the
        // text is untouched.
        QCOMPARE(fenster->EditorSuchbegriff, QString());
        QCOMPARE(protokollZeilen().last(), QStringLiteral("fmstart.m_edit_click|RTF suche|"));
        QCOMPARE(rtxt().Text(), QStringLiteral("Lieferung"));
    }

    void signatureAndTemplate()
    {
        u().o_Art[1]->click();
        rtxt().setText(QStringLiteral("Mit freundlichen Grüßen"));
        // The signature is added after the existing text.
        u().M_Edit[9]->trigger();
        QVERIFY(rtxt().Text().startsWith(QStringLiteral("Mit freundlichen Grüßen")));
        QVERIFY(rtxt().Text().contains(QStringLiteral("Anna Becker")));
        QCOMPARE(protokollZeilen().last(), QStringLiteral("fmstart.m_edit_click|Einfügen Signatur|"));

        ScriptedDialogs dialoge;
        bool gezeigt = false;
        // Records whether the template dialog is parented to the main window, then closes it.
        dialoge.onForm(QStringLiteral("frmVorlageEinfügen"), [&](QDialog &d) {
            gezeigt = d.parentWidget() == fenster.get();
            d.reject();
        });
        // Set before entry 17 to show that inserting a template ends the redirect to a box.
        globalVelmarisk::Werte().FokusAufTextbox = true;
        u().M_Rechts[17]->trigger();
        QVERIFY(gezeigt);
        QVERIFY(!globalVelmarisk::Werte().FokusAufTextbox);
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmstart.m_edit_click|Vorlage einfügen|")));
    }

    // In an image document the clipboard keys act in the box being typed
    // in; undo and redo are off.
    void commandsInImageMode()
    {
        ScriptedDialogs dialoge;
        // The file dialog of entry 11 is answered with the fax, so the entry loads it as an image
        // document.
        dialoge.onForm(QStringLiteral("LEADDlg1"), [&](QDialog &d) {
            static_cast<QFileDialog &>(d).selectFile(fax3);
            d.accept();
        });
        u().M_Edit[11]->trigger();
        fenster->LEADImgList1_ItemSelected(1);
        QTRY_VERIFY(!u().TXTEdit[1]->isHidden());
        // Undo and redo are disabled but stay visible in both menus.
        eintragPruefen(0, false, true, false);
        eintragPruefen(1, false, true, false);
        QApplication::clipboard()->setText(QStringLiteral("Betrag erhalten"));
        TextControl &box = *u().TXTEdit[1];
        box.SetFocus();
        // The focus is waited for because it moves only once the window delivers it.
        QTRY_VERIFY(box.hasFocus());
        // Ctrl+V in the box runs the edit menu's paste, as the log line shows, and marks the page
        // changed.
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.Text(), QStringLiteral("Betrag erhalten"));
        QVERIFY(fenster->SeiteGeaendert);
        QCOMPARE(protokollZeilen().last(), QStringLiteral("fmstart.m_edit_click|RTF|einfügen"));

        // Turning the page's background from the menu.
        QVERIFY(u().M_Edit[19]->isVisible());
        u().M_Edit[19]->trigger();
        // Entry 19 turns page 1, the page shown.
        QVERIFY(protokollZeilen().contains(QStringLiteral("HintergrundBildLaden|Parameter ->|Index:1 Drehen:Wahr")));
    }

    // ---------------------------------------------------------------- modes

    // Each mode entry: the marks in both menus and the entries it enables
    // or shows.
    void modeSwitches()
    {
        ScriptedDialogs dialoge;
        // Entry 11's file dialog loads the fax each time it comes up.
        dialoge.onForm(QStringLiteral("LEADDlg1"), [&](QDialog &d) {
            static_cast<QFileDialog &>(d).selectFile(fax3);
            d.accept();
        });
        // The received-fax list closed without taking a fax: the mark still moves.
        dialoge.onForm(QStringLiteral("frmFaxHintergrund"), [](QDialog &d) { d.reject(); });
        // One row per entry chosen: which entry it is, which one is then checked, whether undo and
        // redo are enabled, and whether the page list shows.
        struct Fall {
            int index;
            int haken;
            bool undo;
            bool listeSichtbar;
        };
        // The sequence visits every mode and returns to normal twice, so modes are also left from
        // one another.
        for (const Fall &f : {Fall{11, 11, false, true}, Fall{15, 15, true, false}, Fall{12, 12, false, true},
                              Fall{13, 13, false, true}, Fall{15, 15, true, false}}) {
            u().M_Edit[f.index]->trigger();
            for (int i = 11; i <= 15; ++i)
                eintragPruefen(i, i != 13 && i != 14, i != 13, i == f.haken); // hidden is disabled too
            // Undo and redo are on only in normal mode.
            eintragPruefen(0, f.undo, true, false);
            eintragPruefen(1, f.undo, true, false);
            QVERIFY(u().M_Edit[18]->isVisible());
            QCOMPARE(fenster->NormalModus(), f.index == 15);
            QCOMPARE(!liste().isHidden(), f.listeSichtbar);
        }
        QVERIFY(u().M_Edit[20]->isVisible());
        // All scripted dialog answers were used.
        QCOMPARE(dialoge.pending(), 0);
    }

    // A received fax picked in the list of received faxes becomes the
    // image document.
    void receivedFaxForEditing()
    {
        faxserver::Empfang e;
        e.benutzer = QStringLiteral("testnutzer");
        e.absender = QStringLiteral("0511 4711");
        e.text = QStringLiteral("Lieferschein 4711");
        e.seiten = 2;
        // A two-page fax is received on the fax server for the user; the received-fax list then
        // shows it as its only message.
        const qint32 nummer = faxserver::Empfangen(QStringLiteral("FAXSRV01"), e);
        // Read afterwards, so the other tests' checks find no new fax.
        const auto gelesen = qScopeGuard([nummer] {
            if (globalVelmarisk::FaxSitzung)
                globalVelmarisk::FaxSitzung->MessageById(nummer).setUnread(false);
        });
        // The list opens the fax in the desktop's viewer first.
        clsRegistry reg;
        // The .tif extension is mapped to a class whose open command is /bin/true, so the viewer
        // started by the list exits at once.
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\.tif\\"));
        QVERIFY(reg.setValue(QStringLiteral("Velmarisk.Tif"), 1));
        reg.setKey(QStringLiteral("HKCR\\Velmarisk.Tif\\Shell\\Open\\command\\"));
        QVERIFY(reg.setValue(QStringLiteral("\"/bin/true\" \"%1\""), 1));

        ScriptedDialogs dialoge;
        bool bearbeitung = false;
        // The handler records the editing flag while the list is shown, checks there is one
        // message and double-clicks it, which leads to the question answered yes next.
        dialoge.onForm(QStringLiteral("frmFaxHintergrund"), [&](QDialog &d) {
            auto &liste = static_cast<frmFaxHintergrund &>(d);
            bearbeitung = liste.ZurBearbeitung;
            QCOMPARE(liste.lstMsgs()->ListCount(), 1);
            liste.lstMsgs_DblClick(0);
        });
        dialoge.expectBox(QStringLiteral("Soll diese Dokument zur bearbeitung übernommern werden?"), runtime::vbYes);
        u().M_Edit[12]->trigger();
        QVERIFY(bearbeitung);
        // The flag is reset once the list is done.
        QVERIFY(!frmFaxHintergrundForm().ZurBearbeitung);
        // The fax is taken over as a file in the temporary folder, shown by name above the list.
        const QString bild = runtime::TempVerzeichnis() + QStringLiteral("/imageABC0");
        QCOMPARE(u().ImgLstFileName->text(), bild);
        QCOMPARE(listentexte(), (QStringList{"Deckblatt", "1 von 2", " 2 von 2"}));
        eintragPruefen(12, true, true, true);
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmstart.m_edit_click|Fax bearbeiten|")));
    }

    // A command that fails inside: a German box naming it, a log line, the
    // letter as it was and the window still in rich-text mode.
    void failingCommandLeavesTheDocument()
    {
        // Without a fax session the command fails inside; the box names it and carries the error
        // number and the critical icon.
        globalVelmarisk::FaxSitzung.reset();
        rtxt().setText(QStringLiteral("Angebot Kalksandstein"));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Der Befehl \"Eingangsfax bearbeiten\" konnte nicht ausgeführt werden."));
        u().M_Rechts[12]->trigger();
        QCOMPARE(dialoge.shown().last().title, QStringLiteral("Editieren"));
        QCOMPARE(dialoge.shown().last().icon, int(runtime::vbCritical));
        QVERIFY(dialoge.shown().last().text.contains(QStringLiteral("Fehler 91")));
        // The letter, the mode and undo stay as they were.
        QCOMPARE(rtxt().Text(), QStringLiteral("Angebot Kalksandstein"));
        QVERIFY(fenster->NormalModus());
        eintragPruefen(0, true, true, false);
        QVERIFY(
            protokollZeilen().last().startsWith(QStringLiteral("fmstart.m_edit_click|Fehler Eingangsfax bearbeiten|")));
    }

    // "&Normal" empties the editor and deletes the user's work files, also
    // when it is chosen in rich-text mode.
    void normalModeCleansUp()
    {
        fenster->BilderLaden(fax3, 12);
        fenster->LEADImgList1_ItemSelected(2);
        // A note in page 2's box, so leaving the page has something to write.
        fenster->Bildfenster().BoxLaden(false)->setText(QStringLiteral("Notiz"));
        fenster->LEADImgList1_ItemSelected(1); // writes page file 2
        const QString tmp = runtime::TempVerzeichnis();
        // ABC.ntf carries the log-in name stored in oeffnen and must go; KMU.ntf has another name
        // and must stay; dummy.bmp is the turned-page image and must go.
        const QString eigene = demo.pfad(QStringLiteral("pdf/ABC.ntf"));
        const QString fremde = demo.pfad(QStringLiteral("pdf/KMU.ntf"));
        // Each file is created empty by opening it for writing.
        for (const QString &p : {eigene, fremde, tmp + QStringLiteral("/dummy.bmp")}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::exists(FILE_::Seitendatei(2)));
        // The context menu's entry 15 returns to normal mode.
        u().M_Rechts[15]->trigger();
        QVERIFY(!QFile::exists(FILE_::Seitendatei(2)));
        QVERIFY(!QFile::exists(eigene));
        QVERIFY(QFile::exists(fremde));
        QVERIFY(!QFile::exists(tmp + QStringLiteral("/dummy.bmp")));
        // Only box entries 0 and 1 remain, box 1 hidden; file name and list are hidden, the list
        // emptied, and the editor back to free editing.
        QCOMPARE(u().TXTEdit.size(), 2);
        QVERIFY(u().TXTEdit[1]->isHidden());
        QVERIFY(u().ImgLstFileName->isHidden() && liste().isHidden());
        QCOMPARE(liste().Count(), 0);
        QCOMPARE(rtxt().EditMode(), int(TextControl::EditFrei));
        QCOMPARE(protokollZeilen().last(), QStringLiteral("fmstart.m_edit_click|Normaler Editmodus|"));

        rtxt().setText(QStringLiteral("Entwurf"));
        // The own file is created again to show that entry 15 deletes it and empties the text also
        // when chosen in normal mode.
        QFile(eigene).open(QIODevice::WriteOnly);
        u().M_Edit[15]->trigger();
        QCOMPARE(rtxt().Text(), QString());
        QVERIFY(!QFile::exists(eigene));
    }

    // The document file named on the command line opens once the window is
    // up: kind, subject and pages as stored, the page list "Archivfile".
    void documentFileFromTheCommandLine()
    {
        // The document is built as in the page tests and saved as a document file with a blank in
        // its name.
        fenster->BilderLaden(fax3, 12);
        u().o_Art[0]->click();
        u().txt_Betreff->setText(QStringLiteral("Ihre Rechnung"));
        for (int seite = 1; seite <= 3; ++seite) {
            fenster->LEADImgList1_ItemSelected(seite);
            u().TXTEdit[1]->setText(QStringLiteral("Anmerkung %1").arg(seite));
        }
        fenster->LEADImgList1_ItemSelected(0);
        rtxt().setText(QStringLiteral("Deckblatt-Text"));
        fenster->LEADImgList1_ItemSelected(1);
        const QString dok = demo.pfad(QStringLiteral("archiv datei.ntf"));
        QVERIFY(FILE_::SaveEditDocDB(fenster->Bildfenster(), dok, 4));
        // Window, page files and log are dropped so the pages seen after the new start come only
        // from the document file and the log line only from that start.
        fenster.reset();
        FILE_::SeitendateienLoeschen();
        globalVelmarisk::ProgrammverlaufEntladen();

        // Quoted as the desktop passes a path with blanks.
        oeffnen(QLatin1Char('"') + dok + QLatin1Char('"'));
        // Right after Form_Load the window is still in normal mode; the file opens later, hence
        // the wait on entry 14.
        QVERIFY(fenster->NormalModus());
        QTRY_VERIFY(u().M_Edit[14]->isChecked());
        QVERIFY(u().M_Rechts[14]->isChecked() && !fenster->NormalModus());
        // Entry 14 is checked but stays disabled.
        QVERIFY(!u().M_Edit[14]->isEnabled());
        // The log line holds the command line, quotes included.
        QVERIFY(protokollZeilen().contains("fmstart.m_edit_click|Öffnen mit Anhang|\"" + dok + "\""));
        QCOMPARE(listentexte(), (QStringList{"Deckblatt", "1 von 3", " 2 von 3", " 3 von 3"}));
        QCOMPARE(u().ImgLstFileName->text(), QStringLiteral("Archivfile"));
        QCOMPARE(u().ImgLstFileName->toolTip(), QStringLiteral("Archivfile"));
        QVERIFY(!liste().isHidden() && liste().ItemSelected(0));
        QVERIFY(u().o_Art[0]->isChecked());
        QCOMPARE(u().txt_Betreff->text(), QStringLiteral("Ihre Rechnung"));
        QCOMPARE(rtxt().Text(), QStringLiteral("Deckblatt-Text"));
        fenster->LEADImgList1_ItemSelected(3);
        QCOMPARE(u().TXTEdit[1]->Text(), QStringLiteral("Anmerkung 3"));
    }

    // A damaged document file: the reader's message, the window stays in
    // rich-text mode, and the file is left alone.
    void damagedDocumentFileLeavesRichTextMode()
    {
        // The window from init goes first, so the one built in oeffnen is the only one.
        fenster.reset();
        const QString dok = demo.pfad(QStringLiteral("pdf/ABC-kaputt.ntf"));
        {
            QFile f(dok);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Content that is not a document file.
            f.write("kein Dokument");
        }
        ScriptedDialogs dialoge;
        // The expected box names the file.
        dialoge.expectBox(QStringLiteral("ABC-kaputt.ntf"));
        oeffnen(dok);
        // Waits until the box has come, as the file is read after start-up.
        QTRY_COMPARE(dialoge.pending(), 0);
        QVERIFY(fenster->NormalModus());
        QVERIFY(!u().M_Edit[14]->isChecked());
        QVERIFY(liste().isHidden());
        eintragPruefen(0, true, true, false);
        // The damaged file is not deleted.
        QVERIFY(QFile::exists(dok));
        QVERIFY(protokollZeilen().contains("fmstart.m_edit_click|Archivfile nicht gelesen|" + dok));
    }

    // Without a file on the command line there is nothing to open.
    void documentFileWithoutCommandLine()
    {
        // Cleared so entry 14 finds no file.
        cacheapi::setzeBefehlszeile(QString());
        rtxt().setText(QStringLiteral("Entwurf"));
        // Called directly because the menu entry is disabled; with nothing to open, mode, undo and
        // text stay as they were.
        fenster->M_edit_Click(14);
        QVERIFY(fenster->NormalModus());
        eintragPruefen(0, true, true, false);
        QCOMPARE(rtxt().Text(), QStringLiteral("Entwurf"));
        QVERIFY(!protokollZeilen().join(QLatin1Char('\n')).contains(QStringLiteral("Öffnen mit Anhang")));
    }

    void commentBox()
    {
        TextControl &box = *u().TXTEdit[1];
        // Entry 20 without an earlier right click shows box 1 in red (255) at 2960, 1020 and takes
        // that position as the click position.
        u().M_Edit[20]->trigger();
        QVERIFY(!box.isHidden());
        QCOMPARE(box.ForeColor(), 255);
        QCOMPARE(box.Left(), 2960);
        QCOMPARE(box.Top(), 1020);
        QCOMPARE(fenster->RechtsklickX, 2960.0f);
        eintragPruefen(20, true, true, true);
        QCOMPARE(protokollZeilen().last(), QStringLiteral("fmstart.m_edit_click|Kommentar einfügen|"));

        // Further comments by Ctrl-click; choosing the entry again removes them all.
        box.setText(QStringLiteral("Rückruf"));
        // Button 1 with shift 2 is a Ctrl-click: a second box, red as well since comments are on.
        fenster->RTXT_MouseDown(1, 2, 4000, 5000);
        QCOMPARE(u().TXTEdit.size(), 3);
        QCOMPARE(u().TXTEdit[2]->ForeColor(), 255);
        // Choosing the entry again removes every added box and hides and empties box 1.
        u().M_Rechts[20]->trigger();
        QCOMPARE(u().TXTEdit.size(), 2);
        QVERIFY(box.isHidden());
        QCOMPARE(box.Text(), QString());
        eintragPruefen(20, true, true, false);

        // After a right click it opens where the editor was clicked.
        fenster->RTXT_MouseDown(2, 0, 1500, 2500);
        u().Rechtsklick->close();
        u().M_Edit[20]->trigger();
        QCOMPARE(box.Left(), 1500);
        QCOMPARE(box.Top(), 2500);
    }

    // ---------------------------------------------------------------- mouse and focus

    void rightClickShowsTheContextMenu()
    {
        // 1440 and 2880 twips go through the control's own scale; the 30-twip tolerance allows for
        // rounding to whole pixels.
        const QPoint p = punktAufSeite(rtxt(), 1440, 2880);
        QTest::mouseClick(rtxt().viewport(), Qt::RightButton, {}, p);
        QTRY_VERIFY(u().Rechtsklick->isVisible());
        QVERIFY(std::abs(fenster->RechtsklickX - 1440) < 30);
        QVERIFY(std::abs(fenster->RechtsklickY - 2880) < 30);
        // A plain right click adds no box.
        QCOMPARE(u().TXTEdit.size(), 2);
        u().Rechtsklick->close();

        // With Ctrl: the menu first, then a new box at the same place.
        QTest::mouseClick(rtxt().viewport(), Qt::RightButton, Qt::ControlModifier, p);
        QTRY_VERIFY(u().Rechtsklick->isVisible());
        u().Rechtsklick->close();
        // Box 2 appears once the menu closes, at the clicked place.
        QCOMPARE(u().TXTEdit.size(), 3);
        QVERIFY(std::abs(u().TXTEdit[2]->Left() - 1440) < 30);
        QVERIFY(std::abs(u().TXTEdit[2]->Top() - 2880) < 30);
        QVERIFY(!u().TXTEdit[2]->isHidden());
    }

    // Three Ctrl-clicks with one box present: boxes 1 to 4, the last one
    // active, in front and bound to the bars; in rich-text mode too.
    void ctrlClicksNumberTheBoxes()
    {
        // Box 1 gets a size and a green colour that new boxes copy.
        u().TXTEdit[1]->setRechteck({960, 120, 3000, 600});
        u().TXTEdit[1]->setForeColor(0x00FF00);
        // Ctrl-clicks at x 1000, 1500 and 2000, all at y 2000, make boxes 2, 3 and 4.
        for (int i = 0; i < 3; ++i)
            fenster->RTXT_MouseDown(1, 2, 1000.0f + 500 * i, 2000);
        QCOMPARE(u().TXTEdit.size(), 5);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(u().TXTEdit[i]->objectName(), QStringLiteral("TXTEdit(%1)").arg(i));
        TextControl &letzte = *u().TXTEdit[4];
        // The last box sits at the third click's place with box 1's size of 3000 by 600.
        QCOMPARE(letzte.Rechteck(), (TwipsRect{2000, 2000, 3000, 600}));
        QCOMPARE(letzte.ForeColor(), 0x00FF00); // box 1's colour: no comment
        // The newest box is raised: it is its parent's last child.
        QCOMPARE(letzte.parentWidget()->children().last(), &letzte);
        QCOMPARE(u().TXButtonBar1->gebunden(), &letzte);
        QCOMPARE(u().TXRuler1->gebunden(), &letzte);
        QCOMPARE(u().TXStatusBar1->gebunden(), &letzte);
        // Typing in a box marks the page changed.
        fenster->SeiteGeaendert = false;
        letzte.SetFocus();
        QTest::keyClicks(&letzte, QStringLiteral("ab"));
        QVERIFY(fenster->SeiteGeaendert);
    }

    // The colour of a Ctrl-click box and the box menu depend on the page:
    // comments belong to the cover page.
    void commentsBelongToTheCoverPage()
    {
        // Fax mode 12, showing its cover page.
        fenster->BilderLaden(fax3, 12);
        u().M_Edit[20]->trigger(); // comments on, cover page shown
        fenster->RTXT_MouseDown(1, 2, 3000, 3000);
        TextControl *rot = u().TXTEdit.last();
        QCOMPARE(rot->ForeColor(), 255);
        // On the cover page a right click on a box shows no menu.
        fenster->TXTEdit_MouseDown(int(u().TXTEdit.size()) - 1, 2, 0, 10, 10);
        QVERIFY(!u().RechtsKlickEditBox->isVisible());
        QCOMPARE(fenster->AktuelleTextbox, int(u().TXTEdit.size()) - 1);

        // On a fax page a Ctrl-click box takes box 1's colour, and a right click on it opens the
        // box menu with the normal entry checked.
        fenster->LEADImgList1_ItemSelected(1);
        fenster->RTXT_MouseDown(1, 2, 3000, 3000);
        const int k = int(u().TXTEdit.size()) - 1;
        QCOMPARE(u().TXTEdit[k]->ForeColor(), u().TXTEdit[1]->ForeColor());
        fenster->TXTEdit_MouseDown(k, 2, 0, 10, 10);
        QTRY_VERIFY(u().RechtsKlickEditBox->isVisible());
        QVERIFY(u().M_RechtsEditBox[0]->isChecked() && !u().M_RechtsEditBox[1]->isChecked());
        u().RechtsKlickEditBox->close();
        // "Kommentar" makes it red; the menu then opens with that mark.
        u().M_RechtsEditBox[1]->trigger();
        QCOMPARE(u().TXTEdit[k]->ForeColor(), 255);
        fenster->TXTEdit_MouseDown(k, 2, 0, 10, 10);
        QVERIFY(!u().M_RechtsEditBox[0]->isChecked() && u().M_RechtsEditBox[1]->isChecked());
        u().RechtsKlickEditBox->close();
        // Entry 0 sets the colour back to 0.
        u().M_RechtsEditBox[0]->trigger();
        QCOMPARE(u().TXTEdit[k]->ForeColor(), 0);
    }

    // A zoom in any box brings the main editor and every box to it, one
    // notification per change.
    void zoomIsShared()
    {
        // Scan mode on page 1; two Ctrl-clicks add boxes 2 and 3.
        fenster->BilderLaden(fax3, 11);
        fenster->LEADImgList1_ItemSelected(1);
        for (int i = 0; i < 2; ++i)
            fenster->RTXT_MouseDown(1, 2, 2000.0f, 1000.0f + 1000 * i);
        QCOMPARE(u().TXTEdit.size(), 4);
        QSignalSpy haupt(&rtxt(), &TextControl::Zoomed);
        QSignalSpy zweite(u().TXTEdit[2], &TextControl::Zoomed);
        TextControl &box = *u().TXTEdit[2];
        // Shown so the wheel event reaches a visible viewport.
        box.show();
        // One wheel notch (120) upward with Ctrl held.
        QWheelEvent rad(QPointF(5, 5), box.viewport()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box.viewport(), &rad);
        // One notch takes the zoom from 100 to 110 in the box, the main editor and every box.
        QCOMPARE(box.ZoomFactor(), 110);
        QCOMPARE(rtxt().ZoomFactor(), 110);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(u().TXTEdit[i]->ZoomFactor(), 110);
        // Only the box that was wheeled notifies; the others follow without a signal.
        QCOMPARE(zweite.count(), 1);
        QCOMPARE(haupt.count(), 0);

        // And from the main editor.
        QWheelEvent zurueck(QPointF(5, 5), rtxt().viewport()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // The notch back from the main editor returns every box to 100 with one notification from
        // the main editor.
        QApplication::sendEvent(rtxt().viewport(), &zurueck);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(u().TXTEdit[i]->ZoomFactor(), 100);
        QCOMPARE(haupt.count(), 1);
        QCOMPARE(zweite.count(), 1);
    }

    // Focus entering the main editor goes on to the last box while the
    // redirect is set; a click in the editor ends it.
    void focusRedirect()
    {
        // No boxes beyond the hidden first: the focus stays.
        globalVelmarisk::Werte().FokusAufTextbox = true;
        // The focus goes elsewhere first so that setting it on the editor is a real focus entry.
        u().txt_Betreff->setFocus();
        rtxt().SetFocus();
        QTRY_VERIFY(rtxt().hasFocus());

        // A Ctrl-click adds box 2, the target of the redirect.
        fenster->RTXT_MouseDown(1, 2, 2000, 2000);
        QSignalSpy aktiv(u().TXTEdit[2], &TextControl::Activate);
        u().txt_Betreff->setFocus();
        globalVelmarisk::Werte().FokusAufTextbox = true;
        rtxt().SetFocus();
        // The focus entering the editor ends on box 2 with one activation.
        QTRY_VERIFY(u().TXTEdit[2]->hasFocus());
        QCOMPARE(aktiv.count(), 1);
        // Back from elsewhere to the same box: no second activation.
        u().txt_Betreff->setFocus();
        u().TXTEdit[2]->SetFocus();
        QTRY_VERIFY(u().TXTEdit[2]->hasFocus());
        QCOMPARE(aktiv.count(), 1);

        // A click in the editor ends the redirect and leaves the focus in the editor.
        fenster->RTXT_Click();
        QVERIFY(!globalVelmarisk::Werte().FokusAufTextbox);
        QTRY_VERIFY(rtxt().hasFocus());
    }

    // ---------------------------------------------------------------- menu tree

    // Every entry of the menu bar and of the context menus opens or does
    // what it stands for; an entry the table does not know fails.
    void everyMenuEntryReachesItsFunction()
    {
        ScriptedDialogs dialoge;
        QStringList formulare;
        // Each form the menus may open is recorded by name and rejected at once.
        for (const char *name :
             {"Druckerdialog", "frmPrintPreview", "LEADDlg1", "frmVorlageEinfügen", "frmFaxHintergrund",
              "TextControlZeichen", "TextControlAbsatz", "TextControlTabstopp"}) {
            dialoge.onForm(QString::fromUtf8(name), [&formulare](QDialog &d) {
                formulare << d.objectName();
                d.reject();
            });
        }
        // These helpers build checks that run after the trigger, so log, forms and windows are
        // read once the entry has acted.
        const auto log = [](const QString &zeile) { return [zeile] { return protokollZeilen().contains(zeile); }; };
        const auto form = [&formulare](const QString &name) {
            return [&formulare, name] { return formulare.contains(name); };
        };
        const auto fensterOffen = [](const char *klasse) {
            return [klasse] { return offenesFenster(klasse) != nullptr; };
        };
        const auto editLog = [](const QString &text) {
            return [text] { return protokollZeilen().contains("fmstart.m_edit_click|" + text); };
        };
        // A row: the setup run before the trigger, and the check that the entry reached its
        // function.
        struct Zeile {
            std::function<void()> vorher;
            std::function<bool()> erreicht;
        };
        const auto nichts = [] {};
        // Keyed by the action's objectName; a menu entry without a row fails, and a row left
        // unused fails at the end.
        QMap<QString, Zeile> tabelle{
            {"mDefBausteine", {nichts, fensterOffen("frmBausteine")}},
            {"mDefVorlagen", {nichts, fensterOffen("frmVorlage")}},
            {"M_File(6)", {nichts, form("Druckerdialog")}},
            {"M_File(7)", {nichts, form("frmPrintPreview")}},
            {"M_File(8)", {nichts, log("fmstart.m_file_click|Seiteneinrichtung|")}},
            {"mLogin", {nichts, [] { return offenesFenster("FMPass") != nullptr; }}},
            {"Beenden",
             {[&] { dialoge.expectBox(QStringLiteral("Wollen Sie das Programm verlassen?"), runtime::vbNo); },
              [&] { return dialoge.pending() == 0; }}},
            {"M_Format(0)", {nichts, form("TextControlZeichen")}},
            {"M_Format(1)", {nichts, form("TextControlAbsatz")}},
            {"M_Format(2)", {nichts, form("TextControlTabstopp")}},
            {"M_FaxServer(0)", {nichts, fensterOffen("frmFaxServer")}},
            {"M_FaxServer(1)", {nichts, log("fmstart.m_faxserver_click|Fax sendeüberprüfung|")}},
            {"M_FaxServer(2)", {nichts, log("fmstart.m_faxserver_click|Fax empfangsüberprüfung|")}},
            {"M_FaxServer(4)", {nichts, log("fmstart.m_faxserver_click|Fax erneut Anmelden|")}},
            {"m_Mailbox(0)", {nichts, fensterOffen("fmNew")}},
            {"m_Mailbox(1)", {nichts, fensterOffen("fmEdit")}},
            {"m_Mailbox(2)", {nichts, fensterOffen("fmDelete")}},
            {"m_Mailbox(4)", {nichts, fensterOffen("fmVorschau")}},
            {"mStatusMail", {nichts, log("fmstart.mStatusMail_Click|Suchlauf für Mailbox beendet|")}},
            {"HilfeUeber", {nichts, fensterOffen("frmAbout")}},
            {"mProgrammverlauf", {nichts, fensterOffen("frmProgrammverlauf")}},
        };
        // Edit entries by index with their log text and setup: the search is answered with an
        // empty term, scan loading with the no-file box.
        const QMap<int, QPair<QString, std::function<void()>>> edit{
            {0, {"RTF|rückgängig", nichts}},
            {1, {"RTF|wiederholen", nichts}},
            {3, {"RTF|ausschneiden", nichts}},
            {4, {"RTF|kopieren", nichts}},
            {5, {"RTF|einfügen", nichts}},
            {7, {"RTF suche|", [&] { dialoge.expectInput(QString()); }}},
            {9, {"Einfügen Signatur|", nichts}},
            {11, {"Scanfilge bearbeiten|", [&] { dialoge.expectBox(QStringLiteral("Kein File ausgewählt")); }}},
            {12, {"Fax bearbeiten|", nichts}},
            {13, {"Mail bearbeiten|", nichts}},
            {15, {"Normaler Editmodus|", nichts}},
            {17, {"Vorlage einfügen|", nichts}},
            {19, {"Hintergrund drehen|", nichts}},
            {20, {"Kommentar einfügen|", nichts}},
        };
        // Each edit row goes in twice, as "M_Edit(i)" and "M_Rechts(i)", so both menus are
        // covered.
        for (const char *menue : {"M_Edit", "M_Rechts"}) {
            for (auto it = edit.cbegin(); it != edit.cend(); ++it) {
                tabelle.insert(QStringLiteral("%1(%2)").arg(QLatin1String(menue)).arg(it.key()),
                               {it.value().second, editLog(it.value().first)});
            }
        }
        // Box 1 is made current and red, so "normal" must set it to 0; "Kommentar" must make it
        // 255.
        tabelle.insert(QStringLiteral("M_RechtsEditBox(0)"),
                       {[&] {
                            fenster->AktuelleTextbox = 1;
                            u().TXTEdit[1]->setForeColor(255);
                        },
                        [&] { return u().TXTEdit[1]->ForeColor() == 0; }});
        tabelle.insert(QStringLiteral("M_RechtsEditBox(1)"),
                       {[&] { fenster->AktuelleTextbox = 1; }, [&] { return u().TXTEdit[1]->ForeColor() == 255; }});
        // Reached only as the start-up's opening of a document file
        // (documentFileFromTheCommandLine); disabled in the menus.
        const QStringList nurBeimStart{"M_Edit(14)", "M_Rechts(14)"};

        // The heading of the presence list: choosing it asks nothing and does nothing.
        int gezeigt = 0;
        // The count of shown dialogs taken before the trigger must equal the count after it.
        tabelle.insert(
            QStringLiteral("mUser(0)"),
            {[&] { gezeigt = int(dialoge.shown().size()); }, [&] { return dialoge.shown().size() == gezeigt; }});

        QList<QAction *> eintraege;
        // Collects leaf entries depth first; sub-menus are entered and separators left out.
        std::function<void(QMenu *)> sammeln = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (a->menu())
                    sammeln(a->menu());
                else if (!a->isSeparator())
                    eintraege << a;
            }
        };
        // Every top-level menu of the menu bar, then both context menus.
        for (QAction *a : fenster->menuBar()->actions())
            sammeln(a->menu());
        sammeln(u().Rechtsklick);
        sammeln(u().RechtsKlickEditBox);

        for (QAction *a : eintraege) {
            const QString name = a->objectName();
            // The start-up-only entries must stay disabled and are not triggered.
            if (nurBeimStart.contains(name)) {
                QVERIFY2(!a->isEnabled(), qPrintable(name));
                continue;
            }
            // A name without a row fails; so does a second entry with the same name, since rows
            // are removed once used.
            QVERIFY2(tabelle.contains(name), qPrintable("no function for " + name));
            const Zeile &z = tabelle[name];
            z.vorher();
            // Enabled and shown so that entries the current mode turns off still fire.
            a->setEnabled(true);
            a->setVisible(true);
            a->trigger();
            QVERIFY2(z.erreicht(), qPrintable(name + " did not reach its function"));
            QCOMPARE(dialoge.pending(), 0);
            tabelle.remove(name);
            // Each entry starts from the window in rich-text mode.
            fenster->M_edit_Click(15);
        }
        // Names every row that no entry used.
        QVERIFY2(tabelle.isEmpty(), qPrintable(tabelle.keys().join(", ")));
    }
};

VELMARISK_TEST_MAIN(TstFMStartEditieren)
#include "tst_fmstart_editieren.moc"
