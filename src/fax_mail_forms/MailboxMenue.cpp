/*
 * Rebuilds the mailbox entries of the presence menu from the stored mailbox names, numbering them
 * from 1 in the order Namen returns them.
 */
#include "fax_mail_forms/MailboxMenue.h"

#include "fax_mail/Mailboxen.h"

#include <QAction>
#include <QMenu>

namespace MailProgrammAufruf {

void MailboxMenueAufbauen(QMenu &mAnwesenheit)
{
    const auto aktionen = mAnwesenheit.actions();
    for (auto it = aktionen.crbegin(); it != aktionen.crend(); ++it) {
        QAction *a = *it;
        if (a->objectName().startsWith(QLatin1String("mUser(")) && a->objectName() != QLatin1String("mUser(0)")) {
            // Old entries are removed at once but deleted only once control returns to the event
            // loop.
            mAnwesenheit.removeAction(a);
            a->deleteLater();
        }
    }
    const QStringList namen = Mailboxen::Namen();
    int i = 1;
    for (const QString &name : namen) {
        QAction *a = mAnwesenheit.addAction(name);
        a->setObjectName(QStringLiteral("mUser(%1)").arg(i++));
        a->setCheckable(true);
        a->setChecked(Mailboxen::Angezeigt(name));
    }
}

} // namespace MailProgrammAufruf
