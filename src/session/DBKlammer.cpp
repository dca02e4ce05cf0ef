/*
 * Counts the open brackets program-wide in one static counter, which DBEnde reads through
 * offene(). Each bracket closes its held objects, last first, before it closes itself.
 */
#include "session/DBKlammer.h"

#include "session/DBZugriff.h"

#include <algorithm>

namespace cacheapi {

namespace {
int &offeneKlammern()
{
    static int n = 0;
    return n;
}
} // namespace

DBKlammer::DBKlammer(bool sanduhr)
    : m_sanduhr(sanduhr)
{
    // If DBBeginn throws, the counter is not raised and m_offen stays false.
    DBBeginn(m_sanduhr);
    m_offen = true;
    ++offeneKlammern();
}

DBKlammer::~DBKlammer() { ende(); }

void DBKlammer::ende()
{
    if (!m_offen) {
        return;
    }
    m_offen = false;
    // Held objects close before the bracket, the last one first, as the
    // hand-written closes did.
    while (!m_objekte.empty()) {
        auto schliessen = std::move(m_objekte.back().schliessen);
        m_objekte.pop_back();
        schliessen();
    }
    // The counter drops before DBEnde, so when the outermost bracket ends, DBEnde sees zero and
    // starts the idle timer.
    --offeneKlammern();
    DBEnde(m_sanduhr);
}

int DBKlammer::offene() { return offeneKlammern(); }

void DBKlammer::loslassen(const void *zeiger)
{
    // The search runs from the back, so the most recently held entry for a pointer is the one
    // removed.
    const auto it =
        std::find_if(m_objekte.rbegin(), m_objekte.rend(), [zeiger](const Gehalten &g) { return g.zeiger == zeiger; });
    if (it != m_objekte.rend()) {
        m_objekte.erase(std::next(it).base());
    }
}

} // namespace cacheapi
