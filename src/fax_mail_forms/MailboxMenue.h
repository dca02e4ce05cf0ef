#pragma once
// The watched mailboxes as entries of the main window's presence menu.

class QMenu;

namespace MailProgrammAufruf {

// Rebuilds the mailbox entries mUser(1..) of the presence menu below its
// heading mUser(0), one checkable entry per mailbox, checked when watched.
void MailboxMenueAufbauen(QMenu &mAnwesenheit);

} // namespace MailProgrammAufruf
