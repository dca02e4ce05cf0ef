// Every settings call reads the store file afresh; these figures say what
// that costs for a store of realistic size (log-in, environment, a few
// watched mailboxes) and for a large one.
#include "registry/Registry.h"
#include "settings/Datenschutz.h"
#include "settings/Einstellungen.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Fills the store with `abschnitte` sections under one key, named "Postfach 0" onward, each with
// five values "Wert 0" to "Wert 4"; 400 sections give 2000 values.
void fuellen(settings::Einstellungen &e, int abschnitte)
{
    for (int a = 0; a < abschnitte; ++a) {
        for (int k = 0; k < 5; ++k) {
            e.SaveSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Postfach %1").arg(a),
                          QStringLiteral("Wert %1").arg(k), QStringLiteral("Inhalt %1 %2").arg(a).arg(k));
        }
    }
}

void BM_GetSetting(benchmark::State &state)
{
    QTemporaryDir dir;
    // The store file sits in a temporary directory that is removed when the benchmark returns, so
    // each benchmark starts from an empty store.
    settings::Einstellungen e(dir.filePath(QStringLiteral("registry")));
    fuellen(e, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.GetSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"),
                                              QStringLiteral("Postfach 0"), QStringLiteral("Wert 3")));
    }
}
// Arg(4) gives 20 values, the realistic store; Arg(400) gives 2000, the large one.
BENCHMARK(BM_GetSetting)->Arg(4)->Arg(400);

void BM_SaveSetting(benchmark::State &state)
{
    QTemporaryDir dir;
    settings::Einstellungen e(dir.filePath(QStringLiteral("registry")));
    fuellen(e, static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // The value changes every iteration (1, 2, 3, …), so each call saves a value different
        // from the stored one.
        e.SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Port"),
                      QString::number(++i));
    }
}
BENCHMARK(BM_SaveSetting)->Arg(4)->Arg(400);

void BM_Entschuetzen(benchmark::State &state)
{
    QTemporaryDir dir;
    // Set before Schuetzen runs, so both calls see the temporary directory as the configuration
    // home rather than the user's own.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    // Protected once outside the loop; only Entschuetzen is timed.
    const QString wert = settings::Schuetzen(QStringLiteral("Geheim2003"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings::Entschuetzen(wert));
    }
}
BENCHMARK(BM_Entschuetzen);
} // namespace

BENCHMARK_MAIN();
