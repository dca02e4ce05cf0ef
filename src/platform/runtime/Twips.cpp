/*
 * Each conversion rounds to the nearest integer with lround, halves away from zero: 1440 twips at
 * 96 dpi give 96 pixels.
 */
#include "runtime/Twips.h"

#include <cmath>

namespace runtime {

int twipsZuPixel(int twips, double dpi)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / TwipsProZoll));
}

int pixelZuTwips(int pixel, double dpi)
{
    // A zero or negative dpi falls back to 96.
    if (dpi <= 0) {
        dpi = StandardDpi;
    }
    return static_cast<int>(std::lround(static_cast<double>(pixel) * TwipsProZoll / dpi));
}

int cmZuTwips(double cm) { return static_cast<int>(std::lround(cm * TwipsProCm)); }

} // namespace runtime
