// Start-up of the program on the embedded demo database with the log-in on
// the command line, from process start:
// - BM_StartBisLeerlauf: to the main window shown and idle (offscreen unless
//   the caller names a platform);
// - BM_StartX11: on an X11 server of its own (Xvfb) with openbox, to the wait
//   window mapped and to the main window mapped, as the user sees them; beside
//   it, when installed, LibreOffice Writer (warm) to its splash and its window
//   in the same run, and the program's share of Writer's time.
// VELMARISK_MESSPROGRAMM names another build of the program to measure.
#include "EigenesX11.h"
#include "FaxServerSimulator.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

QString programm()
{
    const QString anderes = qEnvironmentVariable("VELMARISK_MESSPROGRAMM");
    return anderes.isEmpty() ? QStringLiteral(VELMARISK_PROGRAMM) : anderes;
}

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
        qputenv("VELMARISK_STARTMESSUNG", "1");
        db = dir.path() + "/tolvar.sqlite";
        objectdb::DemoDatenLaden(objectdb::VerbindungsText(db, QStringLiteral("1972")));
        faxserver::ServerAnlegen(QStringLiteral("FAXSRV01"), {QStringLiteral("messung")});
    }
    QStringList anmeldung() const
    {
        return {QStringLiteral("1"),    QStringLiteral("0"),     QStringLiteral("ABC"), QStringLiteral("Sand2003"), db,
                QStringLiteral("1972"), QStringLiteral("TOLVAR")};
    }
};

Welt &welt()
{
    static Welt w;
    return w;
}

void BM_StartBisLeerlauf(benchmark::State &state)
{
    Welt &w = welt();
    // Offscreen unless the caller names a platform.
    const bool eigene = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (eigene) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    for (auto _ : state) {
        QProcess p;
        QElapsedTimer uhr;
        uhr.start();
        p.start(programm(), w.anmeldung());
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("Programm nicht sauber beendet");
            break;
        }
        state.SetIterationTime(uhr.nsecsElapsed() / 1e9);
    }
    if (eigene) {
        qunsetenv("QT_QPA_PLATFORM");
    }
}
BENCHMARK(BM_StartBisLeerlauf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

// What makes a mapped window the one looked for: its title and its size.
struct Karte {
    QString titel;
    int breite = 0, hoehe = 0;
};
using Passt = std::function<bool(const Karte &)>;

// Windows may go before their events are read: no error ends the measurement.
int fehlerUebergehen(Display *, XErrorEvent *) { return 0; }

// Watches the X server for top-level windows being mapped and notes when
// and under which title each was mapped first.
class Kartenwache
{
public:
    Kartenwache()
        : m_dpy(XOpenDisplay(nullptr))
    {
        if (m_dpy) {
            XSetErrorHandler(fehlerUebergehen);
            XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
            XSync(m_dpy, False);
        }
    }
    ~Kartenwache()
    {
        if (m_dpy) {
            XCloseDisplay(m_dpy);
        }
    }
    Kartenwache(const Kartenwache &) = delete;
    Kartenwache &operator=(const Kartenwache &) = delete;
    bool ok() const { return m_dpy != nullptr; }

    // Milliseconds from uhr's start to the first mapped window whose title
    // passes the test; waits up to wartenMs. nullopt when none came.
    std::optional<double> warten(const QElapsedTimer &uhr, const Passt &passt, int wartenMs)
    {
        for (const auto &[zeit, karte] : m_gesehen) {
            if (passt(karte)) {
                return zeit;
            }
        }
        while (uhr.elapsed() < wartenMs) {
            if (!XPending(m_dpy)) {
                pollfd f{ConnectionNumber(m_dpy), POLLIN, 0};
                poll(&f, 1, 50);
                if (!XPending(m_dpy)) {
                    continue;
                }
            }
            XEvent e;
            XNextEvent(m_dpy, &e);
            const double jetzt = uhr.nsecsElapsed() / 1e6;
            if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(m_dpy)) {
                // Its own map events; it may have been mapped in between.
                XSelectInput(m_dpy, e.xcreatewindow.window, StructureNotifyMask);
                XWindowAttributes a;
                if (XGetWindowAttributes(m_dpy, e.xcreatewindow.window, &a) && a.map_state != IsUnmapped
                    && merken(e.xcreatewindow.window, jetzt, passt)) {
                    return jetzt;
                }
            } else if (e.type == MapNotify && e.xmap.event == e.xmap.window && merken(e.xmap.window, jetzt, passt)) {
                return jetzt;
            }
        }
        return std::nullopt;
    }

    void vergessen() { m_gesehen.clear(); }

private:
    bool merken(Window w, double zeit, const Passt &passt)
    {
        Karte k;
        char *name = nullptr;
        if (XFetchName(m_dpy, w, &name) && name) {
            k.titel = QString::fromLocal8Bit(name);
            XFree(name);
        }
        XWindowAttributes a;
        if (XGetWindowAttributes(m_dpy, w, &a)) {
            k.breite = a.width;
            k.hoehe = a.height;
        }
        m_gesehen.append({zeit, k});
        if (qEnvironmentVariableIsSet("VELMARISK_MESSUNG_ZEIGEN")) {
            std::fprintf(stderr, "%8.1f ms  %dx%d  %s\n", zeit, k.breite, k.hoehe, qPrintable(k.titel));
        }
        return passt(k);
    }

    Display *m_dpy;
    QList<std::pair<double, Karte>> m_gesehen;
};

struct Zeiten {
    std::optional<double> splash, fenster;
};

// One start: the program started in a process group of its own, the two
// windows awaited, then the group ended (when it does not end by itself).
Zeiten starten(const QString &befehl, const QStringList &argumente, const Passt &istSplash, const Passt &istFenster,
               bool beenden)
{
    Kartenwache wache;
    Zeiten z;
    if (!wache.ok()) {
        return z;
    }
    QProcess p;
    p.setChildProcessModifier([] { setsid(); });
    QElapsedTimer uhr;
    uhr.start();
    p.start(befehl, argumente);
    z.splash = wache.warten(uhr, istSplash, 60000);
    z.fenster = wache.warten(uhr, istFenster, 60000);
    if (beenden && p.processId() > 0) {
        ::kill(-pid_t(p.processId()), SIGTERM);
    }
    if (!p.waitForFinished(60000) && p.processId() > 0) {
        ::kill(-pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
    }
    return z;
}

// The program stays until its window was seen and is then ended from
// outside: one that leaves by itself may be gone before its title is read.
Zeiten velmariskStarten()
{
    return starten(
        programm(), welt().anmeldung(), [](const Karte &k) { return k.titel == QLatin1String("Bitte warten..."); },
        [](const Karte &k) { return k.titel.startsWith(QLatin1String("TOLVAR Velmarisk")); }, true);
}

// Writer with a profile of its own, warm after its first start.
Zeiten writerStarten(const QString &profil)
{
    return starten(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + profil, QStringLiteral("--writer"),
         QStringLiteral("--norestore")},
        [](const Karte &) { return true; },
        // Its document window gets its title only after it is mapped: the first large one.
        [](const Karte &k) { return k.breite >= 600 && k.hoehe >= 400; }, true);
}

void BM_StartX11(benchmark::State &state)
{
    testsupport::EigenesXvfb x(QStringLiteral("1280x1024x24"));
    if (!x.laeuft() || !x.fensterManagerStarten()) {
        state.SkipWithError("Kein Xvfb oder kein openbox");
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    welt();
    qunsetenv("VELMARISK_STARTMESSUNG");
    const bool writer = !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
    QTemporaryDir profil;
    // Both once unmeasured: caches and Writer's new profile.
    velmariskStarten();
    if (writer) {
        writerStarten(profil.path());
    }
    for (auto _ : state) {
        const Zeiten v = velmariskStarten();
        if (!v.splash || !v.fenster) {
            state.SkipWithError("Wartefenster oder Hauptfenster nicht erschienen");
            break;
        }
        state.SetIterationTime(*v.fenster / 1e3);
        state.counters["Wartefenster_ms"] = *v.splash;
        state.counters["Hauptfenster_ms"] = *v.fenster;
        if (writer) {
            const Zeiten w = writerStarten(profil.path());
            if (w.splash && w.fenster) {
                state.counters["Writer_Splash_ms"] = *w.splash;
                state.counters["Writer_ms"] = *w.fenster;
                state.counters["Anteil_an_Writer"] = *v.fenster / *w.fenster;
            }
        }
    }
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("VELMARISK_STARTMESSUNG", "1");
}
BENCHMARK(BM_StartX11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
