// Account search and OpenId against a large data set; the connection check
// of the access bracket. Beside OpenId, the same key read straight through
// sqlite3 and libpq with nothing of ours around it: the floor this machine
// sets for OpenId.
// The data is made beforehand (never in the test run):
//   velmarisk-db demo  /tmp/tolvar-gross.sqlite
//   velmarisk-db gross /tmp/tolvar-gross.sqlite            (1,000,000 accounts)
//   velmarisk-db demo  /tmp/tolvar-klein.sqlite            (the demo set only)
// and for PostgreSQL the same on host:port (database from PGDATABASE, default tolvar).
// Environment: VELMARISK_BENCH_SQLITE, VELMARISK_BENCH_SQLITE_KLEIN,
// VELMARISK_BENCH_PG (connect string or host:port); unset ones are skipped.
#include "objectdb/Datenbestand.h"
#include "objectdb/Factory.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace {

QString verbindung(const char *variable)
{
    const QString ziel = qEnvironmentVariable(variable);
    if (ziel.isEmpty() || ziel.startsWith(QLatin1String("cn_iptcp:")))
        return ziel;
    if (ziel.contains(QLatin1Char('/')))
        return objectdb::VerbindungsText(ziel, QStringLiteral("0"));
    return objectdb::VerbindungsText(ziel.section(QLatin1Char(':'), 0, 0), ziel.section(QLatin1Char(':'), 1));
}

std::unique_ptr<objectdb::Factory> verbinden(benchmark::State &state, const char *variable)
{
    const QString cs = verbindung(variable);
    if (cs.isEmpty()) {
        state.SkipWithError((QStringLiteral("%1 nicht gesetzt").arg(QLatin1String(variable))).toUtf8().constData());
        return nullptr;
    }
    auto f = std::make_unique<objectdb::Factory>();
    if (!f->Connect(cs)) {
        state.SkipWithError(f->LetzterFehler().toUtf8().constData());
        return nullptr;
    }
    return f;
}

// The first page of the account search: 100 rows of 5 columns.
void kkrSuche(benchmark::State &state, const char *variable, const char *term, const char *filter)
{
    auto f = verbinden(state, variable);
    if (!f)
        return;
    for (auto _ : state) {
        auto rs = f->ResultSet(QStringLiteral("TL.Windows"), QStringLiteral("KkrSuche"));
        rs->Execute({QStringLiteral("1"), QStringLiteral("K"), QString::fromLatin1(term), QString::fromLatin1(filter)});
        int n = 0;
        while (n < 100 && rs->Next()) {
            for (int c = 1; c <= 5; ++c)
                benchmark::DoNotOptimize(rs->GetData(c));
            ++n;
        }
        rs->Close();
        state.counters["Zeilen"] = n;
    }
}

void openId(benchmark::State &state, const char *variable, bool gross)
{
    auto f = verbinden(state, variable);
    if (!f)
        return;
    qint64 i = 0;
    for (auto _ : state) {
        const QString nr = gross ? QString::number(2000000 + (i * 7919) % 1000000) : QString::number(10001 + i % 7);
        auto o = f->OpenId(QStringLiteral("TL.KontoStamm"), QStringLiteral("1||K||") + nr);
        benchmark::DoNotOptimize(o->Get(QStringLiteral("Name")));
        ++i;
    }
}

// The account numbers OpenId reads, in the same order.
QByteArray kontoNr(qint64 i) { return QByteArray::number(2000000 + (i * 7919) % 1000000); }

// OpenId's read on SQLite with nothing around it: one kept statement, all
// columns, the page cache the program's connections use.
void openIdRohSqlite(benchmark::State &state)
{
    const QByteArray datei = qgetenv("VELMARISK_BENCH_SQLITE");
    if (datei.isEmpty()) {
        state.SkipWithError("VELMARISK_BENCH_SQLITE nicht gesetzt");
        return;
    }
    sqlite3 *db = nullptr;
    const int offen = sqlite3_open_v2(datei.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> dbHalter(db, &sqlite3_close); // also after a failed open
    sqlite3_stmt *s = nullptr;
    const bool bereit = offen == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT * FROM tl_kontostamm WHERE firma = ? AND kkr = ? AND nr = ?", -1, &s, nullptr)
            == SQLITE_OK;
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> sHalter(s, &sqlite3_finalize);
    if (!bereit) {
        state.SkipWithError("Datenbank nicht lesbar");
        return;
    }
    qint64 i = 0, zeilen = 0;
    for (auto _ : state) {
        const QByteArray nr = kontoNr(i++);
        sqlite3_bind_text(s, 1, "1", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, "K", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, nr.constData(), int(nr.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++zeilen;
        }
        sqlite3_reset(s);
    }
    if (zeilen != state.iterations())
        state.SkipWithError("Nicht jedes Konto gefunden.");
}

// OpenId's read on PostgreSQL with nothing around it: one prepared
// statement, one round trip.
void openIdRohPg(benchmark::State &state)
{
    const QString ziel = qEnvironmentVariable("VELMARISK_BENCH_PG");
    if (ziel.isEmpty() || ziel.contains(QLatin1Char('/')) || ziel.startsWith(QLatin1String("cn_iptcp:"))) {
        state.SkipWithError("VELMARISK_BENCH_PG (host:port) nicht gesetzt");
        return;
    }
    const QByteArray db = qgetenv("PGDATABASE").isEmpty() ? QByteArray("tolvar") : qgetenv("PGDATABASE");
    const char *schluessel[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const QByteArray host = ziel.section(QLatin1Char(':'), 0, 0).toUtf8();
    const QByteArray port = ziel.section(QLatin1Char(':'), 1).toUtf8();
    const char *werte[] = {host.constData(), port.constData(), db.constData(), "3", nullptr};
    const std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdbParams(schluessel, werte, 0), &PQfinish);
    if (!c || PQstatus(c.get()) != CONNECTION_OK) {
        state.SkipWithError("Keine Verbindung");
        return;
    }
    PQclear(PQprepare(c.get(), "konto", "SELECT * FROM tl_kontostamm WHERE firma = $1 AND kkr = $2 AND nr = $3", 0,
                      nullptr));
    qint64 i = 0, zeilen = 0;
    for (auto _ : state) {
        const QByteArray nr = kontoNr(i++);
        const char *parameter[] = {"1", "K", nr.constData()};
        PGresult *r = PQexecPrepared(c.get(), "konto", 3, parameter, nullptr, nullptr, 0);
        for (int z = 0; z < PQntuples(r); ++z) {
            for (int s = 0; s < PQnfields(r); ++s)
                benchmark::DoNotOptimize(PQgetvalue(r, z, s));
            ++zeilen;
        }
        PQclear(r);
    }
    if (zeilen != state.iterations())
        state.SkipWithError("Nicht jedes Konto gefunden.");
}

// What the access bracket asks before every database access.
void istVerbunden(benchmark::State &state, const char *variable)
{
    auto f = verbinden(state, variable);
    if (!f)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(f->IsConnected());
}

} // namespace

BENCHMARK_CAPTURE(kkrSuche, sqlite_1M_MUE, "VELMARISK_BENCH_SQLITE", "MUE", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kkrSuche, sqlite_1M_alle, "VELMARISK_BENCH_SQLITE", "", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kkrSuche, sqlite_1M_gruppe, "VELMARISK_BENCH_SQLITE", "SCH", "02")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kkrSuche, sqlite_demo_alle, "VELMARISK_BENCH_SQLITE_KLEIN", "", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openId, sqlite_1M, "VELMARISK_BENCH_SQLITE", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(openId, sqlite_demo, "VELMARISK_BENCH_SQLITE_KLEIN", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(kkrSuche, pg_1M_MUE, "VELMARISK_BENCH_PG", "MUE", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kkrSuche, pg_1M_alle, "VELMARISK_BENCH_PG", "", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(kkrSuche, pg_1M_gruppe, "VELMARISK_BENCH_PG", "SCH", "02")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openId, pg_1M, "VELMARISK_BENCH_PG", true)->Unit(benchmark::kMicrosecond);
BENCHMARK(openIdRohSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(openIdRohPg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(istVerbunden, sqlite, "VELMARISK_BENCH_SQLITE_KLEIN")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(istVerbunden, pg, "VELMARISK_BENCH_PG")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
