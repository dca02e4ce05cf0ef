#pragma once
// A widget keeps its exact twips geometry so that reading it back gives what
// was set, not a value rounded through pixels. Layout code computes in twips.

#include "runtime/Twips.h"

class QWidget;

namespace runtime {

// Logical DPI of the widget, StandardDpi when unknown.
double dpiVon(const QWidget *widget);

// Places the widget in its parent and remembers the exact twips.
void setzeTwipsGeometrie(QWidget *widget, const TwipsRect &r);
// The twips last set; for a widget never set, its pixel geometry in twips.
TwipsRect twipsGeometrie(const QWidget *widget);

void setzeLeft(QWidget *w, int twips);
void setzeTop(QWidget *w, int twips);
void setzeWidth(QWidget *w, int twips);
void setzeHeight(QWidget *w, int twips);

} // namespace runtime
