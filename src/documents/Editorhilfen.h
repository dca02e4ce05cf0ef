#pragma once
// Helpers the editor windows share: pick lists filled from a class query on
// the session's factory, and rich text reaching an editor through the
// system clipboard.

#include <QString>
#include <QVariantList>

class QComboBox;

namespace textcontrol {
class TextControl;
}

namespace editoren {

// Empties the pick list and adds column textSpalte of every row (with
// column idSpalte as the row's 32-bit data when idSpalte > 0), inside the
// access bracket without hourglass. The typed text of an editable box stays
// and no change event fires. A database error: the error box with the step
// text vorgang; the rows added so far stay.
void ListeFuellen(QComboBox *ziel, const QString &klasse, const QString &abfrage, const QVariantList &parameter,
                  int textSpalte, int idSpalte, const QString &vorgang);

// Gives the editor the focus and selects its whole text; nothing when the
// editor cannot take the focus (not shown yet).
void AllesMarkieren(textcontrol::TextControl *editor);

// Empties the system clipboard, puts the RTF on it in the rich-text format
// and pastes it at the editor's caret (replacing a selection). The clipboard
// keeps the RTF afterwards. False when nothing was pasted.
bool RtfEinfuegen(textcontrol::TextControl *editor, const QString &rtf);

// The leading number of a text ("12abc" 12, "" 0), as the look-up's result
// is read; whole 64-bit range, no truncation.
qint64 FuehrendeZahl(const QString &text);

} // namespace editoren
