#pragma once
// The class queries (internal): parameter labels, column headers, the
// identifier column and how the SQL is put together from fixed pieces.
// Parameter values are always bound, never spliced into the SQL.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace objectdb {

struct SqlText {
    QString sql;
    QVariantList werte;
};

struct AbfrageDef {
    QString klasse;
    QString name;
    QStringList parameter;                                  // labels; GetParamCount = size
    QStringList spalten;                                    // headers; GetColumnCount = size
    int idSpalte = 0;                                       // ContainsID
    std::function<SqlText(const QStringList &p)> bauen;     // p has nine entries
    std::function<void(QStringList &zeile)> nachbearbeiten; // optional
};

// Keyset paging: the ORDER BY columns, unique together, all ascending or all
// descending. The SQL of such a query has no ORDER BY; the result set reads
// it in chunks, each one continuing after the last key it read, so that a
// page deep in the result costs what the first one costs and no statement
// stays open between two calls.
struct Seitenschluessel {
    QStringList spalten;
    bool absteigend = false;
    int hoechstens = 0;      // rows the query gives at most, 0: all
    int ersterAbschnitt = 0; // rows of the first chunk, 0: the result set's default
    int wachstum = 1;        // each further chunk this many times the one before
};
// The keys of a query, nullptr for the queries that stream.
const Seitenschluessel *SchluesselVon(const AbfrageDef &a);

// One chunk of a keyset-paged query: the key columns added to the select
// list after its gezeigteSpalten columns, the rows after the key nach (none:
// from the start), in key order.
SqlText Abschnitt(const Seitenschluessel &k, int gezeigteSpalten, const SqlText &basis, const QVariantList &nach,
                  int anzahl);

// Counts the rows of a query up to grenze (0: all) without reading them: the
// select list becomes a constant, so that an index alone can answer.
SqlText Zaehlung(const SqlText &basis, int grenze);

// The query of that class and name (any letter case); nullptr when unknown.
const AbfrageDef *AbfrageFinden(const QString &klasse, const QString &name);

} // namespace objectdb
