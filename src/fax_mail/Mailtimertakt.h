#pragma once
// One tick of the main window's mail timer, without a widget: the mailbox
// check when mail notification is on, then, when fax is on and the log-on
// did not fall back to the switchboard account, the send check (on every
// tick while the pending-check mark is set, else on every 60th) and the
// receive check on every tick; both fax checks are skipped without a fax
// session or while the received-fax list is open for editing. The timer is
// off while the tick runs, so a check that waits gets no second tick; a
// program that ends during the mailbox check ends the tick there.

namespace mailtimer {

class Taktfenster
{
public:
    virtual ~Taktfenster();

    virtual void TimerAnhalten() = 0;
    virtual void TimerStarten() = 0;
    // The watched mailboxes' check (the menu command "Mail Status").
    virtual void PostfaecherPruefen() = 0;
    // The received-fax list is open for editing.
    virtual bool FaxListeZurBearbeitung() = 0;
    virtual void Sendeueberpruefung() = 0;
    virtual void Empfangsueberpruefung() = 0;
};

class Takt
{
public:
    // Ticks until the periodic send check: it runs when the count reaches this.
    static constexpr int kSendePruefTakt = 61;

    // Not owned; outlives the tick.
    explicit Takt(Taktfenster &fenster);

    void Tick();
    // Ticks since the last periodic send check (0 to kSendePruefTakt).
    int SendePruefZaehler() const { return m_sendePruefZaehler; }

private:
    Taktfenster &m_fenster;
    int m_sendePruefZaehler = 0;
};

} // namespace mailtimer
