#include "mail/ImapTransfer.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

namespace mail {

namespace {

void CurlEinmalStarten()
{
    static const bool gestartet = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)gestartet;
}

int socketRueckruf(CURL *, curl_socket_t s, int was, void *transfer, void *)
{
    return static_cast<ImapTransfer *>(transfer)->Socket(int(s), was);
}

int zeitgeberRueckruf(CURLM *, long ms, void *transfer)
{
    return static_cast<ImapTransfer *>(transfer)->Zeitgeber(ms);
}

size_t schreibRueckruf(char *daten, size_t groesse, size_t anzahl, void *ziel)
{
    static_cast<QByteArray *>(ziel)->append(daten, qsizetype(groesse * anzahl));
    return groesse * anzahl;
}

} // namespace

ImapTransfer::ImapTransfer() : m_timer(std::make_unique<QTimer>())
{
    CurlEinmalStarten();
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, socketRueckruf);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, zeitgeberRueckruf);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Aktion(int(CURL_SOCKET_TIMEOUT), 0); });
}

ImapTransfer::~ImapTransfer()
{
    if (m_laeuft) {
        curl_multi_remove_handle(m_multi, m_easy);
    }
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
    m_timer->stop();
}

int ImapTransfer::Socket(int fd, int was)
{
    if (was == CURL_POLL_REMOVE) {
        auto it = m_melder.find(fd);
        if (it != m_melder.end()) {
            // The notifier may be the one whose signal is running now.
            for (auto *n : {&it->second.lesen, &it->second.schreiben}) {
                if (*n) {
                    (*n)->setEnabled(false);
                    n->release()->deleteLater();
                }
            }
            m_melder.erase(it);
        }
        return 0;
    }
    Melder &m = m_melder[fd];
    const bool lesen = was == CURL_POLL_IN || was == CURL_POLL_INOUT;
    const bool schreiben = was == CURL_POLL_OUT || was == CURL_POLL_INOUT;
    if (lesen && !m.lesen) {
        m.lesen = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
        QObject::connect(m.lesen.get(), &QSocketNotifier::activated,
                         [this, fd] { Aktion(fd, CURL_CSELECT_IN); });
    }
    if (schreiben && !m.schreiben) {
        m.schreiben = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Write);
        QObject::connect(m.schreiben.get(), &QSocketNotifier::activated,
                         [this, fd] { Aktion(fd, CURL_CSELECT_OUT); });
    }
    if (m.lesen) {
        m.lesen->setEnabled(lesen);
    }
    if (m.schreiben) {
        m.schreiben->setEnabled(schreiben);
    }
    return 0;
}

int ImapTransfer::Zeitgeber(long ms)
{
    if (ms < 0) {
        m_timer->stop();
    } else {
        m_timer->start(int(ms));
    }
    return 0;
}

void ImapTransfer::Aktion(int fd, int ereignis)
{
    int laufend = 0;
    curl_multi_socket_action(m_multi, curl_socket_t(fd), ereignis, &laufend);
    Fertig();
}

void ImapTransfer::Fertig()
{
    int rest = 0;
    while (CURLMsg *msg = curl_multi_info_read(m_multi, &rest)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) {
            m_ergebnis.code = msg->data.result;
            m_fertig = true;
        }
    }
    if (m_fertig && m_schleife) {
        m_schleife->quit();
    }
}

void ImapTransfer::Abbrechen()
{
    if (!m_laeuft) {
        return;
    }
    m_abgebrochen = true;
    m_fertig = true;
    if (m_schleife) {
        m_schleife->quit();
    }
}

ImapTransfer::Ergebnis ImapTransfer::Ausfuehren(const QByteArray &url, const QString &benutzer,
                                                const QString &kennwort, const QByteArray &befehl, int zeitlimitMs)
{
    m_ergebnis = Ergebnis();
    m_fehlerText[0] = '\0';
    const QByteArray user = benutzer.toUtf8();
    const QByteArray pw = kennwort.toUtf8();
    curl_easy_setopt(m_easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "imap");
    curl_easy_setopt(m_easy, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(m_easy, CURLOPT_PASSWORD, pw.constData());
    curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, befehl.isEmpty() ? "NOOP" : befehl.constData());
    curl_easy_setopt(m_easy, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, long(zeitlimitMs));
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, long(zeitlimitMs));
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, schreibRueckruf);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_ergebnis.antwort);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_fehlerText);

    m_laeuft = true;
    m_fertig = false;
    m_abgebrochen = false;
    curl_multi_add_handle(m_multi, m_easy);
    if (!m_fertig) {
        QEventLoop schleife;
        m_schleife = &schleife;
        schleife.exec();
        m_schleife = nullptr;
    }
    curl_multi_remove_handle(m_multi, m_easy);
    m_laeuft = false;
    // The buffers of this call go out of scope: curl must not keep them.
    curl_easy_setopt(m_easy, CURLOPT_USERNAME, nullptr);
    curl_easy_setopt(m_easy, CURLOPT_PASSWORD, nullptr);
    if (m_abgebrochen) {
        m_ergebnis.code = CURLE_ABORTED_BY_CALLBACK;
    }
    curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &m_ergebnis.osFehler);
    m_ergebnis.text = QString::fromUtf8(m_fehlerText[0] ? m_fehlerText : curl_easy_strerror(m_ergebnis.code));
    return m_ergebnis;
}

} // namespace mail
