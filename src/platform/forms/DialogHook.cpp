/*
 * Holds the one process-wide dialog hook and routes modal forms to it, or to QDialog::exec when
 * none is set.
 */
#include "forms/DialogHook.h"

#include <QDialog>

namespace runtime {

namespace {
DialogHook *g_hook = nullptr;
}

void setDialogHook(DialogHook *hook) { g_hook = hook; }
DialogHook *dialogHook() { return g_hook; }

int ZeigeModal(QDialog &form)
{
    if (g_hook) {
        return g_hook->modalForm(form);
    }
    return form.exec();
}

} // namespace runtime
