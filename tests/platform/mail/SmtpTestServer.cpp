/*
 * Gives the tests a set of SMTP test servers. When VELMARISK_SMTP_PORT is set, the ports and the
 * storage directory come from the environment. Otherwise the constructor starts
 * scripts/smtp-testserver.py under python3, with storage in a temporary directory, and reads the
 * ports from the first line the script prints. The destructor closes that child's standard input
 * and waits for it, killing it after five seconds. nachrichtAn reads back what a server stored:
 * JSON files with the envelope, beside .eml files holding the received bytes.
 */
#include "SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QUuid>

namespace {
// VELMARISK_SOURCE_DIR, when set, overrides the compiled-in VELMARISK_QUELLEN source path.
QString skript()
{
    return qEnvironmentVariable("VELMARISK_SOURCE_DIR", QStringLiteral(VELMARISK_QUELLEN))
        + QStringLiteral("/scripts/smtp-testserver.py");
}
} // namespace

SmtpTestServer::SmtpTestServer()
{
    // Only this variable decides. The other port variables read as 0 when unset or not a number,
    // and tests treat a 0 port as a missing server.
    if (qEnvironmentVariableIsSet("VELMARISK_SMTP_PORT")) {
        m_ablage = qEnvironmentVariableIntValue("VELMARISK_SMTP_PORT");
        m_fehler = qEnvironmentVariableIntValue("VELMARISK_SMTP_FEHLER_PORT");
        m_zweiFehler = qEnvironmentVariableIntValue("VELMARISK_SMTP_ZWEIFEHLER_PORT");
        m_tls = qEnvironmentVariableIntValue("VELMARISK_SMTP_TLS_PORT");
        m_verzeichnis = qEnvironmentVariable("VELMARISK_SMTP_ABLAGE");
        return;
    }
    // The temporary directory is owned by this object, so the stored messages go away with it.
    m_eigenesVerzeichnis = std::make_unique<QTemporaryDir>();
    m_verzeichnis = m_eigenesVerzeichnis->filePath(QStringLiteral("ablage"));
    m_prozess = std::make_unique<QProcess>();
    m_prozess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prozess->start(QStringLiteral("/usr/bin/python3"),
                     {skript(), m_verzeichnis, QStringLiteral("--bis-stdin-endet")});
    // On any early return m_grund is set and all ports stay 0. Callers check grund() before using
    // a port.
    if (!m_prozess->waitForStarted(10000)) {
        m_grund = QStringLiteral("/usr/bin/python3 startet nicht");
        return;
    }
    // Waits until a whole line is available or the process stops running. Each wait lasts up to 20
    // s, and the loop repeats while the process runs.
    while (!m_prozess->canReadLine() && m_prozess->state() == QProcess::Running)
        m_prozess->waitForReadyRead(20000);
    const QString zeile = QString::fromUtf8(m_prozess->readLine()).trimmed();
    if (zeile.isEmpty()) {
        m_grund = QStringLiteral("SMTP-Testserver startet nicht (python3-aiosmtpd installiert?)");
        return;
    }
    // The line is space-separated name=port pairs, e.g. "ablage=2525 tls=2526" gives m_ablage 2525
    // and m_tls 2526, leaving the others 0. Unknown names are ignored, and a value that is not a
    // number gives port 0.
    for (const QString &teil : zeile.split(u' ')) {
        const QString name = teil.section(u'=', 0, 0);
        const int port = teil.section(u'=', 1).toInt();
        if (name == u"ablage")
            m_ablage = port;
        else if (name == u"fehler")
            m_fehler = port;
        else if (name == u"zweifehler")
            m_zweiFehler = port;
        else if (name == u"tls")
            m_tls = port;
    }
}

SmtpTestServer::~SmtpTestServer()
{
    // m_prozess is null when the servers came from the environment, so only a child started here
    // is stopped.
    if (m_prozess && m_prozess->state() != QProcess::NotRunning) {
        m_prozess->closeWriteChannel();
        if (!m_prozess->waitForFinished(5000)) {
            m_prozess->kill();
            m_prozess->waitForFinished(5000);
        }
    }
}

int SmtpTestServer::geschlossenerPort()
{
    // A port that was free a moment ago and is closed again.
    QTcpServer s;
    // Port 0 lets the system choose a free port. After close() nothing listens there, until some
    // other process happens to bind it.
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

QString SmtpTestServer::eindeutigerEmpfaenger(const QString &lokal)
{
    return QStringLiteral("%1-%2@example.com").arg(lokal, QUuid::createUuid().toString(QUuid::Id128).left(12));
}

SmtpTestServer::Nachricht SmtpTestServer::nachrichtAn(const QString &empfaenger, const QString &unterordner) const
{
    // An empty unterordner searches the storage root; otherwise a subfolder such as "tls".
    QDir dir(unterordner.isEmpty() ? m_verzeichnis : m_verzeichnis + u'/' + unterordner);
    // The first file in the listing whose recipients contain empfaenger wins.
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Unparseable JSON yields an empty object, so it has no recipients and is skipped.
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        QStringList an;
        for (const auto &v : o.value(QStringLiteral("rcpt_tos")).toArray())
            an << v.toString();
        if (!an.contains(empfaenger))
            continue;
        // chopped(5) removes ".json", so "abc.json" pairs with "abc.eml".
        QFile eml(dir.filePath(name.chopped(5) + QStringLiteral(".eml")));
        if (!eml.open(QIODevice::ReadOnly))
            continue;
        return {eml.readAll(), o.value(QStringLiteral("mail_from")).toString(), an};
    }
    // Nothing found: an empty Nachricht, whose empty eml tests check with isEmpty().
    return {};
}
