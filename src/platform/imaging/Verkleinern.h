#pragma once
// Internal: reductions of pictures.

#include <QImage>
#include <QSize>

namespace imaging::intern {

// A bilevel picture (Format_Mono, 1 = black) averaged into a grey picture of
// the given size; fast on the mostly white pages of faxes.
QImage monoVerkleinern(const QImage &mono, QSize ziel);
// Stretches a bilevel picture to `hoehe` lines by repeating lines.
QImage monoStrecken(const QImage &mono, int breite, int hoehe);
// Size that fits `groesse` with the proportions of w x h.
QSize passend(double w, double h, QSize groesse);

} // namespace imaging::intern
