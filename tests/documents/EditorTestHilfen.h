#pragma once
// Shared pieces of the editor tests: a logged-on demo session (SQLite, or
// PostgreSQL with VELMARISK_SITZUNG_DB=postgresql), answering the look-up
// list, and reading records through the session's factory.

#include "../lookups/LookupSitzung.h"
#include "ScriptedDialogs.h"
#include "lookups/frmLookup.h"
#include "objectdb/Factory.h"
#include "session/Sitzung.h"
#include "widgets/ListView.h"

#include <QStringList>

// The next look-up list picks the row with identifier id ("" cancels);
// title and the query's nine values are noted.
inline void LookupWaehlen(ScriptedDialogs &sd, const QString &id, QString *titel = nullptr,
                          QStringList *werte = nullptr, std::function<void()> vorher = {})
{
    sd.onForm(QStringLiteral("frmLookup"), [=](QDialog &d) {
        auto &f = static_cast<frmLookup &>(d);
        if (titel)
            *titel = f.windowTitle();
        if (werte)
            *werte = f.Abfragewerte();
        if (vorher)
            vorher();
        for (int z = 1; z <= f.ListView1()->ListItemsCount(); ++z) {
            if (!id.isEmpty() && f.Kennung(z) == id) {
                f.ListView1()->setSelectedIndex(z);
                f.cmdSelect_Click();
                return;
            }
        }
        f.cmdCancel_Click();
    });
}

inline objectdb::Factory &SitzungsFactory() { return *cacheapi::Sitzungsdaten().CacheFactory; }

inline QString Eigenschaft(const QString &klasse, const QString &id, const QString &name)
{
    auto o = SitzungsFactory().OpenId(klasse, id);
    const QString wert = o->Get(name).toString();
    o->SYS_Close();
    return wert;
}

// The module identifiers of a template in list order.
inline QStringList GespeicherteBausteine(const QString &id)
{
    auto v = SitzungsFactory().OpenId(QStringLiteral("FTL.Vorlage"), id);
    QStringList ids;
    QString key;
    for (;;) {
        auto b = v->Liste(QStringLiteral("Baustein")).GetNext(key);
        if (key.isEmpty())
            break;
        if (b)
            ids << b->sys_Id();
    }
    return ids;
}

// The identifiers the query Baustein returns for these parameters.
inline QStringList Abfrageergebnis(const QString &klasse, const QString &abfrage, const QVariantList &p, int spalte)
{
    auto rs = SitzungsFactory().ResultSet(klasse, abfrage);
    rs->Execute(p);
    QStringList l;
    while (rs->Next())
        l << rs->GetData(spalte).toString();
    rs->Close();
    return l;
}
