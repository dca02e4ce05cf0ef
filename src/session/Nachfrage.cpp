/*
 * Defines the out-of-line virtual destructor of Nachfrage.
 */
#include "session/Nachfrage.h"

namespace cacheapi {

Nachfrage::~Nachfrage() = default;

} // namespace cacheapi
