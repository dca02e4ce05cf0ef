#pragma once
// Twips (1440 per inch, 567 per centimetre) and device pixels: plain
// arithmetic. Widgets keep their exact twips through forms/TwipsGeometrie.h.

namespace runtime {

constexpr int TwipsProZoll = 1440;
constexpr int TwipsProCm = 567;

// Screen resolution used when no widget or screen is known.
constexpr double StandardDpi = 96.0;

int twipsZuPixel(int twips, double dpi = StandardDpi);
int pixelZuTwips(int pixel, double dpi = StandardDpi);
// Centimetre values of the page layout parameters, at 567 twips per cm.
int cmZuTwips(double cm);

struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TwipsRect &) const = default;
};

} // namespace runtime
