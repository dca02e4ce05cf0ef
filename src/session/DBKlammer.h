#pragma once
// The access bracket as an object: the constructor opens it (DBBeginn), the
// destructor closes it (DBEnde) on every way out, an exception included,
// after closing the objects it holds. Brackets nest: while an outer one is
// open, an inner one's end leaves the idle timer off, so the connection
// cannot be dropped under the outer step (a modal look-up inside a bracket,
// for instance).

#include "session/DBHilfen.h"

#include <functional>
#include <memory>
#include <vector>

namespace cacheapi {

class DBKlammer
{
public:
    // DBBeginn(sanduhr); its errors (objectdb::DbError, ProgrammEnde) pass
    // to the caller, and then no bracket is open.
    explicit DBKlammer(bool sanduhr = false);
    ~DBKlammer();
    DBKlammer(const DBKlammer &) = delete;
    DBKlammer &operator=(const DBKlammer &) = delete;

    // The object is closed (ObjektSchliessen) when the bracket ends, the
    // last one held first. Returns it, for `auto o = k.halten(...)`.
    template<typename T>
    std::shared_ptr<T> halten(std::shared_ptr<T> objekt)
    {
        if (objekt) {
            m_objekte.push_back({objekt.get(), [o = objekt]() mutable { ObjektSchliessen(o); }});
        }
        return objekt;
    }
    // Closes a held object now and releases the caller's reference.
    template<typename T>
    void schliessen(std::shared_ptr<T> &objekt)
    {
        loslassen(objekt.get());
        ObjektSchliessen(objekt);
    }

    // Closes the held objects and the bracket now: DBEnde with the flag the
    // bracket was opened with. A second call does nothing.
    void ende();
    bool offen() const { return m_offen; }

    // Brackets open right now (for the idle timer and the tests).
    static int offene();

private:
    struct Gehalten {
        const void *zeiger;
        std::function<void()> schliessen;
    };
    void loslassen(const void *zeiger);

    bool m_sanduhr;
    bool m_offen = false;
    std::vector<Gehalten> m_objekte;
};

} // namespace cacheapi
