#pragma once
// Log-on to the fax server (module globalVelmarisk).

namespace globalVelmarisk {

// Sets the pending-check mark, logs an existing session off and logs a new
// one on to ParFaxServer as the user of the process; an unknown user falls
// back to the switchboard account (FaxAlsVermittlung). Any failure shows
// the box "FaxAnmeldung!" and leaves FaxSitzung empty. Never throws.
void AnmeldenAmFaxserver();

} // namespace globalVelmarisk
