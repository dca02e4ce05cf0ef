#pragma once
// The query look-up control of the record editors: a thin adapter over the
// look-up list frmLookup with the properties the editors set. FindId runs
// the modal look-up and returns the chosen object identifier, "" when the
// user cancels or nothing is found.

#include "objectdb/Factory.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class CacheQuery
{
public:
    std::shared_ptr<objectdb::Factory> Factory;
    QString ClassName; // empty until Find sets it
    QString Query;     // the class query
    QString Title;
    bool HideId = true;
    bool AutoResize = true;
    // Off: the query runs at once, without waiting for a first input.
    bool WaitForUserInput = true;
    // Off: the query is fixed; no picker for another query of the class.
    bool QuerySelection = true;

    // Parameter n (1 to 10); parameters never set reach the query as "".
    void SetParam(int n, const QString &wert);
    QString Param(int n) const;
    void ClearParams();

    // Errors of the query (objectdb::DbError) reach the caller.
    QString FindId();

private:
    std::array<std::optional<QString>, 10> m_param{};
};
