#pragma once
// German texts for the fax server's job states and recipient results.

#include <QString>
#include <QVariant>

namespace FacSysParameter {

// Job states of a message (FaxMessage::Status).
enum Auftrag : int {
    AuftragSenden = 0,
    AuftragErledigt = 1,
    AuftragBenutzerabbruch = 2,
    AuftragFehler = 3,
    AuftragWarten = 4,
    AuftragSendeerlaubnis = 5,
    AuftragVerweigert = 6,
    AuftragWartenGegenstelle = 7,
};
// The recipient result (FaxRecipient::TransmissionStatus) of a transmission
// that went through, and the one a failed fax is reported with.
inline constexpr int ErgebnisErledigt = 1;
inline constexpr int ErgebnisTelefonFehler = 3;

// Job state 0..7 of a message; the code may be a number or its decimal text.
QString StatusText(const QVariant &code);
// Result 0..53 of a recipient; the code may be a number or its decimal text.
QString ErgebnisText(const QVariant &code);

} // namespace FacSysParameter
