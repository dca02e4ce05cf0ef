/*
 * Builds a database error, passing "Datenbank" to runtime::Laufzeitfehler.
 */
#include "objectdb/DbError.h"

namespace objectdb {

DbError::DbError(int nummer, const QString &beschreibung)
    : Laufzeitfehler(nummer, beschreibung, QStringLiteral("Datenbank"))
{}

} // namespace objectdb
