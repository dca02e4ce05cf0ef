// Keyboard, mouse and focus of TextControl; selection members, undo and find.

#include "textcontrol/TextControl.h"

#include "TextControlDaten.h"
#include "forms/MessageBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>

namespace textcontrol {

namespace {

// One keyboard move: the standard key sequence, the cursor operation it maps to, and whether the
// anchor follows the caret (plain move) or stays put (the move extends the selection).
struct Bewegung {
    QKeySequence::StandardKey taste;
    QTextCursor::MoveOperation op;
    QTextCursor::MoveMode modus;
};

// tasteBearbeiten searches this table in order and the first matching sequence wins. Each move has
// a selecting twin that differs only in KeepAnchor. Page moves are handled separately because they
// depend on the viewport height.
const Bewegung kBewegungen[] = {
    {QKeySequence::MoveToNextChar, QTextCursor::NextCharacter, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousChar, QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToNextWord, QTextCursor::NextWord, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
    {QKeySequence::SelectNextChar, QTextCursor::NextCharacter, QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousChar, QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor},
    {QKeySequence::SelectNextWord, QTextCursor::NextWord, QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, QTextCursor::KeepAnchor},
    {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
    {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
    {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
    {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
    {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
    {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
    {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
};

// Keys the editor handles itself: characters, the editing keys and the
// moves and selections of the caret. With Ctrl only the moves and Ctrl+A:
// the X11 key bindings also give Ctrl+E, Ctrl+K and others to line moves,
// and those are the menus' keys here.
bool istTexteingabe(const QKeyEvent *k)
{
    // Shift is masked out, so Shift+letter and Shift+arrow count as unmodified. Only Ctrl, Alt and
    // Meta make mod nonzero.
    const Qt::KeyboardModifiers mod = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (k->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Navigation and deletion keys are claimed with any modifier, so Ctrl+Left or
        // Ctrl+Backspace stay with the editor and are not taken as window shortcuts.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // With Ctrl, Alt or Meta held, these keys are left to the window's shortcuts.
        return !mod;
    default:
        break;
    }
    if (mod) {
        // Shift is already masked out, so Ctrl+Shift+A also passes. Any other Ctrl, Alt or Meta
        // combination goes to the menus.
        return k->key() == Qt::Key_A && mod == Qt::ControlModifier;
    }
    const QString text = k->text();
    // Keys whose text is empty or starts with a control character, such as Escape, are not typing.
    return !text.isEmpty() && text.at(0).isPrint();
}

// Maps to the VB button mask: left 1, right 2, middle 4. Any other button gives 0.
int tasteVB(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// VB shift mask: Shift 1, Ctrl 2, Alt 4, so Ctrl+Shift gives 3. Meta is ignored.
int umschaltVB(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

} // namespace

// ---- selection members ---------------------------------------------------------

int TextControl::SelStart() const { return d->cursor(d->teil).selectionStart(); }

// characterCount includes the document's final paragraph separator, so characterCount-1 is the
// last caret position. An empty document has a count of 1, which gives 0. Setting the position
// without KeepAnchor collapses any selection.
void TextControl::setSelStart(int pos)
{
    QTextCursor &c = d->cursor(d->teil);
    const int ende = std::max(0, c.document()->characterCount() - 1);
    c.setPosition(std::clamp(pos, 0, ende));
    cursorBewegt();
}

// Never negative, whichever end of the selection the caret is at.
int TextControl::SelLength() const
{
    const QTextCursor &c = d->cursor(d->teil);
    return c.selectionEnd() - c.selectionStart();
}

// Keeps the selection's start and extends forward from it. A negative length counts as 0. The
// 64-bit sum cannot overflow near INT_MAX. Example: "Hallo" has a count of 6, so ende is 5; start
// 3 with length 10 gives bis 13, clamped to 5, which selects 2 characters.
void TextControl::setSelLength(int laenge)
{
    QTextCursor &c = d->cursor(d->teil);
    const int ende = std::max(0, c.document()->characterCount() - 1);
    const int anfang = c.selectionStart();
    const qint64 bis = qint64(anfang) + std::max(0, laenge);
    c.setPosition(anfang);
    c.setPosition(int(std::min<qint64>(bis, ende)), QTextCursor::KeepAnchor);
    cursorBewegt();
}

// undoTeile names the part (text, header or footer) of each step, newest last. Entries whose
// document has nothing left to undo are discarded and the next older one is tried. The result is
// false when the control is read-only or the list runs out.
bool TextControl::Undo()
{
    if (!bearbeitbar()) {
        return false;
    }
    while (!d->undoTeile.isEmpty()) {
        const int teil = d->undoTeile.takeLast();
        QTextDocument *doc = d->doc(teil);
        if (!doc->isUndoAvailable()) {
            continue;
        }
        // The flag marks this change as the control's own step, so it is not recorded again as a
        // new edit while the lists are managed here.
        d->eigenerSchritt = true;
        doc->undo(&d->cursor(teil));
        d->eigenerSchritt = false;
        // The step moves to the redo list, so Redo replays it in the same part.
        d->redoTeile.append(teil);
        cursorBewegt();
        return true;
    }
    return false;
}

bool TextControl::Redo()
{
    if (!bearbeitbar()) {
        return false;
    }
    while (!d->redoTeile.isEmpty()) {
        const int teil = d->redoTeile.takeLast();
        QTextDocument *doc = d->doc(teil);
        if (!doc->isRedoAvailable()) {
            continue;
        }
        d->eigenerSchritt = true;
        doc->redo(&d->cursor(teil));
        d->eigenerSchritt = false;
        // The mirror of Undo: the replayed step becomes undoable again.
        d->undoTeile.append(teil);
        cursorBewegt();
        return true;
    }
    return false;
}

// Counts recorded entries, including ones whose document may no longer be able to undo. The value
// can later be passed to SchritteZuruecknehmen to return to this point.
int TextControl::Bearbeitungsschritte() const { return int(d->undoTeile.size()); }

// Pops entries until only bis remain; a negative bis counts as 0. Example: with 5 entries and bis
// 2, three steps are undone. Entries whose document cannot undo are dropped but still counted. The
// undone steps are not added to redoTeile, and bearbeitbar is not checked.
void TextControl::SchritteZuruecknehmen(int bis)
{
    while (d->undoTeile.size() > std::max(0, bis)) {
        const int teil = d->undoTeile.takeLast();
        QTextDocument *doc = d->doc(teil);
        if (doc->isUndoAvailable()) {
            d->eigenerSchritt = true;
            doc->undo(&d->cursor(teil));
            d->eigenerSchritt = false;
        }
    }
    cursorBewegt();
}

// Searching starts at the selection's end, so a repeated call moves past the current match. If
// nothing is found from there, it wraps to the start once. With no flags, QTextDocument::find
// matches case-insensitively. An empty term returns false without a message.
bool TextControl::Suchen(const QString &begriff)
{
    if (begriff.isEmpty()) {
        return false;
    }
    QTextDocument *doc = aktivesDokument();
    QTextCursor &c = d->cursor(d->teil);
    QTextCursor fund = doc->find(begriff, c.selectionEnd());
    if (fund.isNull()) {
        fund = doc->find(begriff, 0);
    }
    if (fund.isNull()) {
        runtime::MsgBox(QStringLiteral("Der Suchbegriff \"%1\" wurde nicht gefunden.").arg(begriff),
                        runtime::vbInformation, QStringLiteral("Suchen"));
        return false;
    }
    // The found cursor spans the match, so assigning it to the part's cursor selects the hit.
    c = fund;
    cursorBewegt();
    caretSichtbar();
    return true;
}

// Returns false for a hidden or disabled control without requesting focus.
bool TextControl::SetFocus()
{
    if (!isVisible() || !isEnabled()) {
        return false;
    }
    setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- keyboard ---------------------------------------------------------------------

bool TextControl::event(QEvent *e)
{
    // Accepting ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
    // firing a matching window shortcut.
    if (e->type() == QEvent::ShortcutOverride) {
        // Only what the editor takes as typing and moving is kept from the
        // window's shortcuts: function keys, Escape and the Ctrl keys of the
        // menus reach the menus even while the caret is here.
        if (istTexteingabe(static_cast<QKeyEvent *>(e))) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        // Tab is a tab character here, not a move to the next field.
        auto *k = static_cast<QKeyEvent *>(e);
        // QWidget::event would use Tab to move focus before keyPressEvent sees it, so it is routed
        // directly. A read-only control lets Tab move focus as usual, and Ctrl or Alt+Tab are left
        // alone.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && bearbeitbar()) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TextControl::keyPressEvent(QKeyEvent *e)
{
    if (!tasteBearbeiten(e)) {
        // Keys tasteBearbeiten declines go to the scroll area, which can still scroll with them.
        QAbstractScrollArea::keyPressEvent(e);
    }
}

// Returns true when the key was consumed. Order: caret moves, select all, page moves, clipboard,
// undo/redo, zoom, and only then text editing. Moves and copying also work in a read-only control.
bool TextControl::tasteBearbeiten(QKeyEvent *e)
{
    QTextCursor &c = d->cursor(d->teil);
    const bool schreiben = bearbeitbar();
    // Shared ending for handled keys: report the new caret or selection, then scroll it into view.
    auto fertig = [this] {
        cursorBewegt();
        caretSichtbar();
        return true;
    };
    for (const Bewegung &b : kBewegungen) {
        if (e->matches(b.taste)) {
            c.movePosition(b.op, b.modus);
            return fertig();
        }
    }
    if (e->matches(QKeySequence::SelectAll)) {
        c.select(QTextCursor::Document);
        return fertig();
    }
    if (e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::MoveToPreviousPage)
        || e->matches(QKeySequence::SelectNextPage) || e->matches(QKeySequence::SelectPreviousPage)) {
        const bool runter = e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage);
        const bool markieren = e->matches(QKeySequence::SelectNextPage) || e->matches(QKeySequence::SelectPreviousPage);
        // One step is a full viewport height in pixels, negative for paging up.
        const int schritt = viewport()->height() * (runter ? 1 : -1);
        const int vorher = c.position();
        // Move the caret by one screen and scroll with it.
        QScrollBar *v = verticalScrollBar();
        v->setValue(v->value() + schritt);
        // After scrolling, the point near the bottom edge (or the top edge, paging up), 2 px
        // inside the viewport, is mapped to a text position. If that point lies in a different
        // part, the caret is not moved there.
        Treffer t = trefferBei(*this, QPointF(viewport()->width() / 2.0, runter ? viewport()->height() - 2 : 2));
        if (t.teil == d->teil) {
            c.setPosition(positionBei(*this, t), markieren ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        }
        // If the caret did not move, because the view could not scroll further or the hit was in
        // another part, it jumps to the document's end or start so the key still has an effect.
        if (c.position() == vorher) {
            c.movePosition(runter ? QTextCursor::End : QTextCursor::Start,
                           markieren ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        }
        return fertig();
    }
    if (e->matches(QKeySequence::Copy)) {
        // Copy leaves the text and caret unchanged, so cursorBewegt is not needed. The Clip codes
        // are 1 cut, 2 copy, 3 paste.
        Clip(2);
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        Clip(1);
        return fertig();
    }
    if (e->matches(QKeySequence::Paste)) {
        Clip(3);
        return fertig();
    }
    if (e->matches(QKeySequence::Undo)) {
        // fertig runs even if there was nothing to undo. It only refreshes the caret.
        Undo();
        return fertig();
    }
    if (e->matches(QKeySequence::Redo)) {
        Redo();
        return fertig();
    }
    if (e->matches(QKeySequence::ZoomIn) || e->matches(QKeySequence::ZoomOut)) {
        // Each zoom key changes the zoom by 10 percentage points from the current value.
        userZoom(d->zoom + (e->matches(QKeySequence::ZoomIn) ? 10 : -10));
        return true;
    }
    const bool loeschen = e->matches(QKeySequence::Delete) || e->matches(QKeySequence::DeleteEndOfWord)
        || e->key() == Qt::Key_Backspace || e->matches(QKeySequence::DeleteStartOfWord);
    const bool neueZeile = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const QString text = e->text();
    // Ctrl without Alt blocks typing, but Ctrl+Alt is let through because AltGr on Windows arrives
    // as Ctrl+Alt and produces characters.
    const bool zeichen = !text.isEmpty() && text.at(0).isPrint()
        && !(e->modifiers() & Qt::ControlModifier && !(e->modifiers() & Qt::AltModifier));
    const bool tab = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ControlModifier);
    // Other keys (function keys, Escape, Ctrl letters) are not handled here and fall through to
    // the base class.
    if (!loeschen && !neueZeile && !zeichen && !tab) {
        return false;
    }
    // A read-only control consumes editing keys with a beep instead of passing them on.
    if (!schreiben) {
        QApplication::beep();
        return true;
    }
    if (loeschen) {
        // Word deletion first widens an empty selection to the word boundary. An existing
        // selection is removed as it is.
        if (!c.hasSelection()) {
            if (e->matches(QKeySequence::DeleteEndOfWord)) {
                c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
                c.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            }
        }
        if (c.hasSelection()) {
            c.removeSelectedText();
        } else if (e->key() == Qt::Key_Backspace) {
            c.deletePreviousChar();
        } else {
            c.deleteChar();
        }
    } else if (neueZeile) {
        // Shift+Return inserts a line break inside the paragraph (U+2028). Plain Return starts a
        // new block.
        if (e->modifiers() & Qt::ShiftModifier) {
            c.insertText(QString(QChar::LineSeparator));
        } else {
            c.insertBlock();
        }
    } else {
        // Tab inserts a literal tab character; it never moves focus here.
        c.insertText(tab ? QStringLiteral("\t") : text);
    }
    return fertig();
}

void TextControl::inputMethodEvent(QInputMethodEvent *e)
{
    // Only committed text is inserted; preedit text is not shown. The event is accepted even when
    // read-only, so it goes no further.
    if (!e->commitString().isEmpty() && bearbeitbar()) {
        d->cursor(d->teil).insertText(e->commitString());
        cursorBewegt();
        caretSichtbar();
    }
    e->accept();
}

QVariant TextControl::inputMethodQuery(Qt::InputMethodQuery q) const
{
    switch (q) {
    case Qt::ImEnabled:
        return bearbeitbar();
    case Qt::ImCursorPosition:
        // Position within the block, matching ImSurroundingText, which is only that block's text.
        return d->cursor(d->teil).positionInBlock();
    case Qt::ImSurroundingText:
        return d->cursor(d->teil).block().text();
    default:
        return QAbstractScrollArea::inputMethodQuery(q);
    }
}

// ---- mouse -------------------------------------------------------------------------

void TextControl::mousePressEvent(QMouseEvent *e)
{
    // The MouseDown handler may delete this control. The guard detects that before any member is
    // touched afterwards.
    QPointer<TextControl> lebt(this);
    const QPointF o = seitenUrsprung(*this, 0);
    const double s = pixelProTwip();
    // MouseDown coordinates are twips relative to the first page's top-left corner. Example: with
    // pixelProTwip 0.05, a point 100 px right of the origin gives x = 2000.
    const QPointF twips = (e->position() - o) / s;
    if (focusPolicy() != Qt::NoFocus && isEnabled()) {
        setFocus(Qt::MouseFocusReason);
    }
    // Read after this control's own setFocus, so only a focus change made by the MouseDown handler
    // is detected below.
    const QWidget *fokus = QApplication::focusWidget();
    emit MouseDown(tasteVB(e->button()), umschaltVB(e->modifiers()), float(twips.x()), float(twips.y()));
    // A handler that moved the focus (into a box it made) has taken the
    // press: no caret move here, and no Click that would take the focus back.
    if (!lebt || e->button() != Qt::LeftButton || QApplication::focusWidget() != fokus) {
        return;
    }
    const Treffer t = trefferBei(*this, e->position());
    // Clicking into the header or footer makes that part the one that keys and selection members
    // act on.
    if (t.teil != d->teil) {
        d->teil = t.teil;
    }
    QTextCursor &c = d->cursor(d->teil);
    // Shift+click extends the existing selection from its anchor.
    c.setPosition(positionBei(*this, t),
                  (e->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    // Marks a drag. mouseMoveEvent only selects, and mouseReleaseEvent only emits Click, while
    // this is set.
    d->ziehen = true;
    cursorBewegt();
}

// Dragging only extends a selection started by a handled left press.
void TextControl::mouseMoveEvent(QMouseEvent *e)
{
    if (!d->ziehen || !(e->buttons() & Qt::LeftButton)) {
        return;
    }
    Treffer t = trefferBei(*this, e->position());
    // The part is pinned to the one where the press happened, so a drag that crosses into the
    // header or footer keeps selecting in the original document.
    t.teil = d->teil;
    d->cursor(d->teil).setPosition(positionBei(*this, t), QTextCursor::KeepAnchor);
    cursorBewegt();
    caretSichtbar();
}

void TextControl::mouseReleaseEvent(QMouseEvent *e)
{
    const bool warZiehen = d->ziehen;
    d->ziehen = false;
    // Click fires only for a press that set ziehen and a left release inside the viewport. Presses
    // that returned early in mousePressEvent never produce a Click.
    if (warZiehen && e->button() == Qt::LeftButton && viewport()->rect().contains(e->position().toPoint())) {
        emit Click();
    }
}

// Any button emits DblClick. Only a left double-click on the active part selects the word under
// the pointer.
void TextControl::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        const Treffer t = trefferBei(*this, e->position());
        if (t.teil == d->teil) {
            QTextCursor &c = d->cursor(d->teil);
            c.setPosition(positionBei(*this, t));
            c.select(QTextCursor::WordUnderCursor);
            cursorBewegt();
        }
    }
    emit DblClick();
}

void TextControl::wheelEvent(QWheelEvent *e)
{
    // Ctrl+wheel zooms 10 points per event in the wheel's direction, however large the delta. The
    // event is consumed, so the view does not also scroll.
    if (e->modifiers() & Qt::ControlModifier) {
        const int delta = e->angleDelta().y();
        if (delta != 0) {
            userZoom(d->zoom + (delta > 0 ? 10 : -10));
        }
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void TextControl::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    d->caretAn = true;
    // The caret is shown immediately and the 500 ms blink timer restarts, so it does not blink off
    // right after focus arrives.
    d->blinken.start(500, this);
    viewport()->update();
    // Active first: a GotFocus handler may pass the focus on to a box.
    TextControl *gruppe = d->hintergrund ? d->hintergrund.data() : this;
    if (gruppe->d->aktiv != this) {
        gruppe->d->aktiv = this;
        emit Activate();
    }
    emit GotFocus();
    emit cursorGeaendert();
}

void TextControl::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    // Stopping the timer and clearing caretAn hides the caret while another widget has focus.
    d->blinken.stop();
    d->caretAn = false;
    viewport()->update();
}

} // namespace textcontrol
