#include "runtime/Warten.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace runtime {

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Warten(int millisekunden)
{
    if (millisekunden <= 0) {
        DoEvents();
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(millisekunden);
    loop.exec();
    // Once the application is quitting exec() returns at once: the rest of
    // the time is waited for events, never spinning.
    while (timer.isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace runtime
