#pragma once
// Twips (1440 per inch, 567 per centimetre) and device pixels. Layout code
// computes in twips; a widget keeps its exact twips geometry so that reading
// it back gives what was set, not a value rounded through pixels.

class QWidget;

namespace runtime {

constexpr int TwipsProZoll = 1440;
constexpr int TwipsProCm = 567;

// Screen resolution used when no widget or screen is known.
constexpr double StandardDpi = 96.0;

int twipsZuPixel(int twips, double dpi = StandardDpi);
int pixelZuTwips(int pixel, double dpi = StandardDpi);
// Centimetre values of the page layout parameters, at 567 twips per cm.
int cmZuTwips(double cm);

double dpiVon(const QWidget *widget);

struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// Places the widget in its parent and remembers the exact twips.
void setzeTwipsGeometrie(QWidget *widget, const TwipsRect &r);
// The twips last set; for a widget never set, its pixel geometry in twips.
TwipsRect twipsGeometrie(const QWidget *widget);

void setzeLeft(QWidget *w, int twips);
void setzeTop(QWidget *w, int twips);
void setzeWidth(QWidget *w, int twips);
void setzeHeight(QWidget *w, int twips);

} // namespace runtime
