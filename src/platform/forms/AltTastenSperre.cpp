/*
 * An event filter that swallows Alt+letter presses aimed at widgets that take text, while AltGr
 * and Ctrl+Alt typing pass. AltGr's key events arrive apart from the letter they modify, so
 * m_altGr carries its held state from its press to its release across later events.
 */
#include "forms/AltTastenSperre.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

namespace runtime {

namespace {

// A widget that types or picks by what a key press writes.
bool NimmtText(QObject *objekt)
{
    // A combo box counts even without the input method attribute.
    auto *w = qobject_cast<QWidget *>(objekt);
    return w && (w->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<QComboBox *>(w));
}

} // namespace

AltTastenSperre::AltTastenSperre(QObject *parent)
    : QObject(parent)
{}

bool AltTastenSperre::eventFilter(QObject *objekt, QEvent *ereignis)
{
    switch (ereignis->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *taste = static_cast<QKeyEvent *>(ereignis);
        if (taste->key() == Qt::Key_AltGr || taste->key() == Qt::Key_Mode_switch) {
            // Press sets and release clears; every press while it is set passes.
            m_altGr = ereignis->type() == QEvent::KeyPress;
            break;
        }
        // Releases only update m_altGr; only presses can type.
        if (ereignis->type() != QEvent::KeyPress) {
            break;
        }
        const Qt::KeyboardModifiers mod = taste->modifiers();
        const QString text = taste->text();
        // Dropped only with Alt held, no Ctrl or group switch, AltGr not held, and a printable
        // character: Alt+a in a line edit is dropped, Ctrl+Alt+q passes.
        if ((mod & Qt::AltModifier) && !(mod & (Qt::ControlModifier | Qt::GroupSwitchModifier)) && !m_altGr
            && !text.isEmpty() && text.at(0).isPrint() && NimmtText(objekt)) {
            // Returning true stops delivery to the widget.
            return true;
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Its release goes to another program.
        m_altGr = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(objekt, ereignis);
}

} // namespace runtime
