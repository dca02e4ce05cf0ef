#pragma once
// An Xvfb of the test's own on a free display, and plain X11 windows with a
// title and a class to find on it. DISPLAY points at it while it lives;
// Wayland's variables are hidden so the code under test takes X11.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

namespace testsupport {

class EigenesXvfb
{
public:
    // bildschirm: Xvfb's screen as width x height x depth.
    explicit EigenesXvfb(const QString &bildschirm = QStringLiteral("800x600x24"));
    ~EigenesXvfb();
    EigenesXvfb(const EigenesXvfb &) = delete;
    EigenesXvfb &operator=(const EigenesXvfb &) = delete;

    bool laeuft() const { return !m_display.isEmpty(); }
    const QString &display() const { return m_display; }
    // Starts openbox on the display and waits until it manages windows;
    // false when there is none.
    bool fensterManagerStarten();
    void fensterManagerBeenden();

private:
    QProcess m_server;
    QProcess m_wm;
    QString m_display;
    QByteArray m_vorher;
    QByteArray m_wayland;
    QByteArray m_sitzung;
};

// The window a top-level window names as its owner (WM_TRANSIENT_FOR); 0
// when it names none.
unsigned long TransientFuer(unsigned long fenster);
// The window the window manager has made active (_NET_ACTIVE_WINDOW); 0
// when none.
unsigned long AktivesFenster();
// The window manager shows the window as an icon (WM_STATE IconicState).
bool Minimiert(unsigned long fenster);
// Asks the window manager to close the window, as its close box does
// (_NET_CLOSE_WINDOW; the window then gets WM_DELETE_WINDOW).
void SchliessenAnfordern(unsigned long fenster);

// The key symbol of Enter (XK_Return).
inline constexpr unsigned long TasteEnter = 0xff0d;

// A mapped top-level window with the given title and WM_CLASS class that
// notes the keys typed into it.
class TestFenster
{
public:
    TestFenster(const QString &titel, const QString &klasse);
    ~TestFenster();
    TestFenster(const TestFenster &) = delete;
    TestFenster &operator=(const TestFenster &) = delete;

    unsigned long id() const { return m_fenster; }
    // Key symbols typed into the window since the last call; waits up to
    // wartenMs for the first. With 0 it reads what the server has sent
    // until now (after a round trip) and does not wait.
    QList<unsigned long> tasten(int wartenMs = 60000);
    // The window that has the input focus.
    unsigned long fokus() const;

private:
    void *m_dpy = nullptr;
    unsigned long m_fenster = 0;
};

} // namespace testsupport
