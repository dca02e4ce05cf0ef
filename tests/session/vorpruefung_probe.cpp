// Starts the password check as the program does, before any application
// object exists, builds one, asks as the program does and prints what it
// found: "<prepared 0|1> <started 0|1> <passt|falsch|ungelesen>".
#include "objectdb/Datenbestand.h"
#include "session/Anmeldung.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const bool vorbereitet = cacheapi::PasswortpruefungVorbereiten(argc, argv);
    QGuiApplication app(argc, argv);
    const char *gestartet = cacheapi::PasswortpruefungVorziehen() ? "1" : "0";
    const std::optional<bool> passt = objectdb::PasswortVorpruefungPasst();
    std::printf("%d %s %s\n", int(vorbereitet), gestartet, !passt ? "ungelesen" : *passt ? "passt" : "falsch");
    return 0;
}
