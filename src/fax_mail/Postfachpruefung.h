#pragma once
// The check of the watched mailboxes, without a widget: for each mailbox
// ticked in the presence menu it logs the IMAP control on, asks for recent
// mail, has the notice shown when there is some, and logs off. The windows
// are reached through Postfachfenster: the menu's entries, the log-on with
// its boxes, the notice and the hourglass. Failures end the check with a
// log line, without a box; the next tick tries again.

#include <QString>

#include <optional>

namespace mail {
class Imap;
}

namespace postfach {

class Postfachfenster
{
public:
    virtual ~Postfachfenster();

    // Takes the presence menu's entries as they are now (entry 0 is the
    // heading) and returns how many there are.
    virtual int EintraegeMerken() = 0;
    // The mailbox of entry index when that entry still exists and is ticked.
    virtual std::optional<QString> Angehakt(int index) const = 0;
    // Logs imap on to the mailbox; reports a failure itself. True on success.
    virtual bool Anmelden(mail::Imap &imap, const QString &mailbox) = 0;
    // Shows the notice of new mail for entry index (1 to 100).
    virtual void NeueMailZeigen(int index) = 0;
    // The window's mouse pointer: hourglass or default.
    virtual void Sanduhr(bool an) = 0;
};

class Postfachpruefung
{
public:
    // Neither is owned; both outlive the check.
    Postfachpruefung(mail::Imap &imap, Postfachfenster &fenster);

    // One round over the ticked mailboxes (Werte().MailboxName names the
    // one being checked). Returns at once while a round runs (the menu
    // command can come while a tick waits for a server) or once the program
    // ends.
    void Pruefen();
    // Breaks the running round off after the step under way (the window closes).
    void Beenden() { m_beenden = m_laeuft; }
    bool Laeuft() const { return m_laeuft; }

private:
    mail::Imap &m_imap;
    Postfachfenster &m_fenster;
    bool m_laeuft = false;
    bool m_beenden = false;
};

} // namespace postfach
