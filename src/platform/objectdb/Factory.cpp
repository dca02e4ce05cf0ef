#include "objectdb/Factory.h"

#include "objectdb/Datenbestand.h"
#include "objectdb/ErgebnisMenge.h"
#include "objectdb/Klassen.h"
#include "objectdb/KlassenObjekt.h"
#include "objectdb/Objekt.h"
#include "objectdb/Verbindung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace objectdb {

namespace {
Erstanlage &standardErstanlage()
{
    static Erstanlage anlage;
    return anlage;
}

// Zero set-up: the first connect to the default embedded database creates it
// (the program loads the demo data). Any other missing file stays an error (a
// typing slip must not leave an empty database behind).
void standardDatenbankAnlegen(const Ziel &ziel, const QString &connectString)
{
    if (!standardErstanlage() || ziel.backend != Backend::SQLite
        || QFileInfo(ziel.server).absoluteFilePath() != QFileInfo(StandardDatenbank()).absoluteFilePath()
        || QFileInfo::exists(ziel.server))
        return;
    QDir().mkpath(QFileInfo(ziel.server).absolutePath());
    try {
        standardErstanlage()(connectString);
    } catch (const DbError &e) {
        qWarning().noquote()
            << QStringLiteral("Standarddatenbank %1 nicht angelegt: %2").arg(ziel.server, e.Beschreibung());
        QFile::remove(ziel.server); // the connect below then reports why
    }
}

[[noreturn]] void unbekannteKlasse(const QString &klasse)
{
    throw DbError(Fehlernummer::UnbekannteKlasse, QStringLiteral("Unbekannte Klasse \"%1\".").arg(klasse));
}
} // namespace

void SetzeStandardErstanlage(Erstanlage anlage) { standardErstanlage() = std::move(anlage); }

Factory::Factory() = default;

Factory::~Factory() { Disconnect(); }

bool Factory::Connect(const QString &connectString)
{
    Disconnect();
    m_letzterFehler.clear();
    Ziel ziel;
    if (!ZielLesen(connectString, ziel, m_letzterFehler))
        return false;
    standardDatenbankAnlegen(ziel, connectString);
    auto v = std::make_shared<Verbindung>(ziel);
    m_letzterFehler = v->oeffnen();
    if (!m_letzterFehler.isEmpty())
        return false;
    m_verbindung = std::move(v);
    return true;
}

bool Factory::IsConnected() const { return m_verbindung && m_verbindung->lebt(); }

void Factory::Disconnect()
{
    if (m_verbindung)
        m_verbindung->schliessen();
    m_verbindung.reset();
}

static const std::shared_ptr<Verbindung> &verbunden(const std::shared_ptr<Verbindung> &v)
{
    if (!v)
        throw DbError(Fehlernummer::KeineVerbindung, QStringLiteral("Keine Verbindung zur Datenbank."));
    v->pruefeOffen();
    // Every call of the program starts on the database as it is now, not on
    // the snapshot a statement of an earlier call may still hold.
    v->ruhen();
    return v;
}

DbObjectPtr Factory::OpenId(const QString &klasse, const QString &id)
{
    const auto &v = verbunden(m_verbindung);
    const Klasse *k = KlasseFinden(klasse);
    if (!k)
        unbekannteKlasse(klasse);
    return ObjektOeffnen(v, *k, id);
}

QHash<QString, DbObjectPtr> Factory::OpenIds(const QString &klasse, const QStringList &ids)
{
    const auto &v = verbunden(m_verbindung);
    const Klasse *k = KlasseFinden(klasse);
    if (!k)
        unbekannteKlasse(klasse);
    return ObjekteOeffnen(v, *k, ids);
}

DbObjectPtr Factory::New(const QString &klasse)
{
    const auto &v = verbunden(m_verbindung);
    const Klasse *k = KlasseFinden(klasse);
    if (!k)
        unbekannteKlasse(klasse);
    return ObjektNeu(v, *k);
}

DbClassObjectPtr Factory::ClassObject(const QString &klasse)
{
    return KlassenObjektErzeugen(verbunden(m_verbindung), klasse);
}

DbResultSetPtr Factory::ResultSet(const QString &klasse, const QString &abfrage)
{
    const auto &v = verbunden(m_verbindung);
    if (!KlasseFinden(klasse))
        unbekannteKlasse(klasse);
    return ErgebnisMengeErzeugen(v, klasse, abfrage);
}

QString Factory::LetzterFehler() const { return m_letzterFehler; }

} // namespace objectdb
