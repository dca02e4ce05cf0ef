/*
 * Keeps the registered Rueckfrage behind a function-local pointer and gives the base class quiet
 * behaviour. Messages go to the warning log, dialogs do nothing, the log-in is declined, and the
 * fields stay in memory.
 */
#include "session/Rueckfrage.h"

#include <QtGlobal>

namespace cacheapi {

namespace {
Rueckfrage *&gesetzte()
{
    static Rueckfrage *r = nullptr;
    return r;
}
} // namespace

Rueckfrage::~Rueckfrage()
{
    // Without this, rueckfrage() would hand out a destroyed object instead of falling back to the
    // silent one.
    if (gesetzte() == this) {
        gesetzte() = nullptr;
    }
}

void Rueckfrage::Melden(const QString &text, Symbol, const QString &titel)
{
    qWarning("%s: %s", qPrintable(titel), qPrintable(text));
}

void Rueckfrage::Sanduhr(bool) {}
bool Rueckfrage::AnmeldungErfragen() { return false; }
void Rueckfrage::ServerdialogZeigen() {}
void Rueckfrage::DialogeVerbergen(bool) {}
Anmeldefelder Rueckfrage::Felder() const { return m_felder; }

void Rueckfrage::FelderZeigen(const Anmeldefelder &felder, bool mitPasswort)
{
    // The old password is saved first because the assignment overwrites it.
    const QString passwort = m_felder.Passwort;
    m_felder = felder;
    if (!mitPasswort) {
        m_felder.Passwort = passwort;
    }
}

void Rueckfrage::BenutzerZeigen(const QString &personalcode) { m_felder.Personalcode = personalcode; }
void Rueckfrage::PasswortMarkieren() {}
void Rueckfrage::FensterEntladen() {}

void setzeRueckfrage(Rueckfrage *r) { gesetzte() = r; }

Rueckfrage &rueckfrage()
{
    static Rueckfrage still;
    return gesetzte() ? *gesetzte() : still;
}

} // namespace cacheapi
