#pragma once
// Message box and input box with the semantics of the original forms toolkit:
// style = buttons + icon + default button, result = the pressed button.
// Every box goes through the dialog hook when one is installed (tests).

#include <QString>
#include <memory>

class QMessageBox;

namespace runtime {

struct BoxRecord;

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Title used when a caller passes an empty one.
QString standardTitel();

// Texts may contain CR LF (or LF); both show as line breaks.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = {});

// The box MsgBox shows when no hook answers it: title, text, icon, the
// buttons of the style (each carries its result in the property "ergebnis"),
// default and escape button, and at least the width its title needs.
std::unique_ptr<QMessageBox> MeldungsFenster(const BoxRecord &box);

// Returns the typed text, "" when the user cancels.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &vorgabe = {});

// Parts of a style value.
inline int buttonsOf(int style) { return style & 0x0F; }
inline int iconOf(int style) { return style & 0x70; }
inline int defaultButtonOf(int style) { return (style & 0x300) >> 8; }

} // namespace runtime
