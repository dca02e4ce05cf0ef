#pragma once
// The connection to the database server and the access bracket (module
// cacheapi). Every database access runs between DBBeginn and DBEnde, held
// by a DBKlammer (session/DBKlammer.h); the begin connects when needed, the
// end starts the idle timer, whose tick disconnects 30 seconds after the
// last access.

#include "objectdb/DbError.h"

#include <QString>
#include <functional>

class QTimer;

namespace cacheapi {

// Opens an access: hourglass when sanduhr, connect (Verbinden), idle timer off.
// Errors of the session commands (objectdb::DbError) pass to the caller.
void DBBeginn(bool sanduhr);
// Closes an access: default pointer when cursorZuruecksetzen, idle timer on
// unless a DBKlammer is still open.
void DBEnde(bool cursorZuruecksetzen);

// Makes sure the session is connected: up to three attempts with the server
// dialog between them; after the third failure the program ends and
// ProgrammEnde is thrown, which passes the callers' database error
// handling and ends at the event loop (or at the log-in). After a connection the server session
// commands run (company, branch, user; then "D ^%XTT").
void Verbinden();
// Idle timer off; disconnects when connected (errors ignored). The factory stays.
void Trennen();

// The server session command for the session's company, branch and user.
QString SitzungsBefehl();

// The idle timer "Lock": 30000 ms, off until the first DBEnde; its tick runs
// Trennen. Created with the first use, a child of the application object.
constexpr int LeerlaufIntervall = 30000;
QTimer *Leerlauf();

// Waits the given hundredths of a second, letting events run; ends at
// midnight at the latest. vergangeneSekunden: the elapsed whole seconds.
void Warten(int hundertstel, int *vergangeneSekunden = nullptr);

// Unloads every window from the last opened to the first and ends the
// program: the running event loops end, so main returns and every
// destructor runs. Returns to its caller, which leaves its handler; from now
// on ProgrammEndet() is true, database accesses raise ProgrammEnde and the
// database error box stays silent. A second call does nothing.
void ProgrammBeenden();
bool ProgrammEndet();

// What a database access raises once the program ends (a connection given
// up). Not an error: no handler of objectdb::DbError, runtime::Laufzeitfehler
// or std::exception catches it, so no step goes on with its next access or
// reports the end as a failure. The event loop's dispatch drops it
// (Anwendung, session_forms); code that runs outside the event loop catches
// it where it started.
class ProgrammEnde final
{};

// Test hooks: an observer of the program's end; a new run after an end;
// the idle interval; every command the session sends on connecting.
void setzeProgrammEndeBeobachter(std::function<void()> beobachter);
void ProgrammEndeZuruecksetzen();
void setzeLeerlaufIntervallFuerTests(int millisekunden);
void setzeSitzungsbefehlBeobachter(std::function<void(const QString &)> beobachter);

} // namespace cacheapi
