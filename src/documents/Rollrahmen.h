#pragma once
// Where the scroll bars of a record editor go when its window is smaller
// than the frame holding the fields. Pure arithmetic in twips, no widgets.

#include <cstdint>

namespace editoren {

// A scroll bar or the corner patch: shown, place and size (twips), and for a
// bar its maximum in steps of 15 twips.
struct Balken {
    bool sichtbar = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int max = 0;
};

// Inner width and height of the window, size of the frame, width of the
// vertical and height of the horizontal bar (all twips).
struct Rahmenmasse {
    double W = 0;
    double H = 0;
    double FW = 0;
    double FH = 0;
    double vw = 0;
    double hh = 0;
};

// D rounded to a whole number (halves to even), divided by 15 with the
// remainder dropped, as a 16-bit value.
std::int16_t Schritte(double twips);

// Updates the two bars and the patch for the window size; values the layout
// does not touch keep what they were.
void RahmenRollen(const Rahmenmasse &m, Balken &HSCroll, Balken &VSCroll, Balken &picPatch);

} // namespace editoren
