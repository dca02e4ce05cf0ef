/*
 * Fills the panel's item models from the database. AbfrageListe runs a named class query and lists
 * one text column with an optional identifier, and VorlagenBausteine walks one template's module
 * list. Both clear the model, keep what they open inside a DBKlammer, and let a thrown database
 * error leave the rows read up to that point.
 */
#include "main_window/PanelListen.h"

#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Sitzung.h"

namespace {

QStandardItem *NeueZeile(const QString &text, const QVariant &id = {})
{
    auto *zeile = new QStandardItem(text);
    zeile->setEditable(false);
    // An invalid id leaves UserRole unset; this is the case when the query has no id column.
    if (id.isValid()) {
        zeile->setData(id, Qt::UserRole);
    }
    return zeile;
}

// The identifier as the original's 16-bit list data took it.
constexpr int kUeberlauf = 6;

} // namespace

AbfrageListe::AbfrageListe(Abfrage abfrage, QObject *parent)
    : QStandardItemModel(parent)
    , m_abfrage(std::move(abfrage))
{}

void AbfrageListe::Laden(const QVariantList &parameter)
{
    clear();
    // Errors pass to the caller, with the result set and the bracket closed.
    cacheapi::DBKlammer klammer;
    const objectdb::DbResultSetPtr rs =
        klammer.halten(cacheapi::Sitzungsdaten().CacheFactory->ResultSet(m_abfrage.klasse, m_abfrage.name));
    rs->Execute(parameter);
    while (rs->Next()) {
        const QString text = rs->GetData(m_abfrage.textSpalte).toString();
        // The id column is read as text and converted, so text that is not a number gives 0.
        appendRow(m_abfrage.idSpalte > 0
                      ? NeueZeile(text, QVariant::fromValue<qint32>(rs->GetData(m_abfrage.idSpalte).toString().toInt()))
                      : NeueZeile(text));
    }
}

void VorlagenBausteine::Laden(qint32 vorlageId)
{
    // Errors pass to the caller, with the template and the bracket closed.
    cacheapi::DBKlammer klammer;
    const objectdb::DbObjectPtr vorlage = klammer.halten(
        cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("FTL.Vorlage"), QString::number(vorlageId)));
    // The model is cleared only after the template has opened, so a failure to open leaves the
    // previous list in place.
    clear();
    QString schluessel;
    for (;;) {
        objectdb::DbObjectPtr baustein = vorlage->Liste(QStringLiteral("Baustein")).GetNext(schluessel);
        // An empty key ends the walk, and a key without an object is skipped.
        if (schluessel.isEmpty()) {
            break;
        }
        if (!baustein) {
            continue;
        }
        const QString bez = baustein->Get(QStringLiteral("StelleBez")).toString();
        bool ok = false;
        const int nummer = baustein->sys_Id().toInt(&ok);
        // Each module is closed as soon as its values are read, before the range check can throw.
        cacheapi::ObjektSchliessen(baustein);
        // The identifier must fit a signed 16-bit value; for example, 40000 or an id that is not a
        // number throws error 6.
        if (!ok || nummer > 32767 || nummer < -32768) {
            throw objectdb::DbError(kUeberlauf, QStringLiteral("Überlauf"));
        }
        appendRow(NeueZeile(bez, QVariant::fromValue<qint32>(nummer)));
    }
}
