#pragma once
// Runs libcurl transfers from the Qt event loop: curl's multi interface
// gets its sockets watched by socket notifiers and its time-outs by a
// timer, so a transfer never blocks the window. Shared by the mail
// controls; each control owns one driver.

#include <QHash>
#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <memory>

class QSocketNotifier;

namespace mail {

// Owning handles for the curl objects the controls build.
struct CurlEasyFreigeben {
    void operator()(CURL *e) const noexcept { curl_easy_cleanup(e); }
};
struct CurlListeFreigeben {
    void operator()(curl_slist *l) const noexcept { curl_slist_free_all(l); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyFreigeben>;
using CurlListe = std::unique_ptr<curl_slist, CurlListeFreigeben>;

// A new easy handle (curl initialised once for the process); never null.
CurlEasy NeuesCurlEasy();

class CurlTreiber : public QObject
{
    Q_OBJECT
public:
    explicit CurlTreiber(QObject *parent = nullptr);
    ~CurlTreiber() override;

    // Starts a transfer; Fertig reports its end. The handle stays the
    // caller's and must outlive the transfer (or be passed to Abbrechen).
    void Starten(CURL *easy);
    // Takes a running transfer out without a Fertig.
    void Abbrechen(CURL *easy);
    bool Laeuft(CURL *easy) const;

    // Starts the transfer and waits for its end in a local event loop:
    // painting, timers and socket events run meanwhile, user input waits.
    CURLcode Ausfuehren(CURL *easy);

Q_SIGNALS:
    // curl has left its callbacks: what they collected may be reported now
    // (a slot that opens an event loop must not run inside a callback).
    void Zwischenstand();
    void Fertig(CURL *easy, CURLcode ergebnis);

private:
    struct Beobachter;
    static int socketRueckruf(CURL *easy, curl_socket_t s, int was, void *treiber, void *);
    static int timerRueckruf(CURLM *multi, long ms, void *treiber);
    void socketSetzen(curl_socket_t s, int was);
    void aktion(curl_socket_t s, int ereignis);
    void fertigeMelden();

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    QHash<curl_socket_t, std::shared_ptr<Beobachter>> m_sockets;
    QList<CURL *> m_laufend;
};

} // namespace mail
