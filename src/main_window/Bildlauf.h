#pragma once
// The steps in which the editor is scrolled back to the top after a page
// picture was loaded.

#include <QList>

namespace hauptfenster {

// Scroll positions to write, in order, for the position y: steps of
// y / -10 + 1 (rounded, halves to even) from y - 1 down to 0; a position
// of 0 or 1 is set to 0 once, one from 2 to 15 stays where it is.
QList<int> ScrollSchritte(int y);

} // namespace hauptfenster
