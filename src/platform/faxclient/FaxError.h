#pragma once
// A failure of a fax server call: the run-time error (number, German
// description) that the calling procedure sees.

#include "runtime/Laufzeitfehler.h"

namespace faxclient {

// The numbers our fax server raises. 0x80041100 is what callers test for.
namespace Fehler {
inline constexpr int UnbekannterBenutzer = int(0x80041100); // -2147217152
inline constexpr int ServerNichtErreichbar = int(0x80041101);
inline constexpr int NichtAngemeldet = int(0x80041102);
inline constexpr int KeinEmpfaenger = int(0x80041103);
inline constexpr int SpoolSchreibfehler = int(0x80041104);
inline constexpr int NachrichtUnbekannt = int(0x80041105);
inline constexpr int DateiFehler = int(0x80041106);
inline constexpr int BereitsGesendet = int(0x80041107);
inline constexpr int ObjektErstellung = 429; // the session object cannot be created
inline constexpr int IndexUngueltig = 9;     // item index outside 1..Count
} // namespace Fehler

class FaxError : public runtime::Laufzeitfehler
{
public:
    FaxError(int nummer, QString beschreibung);
};

} // namespace faxclient
