#include "mail/CurlTreiber.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>

#include <mutex>

namespace mail {

CurlEasy NeuesCurlEasy()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlEasy e(curl_easy_init());
    if (!e)
        throw std::bad_alloc();
    return e;
}

struct CurlTreiber::Beobachter {
    QPointer<QSocketNotifier> lesen;
    QPointer<QSocketNotifier> schreiben;
};

namespace {
// A notifier may be the one whose signal is running: never delete it here.
void abschalten(QPointer<QSocketNotifier> &n)
{
    if (n) {
        n->setEnabled(false);
        n->deleteLater();
    }
    n.clear();
}
} // namespace

CurlTreiber::CurlTreiber(QObject *parent)
    : QObject(parent)
{
    NeuesCurlEasy(); // initialises curl once
    m_multi = curl_multi_init();
    if (!m_multi)
        throw std::bad_alloc();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlTreiber::socketRueckruf);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlTreiber::timerRueckruf);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { aktion(CURL_SOCKET_TIMEOUT, 0); });
}

CurlTreiber::~CurlTreiber()
{
    const auto laufend = m_laufend;
    for (CURL *e : laufend)
        curl_multi_remove_handle(m_multi, e);
    curl_multi_cleanup(m_multi);
    for (auto &b : m_sockets) {
        abschalten(b->lesen);
        abschalten(b->schreiben);
    }
}

void CurlTreiber::Starten(CURL *easy)
{
    if (m_laufend.contains(easy))
        return;
    m_laufend.append(easy);
    // Sets a time-out of 0 through the timer callback: the transfer begins
    // on the next pass of the event loop.
    curl_multi_add_handle(m_multi, easy);
}

void CurlTreiber::Abbrechen(CURL *easy)
{
    if (m_laufend.removeOne(easy))
        curl_multi_remove_handle(m_multi, easy);
}

bool CurlTreiber::Laeuft(CURL *easy) const { return m_laufend.contains(easy); }

CURLcode CurlTreiber::Ausfuehren(CURL *easy)
{
    QEventLoop schleife;
    CURLcode ergebnis = CURLE_OK;
    bool fertig = false;
    const auto verbindung = connect(this, &CurlTreiber::Fertig, &schleife, [&](CURL *e, CURLcode c) {
        if (e != easy)
            return;
        ergebnis = c;
        fertig = true;
        schleife.quit();
    });
    Starten(easy);
    // The window keeps painting and the timers keep running; clicks and
    // keys wait until the call returns, as with a blocking control.
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
    // Returning before the end means the application is quitting: exec()
    // then returns at once. The transfer still runs to its end (curl's
    // time-out bounds it), waiting for events instead of spinning.
    while (!fertig)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    disconnect(verbindung);
    return ergebnis;
}

int CurlTreiber::socketRueckruf(CURL *, curl_socket_t s, int was, void *treiber, void *)
{
    static_cast<CurlTreiber *>(treiber)->socketSetzen(s, was);
    return 0;
}

int CurlTreiber::timerRueckruf(CURLM *, long ms, void *treiber)
{
    auto *t = static_cast<CurlTreiber *>(treiber);
    if (ms < 0)
        t->m_timer.stop();
    else
        t->m_timer.start(int(ms));
    return 0;
}

void CurlTreiber::socketSetzen(curl_socket_t s, int was)
{
    if (was == CURL_POLL_REMOVE) {
        if (auto b = m_sockets.take(s)) {
            abschalten(b->lesen);
            abschalten(b->schreiben);
        }
        return;
    }
    auto &b = m_sockets[s];
    if (!b)
        b = std::make_shared<Beobachter>();
    auto einrichten = [&](QPointer<QSocketNotifier> &n, QSocketNotifier::Type typ, int ereignis, bool an) {
        if (!an) {
            if (n)
                n->setEnabled(false);
            return;
        }
        if (!n) {
            n = new QSocketNotifier(qintptr(s), typ, this);
            connect(n, &QSocketNotifier::activated, this, [this, s, ereignis] { aktion(s, ereignis); });
        }
        n->setEnabled(true);
    };
    einrichten(b->lesen, QSocketNotifier::Read, CURL_CSELECT_IN, was & CURL_POLL_IN);
    einrichten(b->schreiben, QSocketNotifier::Write, CURL_CSELECT_OUT, was & CURL_POLL_OUT);
}

void CurlTreiber::aktion(curl_socket_t s, int ereignis)
{
    int laufend = 0;
    curl_multi_socket_action(m_multi, s, ereignis, &laufend);
    Q_EMIT Zwischenstand();
    fertigeMelden();
}

void CurlTreiber::fertigeMelden()
{
    int rest = 0;
    while (CURLMsg *m = curl_multi_info_read(m_multi, &rest)) {
        if (m->msg != CURLMSG_DONE)
            continue;
        CURL *e = m->easy_handle;
        const CURLcode ergebnis = m->data.result;
        curl_multi_remove_handle(m_multi, e);
        m_laufend.removeOne(e);
        Q_EMIT Fertig(e, ergebnis);
    }
}

} // namespace mail
