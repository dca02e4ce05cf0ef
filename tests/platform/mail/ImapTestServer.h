#pragma once
// Where the test Dovecot of scripts/test-services.sh listens, and how to
// give one of its users recent mail again.

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTcpServer>
#include <QtGlobal>

namespace imaptest {

inline QString port(const char *variable = "VELMARISK_IMAP_PORT") { return qEnvironmentVariable(variable); }
inline bool vorhanden() { return !port().isEmpty(); }
inline QString server() { return QStringLiteral("127.0.0.1:") + port(); }
inline QString stummerServer() { return QStringLiteral("127.0.0.1:") + port("VELMARISK_IMAP_STUMM_PORT"); }

// A loopback port on which nothing listens.
inline QString geschlossenerServer()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const quint16 p = s.serverPort();
    s.close();
    return QStringLiteral("127.0.0.1:") + QString::number(p);
}

// Drops a new message into the user's inbox: the server counts it as recent
// until a session selects the inbox.
inline bool neueMail(const QString &benutzer)
{
    static int zaehler = 0;
    const QString dir =
        qEnvironmentVariable("VELMARISK_IMAP_MAILDIR") + QLatin1Char('/') + benutzer + QStringLiteral("/Maildir/");
    const QString name = QString::number(QDateTime::currentSecsSinceEpoch()) + QStringLiteral(".T")
        + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_') + QString::number(++zaehler)
        + QStringLiteral(".velmarisk");
    QFile f(dir + QStringLiteral("tmp/") + name);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    f.write("From: test@example.invalid\r\nSubject: Test\r\n\r\nNeu.\r\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ReadOther | QFile::WriteOther);
    return QFile::rename(dir + QStringLiteral("tmp/") + name, dir + QStringLiteral("new/") + name);
}

} // namespace imaptest
