/*
 * Keeps failed archive registrations as JSON objects in one JsonListe file. Each public method
 * holds the list's Sperre for its whole run. ablegen and entfernen read through zumAendernLesen,
 * change the entries in memory and write the full list back, while eintraege only reads. ausObjekt
 * and alsObjekt convert between an entry and its object using the same four keys.
 */
#include "session/ArchivAusgang.h"

#include "runtime/Pfade.h"
#include "session/JsonListe.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <optional>

namespace globalVelmarisk {

namespace {

// Entries without an id or with another number of texts are damaged.
std::optional<ArchivAusgangEintrag> ausObjekt(const QJsonObject &o)
{
    ArchivAusgangEintrag e;
    e.id = o.value(QStringLiteral("id")).toString();
    // Read with the same ISODateWithMs format that alsObjekt writes, so the time round-trips to
    // the millisecond.
    e.zeit = QDateTime::fromString(o.value(QStringLiteral("zeit")).toString(), Qt::ISODateWithMs);
    e.verbindung = o.value(QStringLiteral("verbindung")).toString();
    for (const QJsonValue &p : o.value(QStringLiteral("parameter")).toArray()) {
        e.parameter << p.toString();
    }
    // Example: an object with seven parameter texts, or with no id, yields nullopt. Every entry
    // handed out therefore has eight texts and an id that entfernen can match.
    if (e.id.isEmpty() || e.parameter.size() != 8) {
        return std::nullopt;
    }
    return e;
}

QJsonObject alsObjekt(const ArchivAusgangEintrag &e)
{
    return QJsonObject{{QStringLiteral("id"), e.id},
                       {QStringLiteral("zeit"), e.zeit.toString(Qt::ISODateWithMs)},
                       {QStringLiteral("verbindung"), e.verbindung},
                       {QStringLiteral("parameter"), QJsonArray::fromStringList(e.parameter)}};
}

using Inhalt = JsonListenInhalt<ArchivAusgangEintrag>;

} // namespace

ArchivAusgang::ArchivAusgang()
    : ArchivAusgang(runtime::PfadVerbinden(runtime::DatenVerzeichnis(), QStringLiteral("archiv-ausgang.json")))
{}

// A damaged file that cannot be set aside: the message says why.
ArchivAusgang::ArchivAusgang(QString datei)
    : m_liste(std::move(datei), true)
{}

runtime::Ergebnis<void> ArchivAusgang::ablegen(const QString &verbindung, const QStringList &parameter)
{
    const JsonListe::Sperre sperre(m_liste);
    Inhalt inhalt;
    // When the file cannot be read for a change, its error is returned and nothing is written.
    if (auto gelesen = m_liste.zumAendernLesen(inhalt, ausObjekt); !gelesen.ok()) {
        return gelesen;
    }
    ArchivAusgangEintrag e;
    // A fresh UUID for each entry, so two identical registrations can still be removed separately.
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.zeit = QDateTime::currentDateTimeUtc();
    e.verbindung = verbindung;
    e.parameter = parameter;
    inhalt.eintraege << e;
    return m_liste.schreiben(inhalt.eintraege, alsObjekt);
}

QList<ArchivAusgangEintrag> ArchivAusgang::eintraege(const QString &verbindung) const
{
    const JsonListe::Sperre sperre(m_liste);
    QList<ArchivAusgangEintrag> alle = m_liste.lesen<ArchivAusgangEintrag>(ausObjekt).eintraege;
    // An empty connect string means no filter: every readable entry, in file order.
    if (verbindung.isEmpty()) {
        return alle;
    }
    QList<ArchivAusgangEintrag> passend;
    for (const auto &e : alle) {
        if (e.verbindung == verbindung) {
            passend << e;
        }
    }
    return passend;
}

runtime::Ergebnis<void> ArchivAusgang::entfernen(const QString &id)
{
    const JsonListe::Sperre sperre(m_liste);
    Inhalt inhalt;
    if (auto gelesen = m_liste.zumAendernLesen(inhalt, ausObjekt); !gelesen.ok()) {
        return gelesen;
    }
    const auto n = inhalt.eintraege.removeIf([&id](const ArchivAusgangEintrag &e) { return e.id == id; });
    // If nothing matched and the read found no damage, the file stays untouched. After a damaged
    // read it is written back even without a match.
    if (n == 0 && !inhalt.defekt) {
        return {};
    }
    return m_liste.schreiben(inhalt.eintraege, alsObjekt);
}

} // namespace globalVelmarisk
