#pragma once
// A failed mail: the run-time error (number, German description) that the
// sending procedure reports.

#include "runtime/Laufzeitfehler.h"

namespace mail {

namespace SmtpFehlerNummer {
inline constexpr int UngueltigeAdresse = int(0x80042001); // recipient or sender not one plain address
inline constexpr int KeinEmpfaenger = int(0x80042002);
inline constexpr int UngueltigerServer = int(0x80042003);
inline constexpr int KeineVerbindung = int(0x80042004);
inline constexpr int Zeitueberschreitung = int(0x80042005);
inline constexpr int Zertifikat = int(0x80042006);
inline constexpr int Abgelehnt = int(0x80042007);    // the server answered with an error
inline constexpr int Abgebrochen = int(0x80042008);  // connection lost before acceptance
inline constexpr int Beschaeftigt = int(0x80042009); // a send is already running
inline constexpr int Sonstiges = int(0x8004200A);
} // namespace SmtpFehlerNummer

class SmtpFehler : public runtime::Laufzeitfehler
{
public:
    SmtpFehler(int nummer, QString beschreibung);
};

} // namespace mail
