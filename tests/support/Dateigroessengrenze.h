#pragma once
// While the object lives, a file the process writes may grow to the given
// size at most (RLIMIT_FSIZE): a write beyond it fails with EFBIG instead of
// ending the process. For tests of a copy or a write that runs out of room,
// also as root, whom file modes do not stop.

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class Dateigroessengrenze
{
public:
    explicit Dateigroessengrenze(rlim_t bytes)
    {
        m_gelesen = ::getrlimit(RLIMIT_FSIZE, &m_vorher) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = m_vorher;
        neu.rlim_cur = bytes;
        m_gesetzt = m_gelesen && ::setrlimit(RLIMIT_FSIZE, &neu) == 0;
    }
    ~Dateigroessengrenze()
    {
        if (m_gesetzt) {
            ::setrlimit(RLIMIT_FSIZE, &m_vorher);
        }
        std::signal(SIGXFSZ, m_signal);
    }
    Dateigroessengrenze(const Dateigroessengrenze &) = delete;
    Dateigroessengrenze &operator=(const Dateigroessengrenze &) = delete;

    bool gesetzt() const { return m_gesetzt; }

private:
    rlimit m_vorher{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_gelesen = false;
    bool m_gesetzt = false;
};

} // namespace testsupport
