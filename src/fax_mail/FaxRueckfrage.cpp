/*
 * Holds the abstract question interface's defaulted virtual destructor.
 */
#include "fax_mail/FaxRueckfrage.h"

namespace FaxPruefung {

FaxRueckfrage::~FaxRueckfrage() = default;

} // namespace FaxPruefung
