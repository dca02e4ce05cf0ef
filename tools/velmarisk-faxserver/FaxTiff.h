#pragma once
// Fax documents: multi-page CCITT Group 4 TIFFs, 1728 dots per line at
// 204 dpi, in fine (196 lines per inch) or standard resolution (98), written
// with libtiff.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace faxserver {

inline constexpr int FaxBreite = 1728; // dots per line (A4)
inline constexpr int FaxHoehe = 2292;  // lines of an A4 page at 196 lpi
inline constexpr int FaxDpiX = 204;
inline constexpr int FaxDpiY = 196;
inline constexpr int FaxDpiYNormal = 98; // standard resolution

// An empty white page with the fax resolution set.
QImage LeereFaxSeite();
// Scales a picture to the fax line width; transparent parts become white.
// A picture in standard resolution (about half as many lines per inch as
// dots) stays in it; any other becomes fine resolution.
QImage AlsFaxSeite(const QImage &bild);

// The TIFF bytes of the pages (dark pixels black), each page with its own
// vertical resolution (fine when it has none). Throws FaxError(DateiFehler).
QByteArray FaxTiff(const QList<QImage> &seiten);
// The pages of a picture file (every page of a multi-page TIFF). Throws
// FaxError(DateiFehler) when it is no readable picture.
QList<QImage> BildSeitenLesen(const QString &pfad);
// The number of pages of a TIFF file; -1 when it is none.
int TiffSeiten(const QString &pfad);

} // namespace faxserver
