/*
 * Provides a test suite's database: for SQLite only a file path inside the temporary directory,
 * for PostgreSQL a database named after the process id. That database lives on the server given by
 * VELMARISK_PGHOST/VELMARISK_PGPORT or on a cluster started here through the cluster script.
 * Maintenance statements go through wartungsSql on the server's postgres database, so the test
 * database can be created, set up and dropped from outside itself. The constructor records a
 * failure in m_grund instead of throwing, and the destructor undoes what was reached: it drops the
 * database first, then stops the own cluster.
 */
#include "TestDatenbank.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Directory of the PostgreSQL server programs; PG_BIN overrides the built-in default.
QString pgBin() { return qEnvironmentVariable("PG_BIN", QStringLiteral("/usr/lib/postgresql/15/bin")); }

QString skript()
{
    return qEnvironmentVariable("VELMARISK_SOURCE_DIR", QStringLiteral(VELMARISK_QUELLEN))
        + QStringLiteral("/scripts/pg-testcluster.sh");
}

// Runs one statement on the server's postgres database as user postgres, through a connection made
// and removed for this single call; fehler receives the driver's error text.
bool wartungsSql(const QString &host, int port, const QString &sql, QString &fehler)
{
    const QString name = QStringLiteral("testdatenbank_wartung");
    bool ok = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(host);
        d.setPort(port);
        d.setDatabaseName(QStringLiteral("postgres"));
        d.setUserName(QStringLiteral("postgres"));
        if (d.open()) {
            QSqlQuery q(d);
            ok = q.exec(sql);
            fehler = q.lastError().text();
        } else {
            fehler = d.lastError().text();
        }
        d.close();
    }
    // Removal follows the block so that no QSqlDatabase handle to this connection is still alive
    // when Qt drops it.
    QSqlDatabase::removeDatabase(name);
    return ok;
}
} // namespace

TestDatenbank::TestDatenbank(Art art)
    : m_art(art)
{
    if (art == Art::SQLite) {
        m_connectString =
            QStringLiteral("cn_iptcp:%1[1972]:TOLVAR").arg(m_dir.filePath(QStringLiteral("tolvar.sqlite")));
        return;
    }
    m_host = qEnvironmentVariable("VELMARISK_PGHOST");
    m_port = qEnvironmentVariableIntValue("VELMARISK_PGPORT");
    if (m_host.isEmpty()) {
        // Only missing binaries set m_fehltServer; every later failure sets just m_grund, so the
        // suite then fails instead of skipping.
        if (!QFileInfo(pgBin() + QStringLiteral("/initdb")).isExecutable()) {
            m_fehltServer = true;
            m_grund = QStringLiteral("PostgreSQL-Binaries fehlen in %1").arg(pgBin());
            return;
        }
        // No server from the test script: start one of our own, after clearing
        // away clusters of earlier runs that died before stopping theirs.
        const QStringList alte =
            QDir(QStringLiteral("/tmp")).entryList({QStringLiteral("velmarisk-pgtest-*")}, QDir::Dirs);
        // Cluster directories end in their owner's process id: for velmarisk-pgtest-4711 the check
        // looks for /proc/4711, and a directory whose process is gone gets stopped.
        for (const QString &alt : alte)
            if (!QFileInfo::exists(QStringLiteral("/proc/") + alt.section(QLatin1Char('-'), -1)))
                QProcess::execute(QStringLiteral("bash"),
                                  {skript(), QStringLiteral("stop"), QStringLiteral("/tmp/") + alt});
        m_eigenerCluster = QStringLiteral("/tmp/velmarisk-pgtest-%1").arg(QCoreApplication::applicationPid());
        m_host = QStringLiteral("127.0.0.1");
        // A random port from 40000 to 49999, so clusters of runs side by side rarely meet.
        m_port = 40000 + int(QRandomGenerator::global()->bounded(10000));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {skript(), QStringLiteral("start"), m_eigenerCluster, QString::number(m_port)});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            m_grund = QStringLiteral("Testcluster startet nicht: %1").arg(QString::fromLocal8Bit(p.readAll()));
            return;
        }
        qputenv("PGUSER", "postgres");
    }
    // A database of our own, so that suites running side by side never meet.
    m_datenbank = QStringLiteral("objectdb_%1").arg(QCoreApplication::applicationPid());
    QString fehler;
    // m_datenbank is already set here, so even when CREATE fails the destructor still issues its
    // DROP ... IF EXISTS.
    if (!wartungsSql(m_host, m_port, QStringLiteral("CREATE DATABASE %1").arg(m_datenbank), fehler)) {
        m_grund = QStringLiteral("Testdatenbank nicht angelegt: %1").arg(fehler);
        return;
    }
    // Whatever the server's setting: an acknowledged commit must survive a stop.
    if (!wartungsSql(m_host, m_port, QStringLiteral("ALTER DATABASE %1 SET synchronous_commit = on").arg(m_datenbank),
                     fehler)) {
        m_grund = QStringLiteral("Testdatenbank nicht eingestellt: %1").arg(fehler);
        return;
    }
    // libpq reads PGDATABASE, so code that opens a connection without naming a database reaches
    // this one.
    qputenv("PGDATABASE", m_datenbank.toUtf8());
    m_connectString = QStringLiteral("cn_iptcp:%1[%2]:TOLVAR").arg(m_host).arg(m_port);
}

TestDatenbank::~TestDatenbank()
{
    // WITH (FORCE) ends sessions still attached, which would otherwise block the drop; this runs
    // before the own cluster is stopped.
    if (!m_datenbank.isEmpty()) {
        QString fehler;
        wartungsSql(m_host, m_port, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_datenbank), fehler);
    }
    if (!m_eigenerCluster.isEmpty())
        QProcess::execute(QStringLiteral("bash"), {skript(), QStringLiteral("stop"), m_eigenerCluster});
}

// Reuses the connection registered under name; otherwise opens one for m_art, for SQLite on the
// same file the connect string names.
QSqlDatabase TestDatenbank::verbindung(const QString &name) const
{
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase d;
    if (m_art == Art::PostgreSQL) {
        d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(m_host);
        d.setPort(m_port);
        d.setDatabaseName(m_datenbank);
        d.setUserName(qEnvironmentVariable("PGUSER", QStringLiteral("postgres")));
    } else {
        d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(m_dir.filePath(QStringLiteral("tolvar.sqlite")));
    }
    if (!d.open())
        qFatal("%s", qPrintable(d.lastError().text()));
    return d;
}
