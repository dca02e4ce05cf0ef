/*
 * Drives one IMAP session over an ImapTransfer. Logon checks the server text, stores the
 * credentials and sends an empty command, which only connects and logs on. Status sends STATUS for
 * a quoted mailbox and picks the item out of the untagged answer. Befehl is the single path to the
 * server: it refuses while a call waits, creates the transfer on demand and requires TLS unless
 * plain text is allowed or the server is on loopback. On failure it drops the transfer and the
 * logged-on state.
 */
#include "mail/Imap.h"

#include "mail/ImapTransfer.h"

#include <QRegularExpression>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <utility>

namespace mail {

namespace {

const QString kQuelle = QStringLiteral("Imap");

constexpr int kImapsPort = 993;

// host or host:port, nothing that could change the URL's meaning.
QRegularExpressionMatch ServerTeile(const QString &server)
{
    // Accepts a name of letters, digits, '.', '_' and '-' (capture 1) or a bracketed address of
    // hex digits, ':' and '.' (capture 2), with an optional port of up to five digits (capture 3).
    // Anything else, such as '/', '@' or inner spaces, raises FehlerServerUnbekannt.
    static const QRegularExpression gueltig(
        QStringLiteral("^([A-Za-z0-9._-]+|\\[([0-9A-Fa-f:.]+)\\])(?::([0-9]{1,5}))?$"));
    QRegularExpressionMatch m = gueltig.match(server.trimmed());
    if (!m.hasMatch()) {
        throw ImapFehler(FehlerServerUnbekannt, QStringLiteral("Ungültiger Servername: ") + server);
    }
    return m;
}

// Without a port the capture is empty and toInt gives 0, so only an explicit ":993" counts.
bool IstImaps(const QString &server) { return ServerTeile(server).captured(3).toInt() == kImapsPort; }

// imaps:// on the IMAPS port (TLS from the first byte), else imap://.
QByteArray ServerUrl(const QString &server)
{
    const QString s = server.trimmed();
    ServerTeile(s);
    return (IstImaps(s) ? "imaps://" : "imap://") + s.toUtf8() + "/";
}

// A mailbox name as an IMAP quoted string.
QByteArray Quoten(const QString &name)
{
    QByteArray q = name.toUtf8();
    // CR, LF or NUL would end or break the command line, so such names are refused.
    if (q.contains('\r') || q.contains('\n') || q.contains('\0')) {
        throw ImapFehler(30000 + CURLE_BAD_FUNCTION_ARGUMENT, QStringLiteral("Ungültiger Mailboxname"));
    }
    // Backslashes are doubled first, so the backslashes added for quotes are not doubled again:
    // a"b becomes "a\"b".
    q.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + q + '"';
}

} // namespace

ImapFehler::ImapFehler(qint32 nummer, const QString &beschreibung)
    : runtime::Laufzeitfehler(nummer, beschreibung, kQuelle)
{}

Imap::Imap(QObject *parent)
    : QObject(parent)
{}

Imap::~Imap() = default;

// 0 and negative values become 1 ms.
void Imap::setTimeout(int millisekunden) { m_timeout = qMax(1, millisekunden); }

bool Imap::Beschaeftigt() const { return m_transfer && m_transfer->Laeuft(); }

QByteArray Imap::Befehl(const QByteArray &befehl)
{
    if (Beschaeftigt()) {
        throw ImapFehler(30000 + CURLE_AGAIN, QStringLiteral("Die IMAP-Verbindung ist noch beschäftigt"));
    }
    if (!m_transfer) {
        m_transfer = std::make_unique<ImapTransfer>();
    }
    // The password goes in clear only to this machine or where allowed.
    const bool nurVerschluesselt = !m_klartextErlaubt && !AufLoopback(m_server);
    auto e = m_transfer->Ausfuehren(ServerUrl(m_server), m_benutzer, m_kennwort, befehl, m_timeout, nurVerschluesselt);
    if (!e.ok()) {
        // A failed connection is of no further use.
        m_transfer.reset();
        m_angemeldet = false;
        throw ImapFehler(e.fehler().Nummer(), e.fehler().Beschreibung());
    }
    return std::move(e).wert();
}

void Imap::Logon(const QString &server, const QString &benutzer, const QString &kennwort)
{
    // A log-on from inside a waiting call must not end that call.
    if (Beschaeftigt()) {
        throw ImapFehler(30000 + CURLE_AGAIN, QStringLiteral("Die IMAP-Verbindung ist noch beschäftigt"));
    }
    // The old session ends before the new server is checked. An invalid server therefore leaves
    // the program logged off, with the previous server and user still stored.
    Logoff();
    ServerUrl(server);
    m_server = server;
    m_benutzer = benutzer;
    m_kennwort = kennwort;
    Befehl(QByteArray());
    // Reached only when the empty command succeeded; Befehl throws otherwise.
    m_angemeldet = true;
}

void Imap::AfterLogon() {}

QString Imap::Status(const QString &mailbox, const QString &eintrag)
{
    // The item must be letters only, because it goes into the command unquoted.
    static const QRegularExpression atom(QStringLiteral("^[A-Za-z]+$"));
    if (!atom.match(eintrag).hasMatch()) {
        throw ImapFehler(30000 + CURLE_BAD_FUNCTION_ARGUMENT, QStringLiteral("Ungültiger Statuseintrag: ") + eintrag);
    }
    if (!m_angemeldet) {
        throw ImapFehler(30000 + CURLE_LOGIN_DENIED, QStringLiteral("Nicht am IMAP-Server angemeldet"));
    }
    const QByteArray antwort = Befehl("STATUS " + Quoten(mailbox) + " (" + eintrag.toUpper().toLatin1() + ")");
    const QString wert = StatusWert(antwort, eintrag);
    if (eintrag.compare(QLatin1String("RECENT"), Qt::CaseInsensitive) == 0 && wert == QLatin1String("0")) {
        return {};
    }
    return wert;
}

void Imap::Logoff()
{
    // While a call is still waiting, the transfer object is kept because that call still uses it.
    if (m_transfer && m_transfer->Laeuft()) {
        // The waiting call cleans up when it returns.
        m_transfer->Abbrechen();
    } else {
        m_transfer.reset();
    }
    m_angemeldet = false;
    // The password's characters are overwritten with NULs before the text is cleared.
    m_kennwort.fill(QLatin1Char('\0'));
    m_kennwort.clear();
}

bool AufLoopback(const QString &server)
{
    const QRegularExpressionMatch m = ServerTeile(server);
    // A bracketed address is checked without its brackets.
    const QString host = m.captured(2).isEmpty() ? m.captured(1) : m.captured(2);
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1) {
        // Any address 127.x.x.x counts as loopback.
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) == 1) {
        // Also matches a v4-mapped ::ffff:127.x.x.x.
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    }
    // Names are not resolved: only "localhost", in any case, counts.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

QString StatusWert(const QByteArray &antwort, const QString &eintrag)
{
    for (const QByteArray &zeile : antwort.split('\n')) {
        const QString z = QString::fromUtf8(zeile).trimmed();
        // Only untagged STATUS lines are read, compared without regard to case.
        if (!z.startsWith(QLatin1String("* STATUS "), Qt::CaseInsensitive)) {
            continue;
        }
        // The last parenthesis pair is used, so parentheses in a mailbox name before it do not
        // matter. "* STATUS INBOX (RECENT 2 MESSAGES 5)" with "messages" gives "5".
        const qsizetype auf = z.lastIndexOf(QLatin1Char('('));
        const qsizetype zu = z.lastIndexOf(QLatin1Char(')'));
        if (auf < 0 || zu < auf) {
            continue;
        }
        const QStringList teile = z.mid(auf + 1, zu - auf - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Items come as name/value pairs; a lone trailing name is ignored.
        for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
            if (teile[i].compare(eintrag, Qt::CaseInsensitive) == 0) {
                return teile[i + 1];
            }
        }
    }
    return {};
}

} // namespace mail
