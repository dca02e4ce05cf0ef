#include "session_forms/Anwendung.h"

#include "forms/AltTastenSperre.h"
#include "session/DBZugriff.h"

Anwendung::Anwendung(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Alt chords that no menu or button takes type nothing, in every window.
    installEventFilter(new runtime::AltTastenSperre(this));
}

bool Anwendung::notify(QObject *empfaenger, QEvent *ereignis)
{
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const cacheapi::ProgrammEnde &) {
        // The handler stopped at its database access; the program is ending.
        return true;
    }
}
