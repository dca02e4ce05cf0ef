#pragma once
// A class query. Rows stream forward only; nothing is read ahead of Next.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace objectdb {

class DbResultSet
{
public:
    virtual ~DbResultSet() = default;

    // Runs the query. Value i of the list is parameter P(i+1); missing values
    // come from SetParam, and a parameter given by neither counts as "".
    // Up to nine values are used, extras are ignored. A running query is
    // closed first.
    virtual void Execute(const QVariantList &parameter = {}) = 0;
    // Sets parameter n (from 1) for the next Execute.
    virtual void SetParam(int n, const QVariant &wert) = 0;

    // Advances; False after the last row (and on every further call).
    virtual bool Next() = 0;
    // Column value (from 1) of the current row, always as text.
    virtual QVariant GetData(int spalte) const = 0;

    virtual int GetColumnCount() const = 0;
    virtual QString GetColumnName(int n) const = 0; // from 1
    virtual int GetParamCount() const = 0;
    virtual QString GetParamName(int n) const = 0; // from 1
    // Column holding the object identifier, 0 when none.
    virtual int ContainsID() const = 0;
    // How many rows the executed query gives (within its own limit), counted
    // on the database without reading them; the current row stays. 0 before
    // Execute.
    virtual int Trefferzahl() = 0;

    virtual void Close() = 0;
    virtual void SYS_Close() = 0;

    // Late-bound call by member name, any letter case ("Execute", "Next",
    // "GetData", "GetColumnCount", ..., "Close", "SYS_Close").
    virtual QVariant Aufruf(const QString &mitglied, const QVariantList &argumente = {}) = 0;
};

using DbResultSetPtr = std::shared_ptr<DbResultSet>;

} // namespace objectdb
