#pragma once
// How a workflow asks the user while it runs (module cacheapi), beside the
// session's own Rueckfrage: a box with OK, a yes/no question, an input box
// and the hourglass. A workflow gets one handed in; the forms implement it
// with message boxes (session_forms/Boxnachfrage.h), tests script it.

#include "session/Rueckfrage.h"

#include <QString>

namespace cacheapi {

class Nachfrage
{
public:
    virtual ~Nachfrage();

    // A box with an OK button; an empty title stands for the program's.
    virtual void Melden(const QString &text, Symbol symbol, const QString &titel) = 0;
    // A question with "Ja" and "Nein": true for "Ja".
    virtual bool Fragen(const QString &text, const QString &titel) = 0;
    // An input box: the typed text, "" when cancelled.
    virtual QString Eingeben(const QString &text, const QString &titel) = 0;
    // The mouse pointer: hourglass or default.
    virtual void Sanduhr(bool an) = 0;
};

// The hourglass for the lifetime of the object.
class NachfrageSanduhr
{
public:
    explicit NachfrageSanduhr(Nachfrage &nachfrage)
        : m_nachfrage(nachfrage)
    {
        m_nachfrage.Sanduhr(true);
    }
    ~NachfrageSanduhr() { m_nachfrage.Sanduhr(false); }
    NachfrageSanduhr(const NachfrageSanduhr &) = delete;
    NachfrageSanduhr &operator=(const NachfrageSanduhr &) = delete;

private:
    Nachfrage &m_nachfrage;
};

} // namespace cacheapi
