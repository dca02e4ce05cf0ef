// Image-document pages in the main window with real TIFF and PDF files:
// opening, the page list, moving between pages with their boxes, the
// document file written and read back, and the failure paths.

#include "DemoSitzung.h"
#include "TestMain.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "Testbilder.h"
#include "documents/Bilddokument.h"
#include "documents/Bildfenster.h"
#include "druck/Druckerdialog.h"
#include "imagingwidgets/Bildliste.h"
#include "runtime/Pfade.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session_forms/FMPass.h"
#include "settings/Einstellungen.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using runtime::TwipsRect;

namespace {
// Reads the whole file; a file that cannot be opened gives an empty array, the same as an empty
// file, so callers that need content check for emptiness first.
QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Counts the pictures in the editor's text part: each fragment whose character format is an image
// adds one, so a shown page with its background gives 1 and the cover page gives 0.
int bilder(textcontrol::TextControl &ed)
{
    int n = 0;
    for (QTextBlock b = ed.dokument(textcontrol::TextControl::TeilText)->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            n += it.fragment().charFormat().isImageFormat();
    }
    return n;
}
} // namespace

// Each test gets a freshly loaded main window from init and loses it in cleanup; the two source
// files are written once for the whole class and only read afterwards, and quelleWeg works on a
// copy of the fax.
class TstFMStartBilddokument : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    // Rebuilt before and destroyed after every test, so u() and liste() are only valid inside a
    // test.
    std::unique_ptr<FMStart> fenster;
    // A three-page fax TIFF stored without a file extension.
    QString fax3;
    // A two-page PDF.
    QString pdf2;

    FMStartUi &u() { return ui(*fenster); }
    imaging::Bildliste &liste() { return *u().LEADImgList1; }
    // Item texts in list order: index 0 is the cover page, index n is page n of the source.
    QStringList texte()
    {
        QStringList t;
        for (int i = 0; i < liste().Count(); ++i)
            t << liste().ItemText(i);
        return t;
    }

private slots:
    void initTestCase()
    {
        fax3 = demo.pfad(QStringLiteral("eingang/fax0815")); // no extension, as received faxes
        // The folder must exist before the TIFF is written into it.
        QDir().mkpath(demo.pfad(QStringLiteral("eingang")));
        QVERIFY(faxTiffSchreiben(fax3, 3));
        pdf2 = demo.pfad(QStringLiteral("scan.pdf"));
        pdfSchreiben(pdf2, 2);
    }
    // Resets program values and stored settings so no test sees another's state, and sets the
    // command line before the window is built and loaded; Form_Load must succeed or the test stops
    // here.
    void init()
    {
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        settings::DeleteSetting(QStringLiteral("Velmarisk"));
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
        fenster = std::make_unique<FMStart>();
        QVERIFY(fenster->Form_Load());
    }
    // Tears down in the reverse order of set-up: window first, then the database connection, the
    // fax session, the forms and the log, so the next init starts from nothing.
    void cleanup()
    {
        fenster.reset();
        cacheapi::Trennen();
        globalVelmarisk::FaxSitzung.reset();
        demo.formulare.Entladen();
        globalVelmarisk::ProgrammverlaufEntladen();
    }

    void faxOeffnen()
    {
        // Mode 12 is the fax mode; the expected list shows the cover page first and a leading
        // blank in every page text after the first.
        fenster->BilderLaden(fax3, 12);
        QCOMPARE(texte(), (QStringList{"Deckblatt", "1 von 3", " 2 von 3", " 3 von 3"}));
        QVERIFY(!liste().isHidden());
        QCOMPARE(u().ImgLstFileName->text(), fax3);
        QCOMPARE(u().ImgLstFileName->toolTip(), fax3);
        QCOMPARE(fenster->AktuelleSeite, 0);
        QVERIFY(liste().ItemSelected(0));
        // Opening marks entry 12 in both the edit menu and the context menu and leaves entry 15
        // unmarked.
        QVERIFY(u().M_Edit[12]->isChecked() && u().M_Rechts[12]->isChecked());
        QVERIFY(!u().M_Edit[15]->isChecked());
        // The log line carries the file name and the mode number separated by one blank.
        QVERIFY(protokollZeilen().contains("BilderLaden|Übergabe FileName|" + fax3 + " 12"));
    }

    void pdfUeberDenDialog()
    {
        ScriptedDialogs dialoge;
        QString titel;
        // The file dialog is answered by name: the handler records its title, selects the PDF and
        // accepts, so entry 11 then loads it.
        dialoge.onForm(QStringLiteral("LEADDlg1"), [&](QDialog &d) {
            titel = d.windowTitle();
            static_cast<QFileDialog &>(d).selectFile(pdf2);
            d.accept();
        });
        u().M_Edit[11]->trigger();
        QCOMPARE(titel, QStringLiteral("Öffnen"));
        QCOMPARE(texte(), (QStringList{"Deckblatt", "1 von 2", " 2 von 2"}));
        // Page 2 of the PDF becomes one picture in the editor's text part.
        fenster->LEADImgList1_ItemSelected(2);
        QCOMPARE(bilder(*u().RTXT), 1);
    }

    void keinFileAusgewaehlt()
    {
        ScriptedDialogs dialoge;
        // Rejecting the dialog leaves the file name empty, which BilderLaden treats as nothing
        // chosen.
        dialoge.onForm(QStringLiteral("LEADDlg1"), [](QDialog &d) { d.reject(); });
        dialoge.expectBox("Abbruch: Kein File ausgewählt");
        fenster->BilderLaden(QString(), 11);
        QVERIFY(dialoge.shown().constFirst().text.endsWith(QStringLiteral("Rücksetzen auf Normalbetrieb")));
        QCOMPARE(dialoge.shown().constFirst().title, QStringLiteral("Abbruch"));
        QCOMPARE(dialoge.shown().constFirst().icon, int(runtime::vbCritical));
        // After the cancel the window is back in normal mode with the page list hidden.
        QVERIFY(fenster->NormalModus());
        QVERIFY(liste().isHidden());
        QVERIFY(protokollZeilen().contains("BilderLaden|Kein File ausgewählt|"));
    }

    // Boxes written on a page stay with it while the user moves on and back.
    void seitenwechselBehaeltBoxen()
    {
        fenster->BilderLaden(fax3, 12);
        // A real click in the list's viewport at the centre of item 1, so the selection goes
        // through the widget's own mouse handling rather than a direct call.
        QTest::mouseClick(liste().viewport(), Qt::LeftButton, {}, liste().visualItemRect(liste().item(1)).center());
        QCOMPARE(fenster->AktuelleSeite, 1);
        QCOMPARE(bilder(*u().RTXT), 1);
        // A fax page starts with its first box at this fixed rectangle, hidden, and the page
        // counts as unchanged until something is typed.
        QCOMPARE(u().TXTEdit[1]->Rechteck(), (TwipsRect{960, 120, 3615, 375}));
        QVERIFY(u().TXTEdit[1]->isHidden());
        QVERIFY(!fenster->SeiteGeaendert);
        // On a fax page the turn entry 19 is shown and the comment entry 20 is not.
        QVERIFY(u().M_Edit[19]->isVisible() && !u().M_Edit[20]->isVisible());
        // the focus timer shows the first box once the picture is there
        QTRY_VERIFY(!u().TXTEdit[1]->isHidden());

        u().TXTEdit[1]->setText(QStringLiteral("Bitte zahlen"));
        FILE_::Bildfenster &bf = fenster->Bildfenster();
        // BoxLaden(false) adds a further box, which becomes TXTEdit[2]; its rectangle and text are
        // both checked after the round trip.
        bf.BoxLaden(false)->setRechteck({2000, 3000, 2500, 400});
        u().TXTEdit[2]->setText(QStringLiteral("Lieferung fehlt"));
        QVERIFY(fenster->SeiteGeaendert);

        // Leaving page 1 writes its page file and takes the extra box away: only entries 0 and 1
        // remain, with box 1 emptied for page 2.
        fenster->LEADImgList1_ItemSelected(2);
        QVERIFY(QFile::exists(FILE_::Seitendatei(1)));
        QCOMPARE(u().TXTEdit.size(), 2);
        QCOMPARE(u().TXTEdit[1]->Text(), QString());
        QVERIFY(liste().ItemSelected(2) && !liste().ItemSelected(1));

        // Coming back reads the page file: three entries again, with both texts and box 2's
        // rectangle as they were left.
        fenster->LEADImgList1_ItemSelected(1);
        QCOMPARE(u().TXTEdit.size(), 3);
        QCOMPARE(u().TXTEdit[1]->Text(), QStringLiteral("Bitte zahlen"));
        QCOMPARE(u().TXTEdit[2]->Text(), QStringLiteral("Lieferung fehlt"));
        QCOMPARE(u().TXTEdit[2]->Rechteck(), (TwipsRect{2000, 3000, 2500, 400}));
        QVERIFY(!u().TXTEdit[2]->isHidden());
        QCOMPARE(bilder(*u().RTXT), 1);

        // the cover page: written text, no turning offered
        fenster->LEADImgList1_ItemSelected(0);
        QVERIFY(!u().M_Edit[19]->isVisible() && u().M_Edit[20]->isVisible());
        QVERIFY(u().TXTEdit[1]->isHidden());
        QCOMPARE(bilder(*u().RTXT), 0);
    }

    // Choosing a letter while a page is shown: the page keeps its boxes and
    // the cover page stays what it was.
    void briefAufSeiteBehaeltSeite()
    {
        // The cover-page text is set first so that leaving the cover page writes page file 0 with
        // content; its bytes are kept to compare after the letter switch.
        fenster->BilderLaden(fax3, 12);
        u().RTXT->setText(QStringLiteral("Deckblatt-Text"));
        fenster->LEADImgList1_ItemSelected(2);
        const QByteArray deckblatt = lesen(FILE_::Seitendatei(0));
        QVERIFY(!deckblatt.isEmpty());
        u().TXTEdit[1]->setText(QStringLiteral("Vermerk auf Seite 2"));
        QVERIFY(fenster->SeiteGeaendert);

        // Choosing the letter kind returns to the cover page; revisiting page 2 then shows that
        // its changed box was saved on the way, and page file 0 must be unchanged byte for byte.
        u().o_Art[1]->click();
        QCOMPARE(fenster->AktuelleSeite, 0);
        QVERIFY(liste().ItemSelected(0));
        fenster->LEADImgList1_ItemSelected(2);
        QCOMPARE(u().TXTEdit[1]->Text(), QStringLiteral("Vermerk auf Seite 2"));
        QCOMPARE(lesen(FILE_::Seitendatei(0)), deckblatt);
    }

    void gedrehteSeite()
    {
        fenster->BilderLaden(fax3, 12);
        fenster->LEADImgList1_ItemSelected(3);
        // Index 3 with true writes the turned page 3 as dummy.bmp in the temporary folder, as a
        // 1-bit image.
        QVERIFY(fenster->HintergrundBildLaden(3, true));
        QVERIFY(protokollZeilen().contains("HintergrundBildLaden|Parameter ->|Index:3 Drehen:Wahr"));
        const QImage bmp(runtime::PfadVerbinden(runtime::TempVerzeichnis(), QStringLiteral("dummy.bmp")));
        QCOMPARE(bmp.depth(), 1);
        // page 3's bar (top left) is now at the bottom right
        QVERIFY(qGray(bmp.pixel(bmp.width() - 150, bmp.height() - 150)) < 128);
        // qGray above 128 means light: after the turn the top-left corner no longer holds the bar.
        QVERIFY(qGray(bmp.pixel(150, 150)) > 128);
        QVERIFY(fenster->HintergrundBildLaden(0, true)); // nothing for the cover page
    }

    // The document file written from the pages and read back gives the same
    // page files and header.
    void dokumentdateiHinUndZurueck()
    {
        // The document is filled page by page; ending on page 1 after the cover page makes sure
        // the cover page and page 3 are written as page files before they are read.
        fenster->BilderLaden(fax3, 12);
        u().o_Art[0]->click();
        u().txt_KKRNr->setText(QStringLiteral("4711"));
        u().txt_Betreff->setText(QStringLiteral("Ihre Rechnung"));
        for (int seite = 1; seite <= 3; ++seite) {
            fenster->LEADImgList1_ItemSelected(seite);
            u().TXTEdit[1]->setText(QStringLiteral("Anmerkung %1").arg(seite));
        }
        fenster->LEADImgList1_ItemSelected(0);
        u().RTXT->setText(QStringLiteral("Deckblatt-Text"));
        fenster->LEADImgList1_ItemSelected(1);
        // Page files 0 to 3 as they stand before saving; the reloaded files must equal them byte
        // for byte.
        QList<QByteArray> seiten;
        for (int i = 0; i < 4; ++i)
            seiten << lesen(FILE_::Seitendatei(i));
        const QString dok = demo.pfad(QStringLiteral("ABC.ntf"));
        // The last argument is the page count including the cover page, 4 for a three-page fax;
        // the loader returns the same count.
        QVERIFY(FILE_::SaveEditDocDB(fenster->Bildfenster(), dok, 4));

        // Kind, number and subject are changed before loading so the comparisons prove the loader
        // sets them back.
        u().txt_KKRNr->setText(QStringLiteral("0"));
        u().txt_Betreff->clear();
        u().o_Art[1]->click();
        QCOMPARE(FILE_::LoeadEditDockDB(fenster->Bildfenster(), dok), qint16(4));
        QVERIFY(u().o_Art[0]->isChecked());
        QCOMPARE(u().txt_KKRNr->text(), QStringLiteral("4711"));
        QCOMPARE(u().txt_Betreff->text(), QStringLiteral("Ihre Rechnung"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lesen(FILE_::Seitendatei(i)), seiten.at(i));
        fenster->LEADImgList1_ItemSelected(3);
        QCOMPARE(u().TXTEdit[1]->Text(), QStringLiteral("Anmerkung 3"));
    }

    // A source file that is gone: message naming file and page, a log line,
    // the page shown stays.
    void quelleWeg()
    {
        const QString kopie = demo.pfad(QStringLiteral("kopie.tif"));
        // Removed first because QFile::copy does not overwrite an existing file; working on a copy
        // keeps fax3 intact for the other tests.
        QFile::remove(kopie);
        QVERIFY(QFile::copy(fax3, kopie));
        fenster->BilderLaden(kopie, 11);
        fenster->LEADImgList1_ItemSelected(1);
        u().TXTEdit[1]->setText(QStringLiteral("bleibt"));
        QVERIFY(QFile::remove(kopie));
        ScriptedDialogs dialoge;
        dialoge.expectBox("Seite 2 der Datei " + kopie + " kann nicht angezeigt werden.");
        // Selecting page 2 fails on the missing file: the box is shown, and the window stays on
        // page 1 with its box text and its selection.
        fenster->LEADImgList1_ItemSelected(2);
        QCOMPARE(fenster->AktuelleSeite, 1);
        QCOMPARE(u().TXTEdit[1]->Text(), QStringLiteral("bleibt"));
        QVERIFY(liste().ItemSelected(1));
        // The log prefix is spelled as the code writes it.
        QVERIFY(protokollZeilen().last().startsWith("HindergrundbildLaden|Fehler Seite laden|"));
        // the page left was saved, so its boxes are not lost
        QVERIFY(QFile::exists(FILE_::Seitendatei(1)));
    }

    // "&Druck ohne Archiv" with a note on the fax page shown, each question
    // of the completeness check read for longer than the focus timer's
    // second: afterwards the page shows its note as before.
    void druckBehaeltGezeigteSeite()
    {
        fenster->BilderLaden(fax3, 12);
        fenster->LEADImgList1_ItemSelected(1);
        QTRY_VERIFY(!u().TXTEdit[1]->isHidden());
        u().TXTEdit[1]->setText(QStringLiteral("Bitte zahlen"));
        const QString pdf = demo.pfad(QStringLiteral("druck.pdf"));
        QFile::remove(pdf);
        // The print dialog's printer writes a PDF file, so the print can be checked by the file's
        // size.
        QPrinter &drucker = fenster->CmDialog1().Geraet();
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox("Deckblatt wurde noch nicht gespeichert", runtime::vbYes, 1500)
                .expectBox("Seite 2 wurde noch nicht bearbeitet", runtime::vbYes, 1500)
                .expectBox("Seite 3 wurde noch nicht bearbeitet", runtime::vbYes, 1500);
            u().M_File[6]->trigger();
        }
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(fenster->AktuelleSeite, 1);
        QVERIFY(liste().ItemSelected(1));
        QVERIFY(!u().TXTEdit[1]->isHidden());
        QCOMPARE(u().TXTEdit[1]->Text(), QStringLiteral("Bitte zahlen"));
        // After printing, the redirect to the box is still set and the button bar is bound to box
        // 1.
        QVERIFY(globalVelmarisk::Werte().FokusAufTextbox);
        QCOMPARE(u().TXButtonBar1->gebunden(), u().TXTEdit[1]);
    }

    // A new document never receives the previous one's boxes.
    void neuesDokumentOhneAlteBoxen()
    {
        fenster->BilderLaden(fax3, 12);
        fenster->LEADImgList1_ItemSelected(2);
        u().TXTEdit[1]->setText(QStringLiteral("vom alten Dokument"));
        QVERIFY(fenster->SeiteGeaendert);
        // Loading a new file while page 2 is changed must not write page file 2, and the new
        // document starts on its cover page.
        fenster->BilderLaden(pdf2, 11);
        QVERIFY(!QFile::exists(FILE_::Seitendatei(2)));
        QCOMPARE(fenster->AktuelleSeite, 0);
    }
};

VELMARISK_TEST_MAIN(TstFMStartBilddokument)
#include "tst_fmstart_bilddokument.moc"
