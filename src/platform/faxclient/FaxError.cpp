#include "faxclient/FaxError.h"

namespace faxclient {

FaxError::FaxError(int nummer, QString beschreibung)
    : Laufzeitfehler(nummer, std::move(beschreibung), QStringLiteral("Faxserver"))
{}

} // namespace faxclient
