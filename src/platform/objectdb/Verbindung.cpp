#include "objectdb/Verbindung.h"

#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QtDebug>

#include <libpq-fe.h>
#include <poll.h>

namespace objectdb {

namespace {
QAtomicInt s_zaehler;

// Gives up on an unreachable server quickly so that the caller's
// connection attempts stay responsive.
constexpr int kVerbindungsZeitSekunden = 3;

bool istDateipfad(const QString &server)
{
    return server.startsWith(QLatin1Char('/')) || server.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive)
        || server.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

// Our own statements live on QtSql's handle. QtSql closes what is still
// open when its globals go at exit, and sqlite3_close refuses a handle with
// statements prepared (QtSql then drops it, unfreed). So whatever is open
// when the application object goes is closed first, statements included.
struct OffeneVerbindungen {
    QMutex sperre;
    QSet<Verbindung *> alle;
};
Q_GLOBAL_STATIC(OffeneVerbindungen, s_offene)

void alleSchliessen()
{
    if (!s_offene.exists())
        return;
    QSet<Verbindung *> alle;
    {
        const QMutexLocker l(&s_offene->sperre);
        alle = s_offene->alle;
    }
    for (Verbindung *v : std::as_const(alle))
        v->schliessen();
}

void anmelden(Verbindung *v)
{
    const QMutexLocker l(&s_offene->sperre);
    if (s_offene->alle.isEmpty()) {
        qRemovePostRoutine(alleSchliessen);
        qAddPostRoutine(alleSchliessen);
    }
    s_offene->alle.insert(v);
}

void abmelden(Verbindung *v)
{
    if (s_offene.isDestroyed())
        return;
    const QMutexLocker l(&s_offene->sperre);
    s_offene->alle.remove(v);
}

QString falscheVersion(int version)
{
    return QStringLiteral("Die Datenbank hat die Schemaversion %1, erwartet wird %2 (velmarisk-db upgrade).")
        .arg(version)
        .arg(SchemaVersionSoll());
}

PGconn *pgHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type "PGconn*" or, from its own declaration, "pg_conn*".
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}
// Whether an idle PostgreSQL connection is still there, without a round
// trip: a server that ended the session has sent its goodbye and closed the
// socket, and reading what is waiting there (never blocking) finds that out.
// A server that vanished without a word is noticed by the next statement.
bool pgSocketLebt(PGconn *c)
{
    if (!c || PQstatus(c) == CONNECTION_BAD)
        return false;
    // The goodbye message and the end of the stream may take two reads.
    for (int runde = 0; runde < 4; ++runde) {
        pollfd p{PQsocket(c), POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            return true;
        if (!PQconsumeInput(c))
            return false;
        PQisBusy(c); // takes in what was read (notices, the server's farewell)
        if (PQstatus(c) == CONNECTION_BAD)
            return false;
    }
    return true;
}
} // namespace

QString Ziel::schluessel() const
{
    return (backend == Backend::SQLite ? QStringLiteral("sqlite:") : QStringLiteral("pg:")) + server + QLatin1Char(':')
        + QString::number(port);
}

bool ZielLesen(const QString &connectString, Ziel &ziel, QString &fehler)
{
    static const QRegularExpression re(QStringLiteral("^cn_iptcp:(.+)\\[(\\d*)\\]:([A-Za-z%]+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(connectString.trimmed());
    if (!m.hasMatch()) {
        fehler = QStringLiteral("Ungültige Verbindungsangabe.");
        return false;
    }
    if (m.captured(3).compare(QLatin1String("TOLVAR"), Qt::CaseInsensitive) != 0) {
        fehler = QStringLiteral("Unbekannter Namensraum \"%1\".").arg(m.captured(3));
        return false;
    }
    ziel.server = m.captured(1).trimmed();
    ziel.port = m.captured(2).toInt();
    ziel.backend = istDateipfad(ziel.server) ? Backend::SQLite : Backend::PostgreSQL;
    if (ziel.backend == Backend::SQLite)
        ziel.port = 0;
    return true;
}

Verbindung::Verbindung(const Ziel &ziel)
    : m_ziel(ziel)
    , m_name(QStringLiteral("velmarisk_objectdb_%1").arg(s_zaehler.fetchAndAddRelaxed(1)))
{}

Verbindung::~Verbindung()
{
    schliessen();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Verbindung::db() const { return QSqlDatabase::database(m_name, false); }

QString Verbindung::oeffnen(bool anlegen)
{
    QSqlDatabase d;
    if (m_ziel.backend == Backend::SQLite) {
        const QFileInfo fi(m_ziel.server);
        if (!fi.absoluteDir().exists())
            return QStringLiteral("Das Verzeichnis der Datenbank \"%1\" existiert nicht.").arg(m_ziel.server);
        if (!anlegen && !fi.exists())
            return QStringLiteral("Die Datenbank \"%1\" existiert nicht.").arg(m_ziel.server);
        // An empty file would become a database on the first write. Only its
        // size is looked at: a descriptor of our own on the live file, once
        // closed, would drop every lock SQLite holds on it in this process.
        if (!anlegen && fi.size() == 0)
            return falscheVersion(0);
        d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        d.setDatabaseName(m_ziel.server);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        d.setHostName(m_ziel.server);
        if (m_ziel.port > 0)
            d.setPort(m_ziel.port);
        const QString name = qEnvironmentVariable("PGDATABASE");
        d.setDatabaseName(name.isEmpty() ? QStringLiteral("tolvar") : name);
        d.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kVerbindungsZeitSekunden));
    }
    if (!d.isValid())
        return QStringLiteral("Der Datenbanktreiber fehlt.");
    if (!d.open())
        return QStringLiteral("Keine Verbindung zur Datenbank: %1").arg(d.lastError().text().trimmed());
    m_offen = true;
    anmelden(this);
    try {
        // The version first: a database of another schema is left untouched.
        if (!anlegen) {
            int v = 0;
            try {
                v = schemaVersion();
            } catch (const DbError &e) {
                schliessen();
                if (m_ziel.backend == Backend::SQLite && m_letzterCode == QLatin1String("26"))
                    return QStringLiteral("Die Datei \"%1\" ist keine Datenbank.").arg(m_ziel.server);
                return QStringLiteral("Die Version des Datenbankschemas ist nicht lesbar: %1").arg(e.Beschreibung());
            }
            if (v != SchemaVersionSoll()) {
                schliessen();
                return falscheVersion(v);
            }
        }
        if (m_ziel.backend == Backend::SQLite) {
            // Readers and one writer side by side: the session and the editors
            // each hold a connection to the same file.
            ausfuehren(QStringLiteral("PRAGMA journal_mode=WAL"));
            ausfuehren(QStringLiteral("PRAGMA synchronous=NORMAL"));
            // Look-ups jump around a large file: a page cache of 8 MiB
            // (instead of 2 MiB) keeps what a search touched for the next one.
            // (Mapping the file into memory was measured slower: a page fault
            // per new page costs more than the read call it spares.)
            ausfuehren(QStringLiteral("PRAGMA cache_size=-8192"));
        }
    } catch (const DbError &e) {
        schliessen();
        return e.Beschreibung();
    }
    return QString();
}

int Verbindung::schemaVersion()
{
    // Only a missing table means "no schema yet"; any other failure is one.
    const QString frage = m_ziel.backend == Backend::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'schema_version'")
        : QStringLiteral("SELECT CASE WHEN to_regclass('schema_version') IS NULL THEN 0 ELSE 1 END");
    QSqlQuery &t = ausfuehren(frage);
    const bool vorhanden = t.next() && t.value(0).toInt() > 0;
    t.finish();
    if (!vorhanden)
        return 0;
    QSqlQuery &q = ausfuehren(QStringLiteral("SELECT MAX(version) FROM schema_version"));
    const int v = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return v;
}

void Verbindung::schliessen()
{
    m_strom = nullptr;
    m_cache.clear();
    leseAnweisungenFreigeben(); // before the driver closes the handle
    if (m_offen) {
        QSqlDatabase d = db();
        d.close();
        abmelden(this);
    }
    m_offen = false;
}

bool Verbindung::lebt()
{
    if (!m_offen)
        return false;
    // A stream still reading rows is proof enough (and must not be cut short).
    if (m_ziel.backend == Backend::PostgreSQL && !m_strom && !pgSocketLebt(pgHandle(db())))
        schliessen();
    return m_offen;
}

void Verbindung::pruefeOffen() const
{
    if (!m_offen)
        throw DbError(Fehlernummer::KeineVerbindung, QStringLiteral("Keine Verbindung zur Datenbank."));
}

void Verbindung::stromAnmelden(OffenerStrom *s)
{
    if (m_ziel.backend == Backend::PostgreSQL)
        m_strom = s;
}

void Verbindung::stromAbmelden(OffenerStrom *s)
{
    if (m_strom == s)
        m_strom = nullptr;
}

void Verbindung::stromFreigeben()
{
    if (OffenerStrom *s = m_strom) {
        m_strom = nullptr;
        s->puffern();
    }
}

QSqlQuery &Verbindung::ausfuehren(const QString &sql, const QVariantList &werte)
{
    pruefeOffen();
    stromFreigeben();
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        auto q = std::make_shared<QSqlQuery>(db());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            fehler(*q, sql);
        it = m_cache.insert(sql, q);
    }
    QSqlQuery &q = *it.value();
    for (int i = 0; i < werte.size(); ++i)
        q.bindValue(i, werte.at(i));
    // A failed run leaves the statement prepared; it stays in the cache
    // (dropping it inside an aborted PostgreSQL transaction cannot work).
    if (!q.exec())
        fehler(q, sql);
    return q;
}

void Verbindung::direkt(const QString &sql)
{
    pruefeOffen();
    stromFreigeben();
    QSqlQuery q(db());
    if (!q.exec(sql))
        fehler(q, sql);
}

QSqlQuery Verbindung::neueAbfrage(const QString &sql, const QVariantList &werte)
{
    pruefeOffen();
    stromFreigeben();
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fehler(q, sql);
    for (int i = 0; i < werte.size(); ++i)
        q.bindValue(i, werte.at(i));
    if (!q.exec())
        fehler(q, sql);
    return q;
}

void Verbindung::fehler(const QSqlQuery &q, const QString &sql)
{
    Q_UNUSED(sql);
    fehlerMelden(q.lastError());
}

void Verbindung::fehlerMelden(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    m_letzterCode = code;
    m_doppelt = code == QLatin1String("23505") || code == QLatin1String("19") || code == QLatin1String("2067")
        || code == QLatin1String("1555");
    // SQLite has no connection to lose (its driver files step failures as
    // connection errors); PostgreSQL's own status is asked.
    bool gebrochen = false;
    if (m_ziel.backend == Backend::PostgreSQL) {
        gebrochen = e.type() == QSqlError::ConnectionError;
        PGconn *c = pgHandle(db());
        if (c && PQstatus(c) == CONNECTION_BAD)
            gebrochen = true;
    }
    if (gebrochen) {
        schliessen();
        throw DbError(Fehlernummer::VerbindungUnterbrochen,
                      QStringLiteral("Die Verbindung zur Datenbank wurde unterbrochen: %1").arg(e.text().trimmed()));
    }
    throw DbError(Fehlernummer::Datenbankfehler, QStringLiteral("Datenbankfehler: %1").arg(e.text().trimmed()));
}

qint64 Verbindung::neueId(const QString &tabelle, qint64 grenze)
{
    // tabelle is one of the fixed table names of the class list, never user text.
    QSqlQuery &q = ausfuehren(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM %1").arg(tabelle));
    qint64 id = q.next() ? q.value(0).toLongLong() : 1;
    q.finish();
    if (grenze > 0 && id > grenze) {
        QSqlQuery &l = ausfuehren(QStringLiteral("SELECT MIN(a.id) + 1 FROM %1 a WHERE NOT EXISTS "
                                                 "(SELECT 1 FROM %1 b WHERE b.id = a.id + 1)")
                                      .arg(tabelle));
        id = l.next() ? l.value(0).toLongLong() : 1;
        l.finish();
        QSqlQuery &e = ausfuehren(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = 1").arg(tabelle));
        if (e.next() && e.value(0).toInt() == 0)
            id = 1;
        e.finish();
        if (id > grenze)
            throw DbError(Fehlernummer::KeineFreieNummer,
                          QStringLiteral("Keine freie Nummer mehr (höchstens %1 Einträge).").arg(grenze));
    }
    return id;
}

// The one place where the two backends differ: SQLite takes the write lock
// at BEGIN IMMEDIATE, so that a read-then-insert cannot fail halfway on a
// snapshot another connection has moved on from; PostgreSQL uses the
// driver's transaction calls (its statements are prepared, BEGIN cannot be).
void Verbindung::steuern(const char *sqlite, bool (QSqlDatabase::*pg)())
{
    pruefeOffen();
    stromFreigeben();
    QSqlDatabase d = db();
    if (m_ziel.backend == Backend::SQLite) {
        // SQLite refuses to commit while a cached statement still holds rows.
        for (const auto &c : std::as_const(m_cache))
            c->finish();
        QSqlQuery q(d);
        if (!q.exec(QString::fromLatin1(sqlite)))
            fehlerMelden(q.lastError());
    } else if (!(d.*pg)()) {
        // A break here is a broken connection like anywhere else.
        fehlerMelden(d.lastError());
    }
}

void Verbindung::ruhen()
{
    if (m_ziel.backend != Backend::SQLite)
        return;
    for (const auto &c : std::as_const(m_cache)) {
        if (c->isActive())
            c->finish();
    }
}

void Verbindung::beginnen() { steuern("BEGIN IMMEDIATE", &QSqlDatabase::transaction); }

void Verbindung::bestaetigen() { steuern("COMMIT", &QSqlDatabase::commit); }

void Verbindung::zuruecknehmen()
{
    if (!m_offen)
        return;
    try {
        steuern("ROLLBACK", &QSqlDatabase::rollback);
    } catch (const DbError &e) {
        // Nothing to undo when the transaction already ended with the error.
        qInfo().noquote() << QStringLiteral("ROLLBACK nicht ausgeführt: %1").arg(e.Beschreibung());
    }
}

Transaktion::~Transaktion()
{
    if (!m_fertig)
        m_v.zuruecknehmen();
}

void Transaktion::bestaetigen()
{
    m_v.bestaetigen();
    m_fertig = true;
}

} // namespace objectdb
