/*
 * Finds fax-server folders by name and keeps one shared mail timer stopped while any MailTimerAus
 * is alive, counting nested instances in a function-local static.
 */
#include "fax_mail/FaxOrdner.h"

#include "faxclient/FaxSession.h"
#include "session/FaxSitzung.h"

#include <QPointer>
#include <QTimer>

namespace FaxPruefung {

namespace {
struct Timer {
    // QPointer turns null if the timer is destroyed, so a destroyed timer is never stopped or
    // started.
    QPointer<QTimer> timer;
    int aus = 0; // nesting of MailTimerAus
};

Timer &mailTimer()
{
    static Timer t;
    return t;
}
} // namespace

QList<faxclient::FaxFolder> Unterordner(const QString &name)
{
    QList<faxclient::FaxFolder> ordner;
    if (!globalVelmarisk::FaxSitzung) {
        return ordner;
    }
    const faxclient::FaxFolders alle = globalVelmarisk::FaxSitzung->RootFolder().SubFolders();
    // The collection is 1-based; every matching folder is kept.
    for (int i = 1; i <= alle.Count(); ++i) {
        if (alle.Item(i).Name() == name) {
            ordner.append(alle.Item(i));
        }
    }
    return ordner;
}

void setzeMailTimer(QTimer *timer) { mailTimer().timer = timer; }

MailTimerAus::MailTimerAus()
{
    if (mailTimer().aus++ == 0 && mailTimer().timer) {
        mailTimer().timer->stop();
    }
}

MailTimerAus::~MailTimerAus()
{
    if (--mailTimer().aus == 0 && mailTimer().timer) {
        mailTimer().timer->start();
    }
}

} // namespace FaxPruefung
