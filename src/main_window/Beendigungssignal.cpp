/*
 * Turns an outside SIGTERM into the beenden signal. The handler writes one byte into one end of a
 * local socket pair. A QSocketNotifier watches the other end: in the event loop it reads the byte
 * and emits beenden, so the slot's work happens outside the signal handler.
 */
#include "main_window/Beendigungssignal.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_paar[2] = {-1, -1};

void SignalAnEreignisschleife(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_paar[0], &c, 1);
}
} // namespace

Beendigungssignal::Beendigungssignal(QObject *parent)
    : QObject(parent)
{
    // If the pair cannot be made, there is no notifier and no handler, and both ends stay -1; the
    // destructor then does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_paar) != 0) {
        return;
    }
    m_melder = new QSocketNotifier(g_paar[1], QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_paar[1], &c, 1);
        emit beenden();
    });
    struct sigaction sa {};
    sa.sa_handler = SignalAnEreignisschleife;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts carry on instead of failing.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

Beendigungssignal::~Beendigungssignal()
{
    // Both ends are closed and reset to -1, so a later object can set the pair up again.
    if (g_paar[0] < 0) {
        return;
    }
    ::signal(SIGTERM, SIG_DFL);
    delete m_melder;
    m_melder = nullptr;
    ::close(g_paar[0]);
    ::close(g_paar[1]);
    g_paar[0] = g_paar[1] = -1;
}
