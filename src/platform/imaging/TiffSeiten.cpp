/*
 * Reads TIFF pages through libtiff, counting directories as pages. A page is decoded either line
 * by line into a 1-bit Format_Mono picture or through libtiff's RGBA reader into ARGB32. libtiff's
 * error handler is installed once per process and writes into a per-thread text. Each open clears
 * that text, so the messages appended to fehler belong to the current call. Warnings are dropped.
 */
#include "imaging/TiffSeiten.h"

#include "imaging/Bilddatei.h"

#include <QFile>

#include <memory>
#include <mutex>
#include <tiffio.h>
#include <vector>

namespace imaging::intern {

namespace {

// Each thread keeps its own last message, filled by fehlerMerken while libtiff runs in that
// thread.
thread_local QString letzterFehler;

void fehlerMerken(const char *modul, const char *format, va_list args)
{
    // vsnprintf cuts longer messages to fit the 512-byte buffer.
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    letzterFehler = QString::fromLocal8Bit(text);
    // The module name is prefixed only when libtiff passes a non-empty one.
    if (modul && *modul)
        letzterFehler = QString::fromLocal8Bit(modul) + QStringLiteral(": ") + letzterFehler;
}

void warnungUebergehen(const char *, const char *, va_list) {}

struct TiffSchliessen {
    void operator()(TIFF *t) const { TIFFClose(t); }
};
using Tiff = std::unique_ptr<TIFF, TiffSchliessen>;

// libtiff reports to stderr unless told otherwise; its messages become our
// error texts instead.
Tiff oeffnen(const QString &pfad, QString &fehler)
{
    // The handlers are process-wide; call_once installs them exactly once even when several
    // threads open files at the same moment.
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        TIFFSetErrorHandler(fehlerMerken);
        TIFFSetWarningHandler(warnungUebergehen);
    });
    letzterFehler.clear();
    // encodeName converts the path into the file system's encoding for TIFFOpen.
    Tiff t(TIFFOpen(QFile::encodeName(pfad).constData(), "r"));
    if (!t)
        fehler = QStringLiteral("Die Datei %1 ist keine lesbare TIFF-Datei. %2").arg(pfad, letzterFehler).trimmed();
    return t;
}

} // namespace

int tiffSeitenzahl(const QString &pfad, QString &fehler)
{
    Tiff t = oeffnen(pfad, fehler);
    if (!t)
        return -1;
    return int(TIFFNumberOfDirectories(t.get()));
}

QImage tiffSeite(const QString &pfad, int seite, double &dpiX, double &dpiY, QString &fehler)
{
    Tiff t = oeffnen(pfad, fehler);
    if (!t)
        return {};
    TIFF *tif = t.get();
    const int anzahl = int(TIFFNumberOfDirectories(tif));
    if (seite < 1 || seite > anzahl) {
        fehler =
            QStringLiteral("Die Datei %1 hat keine Seite %2 (sie hat %3 Seiten).").arg(pfad).arg(seite).arg(anzahl);
        return {};
    }
    // Directories are numbered from 0, pages from 1.
    if (!TIFFSetDirectory(tif, tdir_t(seite - 1))) {
        fehler = QStringLiteral("Seite %1 der Datei %2 ist nicht lesbar. %3").arg(seite).arg(pfad, letzterFehler);
        return {};
    }
    uint32_t breite = 0, hoehe = 0;
    // These starting values remain when a tag is absent; without a photometric tag the page is
    // treated as 0 = white.
    uint16_t bits = 1, proPixel = 1, photometrisch = PHOTOMETRIC_MINISWHITE, einheit = RESUNIT_INCH;
    float rx = 0, ry = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &breite);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &hoehe);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &proPixel);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometrisch);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &einheit);
    // A missing resolution tag gives 0.
    dpiX = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &rx) ? rx : 0;
    dpiY = TIFFGetField(tif, TIFFTAG_YRESOLUTION, &ry) ? ry : 0;
    // Centimetre values are converted to inches: 80 per cm becomes 203.2 dpi. Without a unit the
    // values are only a ratio, so both are reported as 0.
    if (einheit == RESUNIT_CENTIMETER) {
        dpiX *= 2.54;
        dpiY *= 2.54;
    } else if (einheit == RESUNIT_NONE) {
        dpiX = dpiY = 0;
    }
    // Each side is limited to 100000, and the product is formed in 64 bits so it cannot wrap
    // before being compared with MaxPixel.
    if (breite == 0 || hoehe == 0 || breite > 100000 || hoehe > 100000 || qint64(breite) * hoehe > MaxPixel) {
        fehler = QStringLiteral("Seite %1 der Datei %2 hat eine ungültige Größe (%3 x %4).")
                     .arg(seite)
                     .arg(pfad)
                     .arg(breite)
                     .arg(hoehe);
        return {};
    }

    const bool zweifarbig = bits == 1 && proPixel == 1
        && (photometrisch == PHOTOMETRIC_MINISWHITE || photometrisch == PHOTOMETRIC_MINISBLACK);
    // Fast path for untiled bilevel pages whose decoded line is no wider than the packed bits, so
    // each line TIFFReadScanline writes fits into the picture's line.
    if (zweifarbig && !TIFFIsTiled(tif) && TIFFScanlineSize(tif) <= tmsize_t((breite + 7) / 8)) {
        QImage bild(int(breite), int(hoehe), QImage::Format_Mono);
        if (bild.isNull()) {
            fehler = QStringLiteral("Kein Speicher für Seite %1 der Datei %2.").arg(seite).arg(pfad);
            return {};
        }
        // Index 0 is white and 1 is black, matching the min-is-white layout of the stored bits.
        bild.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        for (uint32_t y = 0; y < hoehe; ++y) {
            if (TIFFReadScanline(tif, bild.scanLine(int(y)), y, 0) < 0) {
                fehler = QStringLiteral("Seite %1 der Datei %2 ist beschädigt. %3").arg(seite).arg(pfad, letzterFehler);
                return {};
            }
        }
        // In min-is-black data a set bit is white; inverting gives callers 1 = black in both
        // cases.
        if (photometrisch == PHOTOMETRIC_MINISBLACK)
            bild.invertPixels();
        return bild;
    }

    // Every other page goes through a full 32-bit raster of breite x hoehe pixels; a failed
    // allocation is reported instead of propagated.
    std::vector<uint32_t> raster;
    try {
        raster.resize(size_t(breite) * hoehe);
    } catch (const std::bad_alloc &) {
        fehler = QStringLiteral("Kein Speicher für Seite %1 der Datei %2.").arg(seite).arg(pfad);
        return {};
    }
    if (!TIFFReadRGBAImageOriented(tif, breite, hoehe, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        fehler = QStringLiteral("Seite %1 der Datei %2 ist nicht lesbar. %3").arg(seite).arg(pfad, letzterFehler);
        return {};
    }
    // libtiff packs R in the lowest byte: RGBA in memory order.
    QImage rgba(reinterpret_cast<const uchar *>(raster.data()), int(breite), int(hoehe), int(breite) * 4,
                QImage::Format_RGBA8888);
    // rgba only wraps the raster's memory, which is freed on return; the conversion produces a
    // picture with its own copy.
    return rgba.convertToFormat(QImage::Format_ARGB32);
}

} // namespace imaging::intern
