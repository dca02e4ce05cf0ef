#pragma once
// The database object factory ("CacheObject.Factory"): the program's only way
// into the Tolvar database. One factory holds one connection; the session and
// each editor own their own factory.
//
// Connect string: "cn_iptcp:" + server + "[" + port + "]:TOLVAR".
//   - server is a file path (absolute, or ending in ".sqlite" or ".db"):
//     the embedded SQLite database in that file (the port is ignored);
//   - anything else: a PostgreSQL server at that host and port, database
//     "tolvar" (PGDATABASE overrides it); user and password the libpq way
//     (PGUSER/PGPASSWORD, ~/.pgpass, PGSERVICE), never from the program.
//
// Every failing call throws objectdb::DbError. Class, query, property and
// method names are matched without regard to letter case.

#include "objectdb/DbClassObject.h"
#include "objectdb/DbError.h"
#include "objectdb/DbObject.h"
#include "objectdb/DbResultSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace objectdb {

class Verbindung;

class Factory
{
public:
    Factory();
    ~Factory();
    Factory(const Factory &) = delete;
    Factory &operator=(const Factory &) = delete;

    // True when connected. An unreachable server gives False within a few
    // seconds; LetzterFehler() then says why. Never throws.
    bool Connect(const QString &connectString);
    // False before Connect, after Disconnect and after the connection broke.
    bool IsConnected() const;
    // Ends the connection; objects still held raise KeineVerbindung.
    void Disconnect();

    // The stored object with that identifier ("1||ABC", "4711", ...).
    // Throws NichtGefunden when there is none.
    DbObjectPtr OpenId(const QString &klasse, const QString &id);
    // The stored objects with these identifiers, read together (a list that
    // converts a column through one object per row opens a page's objects
    // with a few statements instead of one each). Identifiers without a
    // record, or that cannot name one, are missing from the result.
    QHash<QString, DbObjectPtr> OpenIds(const QString &klasse, const QStringList &ids);
    // A new object of a class that can be created (FTL.*); stored by sys_Save.
    DbObjectPtr New(const QString &klasse);
    // The object whose class methods are called (Xecute, dbGet, SetDokument).
    DbClassObjectPtr ClassObject(const QString &klasse);
    // A class query, ready for Execute.
    DbResultSetPtr ResultSet(const QString &klasse, const QString &abfrage);

    // Why the last Connect failed (German text, no secrets), "" otherwise.
    QString LetzterFehler() const;

private:
    std::shared_ptr<Verbindung> m_verbindung;
    QString m_letzterFehler;
};

} // namespace objectdb
