/*
 * Keeps each widget's exact twips rectangle in a dynamic property next to its pixel geometry.
 * Reading returns the stored twips while the pixel geometry still matches them, and otherwise
 * converts the current pixels. The four single-edge setters read the current rectangle, replace
 * one field and write it back through the same path. All conversions use the widget's logical DPI,
 * or StandardDpi for a null widget or a DPI of zero or less.
 */
#include "forms/TwipsGeometrie.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace runtime {

namespace {
constexpr const char *kEigenschaft = "_velmarisk_twips";
}

double dpiVon(const QWidget *widget)
{
    if (widget) {
        // Only the horizontal DPI is taken; it serves both axes.
        const int d = widget->logicalDpiX();
        if (d > 0) {
            return d;
        }
    }
    return StandardDpi;
}

void setzeTwipsGeometrie(QWidget *widget, const TwipsRect &r)
{
    if (!widget) {
        return;
    }
    const double dpi = dpiVon(widget);
    // The twips are stored as given, even negative sizes, while the pixel width and height are
    // clamped to at least 0.
    widget->setProperty(kEigenschaft, QVariantList{r.Left, r.Top, r.Width, r.Height});
    widget->setGeometry(twipsZuPixel(r.Left, dpi), twipsZuPixel(r.Top, dpi), std::max(0, twipsZuPixel(r.Width, dpi)),
                        std::max(0, twipsZuPixel(r.Height, dpi)));
}

TwipsRect twipsGeometrie(const QWidget *widget)
{
    if (!widget) {
        return {};
    }
    const double dpi = dpiVon(widget);
    const QRect g = widget->geometry();
    const QVariantList v = widget->property(kEigenschaft).toList();
    // Only a list of exactly four values counts as stored twips; anything else falls through to
    // the pixel conversion.
    if (v.size() == 4) {
        TwipsRect r{v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()};
        // Moved or resized by someone else (the user, a layout): pixels win.
        const bool gleich = twipsZuPixel(r.Left, dpi) == g.x() && twipsZuPixel(r.Top, dpi) == g.y()
            && std::max(0, twipsZuPixel(r.Width, dpi)) == g.width()
            && std::max(0, twipsZuPixel(r.Height, dpi)) == g.height();
        // The comparison repeats the setter's clamping, so a stored negative width still matches a
        // widget that is 0 pixels wide.
        if (gleich) {
            return r;
        }
    }
    return {pixelZuTwips(g.x(), dpi), pixelZuTwips(g.y(), dpi), pixelZuTwips(g.width(), dpi),
            pixelZuTwips(g.height(), dpi)};
}

namespace {
// Because the rectangle is read through twipsGeometrie, the other three fields keep their exact
// twips only while the pixel geometry is unchanged.
void setzeTeil(QWidget *w, int TwipsRect::*teil, int twips)
{
    auto r = twipsGeometrie(w);
    r.*teil = twips;
    setzeTwipsGeometrie(w, r);
}
} // namespace

void setzeLeft(QWidget *w, int twips) { setzeTeil(w, &TwipsRect::Left, twips); }
void setzeTop(QWidget *w, int twips) { setzeTeil(w, &TwipsRect::Top, twips); }
void setzeWidth(QWidget *w, int twips) { setzeTeil(w, &TwipsRect::Width, twips); }
void setzeHeight(QWidget *w, int twips) { setzeTeil(w, &TwipsRect::Height, twips); }

} // namespace runtime
