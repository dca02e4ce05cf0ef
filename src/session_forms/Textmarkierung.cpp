/*
 * Selects all text in a line edit, an editable combo box, a text edit or a plain text edit, and
 * focuses the control unless ohneFokus is set.
 */
#include "session_forms/Textmarkierung.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace cacheapi {

void TextMarkieren(QWidget *control, bool ohneFokus)
{
    if (!control) {
        return;
    }
    // The checks run in order. A combo box without a line edit, or any other widget, gets no
    // selection but is still focused unless ohneFokus is set.
    if (auto *le = qobject_cast<QLineEdit *>(control)) {
        le->setSelection(0, le->text().size());
    } else if (auto *cb = qobject_cast<QComboBox *>(control); cb && cb->lineEdit()) {
        cb->lineEdit()->setSelection(0, cb->lineEdit()->text().size());
    } else if (auto *te = qobject_cast<QTextEdit *>(control)) {
        te->selectAll();
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(control)) {
        pe->selectAll();
    }
    if (!ohneFokus) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace cacheapi
