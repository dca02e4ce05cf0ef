/*
 * Helpers that the search dialogs share. The term field is put into search form when it loses the
 * focus, and also just before Enter presses the search button. Result rows are coloured by the
 * parity of their number.
 */
#include "lookups/Suchdialog.h"

#include "lookups/TolvarSu.h"
#include "widgets/MaskEdit.h"
#include "widgets/ctVList.h"

#include <QKeyEvent>
#include <QPushButton>

namespace Suchdialog {

void Suchform(widgets::GTMaskText *feld) { feld->setzeText(TolvarSu::Suchform(feld->text())); }

bool SuchbegriffEreignis(widgets::GTMaskText *feld, QEvent *ereignis, QPushButton *suchen)
{
    if (ereignis->type() == QEvent::FocusOut) {
        Suchform(feld);
    } else if (ereignis->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(ereignis)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The term goes into search form before the search runs.
            Suchform(feld);
            suchen->click();
            // Returning true uses up the Enter press, so the dialog does not handle it a second
            // time.
            return true;
        }
    }
    return false;
}

void ZeileFaerben(widgets::ctVList *liste, int zeile, int spalten)
{
    // Only the parity counts: rows 1 and 3 get light yellow, row 2 gets white. The row number is
    // not passed to setCellColor, so the cells coloured are those of the row the list is asking
    // for.
    const QColor farbe = zeile % 2 == 0 ? QColor(Qt::white) : QColor(255, 255, 180);
    for (int spalte = 1; spalte <= spalten; ++spalte)
        liste->setCellColor(spalte, farbe);
}

} // namespace Suchdialog
