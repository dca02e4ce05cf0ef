#pragma once
// The main window's band layout, computed in twips without any widget, so
// that the arithmetic can be checked on its own. FMStart reads the current
// geometry of its controls into Eingaben, computes and writes the result back.

#include "runtime/Twips.h"

namespace FMStartLayout {

using runtime::TwipsRect;

// Design geometry of the controls that take part in the layout.
namespace Entwurf {
inline constexpr TwipsRect fr_Art{120, 0, 3015, 615};
inline constexpr TwipsRect fr_KontoKreis{3240, 0, 4215, 615};
inline constexpr TwipsRect txt_KKRNr{2160, 240, 1575, 315};
inline constexpr TwipsRect b_KKRSuche{3720, 240, 360, 360};
inline constexpr TwipsRect cmdSend{7560, 240, 1935, 375};
inline constexpr TwipsRect cmbUser{9600, 240, 1695, 375};
inline constexpr TwipsRect cmbDruckvorschau{11520, 240, 1575, 375};
inline constexpr TwipsRect cmdBausteine{13200, 240, 2055, 375};
inline constexpr TwipsRect fr_Adresse{120, 600, 7335, 2415};
inline constexpr TwipsRect fld_Baustein{7560, 720, 7695, 2295};
// The top of the panel frames is placed by the kind switch.
inline constexpr TwipsRect fr_Bausteine{7680, 1080, 6975, 1695};
inline constexpr TwipsRect b_Einfuegen2{6960, 2520, 360, 360};
inline constexpr TwipsRect fr_Betreff{120, 3360, 10095, 615};
inline constexpr TwipsRect txt_Betreff{120, 240, 9855, 285};
inline constexpr TwipsRect fr_Edit{120, 5760, 10095, 2655};
inline constexpr TwipsRect TXButtonBar1{120, 360, 9975, 495};
inline constexpr TwipsRect TXRuler1{2400, 840, 7575, 495};
inline constexpr TwipsRect ImgLstFileName{120, 840, 2175, 495};
inline constexpr TwipsRect LEADImgList1{120, 1320, 2175, 1095};
inline constexpr TwipsRect RTXT{2760, 1560, 7215, 495};
inline constexpr TwipsRect TXStatusBar1{2880, 2160, 7095, 375};
inline constexpr TwipsRect TXTEdit1{960, 120, 3615, 375};
// Inner size of the window when it is not maximised: every control of the
// top bands fits, and the editor keeps a few lines.
inline constexpr TwipsRect Fenster{0, 0, 16335, 9000};
} // namespace Entwurf

struct Eingaben {
    int scaleWidth = 0;              // inner width of the window
    int scaleHeight = 0;             // inner height of the window
    bool bausteineGedrueckt = false; // toggle "Adresse/Baust." pressed: middle band hidden
    bool seitenlisteSichtbar = false;
    TwipsRect fld_Baustein = Entwurf::fld_Baustein;
    TwipsRect fr_Betreff = Entwurf::fr_Betreff;
    TwipsRect txt_Betreff = Entwurf::txt_Betreff;
    TwipsRect fr_Edit = Entwurf::fr_Edit;
    TwipsRect TXButtonBar1 = Entwurf::TXButtonBar1;
    TwipsRect TXRuler1 = Entwurf::TXRuler1;
    TwipsRect ImgLstFileName = Entwurf::ImgLstFileName;
    TwipsRect LEADImgList1 = Entwurf::LEADImgList1;
    TwipsRect RTXT = Entwurf::RTXT;
    TwipsRect TXStatusBar1 = Entwurf::TXStatusBar1;
};

// Where the window's parts go: a result, not a failure.
struct Geometrie {
    TwipsRect fr_Betreff;
    TwipsRect txt_Betreff;
    TwipsRect fr_Edit;
    TwipsRect TXButtonBar1;
    TwipsRect TXRuler1;
    TwipsRect RTXT;
    TwipsRect LEADImgList1;
    TwipsRect ImgLstFileName;
    TwipsRect TXStatusBar1;
};

// Form_Resize for a window that is not minimised. Sizes that come out
// negative are passed on as they are; the widgets clamp them to 0.
Geometrie Berechnen(const Eingaben &e);

// Top of the subject frame: right below the panel, or in its place when the
// middle band is hidden.
int BetreffTop(const TwipsRect &fld_Baustein, bool bausteineGedrueckt);

// Top of the two panel frames: 360 below the top of the folder control.
int BausteinRahmenTop(const TwipsRect &fld_Baustein);

// Where the salutation button goes: right of the salutation box of the
// current kind's address frame (both rectangles in their own parents).
TwipsRect AnredeKnopf(const TwipsRect &knopf, const TwipsRect &fr_Adresse, const TwipsRect &txt_AdAnrede);

} // namespace FMStartLayout
