#pragma once
// The first wait window, drawn with plain Xlib by a process of its own so it
// is on screen before the program's libraries are loaded. It stays until the
// program closes its end of the pipe (its own window is shown, a dialog
// comes first, or it ends).

#include <sys/types.h>

namespace start {

// True when the program will come up on an X11 display: DISPLAY is set and
// neither the environment nor the command line chooses another platform.
bool WartefensterMoeglich(int argc, char **argv);

// Starts the window's process, detached, for the program that will run as
// process `programm`. Returns the pipe's write end to hand to the program
// (open across exec), or -1 when no window could be started. The window's
// process takes the name "wartefenster" (argv is the start's own, rewritten
// in that process), so looking for the program by name finds only the program.
int WartefensterStarten(pid_t programm, int argc, char **argv);

} // namespace start
