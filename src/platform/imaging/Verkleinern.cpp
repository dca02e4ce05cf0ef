/*
 * Fits sizes and resizes bilevel pictures. passend scales w x h into a box. monoVerkleinern counts
 * black bits per target cell and turns the counts into grey. monoStrecken changes the line count
 * by repeating lines, or scales through grey and thresholds back when the width changes too.
 */
#include "imaging/Verkleinern.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace imaging::intern {

// An empty size is returned for non-positive sides or an empty box. For example, 210 x 297 into 96
// x 128 gives f = min(0.457, 0.431) and 91 x 128; each side is at least 1.
QSize passend(double w, double h, QSize groesse)
{
    if (w <= 0 || h <= 0 || groesse.isEmpty())
        return {};
    const double f = std::min(groesse.width() / w, groesse.height() / h);
    return QSize(std::max(1, int(w * f + 0.5)), std::max(1, int(h * f + 0.5)));
}

QImage monoVerkleinern(const QImage &mono, QSize ziel)
{
    const int w = mono.width();
    const int h = mono.height();
    // The target is clamped to 1..source size, so the picture is never enlarged.
    const int zw = std::clamp(ziel.width(), 1, std::max(1, w));
    const int zh = std::clamp(ziel.height(), 1, std::max(1, h));
    std::vector<int> spalte(size_t(w) + 8);
    std::vector<int> breiteJe(static_cast<size_t>(zw));
    std::vector<int> hoeheJe(static_cast<size_t>(zh));
    for (int x = 0; x < w; ++x) {
        // Maps each source column to a target column and counts the columns per cell: w = 10, zw =
        // 3 gives columns 0–3, 4–6, 7–9 and counts 4, 3, 3.
        spalte[size_t(x)] = int(qint64(x) * zw / w);
        ++breiteJe[size_t(spalte[size_t(x)])];
    }
    // Eight extra entries let the bit loop index up to the last byte's padding positions without
    // going past the table.
    for (int x = w; x < w + 8; ++x)
        spalte[size_t(x)] = zw - 1; // padding bits of the last byte are never set
    std::vector<int> schwarz(size_t(zw) * zh);
    const int bytes = (w + 7) / 8;
    for (int y = 0; y < h; ++y) {
        const int zy = int(qint64(y) * zh / h);
        ++hoeheJe[size_t(zy)];
        int *zeile = schwarz.data() + size_t(zy) * zw;
        const uchar *q = mono.constScanLine(y);
        for (int b = 0; b < bytes; ++b) {
            uchar v = q[b];
            // All-white bytes are skipped, which keeps mostly white pages fast.
            if (!v)
                continue;
            // Masks off the padding bits past the last pixel.
            if (b == bytes - 1 && (w & 7))
                v &= uchar(0xFF << (8 - (w & 7)));
            while (v) {
                // Leading zeros count from the most significant bit, which is the leftmost pixel
                // in Format_Mono.
                const int bit = std::countl_zero(v);
                ++zeile[spalte[size_t(b * 8 + bit)]];
                v &= uchar(~(0x80u >> bit));
            }
        }
    }
    QImage grau(zw, zh, QImage::Format_Grayscale8);
    for (int zy = 0; zy < zh; ++zy) {
        uchar *z = grau.scanLine(zy);
        for (int zx = 0; zx < zw; ++zx) {
            // The cell area is the product of the per-column and per-line counts, at least 1. With
            // 3 of 12 pixels black the grey value is 255 - 765/12 = 192.
            const int flaeche = std::max(1, breiteJe[size_t(zx)] * hoeheJe[size_t(zy)]);
            z[zx] = uchar(255 - 255 * schwarz[size_t(zy) * zw + zx] / flaeche);
        }
    }
    return grau;
}

QImage monoStrecken(const QImage &mono, int breite, int hoehe)
{
    // The same size returns the input unchanged.
    if (breite == mono.width() && hoehe == mono.height())
        return mono;
    if (breite != mono.width()) {
        // When the width changes, the picture is scaled as grey and thresholded back to
        // white/black.
        QImage s = mono.convertToFormat(QImage::Format_Grayscale8)
                       .scaled(breite, hoehe, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)}, Qt::ThresholdDither);
        return s;
    }
    QImage s(breite, hoehe, QImage::Format_Mono);
    if (s.isNull())
        return s;
    s.setColorTable(mono.colorTable());
    // Same width here, so at most one line's bytes are copied.
    const qsizetype n = std::min(s.bytesPerLine(), mono.bytesPerLine());
    for (int y = 0; y < hoehe; ++y)
        std::memcpy(s.scanLine(y), mono.constScanLine(int(qint64(y) * mono.height() / hoehe)), size_t(n));
    return s;
}

} // namespace imaging::intern
