/*
 * Hands out the single program-wide Programmwerte, created on first use.
 */
#include "session/Programmwerte.h"

namespace globalVelmarisk {

Programmwerte &Werte()
{
    static Programmwerte werte;
    return werte;
}

} // namespace globalVelmarisk
