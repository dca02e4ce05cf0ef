#include "main_window/FileOpenQuelle.h"

#include "runtime/Pfade.h"
#include "session/Protokoll.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

FileOpenQuelle::FileOpenQuelle(QObject *parent)
    : QObject(parent)
{
}

FileOpenQuelle::~FileOpenQuelle() = default;

QString FileOpenQuelle::Name()
{
    QString benutzer = runtime::Benutzername();
    benutzer.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("velmarisk-FileOpen-") + benutzer;
}

bool FileOpenQuelle::Starten()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &FileOpenQuelle::neueVerbindung);
    // Another program of this user answers on the name: it keeps it. A
    // socket file that nobody answers on was left by a program that ended.
    QLocalSocket probe;
    probe.connectToServer(Name());
    const bool belegt = probe.waitForConnected(200);
    probe.abort();
    if (!belegt) {
        QLocalServer::removeServer(Name());
        if (m_server->listen(Name())) {
            return true;
        }
    }
    globalVelmarisk::Protokoll(QStringLiteral("Form_LinkError"), QStringLiteral("Link Error"),
                               QString::number(belegt ? static_cast<int>(QAbstractSocket::AddressInUseError)
                                                      : static_cast<int>(m_server->serverError())));
    return false;
}

void FileOpenQuelle::Beenden()
{
    if (m_server) {
        m_server->close();
    }
}

QString FileOpenQuelle::VollerName() const { return m_server ? m_server->fullServerName() : QString(); }

void FileOpenQuelle::neueVerbindung()
{
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
        s->setParent(this);
        globalVelmarisk::Protokoll(QStringLiteral("Form_LinkOpen"), QStringLiteral("Link Open"), QStringLiteral("0"));
        connect(s, &QLocalSocket::readyRead, this, [this, s] { lesen(s); });
        connect(s, &QLocalSocket::errorOccurred, this, [](QLocalSocket::LocalSocketError fehler) {
            if (fehler != QLocalSocket::PeerClosedError) {
                globalVelmarisk::Protokoll(QStringLiteral("Form_LinkError"), QStringLiteral("Link Error"),
                                           QString::number(static_cast<int>(fehler)));
            }
        });
        connect(s, &QLocalSocket::disconnected, this, [s] {
            globalVelmarisk::Protokoll(QStringLiteral("Form_LinkClose"), QStringLiteral("Link Close"), QString());
            s->deleteLater();
        });
        if (s->bytesAvailable() > 0) {
            lesen(s);
        }
    }
}

void FileOpenQuelle::lesen(QLocalSocket *s)
{
    constexpr const char *kUeberspringen = "_ueberspringen";
    for (;;) {
        if (s->property(kUeberspringen).toBool()) {
            // The rest of an over-long line.
            if (!s->canReadLine()) {
                s->read(s->bytesAvailable());
                return;
            }
            s->readLine();
            s->setProperty(kUeberspringen, false);
            continue;
        }
        if (!s->canReadLine() && s->bytesAvailable() <= MaxBefehl) {
            return;
        }
        QByteArray zeile = s->readLine(MaxBefehl + 1); // at most MaxBefehl bytes
        if (!zeile.endsWith('\n')) {
            s->setProperty(kUeberspringen, true);
        }
        while (zeile.endsWith('\n') || zeile.endsWith('\r')) {
            zeile.chop(1);
        }
        globalVelmarisk::Protokoll(QStringLiteral("Form_LinkExecute"), QStringLiteral("Link Execute"),
                                   QString::fromUtf8(zeile));
    }
}
