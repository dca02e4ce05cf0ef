/*
 * Builds an SmtpFehler: a run-time error whose source is always "Smtp".
 */
#include "mail/SmtpFehler.h"

namespace mail {

SmtpFehler::SmtpFehler(int nummer, QString beschreibung)
    : Laufzeitfehler(nummer, std::move(beschreibung), QStringLiteral("Smtp"))
{}

} // namespace mail
