/*
 * Puts a plain Xlib wait window on screen from a helper process before the program proper runs.
 * WartefensterMoeglich decides from the environment and the arguments whether the program will use
 * X11 at all. Only then does WartefensterStarten create a close-on-exec pipe and fork twice, so
 * the helper is not the program's child, and return the write end, made inheritable, to be carried
 * across exec. The helper renames itself, keeps only the read end as descriptor 3, and runs
 * fensterZeigen. That function draws the window and waits until the pipe reports anything or the X
 * connection fails.
 */
#include "Wartefenster.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace start {

namespace {

// As the program's own wait window: its caption, size and the picture's text.
constexpr const char *Titel = "Bitte warten...";
constexpr const char *Bildtext = "TOLVAR Velmarisk";
constexpr int Breite = 360;
constexpr int Hoehe = 165;
// Height of the picture area the text is centred in; the strip below it, down to Hoehe, stays
// blank.
constexpr int Bildhoehe = 140;

// An unset variable gives an empty view, so callers treat unset and empty alike.
std::string_view umgebung(const char *name)
{
    const char *wert = std::getenv(name);
    return wert ? std::string_view(wert) : std::string_view();
}

// Prefix match on the first three letters; an empty or shorter value gives false.
bool istXcb(std::string_view plattform) { return plattform.substr(0, 3) == "xcb"; }

// only_if_exists is False, so the server creates any atom it lacks and every property below gets
// one.
Atom atom(Display *dpy, const char *name) { return XInternAtom(dpy, name, False); }

// Replaces the whole property; anzahl counts items of the given format (8-bit bytes or 32-bit
// values), not bytes.
void eigenschaftSetzen(Display *dpy, Window w, const char *name, Atom typ, int format, const void *daten, int anzahl)
{
    XChangeProperty(dpy, w, atom(dpy, name), typ, format, PropModeReplace, static_cast<const unsigned char *>(daten),
                    anzahl);
}

XFontStruct *schriftLaden(Display *dpy)
{
    // Patterns go from the most specific to "fixed"; null comes back only when none loads, and the
    // window is then drawn without text.
    for (const char *muster : {"-*-helvetica-bold-r-normal--25-*-*-*-*-*-iso8859-1",
                               "-*-*-bold-r-normal--24-*-*-*-p-*-iso8859-1", "-*-*-bold-r-*--20-*", "fixed"}) {
        if (XFontStruct *f = XLoadQueryFont(dpy, muster)) {
            return f;
        }
    }
    return nullptr;
}

// Repaints the whole window in the background colour, then centres the text horizontally in the
// full width and vertically in the picture area. Example: ascent 20 and descent 5 give the
// baseline y = (140 + 20 − 5) / 2 = 77, so the glyph box runs from 57 to 82, midway in 140.
void zeichnen(Display *dpy, Window w, GC gc, XFontStruct *schrift, unsigned long hintergrund, unsigned long schwarz)
{
    XSetForeground(dpy, gc, hintergrund);
    XFillRectangle(dpy, w, gc, 0, 0, Breite, Hoehe);
    if (!schrift) {
        return;
    }
    const int laenge = int(std::strlen(Bildtext));
    const int textBreite = XTextWidth(schrift, Bildtext, laenge);
    const int x = (Breite - textBreite) / 2;
    const int y = (Bildhoehe + schrift->ascent - schrift->descent) / 2;
    XSetForeground(dpy, gc, schwarz);
    XDrawString(dpy, w, gc, x, y, Bildtext, laenge);
}

// Shows the window until the pipe is closed or readable; the X connection
// going away ends it too.
void fensterZeigen(int leseEnde, pid_t programm)
{
    // Without a display the helper ends without a window.
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        return;
    }
    const int schirm = DefaultScreen(dpy);
    // Centred on the default screen: a width of 1920 gives x = (1920 − 360) / 2 = 780.
    const int x = (DisplayWidth(dpy, schirm) - Breite) / 2;
    const int y = (DisplayHeight(dpy, schirm) - Hoehe) / 2;

    XColor farbe{};
    farbe.red = farbe.green = farbe.blue = 0xefef; // the window colour of the program's style
    farbe.flags = DoRed | DoGreen | DoBlue;
    // White when the colormap cannot give the colour.
    const unsigned long hintergrund =
        XAllocColor(dpy, DefaultColormap(dpy, schirm), &farbe) ? farbe.pixel : WhitePixel(dpy, schirm);
    const unsigned long schwarz = BlackPixel(dpy, schirm);

    XSetWindowAttributes attr{};
    attr.background_pixel = hintergrund;
    attr.event_mask = ExposureMask;
    // Only Expose is selected, so key and mouse input never reaches the loop.
    const Window w = XCreateWindow(dpy, RootWindow(dpy, schirm), x, y, Breite, Hoehe, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWBackPixel | CWEventMask, &attr);

    XStoreName(dpy, w, Titel);
    eigenschaftSetzen(dpy, w, "_NET_WM_NAME", atom(dpy, "UTF8_STRING"), 8, Titel, int(std::strlen(Titel)));
    XClassHint klasse{const_cast<char *>("velmarisk"), const_cast<char *>("Velmarisk")};
    XSetClassHint(dpy, w, &klasse);
    XSizeHints groesse{};
    // The inside at x, y, as the program places its own wait window.
    groesse.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
    groesse.win_gravity = StaticGravity;
    groesse.x = x;
    groesse.y = y;
    groesse.min_width = groesse.max_width = Breite;
    groesse.min_height = groesse.max_height = Hoehe;
    XSetWMNormalHints(dpy, w, &groesse);
    // The window belongs to the program: its process, not this helper's.
    char rechner[256] = {};
    // The size minus one and the zeroed buffer keep a terminator even when gethostname truncates
    // the name.
    if (gethostname(rechner, sizeof rechner - 1) == 0) {
        eigenschaftSetzen(dpy, w, "WM_CLIENT_MACHINE", XA_STRING, 8, rechner, int(std::strlen(rechner)));
    }
    // Xlib reads format-32 property data from long values, so the pid is widened to long before
    // its address is passed; the same holds for the atom below.
    const long pid = programm;
    eigenschaftSetzen(dpy, w, "_NET_WM_PID", XA_CARDINAL, 32, &pid, 1);
    const long typ = long(atom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG"));
    eigenschaftSetzen(dpy, w, "_NET_WM_WINDOW_TYPE", XA_ATOM, 32, &typ, 1);
    // A caption and a border, nothing to close it with.
    const long motif[5] = {1 | 2, 4, 2 | 8, 0, 0};
    const Atom motifAtom = atom(dpy, "_MOTIF_WM_HINTS");
    eigenschaftSetzen(dpy, w, "_MOTIF_WM_HINTS", motifAtom, 32, motif, 5);
    // With WM_DELETE_WINDOW registered, a close request arrives as a ClientMessage, which the loop
    // ignores.
    Atom schliessen = atom(dpy, "WM_DELETE_WINDOW");
    XSetWMProtocols(dpy, w, &schliessen, 1);

    GC gc = XCreateGC(dpy, w, 0, nullptr);
    XFontStruct *schrift = schriftLaden(dpy);
    if (schrift) {
        XSetFont(dpy, gc, schrift->fid);
    }
    // Flushed so the map request reaches the server before the loop first blocks in poll.
    XMapWindow(dpy, w);
    XFlush(dpy);

    pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {leseEnde, POLLIN, 0}};
    for (;;) {
        // XPending also reads what has arrived on the socket, so events already queued in Xlib are
        // handled before poll could block on an empty socket.
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            // A count of 0 marks the last Expose of a series, so a burst of exposures paints once.
            if (e.type == Expose && e.xexpose.count == 0) {
                zeichnen(dpy, w, gc, schrift, hintergrund, schwarz);
            }
        }
        XFlush(dpy);
        // No timeout: only the X socket, the pipe or a signal wakes it. An interrupted wait
        // retries; any other poll error ends the window.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Any event on the pipe ends the window: data, end of file or hang-up. On the X socket
        // only a hang-up or an error does, and plain readability loops back to drain events.
        if (fds[1].revents != 0 || (fds[0].revents & (POLLHUP | POLLERR)) != 0) {
            break;
        }
    }
    if (schrift) {
        XFreeFont(dpy, schrift);
    }
    XFreeGC(dpy, gc);
    XDestroyWindow(dpy, w);
    XCloseDisplay(dpy);
}

// The process list shows this process as "wartefenster", not as the program.
void eigenerName(int argc, char **argv)
{
    // PR_SET_NAME keeps at most 15 characters; "wartefenster" has 12.
    prctl(PR_SET_NAME, "wartefenster", 0, 0, 0);
    if (argc < 1 || !argv[0]) {
        return;
    }
    // The arguments lie one after the other; the kernel shows that area.
    char *anfang = argv[0];
    // The end is the last argument's terminator; everything from argv[0] up to it is cleared.
    char *ende = argv[argc - 1] + std::strlen(argv[argc - 1]);
    if (ende <= anfang) {
        return;
    }
    std::memset(anfang, 0, std::size_t(ende - anfang));
    const std::string_view name = "wartefenster";
    // Example: a lone 9-character argv[0] gives a 9-byte area, so only "wartefens" fits; the old
    // terminator at ende stays in place.
    std::memcpy(anfang, name.data(), std::min(name.size(), std::size_t(ende - anfang)));
}

} // namespace

bool WartefensterMoeglich(int argc, char **argv)
{
    if (umgebung("DISPLAY").empty()) {
        return false;
    }
    const std::string_view plattform = umgebung("QT_QPA_PLATFORM");
    if (!plattform.empty() && !istXcb(plattform)) {
        return false;
    }
    // Without a choice, Qt prefers Wayland in a Wayland session.
    if (plattform.empty() && (!umgebung("WAYLAND_DISPLAY").empty() || umgebung("XDG_SESSION_TYPE") == "wayland")) {
        return false;
    }
    // Only the two-word form is checked; i + 1 < argc keeps argv[i + 1] in range.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "-platform" || arg == "--platform") && !istXcb(argv[i + 1])) {
            return false;
        }
    }
    return true;
}

int WartefensterStarten(pid_t programm, int argc, char **argv)
{
    int rohr[2];
    if (pipe2(rohr, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t kind = fork();
    if (kind < 0) {
        close(rohr[0]);
        close(rohr[1]);
        return -1;
    }
    if (kind == 0) {
        // Detached twice: the program never has to collect this process.
        if (fork() != 0) {
            _exit(0);
        }
        // The helper drops its copy of the write end, so the program's copy is the only one and
        // its closing gives the read end end of file.
        close(rohr[1]);
        eigenerName(argc, argv);
        // Nothing of the program's: no output channel of its caller is held open.
        if (dup2(rohr[0], 3) == 3) {
            const int nichts = open("/dev/null", O_RDWR | O_CLOEXEC);
            if (nichts >= 0) {
                dup2(nichts, 0);
                dup2(nichts, 1);
                dup2(nichts, 2);
            }
            // Closes 4 and up, including the original read end and whatever else the program had
            // open.
            close_range(4, ~0U, 0);
            fensterZeigen(3, programm);
        }
        // _exit runs no exit handlers and flushes no stdio buffers copied from the program.
        _exit(0);
    }
    close(rohr[0]);
    // Reaps the intermediate child, which exits at once, retrying when a signal interrupts the
    // wait, so no zombie is left.
    while (waitpid(kind, nullptr, 0) < 0 && errno == EINTR) {}
    // Only this end goes to the program, across its exec.
    if (fcntl(rohr[1], F_SETFD, 0) != 0) {
        close(rohr[1]);
        return -1;
    }
    return rohr[1];
}

} // namespace start
