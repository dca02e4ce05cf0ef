#pragma once
// The fax server's folders as the fax windows and checks name them, and the
// main window's mail timer, which the checks switch off while they run.

#include "faxclient/FaxFolder.h"

#include <QList>
#include <QString>

class QTimer;

namespace FaxPruefung {

// The sender's folder of sent faxes and the folder of received ones.
inline const QString OrdnerGesendet = QStringLiteral("Sent Items");
inline const QString OrdnerEingang = QStringLiteral("Inbox");

// The sub-folders of the fax session's root folder with that name; none
// without a fax session. Errors of the fax library pass to the caller.
QList<faxclient::FaxFolder> Unterordner(const QString &name);

// The mail timer the checks switch off (not owned; nullptr for none).
void setzeMailTimer(QTimer *timer);

// Switches the mail timer off for its lifetime and on again at its end,
// whatever happens in between; nested ones switch it on at the last end.
class MailTimerAus
{
public:
    MailTimerAus();
    ~MailTimerAus();
    MailTimerAus(const MailTimerAus &) = delete;
    MailTimerAus &operator=(const MailTimerAus &) = delete;
};

} // namespace FaxPruefung
