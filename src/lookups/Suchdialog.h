#pragma once
// What the search dialogs (customer and supplier search, article search)
// share: the term field's handling and the colours of the result rows.

#include <QColor>

class QEvent;
class QPushButton;

namespace widgets {
class ctVList;
class GTMaskText;
} // namespace widgets

namespace Suchdialog {

// Puts the term field's text into Tolvar search form (18 characters).
void Suchform(widgets::GTMaskText *feld);

// The term field's events: losing the focus puts the term into search form;
// Enter does that first and then presses the search button. True when the
// event is used up.
bool SuchbegriffEreignis(widgets::GTMaskText *feld, QEvent *ereignis, QPushButton *suchen);

// The row being asked for (from 1): cells 1 … spalten on light yellow for
// odd rows, on white for even rows.
void ZeileFaerben(widgets::ctVList *liste, int zeile, int spalten);

} // namespace Suchdialog
