#pragma once
// The log-in (module cacheapi): log-in data from the command line or the
// per-user settings ("Cache Login", "Login"), the log-in dialog (through the
// Rueckfrage) for what is missing, and the check of the user's Tolvar
// personnel record.

#include "session/Rueckfrage.h"

#include <QString>

namespace cacheapi {

// Fills company, branch, user, password and server values and both dialogs,
// asks for the log-in when needed, and builds the connect string.
void LoginDatenErmitteln();
// Reads the settings into the session values and the dialogs' fields.
void LoginDatenLesen();
// The whole log-in; True when the user was accepted. The clear-text
// password is dropped from the session as soon as it has been checked.
bool Anmelden();

// Before the first log-in, when its data come without asking (the command
// line or the stored settings): starts the check of the password against
// the stored hash on a worker thread, whose result the log-in then takes.
// Nothing is shown and no session value changes. True when it started
// (here, or before in PasswortpruefungVorbereiten).
bool PasswortpruefungVorziehen();
// The same before the application object exists, the command line from
// main's arguments, so that the hash runs while the application object is
// built; the next PasswortpruefungVorziehen then only says so. False, with
// nothing started, when the log-in asks first or an argument may be one of
// Qt's options (which only the application object takes out).
bool PasswortpruefungVorbereiten(int argc, char **argv);

// Writes the log-in data of both dialogs to the settings ("Sichern"); the
// password protected, and not at all after a broken-off log-in.
void AnmeldungSichern(const Anmeldefelder &felder);
// The server dialog's saved changes: the session ends disconnected with the
// idle timer off, the dialogs' values are saved and read back.
void ServerEinstellungenSichern();
// "Abbruch": nobody is logged on; the program ends.
void AnmeldungAbbrechen();

// "Anmelden" while the main window is shown: disconnects and logs on again.
// True when the new user was accepted (the caller then sets the caption);
// on refusal the last accepted user's values are put back.
bool Benutzerwechsel();

// "TOLVAR Velmarisk", 14 blanks, "Firma: 1", 5 blanks, "Filiale: 0", ...
QString Hauptfenstertitel();

// Only ASCII digits, at least one (a company or branch number).
bool IstZiffernfolge(const QString &text);
// Whether the command line carries log-in data: its first blank-separated
// field is a company number. Otherwise it names a document file.
bool IstAnmeldezeile(const QString &zeile);

} // namespace cacheapi
