#pragma once
// The class queries (internal): parameter labels, column headers, the
// identifier column and how the SQL is put together from fixed pieces.
// Parameter values are always bound, never spliced into the SQL.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace objectdb {

struct SqlText
{
    QString sql;
    QVariantList werte;
};

struct AbfrageDef
{
    QString klasse;
    QString name;
    QStringList parameter; // labels; GetParamCount = size
    QStringList spalten;   // headers; GetColumnCount = size
    int idSpalte = 0;      // ContainsID
    std::function<SqlText(const QStringList &p)> bauen; // p has nine entries
    std::function<void(QStringList &zeile)> nachbearbeiten; // optional
};

// The query of that class and name (any letter case); nullptr when unknown.
const AbfrageDef *AbfrageFinden(const QString &klasse, const QString &name);

} // namespace objectdb
