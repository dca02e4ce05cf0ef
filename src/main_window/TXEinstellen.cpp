#include "main_window/TXEinstellen.h"

#include "main_window/FMStart.h"
#include "session/Programmwerte.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"

namespace globalVelmarisk {

namespace {

using textcontrol::TextControl;

// Page background for floating boxes. The shown page's box, its focus
// redirect and the bars belong to RTXT's set-up: the off-screen editor,
// set up for every page that is printed, leaves the page on screen as it is.
void BildBearbeitungEinrichten(FMStart &f, TextControl &ed, std::optional<bool> ausblenden)
{
    ed.setPageMarginT(0);
    ed.setPageMarginB(0);
    ed.setPageMarginL(0);
    ed.setPageMarginR(0);
    const bool gezeigt = &ed == f.RTXT();
    if (ausblenden && gezeigt) {
        if (f.TXTEdit().value(1)) {
            f.TXTEdit()[1]->setVisible(!*ausblenden);
        }
        Werte().FokusAufTextbox = !*ausblenden;
    }
    ed.setViewMode(TextControl::ViewNormal);
    ed.setEditMode(TextControl::EditHintergrundGesperrt);
    if (gezeigt) {
        TXLeistenZuordnen(f, 1);
    }
}

// Text work.
void TextarbeitEinrichten(FMStart &f, TextControl &ed)
{
    const auto &w = Werte();
    ed.setPageMarginT(w.RandOben);
    ed.setPageMarginB(w.RandUnten);
    ed.setPageMarginL(w.RandLinks);
    ed.setPageMarginR(w.RandRechts);
    const bool gezeigt = &ed == f.RTXT();
    if (gezeigt) {
        if (f.TXTEdit().value(1)) {
            f.TXTEdit()[1]->setVisible(false);
        }
        Werte().FokusAufTextbox = false;
    }
    ed.setViewMode(w.Versandart == 1 ? TextControl::ViewSeiten : TextControl::ViewNormal);
    ed.setEnabled(true);
    ed.setEditMode(TextControl::EditFrei);
    if (gezeigt) {
        TXLeistenZuordnen(f, -1);
    }
}

// Header and footer on.
void KopfUndFussAn(TextControl &ed)
{
    if (ed.HeaderFooter() != TextControl::KopfFussAn) {
        ed.setHeaderFooter(TextControl::KopfFussAn);
    }
    ed.setHeaderFooterStyle(1);
}

// Header and footer off.
void KopfUndFussAus(TextControl &ed)
{
    ed.HeaderFooterActivate(TextControl::TeilText);
    ed.setHeaderFooter(TextControl::KopfFussAus);
}

} // namespace

void TXEinstellen(FMStart &f, bool bild, bool kopfUndFuss, TextControl *editor, std::optional<bool> ausblenden)
{
    TextControl &ed = editor ? *editor : *f.RTXT();
    if (!bild && !kopfUndFuss) {
        TextarbeitEinrichten(f, ed);
        KopfUndFussAus(ed);
    } else if (!bild) {
        TextarbeitEinrichten(f, ed);
        KopfUndFussAn(ed);
        TextarbeitEinrichten(f, ed);
    } else if (!kopfUndFuss) {
        BildBearbeitungEinrichten(f, ed, ausblenden);
        KopfUndFussAus(ed);
        KopfUndFussAus(ed);
    } else {
        BildBearbeitungEinrichten(f, ed, ausblenden);
        KopfUndFussAus(ed);
        KopfUndFussAn(ed);
        TextarbeitEinrichten(f, ed);
    }
    ed.SetFocus();
}

bool TXLeistenZuordnen(FMStart &f, int index)
{
    TextControl *ed = index == -1 ? f.RTXT() : f.TXTEdit().value(index);
    if (!ed || index == 0) {
        return false;
    }
    ed->setButtonBarHandle(f.TXButtonBar1());
    ed->setRulerHandle(f.TXRuler1());
    ed->setStatusBarHandle(f.TXStatusBar1());
    return true;
}

} // namespace globalVelmarisk
