#pragma once
// The log-on of a watched mailbox on the main window's IMAP control, and
// how its failures are reported: a wrong user name or password only around
// 07:45 and 13:15 (then not again until the report is reset), an
// unreachable server never, anything else at once.

#include <QString>
#include <QTime>

class QWidget;
namespace mail {
class Imap;
}

namespace MailGlobals {

// The server was found unreachable since the last successful log-on.
inline bool ServerNichtErreichbar = false;

// Milliseconds the log-on gives the server (10000).
int AnmeldeZeitlimit();
void setzeAnmeldeZeitlimit(int millisekunden);

// Less than 15 minutes before or after 07:45 or 13:15 (whole seconds).
bool ImMeldefenster(const QTime &zeit);

// Logs Imap1 on to the mailbox with the entry's user and password on the
// server ParEXServer; true on success. The password goes only over TLS
// unless the server is on loopback or the machine registry's
// HKLM\Software\Velmarisk\Mail "ImapKlartextErlaubt" is "1" or "Wahr".
// A failure is logged, sorted and reported as described above; the mailbox
// editor opens owned by besitzer.
bool MailboxAnmelden(mail::Imap &Imap1, const QString &anzeigeName, QWidget *besitzer);

} // namespace MailGlobals
