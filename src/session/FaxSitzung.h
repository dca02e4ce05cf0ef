#pragma once
// Program-wide values of the fax server session (module globalVelmarisk).

#include "faxclient/FaxSession.h"

#include <QString>
#include <memory>

namespace globalVelmarisk {

// The fax session; empty when there is no usable session (callers then skip
// the fax functions).
inline std::shared_ptr<faxclient::FaxSession> FaxSitzung;
// The log-on fell back to the switchboard account; stays set for the run.
inline bool FaxAlsVermittlung = false;
// Pending-check mark: the mail timer runs the send check while it is set.
inline bool FaxPruefungOffen = false;
// Application parameter "FaxServer" with every "@" replaced by "_".
inline QString ParFaxServer;

} // namespace globalVelmarisk
