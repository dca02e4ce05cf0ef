#pragma once
// Creates result sets for the class queries (internal).

#include "objectdb/DbResultSet.h"

namespace objectdb {

class Verbindung;

// Throws UnbekannteAbfrage when the class has no such query.
DbResultSetPtr ErgebnisMengeErzeugen(const std::shared_ptr<Verbindung> &v, const QString &klasse,
                                     const QString &abfrage);

} // namespace objectdb
