#include "mail/ImapTransfer.h"

#include "mail/Imap.h"

#include <QEventLoop>

#include <cerrno>
#include <utility>

namespace mail {

namespace {

const QString kQuelle = QStringLiteral("Imap");

// The control's number and text for what curl reported.
std::pair<qint32, QString> nummerUndText(CURLcode code, long osFehler, const QString &text)
{
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return {FehlerAnmeldung, QStringLiteral("Anmeldung abgelehnt: Benutzername oder Kennwort falsch")};
    case CURLE_OPERATION_TIMEDOUT:
        return {FehlerZeitueberschreitung, QStringLiteral("Zeitüberschreitung: der Server antwortet nicht")};
    case CURLE_COULDNT_RESOLVE_HOST:
        return {FehlerServerUnbekannt, QStringLiteral("Der Server ist nicht bekannt")};
    case CURLE_COULDNT_CONNECT:
        switch (osFehler) {
        case ECONNREFUSED:
            return {FehlerVerbindungAbgelehnt, QStringLiteral("Der Server hat die Verbindung abgelehnt")};
        case EHOSTUNREACH:
            return {10065, QStringLiteral("Der Server ist nicht erreichbar")};
        case ENETUNREACH:
            return {10051, QStringLiteral("Das Netz des Servers ist nicht erreichbar")};
        default:
            return {FehlerZeitueberschreitung, QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau")};
        }
    case CURLE_ABORTED_BY_CALLBACK:
        return {12011, QStringLiteral("Die Verbindung wurde abgebrochen")};
    case CURLE_USE_SSL_FAILED:
        return {FehlerOhneVerschluesselung,
                QStringLiteral("Der Mailserver bietet keine verschlüsselte Verbindung (STARTTLS) an; "
                               "das Kennwort wird nicht unverschlüsselt gesendet.")};
    default:
        return {30000 + qint32(code), QStringLiteral("IMAP-Fehler: ") + text};
    }
}

runtime::Fehlschlag fehlschlag(CURLcode code, long osFehler, const QString &text)
{
    auto [nummer, beschreibung] = nummerUndText(code, osFehler, text);
    return {nummer, std::move(beschreibung), kQuelle};
}

size_t schreibRueckruf(char *daten, size_t groesse, size_t anzahl, void *ziel)
{
    // Between requests (the LOGOUT at the end) nothing is collected.
    if (ziel) {
        static_cast<QByteArray *>(ziel)->append(daten, qsizetype(groesse * anzahl));
    }
    return groesse * anzahl;
}
} // namespace

ImapTransfer::ImapTransfer()
    : m_easy(NeuesCurlEasy())
{}

ImapTransfer::~ImapTransfer() = default;

void ImapTransfer::Abbrechen()
{
    if (m_schleife) {
        m_abgebrochen = true;
        m_schleife->quit();
    }
}

runtime::Ergebnis<QByteArray> ImapTransfer::Ausfuehren(const QByteArray &url, const QString &benutzer,
                                                       const QString &kennwort, const QByteArray &befehl,
                                                       int zeitlimitMs, bool nurVerschluesselt)
{
    QByteArray antwort;
    CURLcode ergebnis = CURLE_OK;
    m_fehlerText[0] = '\0';
    CURL *e = m_easy.get();
    const QByteArray user = benutzer.toUtf8();
    QByteArray pw = kennwort.toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "imap");
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, pw.constData());
    pw.fill('\0');
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, befehl.isEmpty() ? "NOOP" : befehl.constData());
    // Required: without STARTTLS curl gives up before the log-in is sent.
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(nurVerschluesselt ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(zeitlimitMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(zeitlimitMs));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, schreibRueckruf);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &antwort);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_fehlerText);

    QEventLoop schleife;
    bool fertig = false;
    const auto verbindung =
        QObject::connect(&m_treiber, &CurlTreiber::Fertig, &schleife, [&](CURL *welcher, CURLcode code) {
            if (welcher != e) {
                return;
            }
            ergebnis = code;
            fertig = true;
            schleife.quit();
        });
    m_abgebrochen = false;
    m_schleife = &schleife;
    m_treiber.Starten(e);
    // Every event runs meanwhile: the window stays usable while the server
    // takes its time (a second request is refused by the caller). Only the
    // end of the request or Abbrechen quit this loop; returning otherwise
    // means the application is quitting, and from then on every exec()
    // returns at once: the request is broken off instead of spinning.
    schleife.exec();
    m_schleife = nullptr;
    QObject::disconnect(verbindung);
    if (!fertig) {
        m_treiber.Abbrechen(e);
        ergebnis = CURLE_ABORTED_BY_CALLBACK;
    }
    // curl keeps copies: the password goes with this request.
    curl_easy_setopt(e, CURLOPT_PASSWORD, nullptr);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, nullptr);
    if (ergebnis == CURLE_OK) {
        return antwort;
    }
    long osFehler = 0;
    curl_easy_getinfo(e, CURLINFO_OS_ERRNO, &osFehler);
    return fehlschlag(ergebnis, osFehler,
                      QString::fromUtf8(m_fehlerText[0] ? m_fehlerText : curl_easy_strerror(ergebnis)));
}

} // namespace mail
