#pragma once
// Picture files made in the test: fax TIFFs (CCITT G4, as the fax server
// writes them), PDFs from QPdfWriter.

#include "FaxTiff.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <tiffio.h>

// A fax page with a black bar whose height marks the page number.
inline QImage faxSeite(int nummer)
{
    QImage s = faxserver::LeereFaxSeite();
    QPainter p(&s);
    p.fillRect(100, 100, 400, 100 * nummer, Qt::black);
    return s;
}

inline bool faxTiffSchreiben(const QString &pfad, int seiten)
{
    QList<QImage> l;
    for (int i = 1; i <= seiten; ++i)
        l << faxSeite(i);
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(faxserver::FaxTiff(l)) > 0;
}

// A 1-bit TIFF with the given resolution, uncompressed, photometric
// min-is-black (so the reader must turn the bits round).
inline bool tiffSchreiben(const QString &pfad, int breite, int hoehe, float dpiX, float dpiY)
{
    TIFF *t = TIFFOpen(QFile::encodeName(pfad).constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(breite));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(hoehe));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpiX);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpiY);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(hoehe));
    std::vector<uchar> zeile(size_t(breite + 7) / 8, 0xFF); // white
    for (int y = 0; y < hoehe; ++y) {
        zeile[0] = y < hoehe / 2 ? 0x7F : 0xFF; // first pixel black in the upper half
        TIFFWriteScanline(t, zeile.data(), uint32_t(y), 0);
    }
    TIFFClose(t);
    return true;
}

inline void pdfSchreiben(const QString &pfad, int seiten)
{
    QPdfWriter w(pfad);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(72);
    QPainter p(&w);
    for (int i = 1; i <= seiten; ++i) {
        if (i > 1)
            w.newPage();
        p.fillRect(QRect(50, 50, 100, 20 * i), Qt::black);
        p.drawText(50, 300, QStringLiteral("Seite %1").arg(i));
    }
}
