/*
 * One function-local clock function serves Jetzt, Heute and Zeit; while it is empty, the system
 * time is used.
 */
#include "runtime/Uhr.h"

namespace runtime {

namespace {
std::function<QDateTime()> &uhr()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

QDateTime Jetzt()
{
    if (uhr()) {
        return uhr()();
    }
    return QDateTime::currentDateTime();
}

QDate Heute() { return Jetzt().date(); }
QTime Zeit() { return Jetzt().time(); }

void setzeUhr(std::function<QDateTime()> f) { uhr() = std::move(f); }

FesteUhr::FesteUhr(const QDateTime &start)
    : m_zeit(start)
{
    // The lambda reads m_zeit through this, so setze and weiter take effect at once; the
    // destructor empties the clock again.
    setzeUhr([this] { return m_zeit; });
}

FesteUhr::~FesteUhr() { setzeUhr({}); }

} // namespace runtime
