/*
 * Turns pictures into fax pages and fax pages into a multi-page CCITT Group 4 TIFF, and reads
 * picture files back as pages. LeereFaxSeite and AlsFaxSeite produce RGB32 pages whose vertical
 * dots per metre carry the fax resolution. FaxTiff reads that value back for each page through
 * zeilenJeZoll, so the resolution travels inside the QImage. FaxTiff writes through libtiff into a
 * temporary file, one directory per page via seiteSchreiben, and returns the file's bytes.
 * Failures are thrown as FaxError with DateiFehler, while TiffSeiten answers -1 instead.
 */
#include "FaxTiff.h"

#include "faxclient/FaxError.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace faxserver {

using faxclient::FaxError;
namespace Fehler = faxclient::Fehler;

namespace {
// Deleter so that a TiffDatei closes its TIFF with TIFFClose when it leaves scope, which also
// flushes what libtiff still buffers.
struct TiffSchliessen {
    void operator()(TIFF *t) const { TIFFClose(t); }
};
using TiffDatei = std::unique_ptr<TIFF, TiffSchliessen>;

[[noreturn]] void tiffFehler(const QString &was)
{
    // Every failure in this file goes through here, so each one carries DateiFehler and the
    // "Fax-TIFF:" prefix.
    throw FaxError(Fehler::DateiFehler, QStringLiteral("Fax-TIFF: %1").arg(was));
}

bool istTiff(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Compares the standard four-byte TIFF header (byte order plus magic number) in its
    // little-endian and big-endian forms; a file shorter than four bytes matches neither.
    const QByteArray kopf = f.read(4);
    return kopf == QByteArray("II*\0", 4) || kopf == QByteArray("MM\0*", 4);
}

// The page's lines per inch: standard or fine resolution.
int zeilenJeZoll(const QImage &seite)
{
    // Example: a 98-lpi page stores qRound(98 / 0.0254) = 3858 dots per metre, and 3858 × 0.0254 =
    // 97.99 rounds back to 98. Any other value, including 0 for a page without resolution, gives
    // 196.
    return qRound(seite.dotsPerMeterY() * 0.0254) == FaxDpiYNormal ? FaxDpiYNormal : FaxDpiY;
}

// True for a picture whose lines are about twice as far apart as its dots:
// a fax page in standard resolution.
bool normaleAufloesung(const QImage &bild)
{
    const int x = bild.dotsPerMeterX();
    const int y = bild.dotsPerMeterY();
    // Example: 204 dpi is 8031 dots per metre and 98 lpi is 3858, a ratio of 0.48, so standard;
    // fine resolution gives 196/204 = 0.96. A zero resolution on either axis never counts as
    // standard.
    return x > 0 && y > 0 && double(y) / x < 0.75;
}

void seiteSchreiben(TIFF *tif, const QImage &seite, int nummer, int anzahl)
{
    // Grayscale gives one byte per pixel, so the threshold below can read the scan line directly.
    const QImage grau = seite.convertToFormat(QImage::Format_Grayscale8);
    const int breite = grau.width();
    const int hoehe = grau.height();
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(breite));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(hoehe));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One strip holds the whole page, and the loop writes rows 0 to hoehe-1 strictly in order, as
    // TIFFWriteScanline requires.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(hoehe));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, double(FaxDpiX));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, double(zeilenJeZoll(seite)));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The page number is zero-based, with the total page count as the second value.
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(nummer), uint16_t(anzahl));
    // One bit per dot, rounded up to whole bytes: 1728 dots take 216 bytes, and 10 dots take 2.
    std::vector<uchar> zeile(size_t(breite + 7) / 8);
    for (int y = 0; y < hoehe; ++y) {
        std::fill(zeile.begin(), zeile.end(), uchar(0));
        const uchar *punkte = grau.constScanLine(y);
        for (int x = 0; x < breite; ++x) {
            // A grey value below 128 sets the bit, which means black under MINISWHITE. Example: x
            // = 9 sets 0x80 >> 1 = 0x40 in byte 1.
            if (punkte[x] < 128) {
                zeile[size_t(x / 8)] |= uchar(0x80 >> (x % 8));
            }
        }
        if (TIFFWriteScanline(tif, zeile.data(), uint32_t(y), 0) < 0) {
            tiffFehler(QStringLiteral("Zeile %1 von Seite %2 nicht schreibbar").arg(y).arg(nummer + 1));
        }
    }
    // Closes this page's directory, so the next TIFFSetField calls describe a fresh page.
    if (!TIFFWriteDirectory(tif)) {
        tiffFehler(QStringLiteral("Seite %1 nicht schreibbar").arg(nummer + 1));
    }
}
} // namespace

QImage LeereFaxSeite()
{
    // An A4 page at fine resolution: 1728 × 2292 white dots, with both resolutions stored as dots
    // per metre.
    QImage seite(FaxBreite, FaxHoehe, QImage::Format_RGB32);
    seite.fill(Qt::white);
    seite.setDotsPerMeterX(qRound(FaxDpiX / 0.0254));
    seite.setDotsPerMeterY(qRound(FaxDpiY / 0.0254));
    return seite;
}

QImage AlsFaxSeite(const QImage &bild)
{
    // Scaling keeps the ratio of dots to lines, so the page keeps its
    // resolution's ratio too: a standard-resolution page is not squashed.
    const QImage skaliert = bild.scaledToWidth(FaxBreite, Qt::SmoothTransformation);
    // Drawing onto an opaque white page turns transparent parts white. The height is whatever the
    // width scaling yields, not FaxHoehe.
    QImage seite(skaliert.size(), QImage::Format_RGB32);
    seite.fill(Qt::white);
    seite.setDotsPerMeterX(qRound(FaxDpiX / 0.0254));
    // The resolution is judged on the input picture bild, not on the scaled copy.
    seite.setDotsPerMeterY(qRound((normaleAufloesung(bild) ? FaxDpiYNormal : FaxDpiY) / 0.0254));
    QPainter p(&seite);
    p.drawImage(0, 0, skaliert);
    return seite;
}

QByteArray FaxTiff(const QList<QImage> &seiten)
{
    if (seiten.isEmpty()) {
        tiffFehler(QStringLiteral("keine Seite"));
    }
    // libtiff writes to a path, so the TIFF goes to a temporary file that is removed when datei
    // leaves scope.
    QTemporaryFile datei;
    if (!datei.open()) {
        tiffFehler(datei.errorString());
    }
    {
        // The inner scope closes the TIFF before the file is read back, so every page directory is
        // written by then.
        TiffDatei tif(TIFFOpen(QFile::encodeName(datei.fileName()).constData(), "w"));
        if (!tif) {
            tiffFehler(QStringLiteral("%1 nicht schreibbar").arg(datei.fileName()));
        }
        for (int i = 0; i < seiten.size(); ++i) {
            seiteSchreiben(tif.get(), seiten.at(i), i, int(seiten.size()));
        }
    }
    // Reading restarts at the first byte through the same temporary-file handle.
    datei.seek(0);
    return datei.readAll();
}

QList<QImage> BildSeitenLesen(const QString &pfad)
{
    QImageReader leser(pfad);
    QList<QImage> seiten;
    // imageCount may be 0 for formats that report no count, yet one read is still tried.
    const int anzahl = std::max(1, leser.imageCount());
    for (int i = 0; i < anzahl; ++i) {
        // Stops at the first page that cannot be reached or decoded and keeps the pages read so
        // far; only an empty result is an error.
        if (i > 0 && !leser.jumpToImage(i)) {
            break;
        }
        const QImage bild = leser.read();
        if (bild.isNull()) {
            break;
        }
        seiten.append(bild);
    }
    if (seiten.isEmpty()) {
        throw FaxError(Fehler::DateiFehler,
                       QStringLiteral("Die Datei %1 ist kein lesbares Bild: %2").arg(pfad, leser.errorString()));
    }
    return seiten;
}

int TiffSeiten(const QString &pfad)
{
    // The header check keeps libtiff from being asked to open files that are not TIFF at all.
    if (!istTiff(pfad)) {
        return -1;
    }
    TiffDatei tif(TIFFOpen(QFile::encodeName(pfad).constData(), "r"));
    if (!tif) {
        return -1;
    }
    // Each TIFF directory is one page.
    return int(TIFFNumberOfDirectories(tif.get()));
}

} // namespace faxserver
