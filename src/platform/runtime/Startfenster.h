#pragma once
// The start program (bin/velmarisk) maps a first wait window before this
// program's libraries are loaded and hands over a pipe; its window goes when
// the pipe is closed here, or when this process ends.

namespace runtime {

// First thing in main: takes the pipe named in the environment, so that no
// child process inherits it (its window would then outlive the program).
void StartfensterUebernehmen();

// The program's own window is shown, or a dialog comes first: the start
// program's window goes. Further calls do nothing.
void StartfensterSchliessen();

} // namespace runtime
