#pragma once
// Small things every form of the program does alike: password boxes, room
// for a window's title, and the order in which windows were opened.

#include <QList>
#include <QString>

class QLineEdit;
class QMessageBox;
class QWidget;

namespace runtime {

// A password box shows one asterisk per character typed.
void AlsPasswortFeld(QLineEdit *feld);

// Width in pixels a window's frame needs so that its title is shown whole:
// the title in the title-bar font plus room for the frame's icon and buttons.
int TitelBreite(const QString &titel);

// Keeps the window at least as wide as its title needs. Message boxes size
// themselves, so they get the room through their layout.
void TitelPlatzGeben(QWidget *fenster);
void TitelPlatzGeben(QMessageBox *box);

// Installs Qt's German texts (key names such as "Strg", the buttons and
// labels of the standard dialogs); false when they are not installed.
bool DeutscheQtTexteLaden();

// Shows a window of its own without blocking, in front, deleted when it is
// closed (the forms that the main window and its menus open this way).
void NichtblockierendZeigen(QWidget *fenster);

// Shows a window without blocking, owned by besitzer's window: the window
// manager keeps it in front of its owner, and a window that was hidden opens
// centred over it. Who deletes the window does not change. Without an owner
// the window is only shown, raised and activated.
void ImBesitzZeigen(QWidget *fenster, QWidget *besitzer);

// From the first call on, every top-level window that is shown is noted in
// the order of its first showing. Idempotent.
void FensterfolgeVerfolgen();

// The top-level windows that still exist: those never shown first (in the
// toolkit's order), then the shown ones from the first opened to the last.
QList<QWidget *> FensterInOeffnungsfolge();

} // namespace runtime
