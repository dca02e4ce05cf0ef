// The program's start: maps a wait window at once (when it will run on X11),
// then becomes the program itself, whose libraries take a while to load.
// Same process, same arguments; the program closes the window when its own
// is shown.
#include "Wartefenster.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string eigenesVerzeichnis()
{
    char pfad[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", pfad, sizeof pfad - 1);
    if (n <= 0) {
        return {};
    }
    std::string s(pfad, std::size_t(n));
    return s.substr(0, s.rfind('/'));
}

// Beside this file in the build tree, in the installed tree under libexec.
std::string programmDatei()
{
    const std::string hier = eigenesVerzeichnis();
    if (hier.empty()) {
        return {};
    }
    for (const std::string &kandidat :
         {hier + "/velmarisk-programm", hier + "/" VELMARISK_PROGRAMM_VERZEICHNIS "/velmarisk-programm"}) {
        if (access(kandidat.c_str(), X_OK) == 0) {
            return kandidat;
        }
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    const std::string programm = programmDatei();
    if (programm.empty()) {
        std::fprintf(stderr, "velmarisk: Die Programmdatei wurde nicht gefunden.\n");
        return 1;
    }
    // Only a pipe of this start is handed on, never one named from outside.
    unsetenv("VELMARISK_STARTFENSTER_FD");
    if (start::WartefensterMoeglich(argc, argv)) {
        const int rohr = start::WartefensterStarten(getpid(), argc, argv);
        if (rohr >= 0) {
            setenv("VELMARISK_STARTFENSTER_FD", std::to_string(rohr).c_str(), 1);
        }
    }
    execv(programm.c_str(), argv);
    std::fprintf(stderr, "velmarisk: %s kann nicht gestartet werden: %s\n", programm.c_str(), std::strerror(errno));
    return 1;
}
