#pragma once
// The print preview's layout arithmetic in twips, free of widgets: where
// the page area, the scroll bars and the two page pictures go for a window
// size, a zoom level and the scroll positions, and which print zoom fills a
// picture. frmPrintPreview applies the results to its controls.

#include "runtime/Twips.h"

namespace vorschau {

using runtime::TwipsRect;

struct Rollbalken {
    int Max = 0;
    int LargeChange = 1;
    int SmallChange = 1;
    int Value = 0;
    bool Enabled = true;
};

// Everything the layout reads and writes.
struct Zustand {
    // Window and fixed parts.
    int innenBreite = 0;
    int innenHoehe = 0;
    int frameHoehe = 0;
    // The page of the control when the preview opened.
    int seitenBreite = 0;
    int seitenHoehe = 0;
    int ZoomLevel = 0; // 0 fitted, 1 75 %, 2 100 %
    bool TwoPages = false;

    TwipsRect picMain;
    TwipsRect picPage1;
    TwipsRect picPage2;
    TwipsRect scrollV{0, 0, 255, 0};
    TwipsRect scrollH{0, 0, 0, 255};
    Rollbalken V;
    Rollbalken H;
};

// Form_Resize: page area and scroll bars from the window's size, then the
// pictures fitted (level 0) or placed by the scroll positions (1, 2).
void FormResize(Zustand &z);

// The picture sizes and scroll ranges of SetZoom for a valid level (0..2),
// followed by FormResize. False for a level outside 0..2 (nothing changes).
bool SetZoom(Zustand &z, int level);

// A scroll bar's new position: the picture's Left (or Top) = 100 - position.
void ScrollHAendern(Zustand &z, int wert);
void ScrollVAendern(Zustand &z, int wert);

// The scroll positions that bring the clicked spot (x, y in the picture as
// it was before zooming, of the noted size) into view.
void KlickPositionen(Zustand &z, double x, double y, int breiteVorher, int hoeheVorher);

// The print zoom (percent) at which the control's page fills a picture of
// the given size; 0 when the picture is too small to be drawn (less than a
// tenth of the page width when the width decides).
int FitZoomFactor(const TwipsRect &bild, double seitenBreite, double seitenHoehe);

} // namespace vorschau
