#pragma once
// How the session asks the user (module cacheapi). The session core shows no
// window of its own: message boxes, the log-in and server dialogs, the
// hourglass and the unloading of the windows at the program's end go through
// the one Rueckfrage the program registers. The forms implement it; tests
// replace it.

#include <QString>

namespace cacheapi {

// The contents of the log-in dialog and the server dialog.
struct Anmeldefelder {
    QString Firma;
    QString Filiale;
    QString Personalcode;
    QString Passwort;
    QString Server;
    QString Port;
    QString Namespace;
};

// Icon of a message box; every box of the session has only an OK button.
enum class Symbol { Keines, Kritisch, Ausrufezeichen, Information };

class Rueckfrage
{
public:
    virtual ~Rueckfrage();

    // A message box with an OK button.
    virtual void Melden(const QString &text, Symbol symbol, const QString &titel);
    // The mouse pointer: hourglass or default.
    virtual void Sanduhr(bool an);

    // Shows the log-in dialog modally unless it is shown already; returns
    // when the user pressed "Anmelden" (which saved the log-in data) or
    // cancelled (which ended the program). False when cancelled.
    virtual bool AnmeldungErfragen();
    // The server dialog, modally, between two connection attempts.
    virtual void ServerdialogZeigen();
    // Hides the server dialog, and the log-in dialog too when auchAnmeldung.
    virtual void DialogeVerbergen(bool auchAnmeldung);

    // What the two dialogs hold now.
    virtual Anmeldefelder Felder() const;
    // Puts values into the dialogs; the password field only when mitPasswort.
    virtual void FelderZeigen(const Anmeldefelder &felder, bool mitPasswort);
    // Puts a personnel code into the log-in dialog's user field alone.
    virtual void BenutzerZeigen(const QString &personalcode);
    // Selects the whole password text without moving the focus.
    virtual void PasswortMarkieren();

    // The program ends: every window is unloaded, the last opened first.
    virtual void FensterEntladen();

private:
    Anmeldefelder m_felder; // without dialogs the fields live here
};

// The program's Rueckfrage (not owned; the program or the test owns it).
// Without one, a silent stand-in holds the fields and cancels the log-in.
void setzeRueckfrage(Rueckfrage *rueckfrage);
Rueckfrage &rueckfrage();

} // namespace cacheapi
