#pragma once
// Picture files as the image documents use them: scanned or received pages
// in multi-page TIFF files (bilevel CCITT G3/G4 faxes included) or PDF
// files, and single pictures (BMP, PNG, JPEG). The format is taken from the
// content, never from the name: received-fax work files have no extension.
//
// Pages are numbered from 1. A loaded page has square pixels: a fax with
// 204 x 196 or 204 x 98 dpi is stretched along the coarser axis, so it keeps
// its proportions, and its resolution is the finer one. Bilevel pages are
// QImage::Format_Mono with colour 0 white and 1 black; others are 32 bits
// per pixel.

#include "runtime/Ergebnis.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace imaging {

enum class Format { Unbekannt, Tiff, Pdf, Bmp, Png, Jpeg, Gif };

// Numbers of the failures below, as the original's run time gave them.
namespace Fehlernummer {
enum : qint32 {
    DateiNichtGefunden = 53,
    DateiZugriff = 75,
    UngueltigesBild = 481,
};
}

// The format of the first bytes of a file.
Format formatErkennen(QByteArrayView kopf);
Format formatDerDatei(const QString &pfad);

struct Seitenbild {
    QImage bild;
    QString fehler; // German; empty when the page was loaded
    bool ok() const { return fehler.isEmpty(); }
};

// Number of pages, or why the file cannot be read (source "imaging").
runtime::Ergebnis<int> Seitenzahl(const QString &pfad);

// Page `seite` (from 1). A page beyond the file's pages is an error.
Seitenbild SeiteLaden(const QString &pfad, int seite);

struct Vorschau {
    QList<QImage> bilder; // one per page read, in order
    QString fehler;       // why reading stopped early; empty when all were read
};

// Thumbnails of `anzahl` pages from `ersteSeite` (-1: to the last page),
// each fitting into `groesse` with the page's proportions.
Vorschau Vorschaubilder(const QString &pfad, int ersteSeite, int anzahl, QSize groesse);

// The picture turned by half a turn.
QImage HalbeDrehung(const QImage &bild);
// One bit per pixel (bilevel pictures unchanged, others dithered).
QImage EinBit(const QImage &bild);
// Writes a 1-bit Windows bitmap (the picture is reduced first), with its
// resolution; the failure says why it cannot be written.
runtime::Ergebnis<void> BmpSchreiben(const QImage &bild, const QString &pfad);

// Pictures larger than this many pixels are refused before anything is
// allocated for them.
inline constexpr qint64 MaxPixel = qint64(120) * 1000 * 1000;

} // namespace imaging
