/*
 * Routes key-release and focus-out events of watched controls to handlers that are stored per
 * control. Each handler runs inside geschuetzt, where an objectdb::DbError becomes the database
 * error box instead of leaving the event loop. TastenCode and Umschaltstatus turn Qt's keys and
 * modifiers into the numeric codes the handlers take.
 */
#include "main_window/Ereignisweiche.h"

#include "objectdb/DbError.h"
#include "session/DBHilfen.h"

#include <QFocusEvent>
#include <QKeyEvent>

Ereignisweiche::Ereignisweiche(QObject *eltern, QString vorgang)
    : QObject(eltern)
    , m_vorgang(std::move(vorgang))
{}

void Ereignisweiche::beobachten(QObject *steuerelement, TastenHandler taste, FokusHandler fokusWeg)
{
    m_eintraege.append({steuerelement, std::move(taste), std::move(fokusWeg)});
    // The filter is installed on the control itself, so watching the same control twice adds a
    // second entry; only the first of them is used.
    steuerelement->installEventFilter(this);
}

void Ereignisweiche::geschuetzt(const QString &vorgang, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, vorgang);
    }
}

bool Ereignisweiche::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // Only the first entry for the object is handled; the filter returns false, so the control
    // still gets its event.
    for (const Eintrag &e : std::as_const(m_eintraege)) {
        if (e.steuerelement != objekt) {
            continue;
        }
        if (ereignis->type() == QEvent::KeyRelease && e.taste) {
            const auto *k = static_cast<QKeyEvent *>(ereignis);
            // Holding a key down sends one call, on the final release.
            if (!k->isAutoRepeat()) {
                const int code = TastenCode(k->key());
                const int umschalt = Umschaltstatus(k->modifiers());
                geschuetzt(m_vorgang, [&] { e.taste(code, umschalt); });
            }
        } else if (ereignis->type() == QEvent::FocusOut && e.fokusWeg) {
            // A drop-down list or another window taking the focus for a
            // while is no leaving of the control.
            const auto grund = static_cast<QFocusEvent *>(ereignis)->reason();
            if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason) {
                geschuetzt(m_vorgang, e.fokusWeg);
            }
        }
        break;
    }
    return false;
}

int TastenCode(int qtTaste)
{
    switch (qtTaste) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    default:
        // Other keys below 0x80 pass as their Qt code, for example Key_A gives 65. Keys at 0x80 or
        // above, such as the function keys, give 0.
        return qtTaste < 0x80 ? qtTaste : 0;
    }
}

int Umschaltstatus(Qt::KeyboardModifiers m)
{
    // Bits combine: Shift together with Ctrl gives 3, and all three modifiers give 7.
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0)
        | (m.testFlag(Qt::AltModifier) ? 4 : 0);
}
