#pragma once
// Internal: PDF pages through poppler.

#include <QImage>
#include <QSize>
#include <QString>

namespace imaging::intern {

inline constexpr double PdfDpi = 200;

int pdfSeitenzahl(const QString &pfad, QString &fehler);
// Renders page `seite` (from 1) at `dpi`, or, when `passend` is valid, at the
// resolution that fits it into that size.
QImage pdfSeite(const QString &pfad, int seite, double dpi, QSize passend, QString &fehler);

} // namespace imaging::intern
