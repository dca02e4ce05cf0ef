#pragma once
// One database connection of a factory (internal). Holds the Qt SQL
// connection, the prepared statements and the server session variables.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace objectdb {

enum class Backend { SQLite, PostgreSQL };

// What a connect string names.
struct Ziel {
    Backend backend = Backend::SQLite;
    QString server; // file path or host
    int port = 0;
    QString schluessel() const; // identifies the database across connections
};

// Parses "cn_iptcp:server[port]:TOLVAR"; false when malformed.
bool ZielLesen(const QString &connectString, Ziel &ziel, QString &fehler);

// A result set that is still reading rows from the server.
class OffenerStrom
{
public:
    virtual ~OffenerStrom() = default;
    // Reads the remaining rows into memory and frees the connection.
    virtual void puffern() = 0;
};

// One row while Verbindung::lesen hands it over (valid only in the callback).
class LeseZeile
{
public:
    virtual ~LeseZeile() = default;
    // Column i (from 0) typed as the QtSql drivers give it: qlonglong,
    // double, QString, QByteArray; a null QVariant for NULL.
    virtual QVariant wert(int i) const = 0;
    // Column i as text; a null QString for NULL.
    virtual QString text(int i) const = 0;
};

class Verbindung
{
public:
    explicit Verbindung(const Ziel &ziel);
    ~Verbindung();
    Verbindung(const Verbindung &) = delete;
    Verbindung &operator=(const Verbindung &) = delete;

    // Opens the connection. anlegen: create a missing SQLite file and skip
    // the schema check (schema tool only). Returns "" or a German reason.
    QString oeffnen(bool anlegen = false);
    void schliessen();
    // Open and not known to be broken. PostgreSQL: reads what the server sent
    // meanwhile (no round trip), so a session the server ended shows here.
    bool lebt();
    bool offen() const { return m_offen; }
    void pruefeOffen() const; // throws KeineVerbindung

    const Ziel &ziel() const { return m_ziel; }
    QSqlDatabase db() const;

    // Runs a statement through the per-connection cache of prepared
    // statements; the returned query is positioned before the first row and
    // stays valid until the same SQL runs again. Throws DbError.
    QSqlQuery &ausfuehren(const QString &sql, const QVariantList &werte = {});
    // Runs a read statement straight through the backend's own interface
    // (sqlite3 / libpq), past QtSql's per-row cost: prepared once per
    // connection, every row handed to zeile, nothing left open afterwards.
    // PostgreSQL: one round trip for all rows. Throws DbError.
    void lesen(const QString &sql, const QVariantList &werte, const std::function<void(const LeseZeile &)> &zeile);
    // Runs a statement unprepared (schema DDL, which PostgreSQL cannot prepare).
    void direkt(const QString &sql);
    // A fresh forward-only query (for result sets that stream).
    QSqlQuery neueAbfrage(const QString &sql, const QVariantList &werte);
    // Turns a failed query into a DbError (and notes a broken connection).
    [[noreturn]] void fehler(const QSqlQuery &q, const QString &sql);
    // The schema version of the database, 0 when it has none yet; a failure
    // to find out raises DbError.
    int schemaVersion();
    // True when the last failure was a unique-key violation.
    bool letzterFehlerDoppelt() const { return m_doppelt; }

    // PostgreSQL streams a result set over the connection itself; before any
    // other statement runs, the open stream is read to its end (puffern).
    void stromAnmelden(OffenerStrom *s);
    void stromAbmelden(OffenerStrom *s);

    // Next free identifier of an FTL table (max + 1; with a limit, the lowest
    // gap once the maximum is reached).
    qint64 neueId(const QString &tabelle, qint64 grenze);

    // Ends the cached statements a previous call left positioned on a row, so
    // that SQLite gives the next statement a fresh snapshot (writes of other
    // connections become visible).
    void ruhen();

    void beginnen();
    void bestaetigen();
    void zuruecknehmen();

    // Server session variables (Xecute "S FIRMA=...").
    QString firma, filiale, personal;

private:
    void steuern(const char *sqlite, bool (QSqlDatabase::*pg)());
    [[noreturn]] void fehlerMelden(const QSqlError &e);
    void stromFreigeben();
    void lesenSqlite(const QString &sql, const QVariantList &werte, const std::function<void(const LeseZeile &)> &z);
    void lesenPg(const QString &sql, const QVariantList &werte, const std::function<void(const LeseZeile &)> &z);
    [[noreturn]] void lesefehler(const QString &code, const QString &text, bool gebrochen);
    void leseAnweisungenFreigeben();

    Ziel m_ziel;
    QString m_name;
    bool m_offen = false;
    bool m_doppelt = false;
    QString m_letzterCode; // the backend's code of the last failure
    OffenerStrom *m_strom = nullptr;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_cache; // stable addresses
    QHash<QString, sqlite3_stmt *> m_sqliteLesen;       // lesen(): SQLite statements
    QHash<QString, QByteArray> m_pgLesen;               // lesen(): PostgreSQL statement names
    void *m_handle = nullptr;                           // lesen(): sqlite3* or PGconn*, once looked up
};

// Commits on bestaetigen(), rolls back when left otherwise.
class Transaktion
{
public:
    explicit Transaktion(Verbindung &v)
        : m_v(v)
    {
        m_v.beginnen();
    }
    ~Transaktion();
    void bestaetigen();
    Transaktion(const Transaktion &) = delete;
    Transaktion &operator=(const Transaktion &) = delete;

private:
    Verbindung &m_v;
    bool m_fertig = false;
};

} // namespace objectdb
