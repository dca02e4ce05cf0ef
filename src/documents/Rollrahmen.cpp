/*
 * Computes where a record editor's scroll bars and corner patch go, and each bar's maximum in
 * 15-twip steps, from the window and frame sizes; the caller applies the Balken values to its
 * widgets.
 */
#include "documents/Rollrahmen.h"

#include <cmath>
#include <limits>

namespace editoren {

std::int16_t Schritte(double twips)
{
    // nearbyint rounds halves to even under the default rounding mode.
    const double ganz = std::nearbyint(twips);
    // For example, 3007.5 rounds to 3008, and 3008 / 15 = 200.53 truncates to 200; results beyond
    // the 16-bit range are clamped.
    const double schritte = std::trunc(ganz / 15.0);
    if (schritte > std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    if (schritte < std::numeric_limits<std::int16_t>::min()) {
        return std::numeric_limits<std::int16_t>::min();
    }
    return static_cast<std::int16_t>(schritte);
}

namespace {

// lround rounds halves away from zero, unlike Schritte.
int T(double twips) { return static_cast<int>(std::lround(twips)); }

void Patch(const Balken &h, Balken &patch)
{
    patch.top = h.top;
    patch.left = h.width;
    patch.sichtbar = true;
}

} // namespace

void RahmenRollen(const Rahmenmasse &m, Balken &h, Balken &v, Balken &patch)
{
    patch.sichtbar = false;
    // The vertical bar takes vw of the width, so a frame that fits W may still need the horizontal
    // bar. With W 5000, FW 4900 and vw 255, 4900 > 4745, so both bars are shown and h.max is
    // Schritte(155) = 10.
    if (m.FW <= m.W) {
        h.sichtbar = false;
        if (m.FH <= m.H) {
            v.sichtbar = false;
            return;
        }
        v.left = T(m.W - m.vw);
        v.height = T(m.H);
        v.max = Schritte(m.FH - m.H);
        v.sichtbar = true;
        if (m.FW <= m.W - m.vw) {
            return;
        }
        v.height = T(m.H - m.hh);
        h.top = T(m.H - m.hh);
        h.width = T(m.W - m.vw);
        v.max = Schritte(m.FH - m.H + m.hh);
        h.max = Schritte(m.FW - m.W + m.vw);
        h.sichtbar = true;
        Patch(h, patch);
        return;
    }
    h.top = T(m.H - m.hh);
    h.width = T(m.W);
    h.max = Schritte(m.FW - m.W);
    h.sichtbar = true;
    if (m.FH <= m.H - m.hh) {
        v.sichtbar = false;
        return;
    }
    h.width = T(m.W - m.vw);
    v.left = T(m.W - m.vw);
    v.height = T(m.H - m.hh);
    h.max = Schritte(m.FW - m.W + m.vw);
    v.max = Schritte(m.FH - m.H + m.hh);
    v.sichtbar = true;
    Patch(h, patch);
}

} // namespace editoren
