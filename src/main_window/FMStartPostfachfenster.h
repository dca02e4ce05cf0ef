#pragma once
// The main window as the mailbox check (fax_mail/Postfachpruefung.h) sees
// it: the presence menu's entries, the log-on with its boxes, the notice;
// and as the mail timer's tick (fax_mail/Mailtimertakt.h) sees it: the
// timer, the mailbox check and the fax checks.

#include "fax_mail/Mailtimertakt.h"
#include "fax_mail/Postfachpruefung.h"

#include <QList>
#include <QPointer>

class FMStart;
class QAction;

class FMStartPostfachfenster : public postfach::Postfachfenster
{
public:
    explicit FMStartPostfachfenster(FMStart &fenster);

    int EintraegeMerken() override;
    std::optional<QString> Angehakt(int index) const override;
    bool Anmelden(mail::Imap &imap, const QString &mailbox) override;
    void NeueMailZeigen(int index) override;
    void Sanduhr(bool an) override;

private:
    FMStart &f;
    QList<QPointer<QAction>> m_eintraege;
};

class FMStartTaktfenster : public mailtimer::Taktfenster
{
public:
    explicit FMStartTaktfenster(FMStart &fenster);

    void TimerAnhalten() override;
    void TimerStarten() override;
    void PostfaecherPruefen() override;
    bool FaxListeZurBearbeitung() override;
    void Sendeueberpruefung() override;
    void Empfangsueberpruefung() override;

private:
    FMStart &f;
};
