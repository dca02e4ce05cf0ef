#pragma once
// The IMAP control the mail notice works with: log on to a mailbox, ask the
// server for a status item of a mailbox, log off. Every call waits for the
// server while the event loop keeps running (timers, repaints and input are
// handled meanwhile); a call made while another one waits is refused.
//
// Failures raise ImapFehler with the control's numbers:
//   11101  the server refused the user name or password
//   10060  the connection or an answer timed out
//   10061  the connection was refused
//   30064  the server offers no STARTTLS, so the password was not sent
//   other  a number of its own with a German description
// The password only goes over TLS: port 993 is IMAPS, any other port needs
// STARTTLS. Only a server on loopback, or one the caller allows plain text
// for, may log on in clear (STARTTLS is still used when offered).
// Certificates are checked against the system's store. The password is
// never written anywhere.

#include "runtime/Laufzeitfehler.h"

#include <QObject>
#include <QString>

#include <memory>

namespace mail {

inline constexpr qint32 FehlerAnmeldung = 11101;
inline constexpr qint32 FehlerZeitueberschreitung = 10060;
inline constexpr qint32 FehlerVerbindungAbgelehnt = 10061;
inline constexpr qint32 FehlerServerUnbekannt = 11001;
inline constexpr qint32 FehlerOhneVerschluesselung = 30064;

class ImapFehler : public runtime::Laufzeitfehler
{
public:
    ImapFehler(qint32 nummer, const QString &beschreibung);
};

class ImapTransfer;

class Imap : public QObject
{
    Q_OBJECT
public:
    explicit Imap(QObject *parent = nullptr);
    ~Imap() override;

    // Milliseconds a connection and each command may take (default 10000).
    void setTimeout(int millisekunden);
    int Timeout() const { return m_timeout; }
    // Allows logging on without TLS to a server that offers none (the
    // administrator's choice); off by default.
    void setKlartextErlaubt(bool erlaubt) { m_klartextErlaubt = erlaubt; }

    // server: host name or address, optionally ":port" (default 143).
    // Logs off a session that is still open first.
    void Logon(const QString &server, const QString &benutzer, const QString &kennwort);
    // The step after a log-on; the server needs nothing further from us.
    void AfterLogon();
    // The value of one status item ("RECENT", "MESSAGES", "UNSEEN", ...) of
    // a mailbox as text. A RECENT count of 0 is "" : nothing has arrived.
    // Asking does not select the mailbox, so the server's recent marks stay.
    QString Status(const QString &mailbox, const QString &eintrag);
    // Ends the session (LOGOUT); harmless when none is open. A call still
    // waiting for the server is broken off and fails.
    void Logoff();

    bool Angemeldet() const { return m_angemeldet; }
    bool Beschaeftigt() const;

private:
    QByteArray Befehl(const QByteArray &befehl);

    std::unique_ptr<ImapTransfer> m_transfer;
    QString m_server;
    QString m_benutzer;
    QString m_kennwort;
    int m_timeout = 10000;
    bool m_klartextErlaubt = false;
    bool m_angemeldet = false;
};

// True for a server (host[:port]) on the loopback interface: an address of
// 127.0.0.0/8 or ::1, or "localhost". Exposed for the tests.
bool AufLoopback(const QString &server);

// Reads one item of an untagged STATUS answer ("* STATUS INBOX (RECENT 2 MESSAGES 5)");
// "" when it is missing. Exposed for the tests.
QString StatusWert(const QByteArray &antwort, const QString &eintrag);

} // namespace mail
