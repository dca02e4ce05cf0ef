#pragma once
// One IMAP connection driven by curl's multi interface from the Qt event
// loop: socket notifiers and a timer feed curl, and a request waits in a
// nested event loop, so the window stays alive while the server thinks.

#include <QByteArray>
#include <curl/curl.h>
#include <QString>

#include <map>
#include <memory>

class QEventLoop;
class QSocketNotifier;
class QTimer;

namespace mail {

class ImapTransfer
{
public:
    ImapTransfer();
    // Closes the connection; curl says LOGOUT to a server that is logged on.
    ~ImapTransfer();
    ImapTransfer(const ImapTransfer &) = delete;
    ImapTransfer &operator=(const ImapTransfer &) = delete;

    struct Ergebnis {
        CURLcode code = CURLE_OK;
        long osFehler = 0; // errno of a failed connect
        QString text;     // curl's own message
        QByteArray antwort;
    };

    // Runs one command on imap://<server>/ (empty: the greeting, capability
    // and log-on only). The connection stays open for the next request.
    Ergebnis Ausfuehren(const QByteArray &url, const QString &benutzer, const QString &kennwort,
                        const QByteArray &befehl, int zeitlimitMs);
    bool Laeuft() const { return m_laeuft; }
    // Breaks off the running request; it ends with "aborted by callback".
    void Abbrechen();

    // curl's callbacks
    int Socket(int fd, int was);
    int Zeitgeber(long ms);

private:
    struct Melder {
        std::unique_ptr<QSocketNotifier> lesen;
        std::unique_ptr<QSocketNotifier> schreiben;
    };
    void Aktion(int fd, int ereignis);
    void Fertig();

    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    std::unique_ptr<QTimer> m_timer;
    std::map<int, Melder> m_melder;
    QEventLoop *m_schleife = nullptr;
    Ergebnis m_ergebnis;
    char m_fehlerText[256] = {};
    bool m_laeuft = false;
    bool m_fertig = false;
    bool m_abgebrochen = false;
};

} // namespace mail
