/*
 * Prints text-control pages and image-document pages, each run as one printer job through
 * druck::Drucker. DruckenNachDialog presets and shows the printer dialog, then passes the chosen
 * range and copy count to SeitenDrucken. SeitenDrucken switches the control's print device to the
 * job's painter for the run. PrintEditDoc loads a Bildseiten page by page, scrolls its background
 * to the top-left, and prints the background and then its boxes. Both end in abschliessen, which
 * closes the job or shows a message box.
 */
#include "documents/Drucken.h"

#include "documents/Bilddokument.h"
#include "documents/Bildfenster.h"
#include "druck/Drucker.h"
#include "druck/Druckerdialog.h"
#include "forms/MessageBox.h"
#include "session/DBZugriff.h"
#include "textcontrol/TextControl.h"

#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>

#include <cmath>

namespace FILE_ {

namespace {

// The paper the document is laid out on, as the printer's default.
void papierVomDokument(const textcontrol::TextControl &steuerelement, QPrinter &geraet)
{
    // Twips become inches (1440 per inch) and then points (72 per inch): a 12240 x 15840 page is
    // 8.5 x 11 inches, or 612 x 792 points. FuzzyMatch lets Qt take a standard size close to that.
    // A zero or negative size leaves the printer's page as it was.
    const QSizeF zoll(steuerelement.PageWidth() / 1440.0, steuerelement.PageHeight() / 1440.0);
    if (zoll.width() > 0 && zoll.height() > 0) {
        const QPageSize passend(QSize(qRound(zoll.width() * 72), qRound(zoll.height() * 72)), QString(),
                                QPageSize::FuzzyMatch);
        geraet.setPageSize(passend);
    }
}

void auftragsname(QPrinter &geraet)
{
    // A job is named only when the caller set no name, so a name given beforehand is kept.
    if (geraet.docName().isEmpty()) {
        geraet.setDocName(QStringLiteral("Velmarisk"));
    }
}

bool abschliessen(druck::Drucker &drucker, QPrinter &geraet, bool gedruckt)
{
    // EndDoc is called only when a page was drawn. A job with nothing printed, or an EndDoc that
    // returns false, ends in the message box and false.
    if (gedruckt && drucker.EndDoc()) {
        return true;
    }
    // The user would otherwise wait for sheets that never come.
    runtime::MsgBox(QStringLiteral("Der Druckauftrag konnte nicht an den Drucker \"%1\" übergeben werden.")
                        .arg(geraet.printerName()),
                    runtime::vbExclamation, QStringLiteral("Drucken"));
    return false;
}

// VB's rounding: a half goes to the even neighbour.
int rundenGerade(double x) { return static_cast<int>(std::nearbyint(x)); }

} // namespace

bool SeitenDrucken(textcontrol::TextControl &steuerelement, QPrinter &geraet, int vonSeite, int bisSeite, int kopien)
{
    // A reversed range, or fewer than one copy, returns false before any job is opened.
    if (bisSeite < vonSeite || kopien < 1) {
        return false;
    }
    auftragsname(geraet);
    druck::Drucker drucker(geraet);
    bool gedruckt = false;
    // The control's own print device is restored after the loop, so printing leaves the control as
    // it found it.
    QPainter *vorher = steuerelement.PrintDevice();
    // Copies run outside and pages inside: pages 2..3 in two copies come out as 2, 3, 2, 3.
    // NeueSeite is called between sheets (three times) and never after the last sheet.
    for (int kopie = 1; kopie <= kopien; ++kopie) {
        for (int seite = vonSeite; seite <= bisSeite; ++seite) {
            // A page is drawn only when LeereZeile returns true; gedruckt records that at least
            // one page was drawn.
            if (drucker.LeereZeile()) {
                steuerelement.setPrintDevice(drucker.hDC());
                steuerelement.PrintPage(seite);
                gedruckt = true;
            }
            if (!(kopie == kopien && seite == bisSeite)) {
                drucker.NeueSeite();
            }
        }
    }
    steuerelement.setPrintDevice(vorher);
    return abschliessen(drucker, geraet, gedruckt);
}

bool DruckenNachDialog(textcontrol::TextControl &steuerelement, druck::Druckerdialog &dialog,
                       const std::function<void()> &nachDialog)
{
    int von = 1;
    int bis = steuerelement.CurrentPages();
    dialog.Copies = 1;
    dialog.FromPage = 1;
    dialog.ToPage = bis;
    dialog.Min = 1;
    dialog.Max = bis;
    dialog.Flags = druck::Druckerdialog::cdlPDHidePrintToFile | druck::Druckerdialog::cdlPDNoSelection;
    dialog.CancelError = true;
    papierVomDokument(steuerelement, dialog.Geraet());
    if (!dialog.ShowPrinter()) {
        return false;
    }
    // The dialog's range counts only when the user picked page numbers; otherwise the preset
    // 1..CurrentPages is printed.
    if (dialog.Flags & druck::Druckerdialog::cdlPDPageNums) {
        von = dialog.FromPage;
        bis = dialog.ToPage;
    }
    if (nachDialog) {
        nachDialog();
    }
    return SeitenDrucken(steuerelement, dialog.Geraet(), von, bis, dialog.Copies);
}

void PrintDocument(textcontrol::TextControl &steuerelement, druck::Druckerdialog &dialog)
{
    DruckenNachDialog(steuerelement, dialog);
}

void ZurueckScrollen(textcontrol::TextControl &steuerelement)
{
    // The step is 1 - p/10, rounded half to even. For p = 30 the step is -2, giving positions 30,
    // 28, ..., 0. With a step of 0 or more, position 0 is set only when p is already 0 or less.
    const int p = steuerelement.ScrollPosY();
    const int s = rundenGerade(1.0 - p / 10.0);
    if (s < 0) {
        for (int wert = p; wert >= 0; wert += s) {
            steuerelement.setScrollPosY(wert);
        }
    } else if (p <= 0) {
        steuerelement.setScrollPosY(0);
    }
}

FensterSeiten::FensterSeiten(Bildfenster &fenster, int anzahl)
    : m_fenster(fenster)
    , m_anzahl(anzahl)
{}

void FensterSeiten::SeiteLaden(int seite)
{
    // For page 1 the letter option decides whether there are header and footer; a missing button
    // counts as unchecked.
    if (seite == 1) {
        const QRadioButton *brief = m_fenster.o_Art(1);
        m_fenster.TXEinstellen(false, brief && brief->isChecked(), true);
    } else {
        m_fenster.TXEinstellen(true, false, true);
    }
    // A page file that cannot be read is reported there; printing goes on.
    LoadDummy(m_fenster, QString::number(seite - 1));
}

textcontrol::TextControl &FensterSeiten::Hintergrund() { return m_fenster.Hintergrund(true); }

QList<textcontrol::TextControl *> FensterSeiten::Boxen()
{
    QList<textcontrol::TextControl *> boxen;
    for (int j = 1; j <= m_fenster.BoxAnzahl(true); ++j) {
        boxen << m_fenster.Box(true, j);
    }
    return boxen;
}

bool PrintEditDoc(int seite, Bildseiten &seiten, QPrinter &geraet)
{
    // -1 selects pages 1..Anzahl(). A seite of 0, or an empty document, fails the check below
    // before a job is opened.
    const int von = seite == -1 ? 1 : seite;
    const int bis = seite == -1 ? seiten.Anzahl() : seite;
    if (von < 1 || bis < von) {
        return false;
    }
    auftragsname(geraet);
    druck::Drucker drucker(geraet);
    bool gedruckt = false;
    for (int i = von; i <= bis; ++i) {
        seiten.SeiteLaden(i);
        textcontrol::TextControl &hintergrund = seiten.Hintergrund();
        if (i == 1) {
            // Brings the header's height up to date before the cover page is drawn.
            hintergrund.HeaderFooterSelect(1);
            cacheapi::Warten(10);
            hintergrund.HeaderFooterSelect(0);
        }
        ZurueckScrollen(hintergrund);
        // After the vertical scroll-back, the horizontal position steps down one at a time to 0.
        for (int x = hintergrund.ScrollPosX(); x >= 0; --x) {
            hintergrund.setScrollPosX(x);
        }
        // The paper is taken only from the first page printed.
        if (i == von) {
            papierVomDokument(hintergrund, geraet);
        }
        if (drucker.LeereZeile()) {
            QPainter *dc = drucker.hDC();
            hintergrund.setPrintDevice(dc);
            hintergrund.Refresh();
            hintergrund.PrintPage(1);
            for (textcontrol::TextControl *box : seiten.Boxen()) {
                // Null entries, and boxes whose ForeColor is not 0, are skipped. Each printed box
                // gets its Left and Top as page margins so it lands at its place on the sheet, and
                // its print device is cleared afterwards.
                if (!box || box->ForeColor() != 0) {
                    continue;
                }
                box->setPrintDevice(dc);
                box->setPageMarginL(box->Left());
                box->setPageMarginT(box->Top());
                box->PrintPage(1);
                box->setPrintDevice(nullptr);
            }
            hintergrund.setPrintDevice(nullptr);
            gedruckt = true;
        }
        drucker.NeueSeite();
    }
    return abschliessen(drucker, geraet, gedruckt);
}

} // namespace FILE_
