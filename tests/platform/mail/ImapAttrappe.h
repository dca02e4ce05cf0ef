#pragma once
// A small IMAP server inside the test process, for what the test Dovecot
// cannot show: a server that offers no STARTTLS (it records every byte it
// receives, so a test sees whether a password came over the wire), one that
// refuses the status question, and one that takes connections and never
// answers (each counts its connections). It runs in a thread of its own:
// curl waits for the answer to LOGOUT without returning to the event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

namespace imaptest {

class ImapAttrappe
{
public:
    // OhneTls takes any log-on and answers STATUS, StatusNein refuses STATUS,
    // Stumm never says a word.
    enum class Art { OhneTls, StatusNein, Stumm };

    explicit ImapAttrappe(Art art, const QHostAddress &adresse = QHostAddress::LocalHost)
        : m_art(art)
    {
        m_thread.start();
        m_kern->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_kern.get(),
            [this, adresse] {
                auto *server = new QTcpServer(m_kern.get());
                QObject::connect(server, &QTcpServer::newConnection, m_kern.get(),
                                 [this, server] { annehmen(*server); });
                if (server->listen(adresse)) {
                    m_port = server->serverPort();
                }
            },
            Qt::BlockingQueuedConnection);
    }
    ~ImapAttrappe()
    {
        // Deleted in its own thread when that ends.
        m_kern.reset();
        m_thread.quit();
        m_thread.wait();
    }
    ImapAttrappe(const ImapAttrappe &) = delete;
    ImapAttrappe &operator=(const ImapAttrappe &) = delete;

    bool lauscht() const { return m_port != 0; }
    // host:port for ParEXServer / Imap::Logon, on the given address.
    QString server(const QHostAddress &adresse = QHostAddress::LocalHost) const
    {
        return adresse.toString() + QLatin1Char(':') + QString::number(m_port);
    }
    int verbindungen() const { return m_verbindungen; }
    QByteArray empfangen() const
    {
        QMutexLocker sperre(&m_sperre);
        return m_empfangen;
    }

    // An IPv4 address of this machine that is not loopback; null when there is none.
    static QHostAddress entfernteAdresse()
    {
        for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                return a;
            }
        }
        return {};
    }

private:
    // In the server's thread.
    void annehmen(QTcpServer &server)
    {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            ++m_verbindungen;
            s->setParent(m_kern.get());
            if (m_art == Art::Stumm) {
                continue;
            }
            s->write("* OK IMAP4rev1 Attrappe bereit\r\n");
            QObject::connect(s, &QTcpSocket::readyRead, m_kern.get(), [this, s] { lesen(s); });
        }
    }

    void lesen(QTcpSocket *s)
    {
        while (s->canReadLine()) {
            const QByteArray zeile = s->readLine();
            {
                QMutexLocker sperre(&m_sperre);
                m_empfangen += zeile;
            }
            const QList<QByteArray> teile = zeile.trimmed().split(' ');
            const QByteArray tag = teile.value(0);
            const QByteArray befehl = teile.value(1).toUpper();
            if (befehl == "CAPABILITY") {
                // No STARTTLS and no SASL: a client that goes on sends LOGIN in clear.
                s->write("* CAPABILITY IMAP4rev1\r\n" + tag + " OK CAPABILITY erledigt\r\n");
            } else if (befehl == "LOGOUT") {
                s->write("* BYE\r\n" + tag + " OK LOGOUT erledigt\r\n");
                s->disconnectFromHost();
            } else if (befehl == "STATUS" && m_art == Art::StatusNein) {
                s->write(tag + " NO STATUS abgelehnt\r\n");
            } else if (befehl == "STATUS") {
                s->write("* STATUS INBOX (RECENT 1)\r\n" + tag + " OK STATUS erledigt\r\n");
            } else if (!befehl.isEmpty()) {
                s->write(tag + " OK " + befehl + " erledigt\r\n");
            }
        }
    }

    const Art m_art;
    QThread m_thread;
    struct SpaeterLoeschen {
        void operator()(QObject *o) const { o->deleteLater(); }
    };
    // Lives in m_thread with the server and its sockets.
    std::unique_ptr<QObject, SpaeterLoeschen> m_kern{new QObject};
    std::atomic<quint16> m_port = 0;
    std::atomic<int> m_verbindungen = 0;
    mutable QMutex m_sperre;
    QByteArray m_empfangen;
};

} // namespace imaptest
