// The start program's wait window, watched on a private X server: it is the
// first window of the program's process, it gives way to the program's own
// windows and it never outlives the program.

#include "Durchlauf.h"
#include "TestMain.h"
#include "Testdienste.h"
#include "settings/Einstellungen.h"

#include <algorithm>

#include <poll.h>
#include <signal.h>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using durchlauf::Programm;

namespace {

// Every top-level window mapped on the display, in order, with what the
// test needs of it; destroyed windows are marked as they go.
class Fensterwache
{
public:
    struct Fenster {
        Window id = 0;
        QString titel;
        long pid = 0;
        bool vonQt = false; // Qt names a client leader for each of its windows
        bool weg = false;
        int folge = 0; // position in the order of map and destroy events
    };

    explicit Fensterwache(const QString &display)
        : m_dpy(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        if (m_dpy) {
            XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
            XSync(m_dpy, False);
        }
    }
    ~Fensterwache()
    {
        if (m_dpy) {
            XCloseDisplay(m_dpy);
        }
    }
    Fensterwache(const Fensterwache &) = delete;
    Fensterwache &operator=(const Fensterwache &) = delete;

    bool ok() const { return m_dpy != nullptr; }

    // Reads what the server sends as it comes (a short-lived window's
    // properties are read while it is still there) until the condition on
    // the list holds.
    template<class F>
    bool warte(F bedingung, int ms)
    {
        QElapsedTimer uhr;
        uhr.start();
        for (;;) {
            lesen();
            if (bedingung(m_fenster)) {
                return true;
            }
            if (uhr.elapsed() > ms) {
                return false;
            }
            pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
            ::poll(&fd, 1, 20);
            QCoreApplication::processEvents();
        }
    }
    const QList<Fenster> &fenster() const { return m_fenster; }

private:
    void lesen()
    {
        XSync(m_dpy, False);
        while (XPending(m_dpy) > 0) {
            XEvent e;
            XNextEvent(m_dpy, &e);
            if (e.type == MapNotify) {
                gesehen(e.xmap.window);
            } else if (e.type == DestroyNotify) {
                for (Fenster &f : m_fenster) {
                    if (f.id == e.xdestroywindow.window && !f.weg) {
                        f.weg = true;
                        f.folge = ++m_folge;
                    }
                }
            }
        }
    }
    void gesehen(Window w)
    {
        // The window may already be gone again: its properties then stay empty.
        const auto alterHandler = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        Fenster f;
        f.id = w;
        f.folge = ++m_folge;
        char *name = nullptr;
        if (XFetchName(m_dpy, w, &name) && name) {
            f.titel = QString::fromLocal8Bit(name);
            XFree(name);
        }
        f.pid = zahl(w, "_NET_WM_PID", XA_CARDINAL);
        f.vonQt = zahl(w, "WM_CLIENT_LEADER", XA_WINDOW) != 0;
        XSync(m_dpy, False);
        XSetErrorHandler(alterHandler);
        m_fenster.append(f);
    }
    long zahl(Window w, const char *eigenschaft, Atom typ)
    {
        Atom tatsaechlich = None;
        int format = 0;
        unsigned long anzahl = 0, rest = 0;
        unsigned char *daten = nullptr;
        long wert = 0;
        if (XGetWindowProperty(m_dpy, w, XInternAtom(m_dpy, eigenschaft, False), 0, 1, False, typ, &tatsaechlich,
                               &format, &anzahl, &rest, &daten)
                == Success
            && daten) {
            if (anzahl == 1 && format == 32) {
                wert = *reinterpret_cast<long *>(daten);
            }
            XFree(daten);
        }
        return wert;
    }

    Display *m_dpy;
    QList<Fenster> m_fenster;
    int m_folge = 0;
};

const Fensterwache::Fenster *startfenster(const QList<Fensterwache::Fenster> &l)
{
    for (const auto &f : l) {
        if (f.titel == QLatin1String("Bitte warten...") && !f.vonQt) {
            return &f;
        }
    }
    return nullptr;
}

const Fensterwache::Fenster *hauptfenster(const QList<Fensterwache::Fenster> &l)
{
    for (const auto &f : l) {
        if (f.titel.startsWith(QLatin1String("TOLVAR Velmarisk")) && f.vonQt) {
            return &f;
        }
    }
    return nullptr;
}

// The processes whose command line names the text (the run's database).
QList<qint64> prozesseMit(const QString &text)
{
    QList<qint64> l;
    const QStringList eintraege = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : eintraege) {
        bool zahl = false;
        const qint64 pid = e.toLongLong(&zahl);
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(e));
        if (zahl && f.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(f.readAll()).contains(text)) {
            l << pid;
        }
    }
    return l;
}

bool startfensterWeg(const QList<Fensterwache::Fenster> &l)
{
    const Fensterwache::Fenster *f = startfenster(l);
    return f && f->weg;
}

} // namespace

class TstStartfenster : public QObject
{
    Q_OBJECT
    durchlauf::XServer x;

private slots:
    void initTestCase() { x.starten(); }

    // Logged on from the command line: the start window is the process's
    // first window, then the program's own wait window takes over, and the
    // start window is gone before the main window is mapped.
    void firstWindowGivesWayToTheProgramsOwn()
    {
        DURCHLAUF_X_NOETIG(x);
        Fensterwache wache(x.display());
        QVERIFY(wache.ok());
        Programm p(x.display());
        p.startenAls(QStringLiteral("ABC"), QStringLiteral("Sand2003"));
        const auto hauptDa = [](const auto &l) { return hauptfenster(l) != nullptr; };
        QVERIFY2(wache.warte(hauptDa, durchlauf::AntwortMs), qPrintable(p.bericht()));
        QVERIFY(wache.warte(startfensterWeg, durchlauf::AntwortMs));

        const auto &l = wache.fenster();
        const Fensterwache::Fenster *start = startfenster(l);
        QCOMPARE(l.first().id, start->id);
        QCOMPARE(start->pid, long(p.prozess()));
        QVERIFY2(start->folge < hauptfenster(l)->folge, "das Startfenster stand noch neben dem Hauptfenster");
        const bool eigenesWartefenster = std::any_of(
            l.begin(), l.end(), [](const auto &f) { return f.vonQt && f.titel == QLatin1String("Bitte warten..."); });
        QVERIFY(eigenesWartefenster);
        // Started through the command, the program keeps the command's name.
        QFile name(QStringLiteral("/proc/%1/comm").arg(p.prozess()));
        QVERIFY(name.open(QIODevice::ReadOnly));
        QCOMPARE(name.readAll().trimmed(), QByteArray("velmarisk"));
        QVERIFY(p.beenden());
    }

    // The program dies before it shows anything of its own: the start
    // window goes with it.
    void goesWhenTheProgramDies()
    {
        DURCHLAUF_X_NOETIG(x);
        Fensterwache wache(x.display());
        QVERIFY(wache.ok());
        Programm p(x.display());
        p.startenAls(QStringLiteral("ABC"), QStringLiteral("Sand2003"));
        QVERIFY(wache.warte([](const auto &l) { return startfenster(l) != nullptr; }, durchlauf::AntwortMs));
        // The window's own process does not pass for the program.
        QCOMPARE(prozesseMit(p.datenbank()), QList<qint64>{p.prozess()});
        QCOMPARE(::kill(pid_t(p.prozess()), SIGKILL), 0);
        QVERIFY2(wache.warte(startfensterWeg, durchlauf::AntwortMs),
                 "das Startfenster blieb nach dem Ende des Programms");
    }

    // Without log-in data the log-in dialog comes first: the start window
    // does not stay over it, and the program goes on once it is answered.
    void goesForTheLogInDialog()
    {
        DURCHLAUF_X_NOETIG(x);
        Fensterwache wache(x.display());
        QVERIFY(wache.ok());
        Programm p(x.display());
        settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Server"),
                              p.datenbank());
        p.skript(
            {{QStringLiteral("formulare"),
              QJsonObject{{QStringLiteral("FMPass"),
                           QJsonObject{{QStringLiteral("felder"),
                                        QJsonArray{QJsonArray{QStringLiteral("BUSER"), QStringLiteral("ABC")},
                                                   QJsonArray{QStringLiteral("BPASSWORT"), QStringLiteral("Sand2003")},
                                                   QJsonArray{QStringLiteral("BUSpeich"), true}}}}}}}});
        p.startenOhneAnmeldung();
        QVERIFY2(wache.warte(startfensterWeg, durchlauf::AntwortMs),
                 "das Startfenster blieb neben dem Programm stehen");
        QVERIFY2(p.warteAufFenster(QStringLiteral("FMStart/cmdSend")), qPrintable(p.bericht()));
        QVERIFY2(p.dialogDa(QStringLiteral("FMPass")), qPrintable(p.bericht()));
        QVERIFY(p.beenden());
    }
};

VELMARISK_TEST_MAIN(TstStartfenster)
#include "tst_startfenster.moc"
