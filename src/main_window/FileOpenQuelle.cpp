/*
 * Serves a local socket for this user on which each connection is a link and each line received is
 * logged as an execute request. Starten creates the server and a watchdog timer, and lauschen
 * claims the socket path. pruefen runs on each watchdog tick and listens again when the server has
 * stopped. neueVerbindung accepts up to MaxVerbindungen links, gives each one its idle and total
 * time limits through zeitlimitsStarten, and passes incoming bytes to lesen. Accepting and the
 * disconnected handler share the count m_offen; each disconnect frees a place and asks for the
 * next waiting client.
 */
#include "main_window/FileOpenQuelle.h"

#include "runtime/Pfade.h"
#include "session/Protokoll.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Every link failure is logged through here; the number is a Qt socket error code cast to int.
void LinkFehlerProtokollieren(int nummer)
{
    globalVelmarisk::Protokoll(QStringLiteral("Form_LinkError"), QStringLiteral("Link Error"), QString::number(nummer));
}

} // namespace

FileOpenQuelle::FileOpenQuelle(QObject *parent)
    : QObject(parent)
{}

FileOpenQuelle::~FileOpenQuelle() = default;

QString FileOpenQuelle::Name()
{
    QString benutzer = runtime::Benutzername();
    // Every character other than a letter, digit, underscore, dot or hyphen becomes an underscore,
    // so the user name cannot add path separators; for example "a b/c" becomes "a_b_c".
    benutzer.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("velmarisk-FileOpen-") + benutzer;
}

QString FileOpenQuelle::Pfad()
{
    // Qt hands out the folder only when it belongs to the user and nobody
    // else may enter it; the shared temporary folder would let another
    // user take the name first.
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty runtime folder gives an empty path, which lauschen logs as an access error.
    return ordner.isEmpty() ? QString() : QDir(ordner).filePath(Name());
}

bool FileOpenQuelle::Starten()
{
    // The server and watchdog exist before listening is tried, so a later Beenden finds both even
    // when lauschen fails; the watchdog only starts after success.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxWartend);
    connect(m_server, &QLocalServer::newConnection, this, &FileOpenQuelle::neueVerbindung);
    m_waechter = new QTimer(this);
    m_waechter->setInterval(PruefIntervallMs);
    connect(m_waechter, &QTimer::timeout, this, &FileOpenQuelle::pruefen);
    if (!lauschen()) {
        return false;
    }
    m_waechter->start();
    return true;
}

bool FileOpenQuelle::lauschen()
{
    const QString pfad = Pfad();
    if (pfad.isEmpty()) {
        LinkFehlerProtokollieren(static_cast<int>(QAbstractSocket::SocketAccessError));
        return false;
    }
    // Another program of this user answers on the name: it keeps it. A
    // socket file that nobody answers on was left by a program that ended.
    QLocalSocket probe;
    probe.connectToServer(pfad);
    // The probe waits up to 200 ms; a connection means a live server already holds the name.
    const bool belegt = probe.waitForConnected(200);
    probe.abort();
    if (!belegt) {
        // Only a socket file that nobody answers on is removed, so that listen can succeed where
        // an ended program left its file.
        QLocalServer::removeServer(pfad);
        if (m_server->listen(pfad)) {
            return true;
        }
    }
    // When the name is held the log gets AddressInUseError, otherwise the server's own error from
    // the failed listen.
    LinkFehlerProtokollieren(belegt ? static_cast<int>(QAbstractSocket::AddressInUseError)
                                    : static_cast<int>(m_server->serverError()));
    return false;
}

void FileOpenQuelle::pruefen()
{
    if (m_server->isListening()) {
        return;
    }
    // The flag makes each outage log its error once, not on every one-second tick.
    if (!m_ausgefallen) {
        m_ausgefallen = true;
        LinkFehlerProtokollieren(static_cast<int>(m_server->serverError()));
    }
    // Quiet retries until descriptors are free again; one line when it works.
    QLocalServer::removeServer(Pfad());
    // Success clears the flag, so the next outage is logged again.
    if (m_server->listen(Pfad())) {
        m_ausgefallen = false;
        globalVelmarisk::Protokoll(QStringLiteral("Form_LinkError"), QStringLiteral("Link wieder bereit"),
                                   m_server->fullServerName());
    }
}

void FileOpenQuelle::Beenden()
{
    if (m_waechter) {
        m_waechter->stop();
    }
    if (m_server) {
        m_server->close();
    }
}

void FileOpenQuelle::ZeitlimitsSetzen(int leerlaufMs, int hoechstdauerMs)
{
    m_leerlaufMs = leerlaufMs;
    m_hoechstdauerMs = hoechstdauerMs;
}

QString FileOpenQuelle::VollerName() const { return m_server ? m_server->fullServerName() : QString(); }

void FileOpenQuelle::neueVerbindung()
{
    // At MaxVerbindungen no more clients are taken; the rest stay pending until a disconnect
    // schedules this again.
    while (m_offen < MaxVerbindungen) {
        QLocalSocket *s = m_server->nextPendingConnection();
        if (!s) {
            return;
        }
        ++m_offen;
        // With this as parent, sockets still open are deleted together with the source.
        s->setParent(this);
        globalVelmarisk::Protokoll(QStringLiteral("Form_LinkOpen"), QStringLiteral("Link Open"), QStringLiteral("0"));
        zeitlimitsStarten(s);
        connect(s, &QLocalSocket::readyRead, this, [this, s] { lesen(s); });
        connect(s, &QLocalSocket::errorOccurred, this, [](QLocalSocket::LocalSocketError fehler) {
            if (fehler != QLocalSocket::PeerClosedError) {
                LinkFehlerProtokollieren(static_cast<int>(fehler));
            }
        });
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            globalVelmarisk::Protokoll(QStringLiteral("Form_LinkClose"), QStringLiteral("Link Close"), QString());
            --m_offen;
            s->deleteLater();
            // A waiting client gets the free place.
            QTimer::singleShot(0, this, &FileOpenQuelle::neueVerbindung);
        });
        // Bytes already buffered on accept do not raise readyRead again, so they are read at once.
        if (s->bytesAvailable() > 0) {
            lesen(s);
        }
    }
}

void FileOpenQuelle::zeitlimitsStarten(QLocalSocket *s)
{
    // Both timers belong to the link and die with it.
    auto *leerlauf = new QTimer(s);
    // The idle timer restarts on every readyRead and so measures silence, while the deadline timer
    // never restarts; with the defaults, a link that sends every 5 s still ends at 60 s.
    leerlauf->setSingleShot(true);
    auto *frist = new QTimer(s);
    frist->setSingleShot(true);
    const auto abbrechen = [s] {
        LinkFehlerProtokollieren(static_cast<int>(QLocalSocket::SocketTimeoutError));
        // The link's end is logged and its place given on by "disconnected".
        s->abort();
    };
    connect(leerlauf, &QTimer::timeout, s, abbrechen);
    connect(frist, &QTimer::timeout, s, abbrechen);
    connect(s, &QLocalSocket::readyRead, leerlauf, qOverload<>(&QTimer::start));
    leerlauf->start(m_leerlaufMs);
    frist->start(m_hoechstdauerMs);
}

void FileOpenQuelle::lesen(QLocalSocket *s)
{
    constexpr const char *kUeberspringen = "_ueberspringen";
    for (;;) {
        // The property marks a socket whose last line was longer than MaxBefehl; its rest, up to
        // the next newline, is dropped unread.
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
        // Reading waits for more data unless a whole line is buffered or more than MaxBefehl bytes
        // are, which can no longer become an acceptable line.
        if (!s->canReadLine() && s->bytesAvailable() <= MaxBefehl) {
            return;
        }
        // A line that does not end in a newline was cut. For example, 5000 bytes and a newline
        // give 4096 logged bytes, and the remaining 904 bytes plus the newline are skipped.
        QByteArray zeile = s->readLine(MaxBefehl + 1); // at most MaxBefehl bytes
        if (!zeile.endsWith('\n')) {
            s->setProperty(kUeberspringen, true);
        }
        // Trailing CR and LF are stripped, so clients sending CRLF log the same text.
        while (zeile.endsWith('\n') || zeile.endsWith('\r')) {
            zeile.chop(1);
        }
        globalVelmarisk::Protokoll(QStringLiteral("Form_LinkExecute"), QStringLiteral("Link Execute"),
                                   QString::fromUtf8(zeile));
    }
}
