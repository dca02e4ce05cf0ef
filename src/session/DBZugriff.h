#pragma once
// The connection to the database server and the access bracket (module
// cacheapi). Every database access runs between DBBeginn and DBEnde; the
// begin connects when needed, the end starts the idle timer on FMServer,
// whose tick disconnects 30 seconds after the last access.

#include <QString>
#include <functional>

namespace cacheapi {

// Opens an access: hourglass when sanduhr, connect (Verbinden), idle timer off.
// Errors of the session commands (objectdb::DbError) pass to the caller.
void DBBeginn(bool sanduhr);
// Closes an access: default pointer when cursorZuruecksetzen, idle timer on.
void DBEnde(bool cursorZuruecksetzen);

// Makes sure the session is connected: up to three attempts with the server
// dialog between them; after the third failure the program ends. After a
// connection the server session commands run (company, branch, user; then
// "D ^%XTT").
void Verbinden();
// Idle timer off; disconnects when connected (errors ignored). The factory stays.
void Trennen();

// The server session command for the session's company, branch and user.
QString SitzungsBefehl();

// Waits the given hundredths of a second, letting events run; ends at
// midnight at the latest. vergangeneSekunden: the elapsed whole seconds.
void Warten(int hundertstel, int *vergangeneSekunden = nullptr);

// Unloads every window from the last opened to the first, then ends the
// program. Never returns: without a test hook the process exits; with one
// the hook runs and ProgrammEnde is thrown.
[[noreturn]] void ProgrammBeenden();

// Thrown by ProgrammBeenden when a test hook observes the end of the program.
struct ProgrammEnde {
};

// Test hooks: what ProgrammBeenden does instead of ending the process; every
// command the session sends on connecting.
void setzeProgrammEndeHook(std::function<void()> hook);
void setzeSitzungsbefehlBeobachter(std::function<void(const QString &)> beobachter);

} // namespace cacheapi
