#pragma once
// SIGTERM (the program ended from outside, as the task manager did) turned
// into an event of the event loop: the handler only writes to a pipe.

#include <QObject>

class QSocketNotifier;

class Beendigungssignal : public QObject
{
    Q_OBJECT
public:
    explicit Beendigungssignal(QObject *parent = nullptr);
    ~Beendigungssignal() override;

signals:
    void beenden();

private:
    QSocketNotifier *m_melder = nullptr;
};
