// Image-document pages in the main window: loading a scan or fax as a new
// document, the page list, showing a page's picture, moving between pages
// and the focus timer that shows the first box once the picture is there.

#include "main_window/FMStart.h"
#include "main_window/FMStartBildfenster.h"
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartUi.h"
#include "main_window/Layout.h"
#include "main_window/TXEinstellen.h"

#include "documents/Bilddokument.h"
#include "forms/MessageBox.h"
#include "imaging/Bilddatei.h"
#include "imagingwidgets/Bildliste.h"
#include "imagingwidgets/Oeffnendialog.h"
#include "runtime/Pfade.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;
namespace M = FMStartMenue;

namespace {

// Every page picture is written to this one temp file, overwriting the previous page's picture.
QString dummyBmp() { return runtime::PfadVerbinden(runtime::TempVerzeichnis(), QStringLiteral("dummy.bmp")); }

// "Deckblatt", "1 von 3", " 2 von 3", " 3 von 3".
QString vorschautext(int i, int anzahl)
{
    if (i == 0)
        return QStringLiteral("Deckblatt");
    // The count excludes the cover: with n = 4 the suffix is " von 3", and pages from 2 upwards
    // get a leading space.
    const QString von = QStringLiteral(" von ") + QString::number(anzahl - 1);
    return i == 1 ? QStringLiteral("1") + von : QLatin1Char(' ') + QString::number(i) + von;
}

// A missing thumbnail picture still needs its item, or every page would
// move up by one.
void VorschauEinfuegen(imaging::Bildliste &liste, const QString &bild)
{
    if (liste.Insert(bild, 1, 1) == 0)
        liste.addItem(QString());
}

// Names the list's source above it, labels its items and shows both.
void SeitenlisteZeigen(FMStartUi &ui, const QString &quelle)
{
    imaging::Bildliste &liste = *ui.LEADImgList1;
    ui.ImgLstFileName->setText(quelle);
    ui.ImgLstFileName->setToolTip(quelle);
    const int n = liste.Count();
    for (int i = 0; i < n; ++i)
        liste.setItemText(i, vorschautext(i, n));
    ui.ImgLstFileName->show();
    liste.show();
}

} // namespace

// m_bildfenster must point to a live window whenever this is called.
FILE_::Bildfenster &FMStart::Bildfenster() { return *m_bildfenster; }

void FMStart::BilderLaden(const QString &Datei, int Index)
{
    Protokoll(QStringLiteral("BilderLaden"), QStringLiteral("Übergabe FileName"),
              Datei + QLatin1Char(' ') + QString::number(Index));
    // The previous document's boxes must never be saved into this one's pages.
    SeiteGeaendert = false;
    globalVelmarisk::TXEinstellen(*this, false, true);
    ui->RTXT->Leeren();
    FILE_::SeitendateienLoeschen();
    // In both menus, only the entry whose index equals Index is checked, from ScanBearbeiten to
    // Normal.
    for (int i = M::ScanBearbeiten; i <= M::Normal; ++i) {
        ui->M_Edit[size_t(i)]->setChecked(i == Index);
        ui->M_Rechts[size_t(i)]->setChecked(i == Index);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the wait cursor on every return below, including the cancel path.
    const auto zeigerZurueck = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    imaging::Oeffnendialog &dlg = *ui->LEADDlg1;
    dlg.DialogTitle = QStringLiteral("Öffnen");
    dlg.Filter = QStringLiteral("Scanfile Bildformat oder Acrobat (*.tif;*.pdf)|*.tif;*.pdf");
    dlg.InitialDir = Werte().ParDirScan;
    if (!Datei.isEmpty()) {
        dlg.FileName = Datei;
    } else {
        // The arrow cursor is pushed over the wait cursor only while the dialog is open; restoring
        // it brings the wait cursor back.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        dlg.ShowOpen(this);
        QApplication::restoreOverrideCursor();
    }
    Protokoll(QStringLiteral("BilderLaden"), QStringLiteral("FileName"), dlg.FileName);

    // Cancelling comes after the editor and the page files have already been cleared;
    // M_edit_Click(M::Normal) returns the window to normal mode.
    if (dlg.FileName.isEmpty()) {
        runtime::MsgBox(QStringLiteral("Abbruch: Kein File ausgewählt\r\nRücksetzen auf Normalbetrieb"),
                        runtime::vbCritical, QStringLiteral("Abbruch"));
        Protokoll(QStringLiteral("BilderLaden"), QStringLiteral("Kein File ausgewählt"), QString());
        M_edit_Click(M::Normal);
        return;
    }
    // HintergrundBildLaden and the page count in LEADImgList1_ItemSelected read the source file
    // from m_quelldatei.
    m_quelldatei = dlg.FileName;
    BildSeitenlisteAufbauen(m_quelldatei);
    o_Art_Click(Werte().Versandart);
    Form_Resize();
    Werte().FokusAufTextbox = true;
    // Emptying the editor above is no change of a page of the new document.
    SeiteGeaendert = false;
    // Because SeiteGeaendert is false, selecting the cover saves nothing and only shows page 0.
    LEADImgList1_ItemSelected(0);
}

void FMStart::BildSeitenlisteAufbauen(const QString &datei)
{
    imaging::Bildliste &liste = *ui->LEADImgList1;
    liste.Clear();
    const QString deckblatt =
        runtime::PfadVerbinden(runtime::WindowsPfadAbbilden(Werte().ParDirDeckbl), QStringLiteral("Deckblatt.bmp"));
    VorschauEinfuegen(liste, deckblatt);
    QString fehler;
    // An error while reading the source is only logged; the list is still shown with whatever
    // Insert added after the cover.
    liste.Insert(datei, 1, -1, &fehler);
    if (!fehler.isEmpty())
        Protokoll(QStringLiteral("BilderLaden"), QStringLiteral("Fehler Seitenliste"), fehler);
    SeitenlisteZeigen(*ui, datei);
    liste.setItemSelected(0, true);
}

void FMStart::ArchivSeitenlisteAufbauen(int seiten)
{
    imaging::Bildliste &liste = *ui->LEADImgList1;
    FILE_::Bildfenster &bf = Bildfenster();
    liste.Clear();
    const QString verzeichnis = runtime::WindowsPfadAbbilden(Werte().ParDirDeckbl);
    const auto vorschau = [&](const QString &bild) {
        VorschauEinfuegen(liste, runtime::PfadVerbinden(verzeichnis, bild));
    };
    vorschau(QStringLiteral("Deckblatt.bmp"));
    // For seiten = 3 the list gets Deckblatt.bmp and then Anhang.bmp twice, and LoadDummy runs for
    // "1" and "2"; the cover counts as one of the pages.
    for (int i = 1; i < seiten; ++i) {
        FILE_::LoadDummy(bf, QString::number(i));
        vorschau(QStringLiteral("Anhang.bmp"));
    }
    m_quelldatei.clear();
    SeitenlisteZeigen(*ui, QStringLiteral("Archivfile"));
    Form_Resize();
    o_Art_Click(Werte().Versandart);
    liste.setItemSelected(0, true);
    // Whatever was shown before is no page of this document: nothing to save.
    SeiteGeaendert = false;
    LEADImgList1_ItemSelected(0);
    // After the selection, page 0's file is loaded into the picture window, and the flag is
    // cleared again because loading is no edit.
    FILE_::LoadEditDoc(bf, FILE_::Seitendatei(0));
    SeiteGeaendert = false;
}

bool FMStart::HintergrundBildLaden(int Index, bool Drehen)
{
    // The cover has no background picture, so it counts as loaded.
    if (Index == 0)
        return true;
    Protokoll(QStringLiteral("HintergrundBildLaden"), QStringLiteral("Parameter ->"),
              QStringLiteral("Index:") + QString::number(Index) + QStringLiteral(" Drehen:")
                  + (Drehen ? QStringLiteral("Wahr") : QStringLiteral("Falsch")));
    imaging::Bildliste &liste = *ui->LEADImgList1;
    const imaging::Seitenbild seite = imaging::SeiteLaden(m_quelldatei, Index);
    Protokoll(QStringLiteral("HindergrundbildLaden"), QStringLiteral("Seiten Index von File"), m_quelldatei);
    if (!seite.ok()) {
        // A source file that is gone or a page it does not have: the
        // document stays as it was.
        Protokoll(QStringLiteral("HindergrundbildLaden"), QStringLiteral("Fehler Seite laden"), seite.fehler);
        runtime::MsgBox(QStringLiteral("Seite %1 der Datei %2 kann nicht angezeigt werden.\r\n%3")
                            .arg(Index)
                            .arg(m_quelldatei, seite.fehler),
                        runtime::vbCritical);
        return false;
    }
    // value(1) gives a null pointer instead of failing when slot 1 is missing.
    if (ui->TXTEdit.value(1))
        ui->TXTEdit[1]->hide();
    // On the BMP-writing error path below the list pointer is put back. After a successful insert
    // this function does not change it back.
    liste.setMousePointer(imaging::Bildliste::ZeigerBeschaeftigt);
    const QImage bild = Drehen ? imaging::HalbeDrehung(seite.bild) : seite.bild;
    const QString bmp = dummyBmp();
    Protokoll(QStringLiteral("HindergrundbildLaden"), QStringLiteral("als BMP Speichern"), bmp);
    if (const auto geschrieben = imaging::BmpSchreiben(bild, bmp); !geschrieben) {
        Protokoll(QStringLiteral("HindergrundbildLaden"), QStringLiteral("Fehler BMP Speichern"),
                  geschrieben.fehler().Beschreibung());
        liste.setMousePointer(imaging::Bildliste::ZeigerStandard);
        return false;
    }
    globalVelmarisk::TXEinstellen(*this, true, false, nullptr, true);
    ui->RTXT->Leeren();
    Werte().FokusAufTextbox = false;
    // The picture is inserted at position 0 in free edit mode, then the mode is set to
    // EditHintergrundGesperrt.
    ui->RTXT->setEditMode(textcontrol::TextControl::EditFrei);
    ui->RTXT->SetFocus();
    ui->RTXT->setSelStart(0);
    Protokoll(QStringLiteral("HindergrundbildLaden"), QStringLiteral("als Objekt einfügen"), bmp);
    ui->RTXT->BildEinfuegen(bmp, 100, 100);
    ui->RTXT->setEditMode(textcontrol::TextControl::EditHintergrundGesperrt);
    Werte().FokusAufTextbox = true;
    // The focus timer is started only after a successful insert; every failure path returns before
    // this.
    ui->TimerFocusNachBildLaden->start();
    return true;
}

void FMStart::BildMenuesSetzen(bool anlage)
{
    // The edit menu and the right-click menu are kept alike.
    for (auto *menue : {&ui->M_Edit, &ui->M_Rechts}) {
        (*menue)[M::HintergrundDrehen]->setVisible(anlage);
        (*menue)[M::KommentarEinfuegen]->setVisible(!anlage);
        if (!anlage)
            (*menue)[M::KommentarEinfuegen - 2]->setVisible(true); // the separator before it
    }
}

void FMStart::LEADImgList1_ItemSelected(int nIndex)
{
    FILE_::Bildfenster &bf = Bildfenster();
    imaging::Bildliste &liste = *ui->LEADImgList1;
    BildMenuesSetzen(nIndex != 0);
    // Edits to the current page are written to its page file before anything else. That is why the
    // error path below may clear SeiteGeaendert without losing them.
    if (SeiteGeaendert)
        FILE_::SaveEditDoc(bf, FILE_::Seitendatei(AktuelleSeite));

    const QString seitendatei = FILE_::Seitendatei(nIndex);
    const bool hatSeitendatei = QFileInfo::exists(seitendatei);
    // A page that cannot be shown leaves the page shown as it is.
    if (nIndex != 0 && !hatSeitendatei) {
        const runtime::Ergebnis<int> anzahl = imaging::Seitenzahl(m_quelldatei);
        // When counting fails, seiten is -1, so every page index from 1 up takes the error path
        // and reports the count error's text. Example: a 3-page file and nIndex 4 give 3 < 4 and
        // the message "hat keine Seite 4 (sie hat 3 Seiten)".
        const int seiten = anzahl.wertOder(-1);
        QString fehler = anzahl ? QString() : anzahl.fehler().Beschreibung();
        if (seiten < nIndex) {
            if (fehler.isEmpty())
                fehler = QStringLiteral("Die Datei %1 hat keine Seite %2 (sie hat %3 Seiten).")
                             .arg(m_quelldatei)
                             .arg(nIndex)
                             .arg(seiten);
            Protokoll(QStringLiteral("HindergrundbildLaden"), QStringLiteral("Fehler Seite laden"), fehler);
            runtime::MsgBox(QStringLiteral("Seite %1 der Datei %2 kann nicht angezeigt werden.\r\n%3")
                                .arg(nIndex)
                                .arg(m_quelldatei, fehler),
                            runtime::vbCritical);
            SeiteGeaendert = false;
            BildMenuesSetzen(AktuelleSeite != 0);
            // The selection goes back to the page that is still shown.
            for (int i = 0; i < liste.Count(); ++i)
                liste.setItemSelected(i, i == AktuelleSeite);
            return;
        }
    }

    ui->RTXT->Leeren();
    // AktuelleSeite changes only after the old page has been saved under its own index.
    AktuelleSeite = nIndex;
    SeiteGeaendert = false;
    for (int i = 0; i < liste.Count(); ++i)
        liste.setItemSelected(i, i == nIndex);
    const bool brief = ui->o_Art[1]->isChecked();
    // Pages get the page setup; the cover gets the letter flag from o_Art[1].
    if (nIndex != 0)
        globalVelmarisk::TXEinstellen(*this, true, false);
    else
        globalVelmarisk::TXEinstellen(*this, false, brief);
    ui->RTXT->setEnabled(true);
    ui->RTXT->SetFocus();
    bf.BoxenEntladen(false);

    // When no page file exists, the page is built from the source picture (for the cover
    // HintergrundBildLaden returns at once), and the box is reset to its design rectangle,
    // emptied, uncoloured and hidden.
    if (!hatSeitendatei) {
        HintergrundBildLaden(nIndex, false);
        textcontrol::TextControl &box = *ui->TXTEdit[1];
        box.setRechteck(FMStartLayout::Entwurf::TXTEdit1);
        box.setText(QString());
        box.setForeColor(0);
        box.hide();
        Werte().FokusAufTextbox = false;
        SeiteGeaendert = false;
        return;
    }
    FILE_::LoadEditDoc(bf, seitendatei);
    if (nIndex != 0) {
        Werte().FokusAufTextbox = true;
    } else {
        // For the cover, the cover setup runs again after the page file is loaded; then the box is
        // hidden and the focus goes to RTXT.
        globalVelmarisk::TXEinstellen(*this, false, brief);
        Werte().FokusAufTextbox = false;
        ui->TXTEdit[1]->hide();
        ui->RTXT->SetFocus();
    }
    // Boxes are shown on every page except the cover, and on the cover only when the comment menu
    // entry is checked. The loop starts at 1 because slot 0 is null.
    if (nIndex != 0 || ui->M_Edit[M::KommentarEinfuegen]->isChecked()) {
        for (int i = 1; i < ui->TXTEdit.size(); ++i) {
            ui->TXTEdit[i]->show();
            ui->TXTEdit[i]->SetFocus();
        }
    }
    // Loading fills the controls; that is no change of the page.
    SeiteGeaendert = false;
}
