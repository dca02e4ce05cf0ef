#include "EigenesX11.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

namespace {
Display *dpy(void *d) { return static_cast<Display *>(d); }
// Upper bound for the server and the window manager to answer; a sanitizer
// build on a loaded machine is many times slower than a quiet one.
constexpr int AntwortMs = 60000;

// The first value of a window's property of the given type; 0 when it has none.
unsigned long ersterWert(Display *d, Window fenster, Atom eigenschaft, Atom art)
{
    Atom typ = None;
    int format = 0;
    unsigned long n = 0;
    unsigned long rest = 0;
    unsigned char *daten = nullptr;
    unsigned long wert = 0;
    if (XGetWindowProperty(d, fenster, eigenschaft, 0, 1, False, art, &typ, &format, &n, &rest, &daten) == Success
        && daten) {
        if (typ == art && n >= 1) {
            wert = *reinterpret_cast<const unsigned long *>(daten);
        }
        XFree(daten);
    }
    return wert;
}
} // namespace

EigenesXvfb::EigenesXvfb(const QString &bildschirm)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        return;
    }
    // No reset when its last client leaves: while it resets it refuses new
    // connections, and a loaded machine makes that long enough to hit.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    bildschirm, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // Xvfb writes the display it took once it accepts clients.
    QByteArray zeile;
    QElapsedTimer uhr;
    uhr.start();
    while (!zeile.contains('\n') && uhr.elapsed() < AntwortMs && m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(200);
        zeile += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int nummer = zeile.trimmed().toInt(&ok);
    if (!ok) {
        return;
    }
    m_vorher = qgetenv("DISPLAY");
    m_wayland = qgetenv("WAYLAND_DISPLAY");
    m_sitzung = qgetenv("XDG_SESSION_TYPE");
    m_display = QStringLiteral(":%1").arg(nummer);
    qputenv("DISPLAY", m_display.toLatin1());
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_SESSION_TYPE", "x11");
}

bool EigenesXvfb::fensterManagerStarten()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        return false;
    }
    m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        return false;
    }
    // The last property it sets once it manages windows.
    const Atom pruefung = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
    bool da = false;
    QElapsedTimer uhr;
    uhr.start();
    while (!da && uhr.elapsed() < AntwortMs && m_wm.state() != QProcess::NotRunning) {
        Atom typ = None;
        int format = 0;
        unsigned long n = 0;
        unsigned long rest = 0;
        unsigned char *daten = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), pruefung, 0, 1, False, XA_WINDOW, &typ, &format, &n, &rest,
                               &daten)
            == Success) {
            da = typ == XA_WINDOW;
            if (daten) {
                XFree(daten);
            }
        }
        if (!da) {
            QThread::msleep(50);
        }
    }
    // It may still be starting up then, and a window mapped meanwhile can
    // stay unmapped: it is ready once it maps a probe window. The map is
    // asked for again while waiting, as a request it dropped is gone.
    if (da) {
        const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        da = false;
        uhr.restart();
        qint64 gefragt = -1000;
        while (!da && uhr.elapsed() < AntwortMs) {
            if (uhr.elapsed() - gefragt >= 1000) {
                XMapWindow(d, probe);
                gefragt = uhr.elapsed();
            }
            XSync(d, False);
            XWindowAttributes a{};
            da = XGetWindowAttributes(d, probe, &a) && a.map_state == IsViewable;
            if (!da) {
                QThread::msleep(20);
            }
        }
        XDestroyWindow(d, probe);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return da;
}

void EigenesXvfb::fensterManagerBeenden()
{
    m_wm.terminate();
    m_wm.waitForFinished(AntwortMs);
}

EigenesXvfb::~EigenesXvfb()
{
    fensterManagerBeenden();
    if (!m_display.isEmpty()) {
        qputenv("DISPLAY", m_vorher);
        qputenv("WAYLAND_DISPLAY", m_wayland);
        qputenv("XDG_SESSION_TYPE", m_sitzung);
    }
    m_server.terminate();
    m_server.waitForFinished(AntwortMs);
}

unsigned long TransientFuer(unsigned long fenster)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        return 0;
    }
    Window besitzer = 0;
    if (!XGetTransientForHint(d, fenster, &besitzer)) {
        besitzer = 0;
    }
    XCloseDisplay(d);
    return besitzer;
}

unsigned long AktivesFenster()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        return 0;
    }
    const unsigned long aktiv =
        ersterWert(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW);
    XCloseDisplay(d);
    return aktiv;
}

bool Minimiert(unsigned long fenster)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        return false;
    }
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const bool minimiert = ersterWert(d, fenster, wmState, wmState) == IconicState;
    XCloseDisplay(d);
    return minimiert;
}

void SchliessenAnfordern(unsigned long fenster)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenster;
    e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2; // from a pager or the user's own tool
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
}

TestFenster::TestFenster(const QString &titel, const QString &klasse)
{
    Display *d = XOpenDisplay(nullptr);
    m_dpy = d;
    if (!d) {
        return;
    }
    m_fenster = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0xFFFFFF);
    QByteArray k = klasse.toUtf8();
    QByteArray name("test");
    XClassHint hint{name.data(), k.data()};
    XSetClassHint(d, m_fenster, &hint);
    const QByteArray t = titel.toUtf8();
    XChangeProperty(d, m_fenster, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(t.constData()), int(t.size()));
    XStoreName(d, m_fenster, titel.toLatin1().constData());
    XSelectInput(d, m_fenster, KeyPressMask | StructureNotifyMask);
    XMapWindow(d, m_fenster);
    // Until it is shown (a window manager maps it in its own time); a test
    // that waits in vain fails on what it checks rather than hanging here.
    QElapsedTimer uhr;
    uhr.start();
    XWindowAttributes a{};
    do {
        XSync(d, False);
        if (XGetWindowAttributes(d, m_fenster, &a) && a.map_state == IsViewable) {
            break;
        }
        QThread::msleep(10);
    } while (uhr.elapsed() < AntwortMs);
}

TestFenster::~TestFenster()
{
    if (m_dpy) {
        XDestroyWindow(dpy(m_dpy), m_fenster);
        XCloseDisplay(dpy(m_dpy));
    }
}

QList<unsigned long> TestFenster::tasten(int wartenMs)
{
    QList<unsigned long> liste;
    QElapsedTimer uhr;
    uhr.start();
    do {
        XSync(dpy(m_dpy), False);
        while (XPending(dpy(m_dpy))) {
            XEvent e;
            XNextEvent(dpy(m_dpy), &e);
            if (e.type == KeyPress) {
                liste << XLookupKeysym(&e.xkey, 0);
            }
        }
        if (!liste.isEmpty()) {
            break;
        }
        QThread::msleep(20);
    } while (uhr.elapsed() < wartenMs);
    return liste;
}

unsigned long TestFenster::fokus() const
{
    Window f = 0;
    int revert = 0;
    XGetInputFocus(dpy(m_dpy), &f, &revert);
    return f;
}

} // namespace testsupport
