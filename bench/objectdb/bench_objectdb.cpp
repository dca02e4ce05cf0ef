// Account search and OpenId against a large data set; the connection check
// of the access bracket.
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
