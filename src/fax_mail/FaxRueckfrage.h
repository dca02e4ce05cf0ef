#pragma once
// How the fax checks ask the user. The checks show no window of their own:
// boxes, questions, the fax-number box and the voucher-link dialog go
// through the FaxRueckfrage the caller hands them. The received-fax window
// implements it; tests script it.

#include "session/Rueckfrage.h"

#include <QString>

namespace FaxPruefung {

struct Belegverknuepfung;

class FaxRueckfrage
{
public:
    virtual ~FaxRueckfrage();

    // A box with an OK button; an empty title is the program's.
    virtual void Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Fragen(const QString &text, const QString &titel) = 0;
    // An input box proposing vorgabe; "" when the user cancels.
    virtual QString Eingeben(const QString &text, const QString &titel, const QString &vorgabe) = 0;
    // The voucher-link dialog for a received fax, modally; what it held when
    // it closed (the personnel code is left to the caller). datumAlsText:
    // the voucher date as the date control's text, else its value.
    virtual Belegverknuepfung BelegErfragen(bool datumAlsText) = 0;
    // The main window back to its normal size when it is minimised.
    virtual void HauptfensterWiederherstellen() = 0;
};

} // namespace FaxPruefung
