#include "objectdb/DbError.h"

namespace objectdb {

DbError::DbError(int nummer, const QString &beschreibung)
    : std::runtime_error(beschreibung.toStdString())
    , m_nummer(nummer)
    , m_beschreibung(beschreibung)
{
}

} // namespace objectdb
