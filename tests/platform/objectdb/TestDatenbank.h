#pragma once
// The database a test suite runs against: a SQLite file in a temporary
// directory, or a PostgreSQL database on the throwaway test server
// (VELMARISK_PGHOST/VELMARISK_PGPORT from scripts/test-services.sh, else a
// cluster of our own started through scripts/pg-testcluster.sh).

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

class TestDatenbank
{
public:
    enum class Art { SQLite, PostgreSQL };
    explicit TestDatenbank(Art art);
    ~TestDatenbank();
    TestDatenbank(const TestDatenbank &) = delete;
    TestDatenbank &operator=(const TestDatenbank &) = delete;

    // "" when ready; otherwise why not (the suite then skips or fails).
    QString grund() const { return m_grund; }
    // True when the server binaries are missing (the only reason to skip).
    bool fehltServer() const { return m_fehltServer; }
    QString connectString() const { return m_connectString; }
    Art art() const { return m_art; }
    // PostgreSQL: a superuser connection to the test database (for sabotage).
    QString pgHost() const { return m_host; }
    int pgPort() const { return m_port; }
    QString pgDatenbank() const { return m_datenbank; }
    // A connection of the test's own to this database, beside the
    // program's, opened once under the name; a failure ends the test program.
    QSqlDatabase verbindung(const QString &name) const;

private:
    Art m_art;
    QTemporaryDir m_dir;
    QString m_grund, m_connectString, m_host, m_datenbank, m_eigenerCluster;
    int m_port = 0;
    bool m_fehltServer = false;
};
