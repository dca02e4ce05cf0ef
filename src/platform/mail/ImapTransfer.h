#pragma once
// One IMAP connection on the shared curl driver: a request waits in a local
// event loop in which every other event runs, and the connection stays open
// between requests.

#include "mail/CurlTreiber.h"
#include "runtime/Ergebnis.h"

#include <QByteArray>
#include <QString>

class QEventLoop;

namespace mail {

class ImapTransfer
{
public:
    ImapTransfer();
    // Closes the connection; curl says LOGOUT to a server that is logged on.
    ~ImapTransfer();
    ImapTransfer(const ImapTransfer &) = delete;
    ImapTransfer &operator=(const ImapTransfer &) = delete;

    // Runs one command on the URL imap://<server>/ or imaps://<server>/
    // (empty: NOOP, so only the greeting, capabilities and log-on happen).
    // nurVerschluesselt: on imap:// the log-on needs STARTTLS, else it only
    // uses it when the server offers it. The server's answer, or the failure
    // with the control's number and text for what curl reported.
    runtime::Ergebnis<QByteArray> Ausfuehren(const QByteArray &url, const QString &benutzer, const QString &kennwort,
                                             const QByteArray &befehl, int zeitlimitMs, bool nurVerschluesselt);
    bool Laeuft() const { return m_schleife != nullptr; }
    // Breaks off the running request; it ends with CURLE_ABORTED_BY_CALLBACK.
    void Abbrechen();

private:
    // The handle outlives the driver, whose end closes the connection.
    CurlEasy m_easy;
    CurlTreiber m_treiber;
    QEventLoop *m_schleife = nullptr;
    char m_fehlerText[CURL_ERROR_SIZE] = {};
    bool m_abgebrochen = false;
};

} // namespace mail
