#include "session_forms/Anwendung.h"

#include "session/DBZugriff.h"

Anwendung::Anwendung(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool Anwendung::notify(QObject *empfaenger, QEvent *ereignis)
{
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const cacheapi::ProgrammEnde &) {
        // The handler stopped at its database access; the program is ending.
        return true;
    }
}
