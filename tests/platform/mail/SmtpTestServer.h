#pragma once
// The SMTP test servers of scripts/smtp-testserver.py: those that
// scripts/test-services.sh started (VELMARISK_SMTP_* variables), else a set
// of our own for the life of the object.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class SmtpTestServer
{
public:
    SmtpTestServer();
    ~SmtpTestServer();

    // "" when the servers run; else why not (python3-aiosmtpd missing, ...).
    const QString &grund() const { return m_grund; }
    int ablagePort() const { return m_ablage; }
    int fehlerPort() const { return m_fehler; }
    int zweiFehlerPort() const { return m_zweiFehler; }
    int tlsPort() const { return m_tls; } // 0 without openssl
    QString ablage() const { return m_verzeichnis; }

    // A loopback port on which nothing listens.
    static int geschlossenerPort();
    // A recipient address no other test (or test program) uses.
    static QString eindeutigerEmpfaenger(const QString &lokal = QStringLiteral("empfaenger"));

    struct Nachricht {
        QByteArray eml;         // the bytes the server received
        QString absender;       // MAIL FROM
        QStringList empfaenger; // RCPT TO
    };
    // The stored message addressed to this recipient, or an empty eml.
    Nachricht nachrichtAn(const QString &empfaenger, const QString &unterordner = QString()) const;

private:
    QString m_grund;
    int m_ablage = 0, m_fehler = 0, m_zweiFehler = 0, m_tls = 0;
    QString m_verzeichnis;
    std::unique_ptr<QTemporaryDir> m_eigenesVerzeichnis;
    std::unique_ptr<QProcess> m_prozess;
};
