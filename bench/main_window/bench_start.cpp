// Start-up of the program to the main window shown and idle, on the embedded
// demo database with the log-in on the command line, from process start.
#include "FaxServerSimulator.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Welt {
    QTemporaryDir dir;
    QString db;
    Welt()
    {
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        qputenv("VELMARISK_FAXSPOOL", (dir.path() + "/spool").toUtf8());
        qputenv("VELMARISK_USERNAME", "messung");
        qputenv("TMPDIR", dir.path().toUtf8());
        // Offscreen unless the caller names a platform (xvfb-run ... QT_QPA_PLATFORM=xcb: the X11 figure).
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qputenv("VELMARISK_STARTMESSUNG", "1");
        db = dir.path() + "/tolvar.sqlite";
        objectdb::DemoDatenLaden(objectdb::VerbindungsText(db, QStringLiteral("1972")));
        faxserver::ServerAnlegen(QStringLiteral("FAXSRV01"), {QStringLiteral("messung")});
    }
};

void BM_StartBisLeerlauf(benchmark::State &state)
{
    static Welt welt;
    for (auto _ : state) {
        QProcess p;
        QElapsedTimer uhr;
        uhr.start();
        p.start(QStringLiteral(VELMARISK_PROGRAMM),
                {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("ABC"), QStringLiteral("Sand2003"), welt.db,
                 QStringLiteral("1972"), QStringLiteral("TOLVAR")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("Programm nicht sauber beendet");
            break;
        }
        state.SetIterationTime(uhr.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_StartBisLeerlauf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
