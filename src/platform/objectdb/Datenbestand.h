#pragma once
// Creating and upgrading a Tolvar database and its users' passwords. The demo
// and benchmark data sets live in the tools' library (datenbestand/).

#include <QString>

#include <optional>

#include <functional>

namespace objectdb {

// The embedded demo database, the default server address:
// <data directory>/tolvar.sqlite (see runtime::DatenVerzeichnis).
QString StandardDatenbank();

// Connect string of a server address and port, as the log-in builds it.
QString VerbindungsText(const QString &server, const QString &port);

// The schema version this build expects (schema_version table).
int SchemaVersionSoll();

// Creates the schema or upgrades it to SchemaVersionSoll(); a SQLite file is
// created when missing (its directory must exist). Returns the version found
// before (0 for an empty database). Throws DbError.
int SchemaAktualisieren(const QString &connectString);

// What the first connect to the default embedded database (StandardDatenbank)
// does to create it when the file is missing; the program sets the demo data
// loader here. Without one, the missing file is an error like any other.
using Erstanlage = std::function<void(const QString &connectString)>;
void SetzeStandardErstanlage(Erstanlage anlage);

// Salted slow hash (argon2id) of a password, as stored in TL.ParPersEdv.PASSWORT,
// and its check. An empty or malformed hash never matches.
QString PasswortHash(const QString &klartext);
bool PasswortPasst(const QString &hash, const QString &eingabe);
// Starts the check of a typed password against user firma||code's stored
// hash on a worker thread, so that the slow hash runs while the program
// builds its window. The next PasswortPasst takes its result when it is
// asked about the same hash and input, and otherwise checks by itself; a
// record that cannot be read leaves the whole check to PasswortPasst.
void PasswortVorpruefen(const QString &connectString, const QString &firma, const QString &code,
                        const QString &eingabe);
// Waits for the check started ahead, without taking it: whether the user may
// log on (the password matches, the record is active); nullopt when none was
// started or the record could not be read.
std::optional<bool> PasswortVorpruefungPasst();

// Stores a new password (as its hash) for user firma||code; NichtGefunden
// when there is no such user.
void PasswortSetzen(const QString &connectString, const QString &firma, const QString &code, const QString &passwort);

} // namespace objectdb
