#pragma once
// The SMTP control of the main window: a time-out, a message object, and
// a send that returns when the server has accepted the message (its reply
// to the end of DATA) or raises SmtpFehler. The send runs in a local event
// loop, so the window repaints and Progress arrives during the call.
// Plain SMTP on the given server and port; STARTTLS when the server offers
// it, the certificate checked against the system's store; no log-in.

#include "mail/SmtpFehler.h"
#include "mail/SmtpNachricht.h"

#include <QObject>
#include <QString>

#include <memory>

namespace mail {

// Method codes of Progress.
namespace SmtpMethode {
enum : int { Anmelden = 0, Abmelden = 1, Senden = 2, SchnellesSenden = 3, Ruecksetzen = 4, Befehl = 5 };
}
// Status codes of Progress.
namespace SmtpStatus {
enum : int { OK = 0, Fehler = 1, Sender = 2, Empfaenger = 3, Senden = 4 };
}

class Smtp : public QObject
{
    Q_OBJECT
public:
    explicit Smtp(QObject *parent = nullptr);
    ~Smtp() override;

    // Longest wait for the connection and for each reply or piece of the
    // transfer, in milliseconds; 0 waits without limit.
    void setTimeout(int millisekunden) { m_timeout = millisekunden; }
    int Timeout() const { return m_timeout; }

    // Throws SmtpFehler when the name is no host name or address.
    void setServer(const QString &server, int port = 25);
    const QString &Server() const { return m_server; }
    int Port() const { return m_port; }

    SmtpNachricht &Message() { return m_nachricht; }

    // Sends Message() to every recipient. Returns once the server accepted
    // it; otherwise throws SmtpFehler. Progress reports every reply of the
    // server (errors with status Fehler) and the transfer of the message.
    void Senden();

Q_SIGNALS:
    void Progress(int Method, int Status, const QString &Reply, qint64 Transferred, qint64 Total);

private:
    struct Lauf;
    QString m_server;
    int m_port = 25;
    int m_timeout = 30000;
    SmtpNachricht m_nachricht;
    std::unique_ptr<Lauf> m_lauf; // the send under way
};

} // namespace mail
