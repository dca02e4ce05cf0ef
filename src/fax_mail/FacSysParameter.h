#pragma once
// German texts for the fax server's job states and recipient results.

#include <QString>
#include <QVariant>

namespace FacSysParameter {

// Job state 0..7 of a message; the code may be a number or its decimal text.
QString StatusText(const QVariant &code);
// Result 0..53 of a recipient; the code may be a number or its decimal text.
QString ErgebnisText(const QVariant &code);

} // namespace FacSysParameter
