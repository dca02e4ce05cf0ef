#pragma once
// The tests reach every control of the main window through its private ui,
// as the window's own code does.

#include "main_window/FMStart.h"
#include "main_window/FMStartUi.h"

struct FMStartTestzugang {
    static FMStartUi &ui(FMStart &fenster) { return *fenster.ui; }
};

inline FMStartUi &ui(FMStart &fenster) { return FMStartTestzugang::ui(fenster); }
