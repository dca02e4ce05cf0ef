/*
 * Lays out the print preview in twips, reading and writing one Zustand that the caller then
 * applies to its controls. FormResize places the page area and bars, then either fits the pictures
 * (zoom 0) or positions page 1 by the scroll values. SetZoom sizes page 1 from the stored page
 * size and then calls FormResize.
 */
#include "documents/Vorschaurechnung.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace vorschau {

namespace {

int r(double x) { return qRound(x); }

void einpassen(Zustand &z)
{
    const double W = z.picMain.Width;
    const double H = z.picMain.Height;
    const double PW = z.seitenBreite;
    const double PH = z.seitenHoehe;
    if (PW <= 0 || PH <= 0) {
        return;
    }
    if (z.TwoPages) {
        // Two pages keep 100 twips outside and 200 between them. With W 10400 and a 12000 x 15600
        // page, w is 5000 and the height 6500, which fits H - 300 at H 8000: Left is 100 and 5200,
        // Top 750. A height that is too tall is capped instead, and the free width is spread in
        // thirds.
        double w = (W - 400) / 2;
        double hgt = w * PH / PW;
        if (H - 300 >= hgt) {
            z.picPage1.Left = 100;
            z.picPage2.Left = r(w + 200);
            z.picPage1.Top = z.picPage2.Top = r((H - hgt) / 2);
        } else {
            hgt = H - 300;
            w = hgt * PW / PH;
            z.picPage1.Left = r((W - 2 * w) / 3);
            z.picPage2.Left = r((W - 2 * w) / 3 * 2 + w);
            z.picPage1.Top = z.picPage2.Top = 100;
        }
        // A window too small for a size of at least one twip keeps the previous sizes.
        if (w >= 1 && hgt >= 1) {
            z.picPage1.Width = z.picPage2.Width = r(w);
            z.picPage1.Height = z.picPage2.Height = r(hgt);
        }
    } else {
        double hgt = H - 300;
        double w = hgt * PW / PH;
        if (W - 300 >= w) {
            z.picPage1.Top = 100;
            z.picPage1.Left = r((W - w) / 2);
        } else {
            w = W - 300;
            hgt = w * PH / PW;
            z.picPage1.Left = 100;
            z.picPage1.Top = r((H - hgt) / 2);
        }
        if (w >= 1 && hgt >= 1) {
            z.picPage1.Width = r(w);
            z.picPage1.Height = r(hgt);
        }
    }
}

void bereich(Rollbalken &b, int bild, int flaeche)
{
    // d is how far the picture plus a 200-twip margin overruns the area, and only a positive d
    // changes the range. A 16000 picture in an 8000 area gives Max 8200, LargeChange 4049 and
    // SmallChange 1640. Value is clamped either way.
    const int d = bild + 200 - flaeche;
    if (d > 0) {
        b.Max = d;
        b.LargeChange = r(static_cast<double>(flaeche) / (bild + 200) * b.Max);
        b.SmallChange = r(b.Max * 0.2);
    }
    b.Value = std::clamp(b.Value, 0, std::max(b.Max, 0));
}

int begrenzt(const Rollbalken &b, int wert) { return std::clamp(wert, 0, std::max(b.Max, 0)); }

} // namespace

void FormResize(Zustand &z)
{
    const int h = z.innenHoehe - z.frameHoehe;
    z.picMain = {0, z.frameHoehe, z.innenBreite, std::max(h, 0)};
    z.scrollV.Left = z.innenBreite - z.scrollV.Width;
    z.scrollV.Top = z.frameHoehe;
    z.scrollV.Height = std::max(h - z.scrollH.Height, 0);
    z.scrollH.Left = 0;
    z.scrollH.Top = z.innenHoehe - z.scrollH.Height;
    z.scrollH.Width = std::max(z.innenBreite - z.scrollV.Width, 0);

    // Fitted mode returns before the scroll ranges are touched.
    if (z.ZoomLevel == 0) {
        einpassen(z);
        return;
    }
    // The ranges use the area before it shrinks by the bars, and the area shrinks only when that
    // leaves a positive size.
    bereich(z.V, z.picPage1.Height, z.picMain.Height);
    bereich(z.H, z.picPage1.Width, z.picMain.Width);
    if (z.picMain.Width - z.scrollV.Width > 0) {
        z.picMain.Width -= z.scrollV.Width;
    }
    if (z.picMain.Height - z.scrollH.Height > 0) {
        z.picMain.Height -= z.scrollH.Height;
    }
    const double x = (z.picMain.Width - z.picPage1.Width) / 2.0;
    const double y = (z.picMain.Height - z.picPage1.Height) / 2.0;
    // A margin under 100 twips turns scrolling on and places the picture by the scroll value;
    // otherwise the picture is centred.
    z.H.Enabled = x < 100;
    z.picPage1.Left = z.H.Enabled ? 100 - z.H.Value : r(x);
    z.V.Enabled = y < 100;
    z.picPage1.Top = z.V.Enabled ? 100 - z.V.Value : r(y);
}

bool SetZoom(Zustand &z, int level)
{
    if (level < 0 || level > 2) {
        return false;
    }
    z.ZoomLevel = level;
    if (level > 0) {
        const double f = level == 1 ? 0.75 : 1.0;
        z.picPage1.Width = r(z.seitenBreite * f);
        z.picPage1.Height = r(z.seitenHoehe * f);
        // These maxima may be negative. bereich then keeps them, and clamping treats them as 0.
        z.V.Max = r(z.picPage1.Height + 200 - z.picMain.Height);
        z.H.Max = r(z.picPage1.Width + 200 - z.picMain.Width);
    }
    FormResize(z);
    return true;
}

void ScrollHAendern(Zustand &z, int wert)
{
    z.H.Value = begrenzt(z.H, wert);
    z.picPage1.Left = 100 - z.H.Value;
}

void ScrollVAendern(Zustand &z, int wert)
{
    z.V.Value = begrenzt(z.V, wert);
    z.picPage1.Top = 100 - z.V.Value;
}

void KlickPositionen(Zustand &z, double x, double y, int breiteVorher, int hoeheVorher)
{
    if (z.ZoomLevel <= 0 || breiteVorher <= 0 || hoeheVorher <= 0) {
        return;
    }
    // A scroll bar reports a change only when its position really moves.
    const int h = begrenzt(z.H, r(x / breiteVorher * z.H.Max));
    // h is the click's fraction of the old width times Max: x 3000 of 6000 with Max 4000 gives
    // 2000.
    if (h != z.H.Value) {
        ScrollHAendern(z, h);
    }
    const int v = begrenzt(z.V, r(y / hoeheVorher * z.V.Max));
    if (v != z.V.Value) {
        ScrollVAendern(z, v);
    }
}

int FitZoomFactor(const TwipsRect &bild, double seitenBreite, double seitenHoehe)
{
    if (seitenBreite <= 0 || seitenHoehe <= 0) {
        return 0;
    }
    const int zh = r(bild.Height * 100.0 / seitenHoehe);
    const int zw = r(bild.Width * 100.0 / seitenBreite);
    // The smaller percentage decides. When they are equal the width branch applies, where a value
    // under 10 gives 0. A 6000 x 7800 picture for a 12000 x 15600 page gives 50.
    if (zh < zw) {
        return std::max(zh, 0);
    }
    return zw < 10 ? 0 : zw;
}

} // namespace vorschau
