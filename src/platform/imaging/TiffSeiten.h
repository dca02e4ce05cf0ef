#pragma once
// Internal: TIFF pages through libtiff.

#include <QImage>
#include <QString>

namespace imaging::intern {

int tiffSeitenzahl(const QString &pfad, QString &fehler);
// The page with the pixels as stored (bilevel: Format_Mono, 1 = black) and
// its X and Y resolution in dpi (0 when the file names none).
QImage tiffSeite(const QString &pfad, int seite, double &dpiX, double &dpiY, QString &fehler);

} // namespace imaging::intern
