#include "documents/CacheQuery.h"

#include "lookups/frmLookup.h"

void CacheQuery::SetParam(int n, const QString &wert)
{
    if (n >= 1 && n <= static_cast<int>(m_param.size())) {
        m_param[static_cast<size_t>(n - 1)] = wert;
    }
}

QString CacheQuery::Param(int n) const
{
    if (n < 1 || n > static_cast<int>(m_param.size())) {
        return QString();
    }
    return m_param[static_cast<size_t>(n - 1)].value_or(QString());
}

void CacheQuery::ClearParams() { m_param.fill(std::nullopt); }

QString CacheQuery::FindId()
{
    QStringList p;
    for (int n = 1; n <= 9; ++n) {
        p << Param(n);
    }
    // The look-up list runs its query at once, shows no query picker and
    // hides the identifier column; it sizes itself to its rows.
    return frmLookup::Lookup(Factory, ClassName, Query, Title, 100, true, false, 1, p);
}
