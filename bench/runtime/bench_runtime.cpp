// A wait in the nested event loop: the processor time it takes beside the
// wall time it lasts. It sleeps in the loop, so the processor time per wait
// should stay a small fraction of its 200 ms.
#include "runtime/Warten.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void BM_Warten200ms(benchmark::State &state)
{
    double cpuMs = 0;
    for (auto _ : state) {
        // An event that comes while it waits, as a handler's wait sees them.
        QTimer::singleShot(10, [] {});
        const std::clock_t cpu0 = std::clock();
        runtime::Warten(200);
        cpuMs += 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    }
    state.counters["CPU_ms_je_Warten"] = cpuMs / double(state.iterations());
}
BENCHMARK(BM_Warten200ms)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
