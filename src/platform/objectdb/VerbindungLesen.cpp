// Verbindung::lesen: read statements straight through sqlite3 and libpq.
// QtSql builds a record of fields and variants per row and, on PostgreSQL,
// sends every prepared statement as an EXECUTE text and streams the rows
// one result at a time; the hot reads (OpenId, paged queries, the article
// batches) go past it. Values come typed as the QtSql drivers give them, so
// callers see no difference.
#include "objectdb/DbError.h"
#include "objectdb/Verbindung.h"

#include <QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace objectdb {

namespace {

// Takes the sqlite3 pointer out of the QtSql driver handle, a QVariant whose type name must be
// "sqlite3*". Any other driver, or no driver, gives nullptr, which lesenSqlite reports as a
// DbError.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

// Same as sqliteHandle for PostgreSQL; the handle's type name is accepted under either of the two
// spellings checked.
PGconn *pgVerbindung(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}

// Picks the values that go to sqlite3_bind_int64: all integer types and bool, so true binds as 1.
// Doubles, byte arrays and everything else are handled by the later branches in lesenSqlite.
bool ganzzahlig(const QVariant &w)
{
    switch (w.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Reads columns straight from the stepped statement, so a row is valid only until the next step or
// reset; that is why lesen hands it out only inside the callback.
class SqliteZeile : public LeseZeile
{
public:
    explicit SqliteZeile(sqlite3_stmt *s)
        : m_s(s)
    {}
    QVariant wert(int i) const override
    {
        // The cell's stored type decides the result, not the declared column type. A column
        // holding 5 in one row and "x" in the next yields qlonglong, then QString.
        switch (sqlite3_column_type(m_s, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_s, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_s, i));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char *>(sqlite3_column_blob(m_s, i)), sqlite3_column_bytes(m_s, i)));
        case SQLITE_NULL:
            return QVariant();
        default:
            // SQLITE_TEXT ends up here and goes through text().
            return QVariant(text(i));
        }
    }
    QString text(int i) const override
    {
        switch (sqlite3_column_type(m_s, i)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_FLOAT:
            // Floats are formatted by QVariant so that text() matches wert().toString() for the
            // same cell.
            return QVariant(sqlite3_column_double(m_s, i)).toString();
        default: {
            // UTF-8 as stored: one conversion, straight into the string.
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_s, i));
            const int bytes = sqlite3_column_bytes(m_s, i);
            // When sqlite3_column_text gives no pointer, an empty but non-null QString is
            // returned, keeping the null QString for SQL NULL only.
            return t ? QString::fromUtf8(t, bytes) : QString(QLatin1String(""));
        }
        }
    }

private:
    sqlite3_stmt *m_s;
};

// PostgreSQL type oids the QtSql driver turns into numbers.
enum : Oid { kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701 };

// Reads one row of a complete PGresult that lesenPg owns and frees, so it is valid only during the
// callback.
class PgZeile : public LeseZeile
{
public:
    PgZeile(PGresult *r, int zeile)
        : m_r(r)
        , m_zeile(zeile)
    {}
    QVariant wert(int i) const override
    {
        // libpq gives "" for a NULL cell, so the null flag is checked first to tell NULL apart
        // from an empty string.
        if (PQgetisnull(m_r, m_zeile, i))
            return QVariant();
        const char *t = PQgetvalue(m_r, m_zeile, i);
        // Results come in text format (resultFormat 0), so numbers are parsed from text; the
        // column's type oid picks the conversion. fromRawData avoids a copy: "42" becomes
        // qlonglong 42.
        switch (PQftype(m_r, i)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QVariant(QByteArray::fromRawData(t, int(qstrlen(t))).toLongLong());
        case kFloat4:
        case kFloat8:
            return QVariant(QByteArray::fromRawData(t, int(qstrlen(t))).toDouble());
        case kBool:
            return QVariant(t[0] == 't');
        case kBytea: {
            size_t n = 0;
            // bytea arrives escaped. PQunescapeBytea returns a separate buffer, which is copied
            // into the QByteArray and then freed with PQfreemem.
            unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(t), &n);
            const QByteArray a(reinterpret_cast<const char *>(b), qsizetype(n));
            PQfreemem(b);
            return QVariant(a);
        }
        default:
            return QVariant(QString::fromUtf8(t, PQgetlength(m_r, m_zeile, i)));
        }
    }
    QString text(int i) const override
    {
        if (PQgetisnull(m_r, m_zeile, i))
            return QString();
        // For these types the server text differs from the converted value ("t" versus "true";
        // escaped bytea), so text goes through wert(). Other types use the raw text.
        switch (PQftype(m_r, i)) {
        case kFloat4:
        case kFloat8:
        case kBool:
        case kBytea:
            return wert(i).toString();
        default:
            return QString::fromUtf8(PQgetvalue(m_r, m_zeile, i), PQgetlength(m_r, m_zeile, i));
        }
    }

private:
    PGresult *m_r;
    int m_zeile;
};

// "?" placeholders as $1, $2, … (none of the fixed SQL pieces has a "?"
// inside a quoted literal, but a literal is skipped all the same).
QByteArray pgPlatzhalter(const QString &sql)
{
    QString r;
    r.reserve(sql.size() + 16);
    bool literal = false;
    int n = 0;
    for (const QChar c : sql) {
        // A doubled quote inside a literal toggles twice, so the literal state stays the same.
        if (c == QLatin1Char('\''))
            literal = !literal;
        // "a = ? AND b = '?'" becomes "a = $1 AND b = '?'".
        if (c == QLatin1Char('?') && !literal)
            r += QLatin1Char('$') + QString::number(++n);
        else
            r += c;
    }
    return r.toUtf8();
}

// Frees the PGresult on every way out of lesenPg, including throws from fehlerAus; PQclear ignores
// nullptr.
struct PgErgebnis {
    PGresult *r = nullptr;
    ~PgErgebnis() { PQclear(r); }
};

} // namespace

void Verbindung::lesen(const QString &sql, const QVariantList &werte,
                       const std::function<void(const LeseZeile &)> &zeile)
{
    // A stream that is still open holds the PostgreSQL connection, so it is read to its end before
    // this statement is sent.
    pruefeOffen();
    stromFreigeben();
    if (m_ziel.backend == Backend::SQLite)
        lesenSqlite(sql, werte, zeile);
    else
        lesenPg(sql, werte, zeile);
}

void Verbindung::lesenSqlite(const QString &sql, const QVariantList &werte,
                             const std::function<void(const LeseZeile &)> &zeile)
{
    // Looked up once and kept until leseAnweisungenFreigeben clears it.
    if (!m_handle)
        m_handle = sqliteHandle(db());
    auto *h = static_cast<sqlite3 *>(m_handle);
    if (!h)
        lesefehler(QString(), QStringLiteral("Kein SQLite-Zugang."), false);
    sqlite3_stmt *s = m_sqliteLesen.value(sql, nullptr);
    if (!s) {
        // A failed prepare throws before the insert, so no null statement is ever cached.
        if (sqlite3_prepare_v3(h, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            lesefehler(QString::number(sqlite3_extended_errcode(h)), QString::fromUtf8(sqlite3_errmsg(h)), false);
        m_sqliteLesen.insert(sql, s);
    }
    // Reset whatever happens, so that no read stays open on the file.
    struct Zuruecksetzen {
        sqlite3_stmt *s;
        // Runs on a normal end and when binding, stepping or the callback throws, so the cached
        // statement is always reset and unbound before its next use.
        ~Zuruecksetzen()
        {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } zuruecksetzen{s};
    // SQLite counts parameters from 1. Parameters beyond the list stay NULL, because the reset
    // cleared all bindings.
    for (int i = 0; i < werte.size(); ++i) {
        const QVariant &w = werte.at(i);
        int rc;
        if (w.isNull())
            rc = sqlite3_bind_null(s, i + 1);
        else if (ganzzahlig(w))
            rc = sqlite3_bind_int64(s, i + 1, w.toLongLong());
        else if (w.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(s, i + 1, w.toDouble());
        else if (w.typeId() == QMetaType::QByteArray) {
            const QByteArray b = w.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the data, which is needed because b and t are
            // destroyed at the end of their branch.
            rc = sqlite3_bind_blob(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            const QString t = w.toString();
            // QString holds UTF-16, so the byte length is size times 2: "Öl" binds 4 bytes.
            rc = sqlite3_bind_text16(s, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            lesefehler(QString::number(sqlite3_extended_errcode(h)), QString::fromUtf8(sqlite3_errmsg(h)), false);
    }
    const SqliteZeile z(s);
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        // Any step result other than a row or done throws, and the guard resets the statement on
        // the way out.
        if (rc != SQLITE_ROW)
            lesefehler(QString::number(sqlite3_extended_errcode(h)), QString::fromUtf8(sqlite3_errmsg(h)), false);
        zeile(z);
    }
}

void Verbindung::lesenPg(const QString &sql, const QVariantList &werte,
                         const std::function<void(const LeseZeile &)> &zeile)
{
    if (!m_handle)
        m_handle = pgVerbindung(db());
    auto *c = static_cast<PGconn *>(m_handle);
    if (!c)
        lesefehler(QString(), QStringLiteral("Kein PostgreSQL-Zugang."), false);
    // Takes SQLSTATE and message from the result, or the connection's message when libpq returned
    // no result. CONNECTION_BAD makes lesefehler close the connection.
    const auto fehlerAus = [&](PGresult *r) {
        const QString code = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
        const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
        lesefehler(code, text, PQstatus(c) == CONNECTION_BAD);
    };
    QByteArray name = m_pgLesen.value(sql);
    if (name.isEmpty()) {
        // Statement names are numbered from the cache size: the first SQL gets suffix 1, the
        // second suffix 2.
        const QByteArray neu = "velmarisk_l" + QByteArray::number(m_pgLesen.size() + 1);
        // No parameter types are given, so the server infers them.
        PgErgebnis p{PQprepare(c, neu.constData(), pgPlatzhalter(sql).constData(), 0, nullptr)};
        if (!p.r || PQresultStatus(p.r) != PGRES_COMMAND_OK)
            fehlerAus(p.r);
        m_pgLesen.insert(sql, neu);
        name = neu;
    }
    // All values are sent as text. A NULL leaves its pointer nullptr, which libpq sends as SQL
    // NULL. texte keeps the bytes alive until PQexecPrepared returns.
    QList<QByteArray> texte(werte.size());
    std::vector<const char *> zeiger(size_t(werte.size()), nullptr);
    for (int i = 0; i < werte.size(); ++i) {
        const QVariant &w = werte.at(i);
        if (w.isNull())
            continue;
        texte[i] = w.typeId() == QMetaType::Bool ? QByteArray(w.toBool() ? "t" : "f") : w.toString().toUtf8();
        zeiger[size_t(i)] = texte[i].constData();
    }
    PgErgebnis e{PQexecPrepared(c, name.constData(), int(werte.size()), zeiger.data(), nullptr, nullptr, 0)};
    // COMMAND_OK is accepted too; then PQntuples is 0 and the callback never runs.
    if (!e.r || (PQresultStatus(e.r) != PGRES_TUPLES_OK && PQresultStatus(e.r) != PGRES_COMMAND_OK))
        fehlerAus(e.r);
    // Every row is already in memory, so the callback can run without talking to the server again.
    const int n = PQntuples(e.r);
    for (int i = 0; i < n; ++i)
        zeile(PgZeile(e.r, i));
}

void Verbindung::lesefehler(const QString &code, const QString &text, bool gebrochen)
{
    m_letzterCode = code;
    // Sets the flag behind letzterFehlerDoppelt for the PostgreSQL SQLSTATE and the SQLite codes
    // checked here. The SQLite path passes extended codes as decimal text.
    m_doppelt = code == QLatin1String("23505") || code == QLatin1String("19") || code == QLatin1String("2067")
        || code == QLatin1String("1555");
    // Only the PostgreSQL path can pass true; closing first means offen() reports the broken
    // connection before the exception arrives.
    if (gebrochen) {
        schliessen();
        throw DbError(Fehlernummer::VerbindungUnterbrochen,
                      QStringLiteral("Die Verbindung zur Datenbank wurde unterbrochen: %1").arg(text));
    }
    throw DbError(Fehlernummer::Datenbankfehler, QStringLiteral("Datenbankfehler: %1").arg(text));
}

void Verbindung::leseAnweisungenFreigeben()
{
    // SQLite statements are finalized here; PostgreSQL names are only forgotten. m_handle is reset
    // so the next lesen looks up the handle of a reopened connection.
    for (sqlite3_stmt *s : std::as_const(m_sqliteLesen))
        sqlite3_finalize(s);
    m_sqliteLesen.clear();
    m_pgLesen.clear(); // they end with the session
    m_handle = nullptr;
}

} // namespace objectdb
