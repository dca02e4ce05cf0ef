#pragma once
// The desktop's top-level windows as the mail client start needs them: the
// stacking order from the top, each window's title and class, raising a
// window and typing Enter into the active one. Works on X11 (EWMH window
// managers, or the bare server's stacking order without one). Under Wayland
// or without a display there are no windows: every search finds nothing.

#include <QList>
#include <QString>

namespace desktop {

using FensterId = unsigned long; // an X11 window; 0 is none

// A display to work with: DISPLAY is set, the session is not Wayland's,
// and the server answers.
bool Verfuegbar();

// Top-level windows from the top of the stacking order down.
QList<FensterId> FensterVonOben();
// The window's title (UTF-8 name, else the legacy name); "" without one.
QString Titel(FensterId fenster);
// The class part of the window's WM_CLASS; "" without one.
QString Klasse(FensterId fenster);
// The first window from the top whose title is exactly titel; 0 when none.
FensterId FensterMitTitel(const QString &titel);
// Brings the window to the front and gives it the focus; false when that
// could not be asked for.
bool NachVorne(FensterId fenster);
// Presses and releases Enter in the window that has the focus.
bool EnterSenden();

} // namespace desktop
