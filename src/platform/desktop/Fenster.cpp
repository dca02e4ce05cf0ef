#include "desktop/Fenster.h"

#include <QByteArray>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace desktop {

namespace {

// Xlib's default handler ends the process on any error; a window that
// vanished between two calls must not do that.
int fehlerIgnorieren(Display *, XErrorEvent *) { return 0; }

struct Verbindung {
    Display *dpy = nullptr;
    XErrorHandler vorher = nullptr;
    Verbindung()
    {
        if (!Verfuegbar()) {
            return;
        }
        dpy = XOpenDisplay(nullptr);
        if (dpy) {
            vorher = XSetErrorHandler(fehlerIgnorieren);
        }
    }
    ~Verbindung()
    {
        if (dpy) {
            XSync(dpy, False);
            XSetErrorHandler(vorher);
            XCloseDisplay(dpy);
        }
    }
    Verbindung(const Verbindung &) = delete;
    Verbindung &operator=(const Verbindung &) = delete;
    explicit operator bool() const { return dpy != nullptr; }
    Atom atom(const char *name) const { return XInternAtom(dpy, name, False); }
};

// A window property as raw items; empty when missing or of another type.
template<typename T>
QList<T> eigenschaft(const Verbindung &v, Window w, Atom name, Atom typ, int format)
{
    Atom istTyp = None;
    int istFormat = 0;
    unsigned long anzahl = 0;
    unsigned long rest = 0;
    unsigned char *daten = nullptr;
    QList<T> ergebnis;
    if (XGetWindowProperty(v.dpy, w, name, 0, 1 << 20, False, typ, &istTyp, &istFormat, &anzahl, &rest, &daten)
            == Success
        && daten) {
        if (istTyp == typ && istFormat == format) {
            // Format 32 items arrive as longs whatever their size on the wire.
            if constexpr (sizeof(T) == 1) {
                ergebnis.reserve(qsizetype(anzahl));
                for (unsigned long i = 0; i < anzahl; ++i) {
                    ergebnis << T(daten[i]);
                }
            } else {
                const auto *werte = reinterpret_cast<const unsigned long *>(daten);
                for (unsigned long i = 0; i < anzahl; ++i) {
                    ergebnis << T(werte[i]);
                }
            }
        }
        XFree(daten);
    }
    return ergebnis;
}

QString text(const QList<char> &bytes, bool utf8)
{
    QByteArray b(bytes.constData(), bytes.size());
    return utf8 ? QString::fromUtf8(b) : QString::fromLatin1(b);
}

} // namespace

bool Verfuegbar()
{
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty()) {
        return false;
    }
    return !qgetenv("DISPLAY").isEmpty();
}

QList<FensterId> FensterVonOben()
{
    Verbindung v;
    QList<FensterId> liste;
    if (!v) {
        return liste;
    }
    const Window wurzel = DefaultRootWindow(v.dpy);
    // A window manager keeps the clients' order; its frames hide them from
    // the server's own list.
    const QList<unsigned long> verwaltet =
        eigenschaft<unsigned long>(v, wurzel, v.atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW, 32);
    if (!verwaltet.isEmpty()) {
        for (auto it = verwaltet.crbegin(); it != verwaltet.crend(); ++it) {
            liste << FensterId(*it);
        }
        return liste;
    }
    Window r = 0;
    Window eltern = 0;
    Window *kinder = nullptr;
    unsigned int anzahl = 0;
    if (XQueryTree(v.dpy, wurzel, &r, &eltern, &kinder, &anzahl) && kinder) {
        for (unsigned int i = anzahl; i-- > 0;) {
            XWindowAttributes a;
            if (XGetWindowAttributes(v.dpy, kinder[i], &a) && a.map_state != IsUnmapped && !a.override_redirect) {
                liste << FensterId(kinder[i]);
            }
        }
        XFree(kinder);
    }
    return liste;
}

QString Titel(FensterId fenster)
{
    Verbindung v;
    if (!v || !fenster) {
        return {};
    }
    const QList<char> utf8 = eigenschaft<char>(v, fenster, v.atom("_NET_WM_NAME"), v.atom("UTF8_STRING"), 8);
    if (!utf8.isEmpty()) {
        return text(utf8, true);
    }
    XTextProperty tp{};
    QString titel;
    if (XGetWMName(v.dpy, fenster, &tp) && tp.value) {
        char **liste = nullptr;
        int anzahl = 0;
        if (Xutf8TextPropertyToTextList(v.dpy, &tp, &liste, &anzahl) >= Success && liste && anzahl > 0) {
            titel = QString::fromUtf8(liste[0]);
        }
        if (liste) {
            XFreeStringList(liste);
        }
        XFree(tp.value);
    }
    return titel;
}

QString Klasse(FensterId fenster)
{
    Verbindung v;
    if (!v || !fenster) {
        return {};
    }
    XClassHint hint{};
    QString klasse;
    if (XGetClassHint(v.dpy, fenster, &hint)) {
        if (hint.res_class) {
            klasse = QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_class);
        }
        if (hint.res_name) {
            XFree(hint.res_name);
        }
    }
    return klasse;
}

FensterId FensterMitTitel(const QString &titel)
{
    for (FensterId f : FensterVonOben()) {
        if (Titel(f) == titel) {
            return f;
        }
    }
    return 0;
}

bool NachVorne(FensterId fenster)
{
    Verbindung v;
    if (!v || !fenster) {
        return false;
    }
    const Window wurzel = DefaultRootWindow(v.dpy);
    // Ask the window manager (source 2: on the user's behalf), and do it
    // ourselves for a bare server.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenster;
    e.xclient.message_type = v.atom("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(v.dpy, wurzel, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XMapRaised(v.dpy, fenster);
    XSetInputFocus(v.dpy, fenster, RevertToParent, CurrentTime);
    XSync(v.dpy, False);
    return true;
}

bool EnterSenden()
{
    Verbindung v;
    if (!v) {
        return false;
    }
    int ereignis = 0;
    int fehler = 0;
    int haupt = 0;
    int neben = 0;
    if (!XTestQueryExtension(v.dpy, &ereignis, &fehler, &haupt, &neben)) {
        return false;
    }
    const KeyCode enter = XKeysymToKeycode(v.dpy, XK_Return);
    XTestFakeKeyEvent(v.dpy, enter, True, CurrentTime);
    XTestFakeKeyEvent(v.dpy, enter, False, CurrentTime);
    XSync(v.dpy, False);
    return enter != 0;
}

} // namespace desktop
