#pragma once
// Starting a mailbox's mail program: the desktop mail client, or the
// mailbox-check program "Ostrelin" that shows one mailbox in a window of its
// own. A window of the program that is open already is brought to the front
// instead.
//
// The desktop mail client is the command of the machine registry value
// HKLM\Software\Velmarisk\Mail "Programm", else the desktop's handler of
// mailto: links. Its window is the first from the top whose class is
// "Fensterklasse" (default "rctrl_renwnd32") and whose title, after its last
// "-", is "Titelende" (default " Microsoft Outlook"), both from the same key.

#include <QString>

namespace MailProgrammAufruf {

struct MailClientEinstellungen {
    QString programm; // command line; "" for the desktop's mailto: handler
    QString fensterklasse;
    QString titelende;
};
MailClientEinstellungen ClientEinstellungen();

// The title the mailbox-check program's window carries for a user.
QString TerminalFenstertitel(const QString &benutzer);

// Starts or raises the program MailClientOutlook chooses; benutzer is the
// mailbox's "NT-USER". A program that cannot be started raises
// runtime::Laufzeitfehler (53).
void MailProgrammStarten(const QString &benutzer);

// The title of the desktop mail client's main window, or "".
QString OutlookFensterSuchen();

// What "Öffnen", the presence menu and the mailbox choice do alike: read the
// entry's two client switches, set MailClientOutlook (the desktop client
// when the first is true, else the check program when the second is, else
// unchanged) and start the program for the entry's user. A switch that is
// missing or no Boolean raises runtime::Laufzeitfehler (13) before anything
// is started.
void MailProgrammFuerMailbox(const QString &anzeigeName);

} // namespace MailProgrammAufruf
