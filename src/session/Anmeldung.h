#pragma once
// The log-in (module cacheapi): log-in data from the command line or the
// per-user settings ("Cache Login", "Login"), the log-in dialog for what is
// missing, and the check of the user's Tolvar personnel record.

#include <QString>

class QWidget;

namespace cacheapi {

// Fills company, branch, user, password and server values and both dialogs,
// shows the log-in dialog when needed, and builds the connect string.
void LoginDatenErmitteln();
// Reads the settings into the session values and the dialogs' fields.
void LoginDatenLesen();
// The whole log-in; True when the user was accepted.
bool Anmelden();

// "Anmelden" while the main window is shown: disconnects and logs on again;
// sets the main window's caption on success, puts the last accepted
// user's values back on refusal.
void Benutzerwechsel(QWidget &hauptfenster);

// "TOLVAR Velmarisk", 14 blanks, "Firma: 1", 5 blanks, "Filiale: 0", ...
QString Hauptfenstertitel();

} // namespace cacheapi
