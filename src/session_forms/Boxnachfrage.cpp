/*
 * Answers the Nachfrage requests with runtime message and input boxes. Melden turns the symbol
 * into MsgBox style flags, Fragen reports whether "Yes" was chosen, Eingeben passes text and title
 * through, and Sanduhr pushes or pops the wait cursor.
 */
#include "session_forms/Boxnachfrage.h"

#include "forms/MessageBox.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int stil(cacheapi::Symbol symbol)
{
    // Each symbol adds its icon flag to vbOKOnly. Keines, and any value outside the listed cases,
    // fall through to a plain vbOKOnly box.
    switch (symbol) {
    case cacheapi::Symbol::Kritisch:
        return runtime::vbOKOnly + runtime::vbCritical;
    case cacheapi::Symbol::Ausrufezeichen:
        return runtime::vbOKOnly + runtime::vbExclamation;
    case cacheapi::Symbol::Information:
        return runtime::vbOKOnly + runtime::vbInformation;
    case cacheapi::Symbol::Keines:
        break;
    }
    return runtime::vbOKOnly;
}
} // namespace

void Boxnachfrage::Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel)
{
    runtime::MsgBox(text, stil(symbol), titel);
}

bool Boxnachfrage::Fragen(const QString &text, const QString &titel)
{
    // Any answer other than vbYes gives false.
    return runtime::MsgBox(text, runtime::vbYesNo, titel) == runtime::vbYes;
}

QString Boxnachfrage::Eingeben(const QString &text, const QString &titel) { return runtime::InputBox(text, titel); }

void Boxnachfrage::Sanduhr(bool an)
{
    if (an) {
        // Override cursors stack, so every call with true needs a matching call with false to
        // bring the normal cursor back.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}
