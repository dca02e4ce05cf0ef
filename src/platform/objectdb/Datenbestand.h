#pragma once
// Creating, upgrading and filling a Tolvar database: used by the velmarisk-db
// tool, the tests and the benchmarks, never by the program itself.

#include <QString>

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

// Empties every table and loads the deterministic demo data set (company "1",
// branch "0"; users and passwords in docs/objectdb.md). Throws DbError.
void DemoDatenLaden(const QString &connectString);

// Adds the large benchmark data set on top of the demo data: accounts,
// articles and text modules in the given numbers. fortschritt (may be empty)
// is told the rows written so far.
struct Grossdaten
{
    int konten = 1000000;
    int artikel = 100000;
    int bausteine = 10000;
};
void GrossdatenErzeugen(const QString &connectString, const Grossdaten &umfang,
                        const std::function<void(const QString &schritt, qint64 zeilen)> &fortschritt = {});

// Salted slow hash (argon2id) of a password, as stored in TL.ParPersEdv.PASSWORT,
// and its check. An empty or malformed hash never matches.
QString PasswortHash(const QString &klartext);
bool PasswortPasst(const QString &hash, const QString &eingabe);

// Stores a new password (as its hash) for user firma||code; NichtGefunden
// when there is no such user.
void PasswortSetzen(const QString &connectString, const QString &firma, const QString &code,
                    const QString &passwort);

// The demo users: code, clear password, active mark (for tests and docs).
struct DemoBenutzer
{
    const char *code;
    const char *passwort;
    bool aktiv;
};
extern const DemoBenutzer DemoBenutzerListe[];
extern const int DemoBenutzerAnzahl;

} // namespace objectdb
