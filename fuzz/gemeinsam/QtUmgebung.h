#pragma once
// The application object the text documents need, created once per fuzzer
// process on the offscreen platform.

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

inline void qtUmgebungAnlegen()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Stops the process so the fuzzer (or the replay test) reports the input.
#define FUZZ_PRUEFEN(bedingung)                                                                                        \
    do {                                                                                                               \
        if (!(bedingung)) {                                                                                            \
            fprintf(stderr, "Verletzt: %s (%s:%d)\n", #bedingung, __FILE__, __LINE__);                                 \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (0)
