/*
 * Computes the main window's resize in twips. Berechnen places the subject frame below the panel
 * and the editor frame below the subject frame, then fits the editor's button bar, ruler, text,
 * page list and status bar inside the editor frame.
 */
#include "main_window/Layout.h"

namespace FMStartLayout {

int BetreffTop(const TwipsRect &fld, bool gedrueckt) { return gedrueckt ? fld.Top : fld.Top + fld.Height; }

int BausteinRahmenTop(const TwipsRect &fld) { return fld.Top + 360; }

Geometrie Berechnen(const Eingaben &e)
{
    Geometrie r;
    // L is the width the page list takes at the editor's left, 0 when the list is hidden; with the
    // design list it is 120 + 2175 = 2295.
    const int L = e.seitenlisteSichtbar ? e.LEADImgList1.Left + e.LEADImgList1.Width : 0;

    r.fr_Betreff = e.fr_Betreff;
    // Both frames span the inner width less 240; at width 16335 that is 16095, and the subject box
    // gets 15855.
    r.fr_Betreff.Width = e.scaleWidth - 240;
    r.txt_Betreff = e.txt_Betreff;
    r.txt_Betreff.Width = r.fr_Betreff.Width - 240;
    r.fr_Edit = e.fr_Edit;
    r.fr_Edit.Width = r.fr_Betreff.Width;

    r.fr_Betreff.Top = BetreffTop(e.fld_Baustein, e.bausteineGedrueckt);
    r.fr_Edit.Top = r.fr_Betreff.Top + r.fr_Betreff.Height;
    // With the panel shown, the subject top is 720 + 2295 = 3015 and the editor top is 3630; at
    // height 9000 the editor height is 9000 - 3630 - 10 = 5360.
    r.fr_Edit.Height = e.scaleHeight - r.fr_Edit.Top - 10;

    const int E = r.fr_Edit.Width;
    const int B = e.TXButtonBar1.Height;
    const int R = e.TXRuler1.Height;
    const int S = e.TXStatusBar1.Height;

    r.TXButtonBar1 = {50, 240, E - 240, B};
    r.TXRuler1 = {L + 120, B + 300, E - 240 - L, R};
    // The text gets what remains below the bar and the ruler, less 360 and the status bar;
    // continuing the example, 5360 - 360 - 495 - 495 - 375 = 3635.
    r.RTXT = {L + 120, B + R + 300, E - 240 - L, r.fr_Edit.Height - 360 - B - R - S};
    r.LEADImgList1 = {120, r.RTXT.Top, e.LEADImgList1.Width, r.RTXT.Height};
    r.ImgLstFileName = {120, r.TXRuler1.Top, r.LEADImgList1.Width, e.ImgLstFileName.Height};
    r.TXStatusBar1 = {L + 120, r.RTXT.Top + r.RTXT.Height, r.RTXT.Width, S};
    return r;
}

TwipsRect AnredeKnopf(const TwipsRect &knopf, const TwipsRect &fr, const TwipsRect &anrede)
{
    TwipsRect r = knopf;
    r.Top = fr.Top + anrede.Top - 80;
    r.Left = fr.Left + anrede.Left + anrede.Width + 105;
    return r;
}

} // namespace FMStartLayout
