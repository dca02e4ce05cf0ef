#pragma once
// The program's clock. Everything that reads the date or time (document
// numbers, time windows, midnight wrap) asks here, so tests can set it.

#include <QDateTime>
#include <functional>

namespace runtime {

QDateTime Jetzt();
QDate Heute();
QTime Zeit();

// Replaces the clock; an empty function restores the system clock.
void setzeUhr(std::function<QDateTime()> uhr);

// A fixed clock for the lifetime of the object; advance() moves it on.
class FesteUhr
{
public:
    explicit FesteUhr(const QDateTime &start);
    ~FesteUhr();
    FesteUhr(const FesteUhr &) = delete;
    FesteUhr &operator=(const FesteUhr &) = delete;

    void setze(const QDateTime &zeit) { m_zeit = zeit; }
    void weiter(qint64 millisekunden) { m_zeit = m_zeit.addMSecs(millisekunden); }
    QDateTime zeit() const { return m_zeit; }

private:
    QDateTime m_zeit;
};

} // namespace runtime
