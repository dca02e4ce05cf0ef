#pragma once
// The demo and the large benchmark data sets of a Tolvar database: for the
// program's embedded demo database, the velmarisk-db tool, the tests and the
// benchmarks. Not part of the program's database layer.

#include <QString>

#include <functional>

namespace objectdb {

// Empties every table and loads the deterministic demo data set (company "1",
// branch "0"; users and passwords in docs/objectdb.md). Throws DbError.
void DemoDatenLaden(const QString &connectString);

// Adds the large benchmark data set on top of the demo data: accounts,
// articles and text modules in the given numbers. fortschritt (may be empty)
// is told the rows written so far.
struct Grossdaten {
    int konten = 1000000;
    int artikel = 100000;
    int bausteine = 10000;
    int belege = 100000; // orders and invoices of the first customers
};
void GrossdatenErzeugen(const QString &connectString, const Grossdaten &umfang,
                        const std::function<void(const QString &schritt, qint64 zeilen)> &fortschritt = {});

// The demo users: code, clear password, active mark (for tests and docs).
struct DemoBenutzer {
    const char *code;
    const char *passwort;
    bool aktiv;
};
extern const DemoBenutzer DemoBenutzerListe[];
extern const int DemoBenutzerAnzahl;

} // namespace objectdb
