#pragma once
// A connection for the schema and data tools (internal).

#include <QString>

#include <memory>

namespace objectdb {

class Verbindung;

// Opens the database of a connect string; anlegen: create a missing SQLite
// file and skip the schema check. Throws DbError.
std::shared_ptr<Verbindung> WerkzeugVerbinden(const QString &connectString, bool anlegen);

} // namespace objectdb
