#pragma once
// The main window as the mailbox check (fax_mail/Postfachpruefung.h) sees
// it: the presence menu's entries, the log-on with its boxes, the notice.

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
