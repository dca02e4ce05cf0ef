#pragma once
// The single place through which message boxes, input boxes and modal forms
// are shown. A test installs a hook that answers them from a script, so no
// test ever blocks on a dialog.

#include <QString>

class QDialog;

namespace runtime {

struct BoxRecord {
    enum Kind { MessageBox, InputBox };
    Kind kind = MessageBox;
    QString text;
    QString title;   // as shown (default title already applied)
    int buttons = 0; // vbOKOnly ... vbRetryCancel
    int icon = 0;    // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
    int defaultButton = 0;
    QString vorgabe; // input box: the preset text
};

class DialogHook
{
public:
    virtual ~DialogHook() = default;
    // Returns one of the MsgBoxResult values.
    virtual int messageBox(const BoxRecord &box) = 0;
    // Returns the typed text; "" stands for cancel.
    virtual QString inputBox(const BoxRecord &box) = 0;
    // Fills and closes the form (accept/reject) instead of running its loop.
    virtual int modalForm(QDialog &form) = 0;
};

// The hook is not owned; the installer removes it before it dies.
void setDialogHook(DialogHook *hook);
DialogHook *dialogHook();

// Shows a form modally and returns its result code (QDialog::Accepted/Rejected).
int ZeigeModal(QDialog &form);

} // namespace runtime
