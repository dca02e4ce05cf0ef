/*
 * Sends one SmtpNachricht over SMTP through curl and turns what the server says into Progress
 * signals and SmtpFehler exceptions. Senden builds a Lauf that curl's read, progress and debug
 * callbacks share. The read callback feeds the assembled message. The debug callback passes sent
 * commands to gesendet and received reply text to empfangen, and antwort sorts each complete reply
 * into a queued Ereignis. The queue is emptied into Progress whenever the driver emits
 * Zwischenstand and once more after the transfer. m_lauf exists for the whole send, and its
 * presence is what makes a second Senden throw Beschaeftigt.
 */
#include "mail/Smtp.h"

#include "mail/CurlTreiber.h"
#include "runtime/Uhr.h"

#include <QUrl>

#include <cstring>

namespace mail {

namespace {
// One queued Progress call; its fields map in order to Method, Status, Reply, Transferred and
// Total.
struct Ereignis {
    int methode;
    int status;
    QString antwort;
    qint64 uebertragen;
    qint64 gesamt;
};

// An empty verb means no command has been sent yet, so the server's greeting counts as part of the
// log-on along with EHLO, HELO, STARTTLS and AUTH.
bool istAnmeldung(const QByteArray &befehl)
{
    return befehl.isEmpty() || befehl == "EHLO" || befehl == "HELO" || befehl == "STARTTLS" || befehl == "AUTH";
}
} // namespace

// One send: what curl reads and what the server answered.
struct Smtp::Lauf {
    // The assembled message as handed to curl.
    QByteArray daten;
    // Bytes of daten already given to curl; lesen continues from here.
    qsizetype gelesen = 0;
    QByteArray eingang;      // reply bytes not yet forming a whole line
    QStringList zeilen;      // lines of a multi-line reply so far
    QByteArray befehl;       // verb of the last command sent
    bool imText = false;     // DATA was answered with 354
    bool angenommen = false; // the end of DATA was answered with 2xx
    QString ersterFehler;
    // Events queued by the callbacks; Progress is emitted only when Senden drains this list
    // through melden.
    QList<Ereignis> ausstehend;
    qint64 letzterStand = -1; // percent of the last upload report
    char fehlerPuffer[CURL_ERROR_SIZE] = {};

    // Copies at most groesse*anzahl bytes from where the last call stopped. Once all of daten is
    // read it returns 0, which tells curl the upload is complete. Example: for 1000 bytes and a
    // 16384-byte buffer, the first call returns 1000 and the next returns 0.
    static size_t lesen(char *ziel, size_t groesse, size_t anzahl, void *lauf)
    {
        auto *l = static_cast<Lauf *>(lauf);
        const qsizetype n = qMin<qsizetype>(qsizetype(groesse * anzahl), l->daten.size() - l->gelesen);
        std::memcpy(ziel, l->daten.constData() + l->gelesen, size_t(n));
        l->gelesen += n;
        return size_t(n);
    }

    // Only the upload count is used, and only while the message text is being sent. Example: with
    // 2000 bytes and 500 uploaded this gives 25 percent, and further calls that still give 25 add
    // nothing. Returning 0 lets the transfer go on.
    static int fortschritt(void *lauf, curl_off_t, curl_off_t, curl_off_t, curl_off_t hoch)
    {
        auto *l = static_cast<Lauf *>(lauf);
        // At most one report per percent: the program log keeps 100 lines.
        const qint64 prozent = l->daten.isEmpty() ? 100 : qint64(hoch) * 100 / l->daten.size();
        if (l->imText && hoch > 0 && prozent != l->letzterStand) {
            l->letzterStand = prozent;
            l->ausstehend.append({SmtpMethode::Senden, SmtpStatus::Senden, QString(), qint64(hoch), l->daten.size()});
        }
        return 0;
    }

    // Only header traffic is used: commands going out and replies coming in. Other kinds, such as
    // the message data itself, are ignored.
    static int protokoll(CURL *, curl_infotype art, char *text, size_t laenge, void *lauf)
    {
        auto *l = static_cast<Lauf *>(lauf);
        if (art == CURLINFO_HEADER_OUT)
            l->gesendet(QByteArray(text, qsizetype(laenge)));
        else if (art == CURLINFO_HEADER_IN)
            l->empfangen(QByteArray(text, qsizetype(laenge)));
        return 0;
    }

    void gesendet(const QByteArray &zeile)
    {
        static const QList<QByteArray> bekannt = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                                  "RCPT", "DATA", "QUIT",     "RSET", "NOOP"};
        const QByteArray verb = zeile.trimmed().split(' ').value(0).toUpper();
        if (bekannt.contains(verb))
            befehl = verb;
    }

    // A piece may end in the middle of a line, so bytes wait in eingang until a line feed arrives.
    // Each complete line loses its CR and is added to zeilen.
    void empfangen(const QByteArray &teil)
    {
        eingang += teil;
        qsizetype ende;
        while ((ende = eingang.indexOf('\n')) >= 0) {
            QByteArray zeile = eingang.left(ende);
            eingang.remove(0, ende + 1);
            if (zeile.endsWith('\r'))
                zeile.chop(1);
            zeilen << QString::fromUtf8(zeile);
            // "250-..." continues a reply, "250 ..." or "250" ends it.
            if (zeile.size() < 4 || zeile[3] != '-')
                antwort();
        }
    }

    // Handles one complete reply. The code comes from the first three characters of the last line;
    // a line without digits gives 0 and is treated as an error. Codes from 200 to 399 count as
    // success.
    void antwort()
    {
        const QString text = zeilen.join(QStringLiteral("\r\n"));
        const int code = zeilen.last().left(3).toInt();
        zeilen.clear();
        // Senden covers MAIL, RCPT, DATA and every other verb that is not QUIT, RSET or part of
        // the log-on.
        int methode = SmtpMethode::Senden;
        if (befehl == "QUIT")
            methode = SmtpMethode::Abmelden;
        else if (befehl == "RSET")
            methode = SmtpMethode::Ruecksetzen;
        else if (istAnmeldung(befehl))
            methode = SmtpMethode::Anmelden;

        const qint64 gesamt = daten.size();
        // Any error clears imText, so an error in reply to the end of DATA never sets angenommen.
        // Only the first error's text is kept for the exception.
        if (code < 200 || code >= 400) {
            if (ersterFehler.isEmpty())
                ersterFehler = text;
            imText = false;
            ausstehend.append({methode, SmtpStatus::Fehler, text, 0, gesamt});
        } else if (imText) {
            imText = false;
            angenommen = true;
            ausstehend.append({methode, SmtpStatus::OK, text, gesamt, gesamt});
        } else if (befehl == "DATA") {
            imText = true;
            ausstehend.append({methode, SmtpStatus::Senden, text, 0, gesamt});
        } else if (befehl == "MAIL") {
            ausstehend.append({methode, SmtpStatus::Sender, text, 0, gesamt});
        } else if (befehl == "RCPT") {
            ausstehend.append({methode, SmtpStatus::Empfaenger, text, 0, gesamt});
        } else {
            ausstehend.append({methode, SmtpStatus::OK, text, 0, gesamt});
        }
    }
};

Smtp::Smtp(QObject *parent)
    : QObject(parent)
{}

Smtp::~Smtp() = default;

// Host and port are checked before anything is stored, so after a throw the previous server and
// port stay. In StrictMode a host with characters not allowed in host names leaves the URL
// invalid. A blank name fails too, and the port must be between 1 and 65535.
void Smtp::setServer(const QString &server, int port)
{
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(server.trimmed(), QUrl::StrictMode);
    if (server.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() || port < 1 || port > 65535)
        throw SmtpFehler(SmtpFehlerNummer::UngueltigerServer,
                         QStringLiteral("Der Mailserver \"%1\" mit Port %2 ist keine gültige Angabe "
                                        "(Parameter \"MailServer\" und \"MailSPort\" prüfen).")
                             .arg(server)
                             .arg(port));
    m_server = server.trimmed();
    m_port = port;
}

// The checks run in this order and throw before anything is sent: a send already running, no
// server, no recipient, then an invalid sender.
void Smtp::Senden()
{
    if (m_lauf)
        throw SmtpFehler(SmtpFehlerNummer::Beschaeftigt, QStringLiteral("Es wird bereits eine Nachricht gesendet."));
    if (m_server.isEmpty())
        throw SmtpFehler(SmtpFehlerNummer::UngueltigerServer,
                         QStringLiteral("Es ist kein Mailserver eingestellt (Parameter \"MailServer\")."));
    if (m_nachricht.Empfaenger().isEmpty())
        throw SmtpFehler(SmtpFehlerNummer::KeinEmpfaenger,
                         QStringLiteral("Es ist keine E-Mail-Adresse des Empfängers eingetragen."));
    // Checked again here: the setters are the only way in, but a message
    // without a sender was never checked.
    m_nachricht.AbsenderSetzen(m_nachricht.Absender());

    // Aufraeumen resets m_lauf on every way out of Senden, exceptions included, so a failed send
    // does not leave the control busy.
    m_lauf = std::make_unique<Lauf>();
    struct Aufraeumen {
        std::unique_ptr<Lauf> &lauf;
        ~Aufraeumen() { lauf.reset(); }
    } aufraeumen{m_lauf};
    Lauf &lauf = *m_lauf;
    // Each send gets the current time and a fresh Message-ID.
    lauf.daten = m_nachricht.Aufbauen(runtime::Jetzt(), m_nachricht.NeueMessageId());

    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(m_server);
    url.setPort(m_port);
    const QByteArray urlText = url.toEncoded();
    const QByteArray von = '<' + m_nachricht.Absender().toLatin1() + '>';
    CurlListe an;
    for (const QString &e : m_nachricht.Empfaenger()) {
        // curl_slist_append returns the head of the list, or null with the old list left as it
        // was. Calling release before reset keeps the head, which may be the same pointer, from
        // being freed while it is taken over again.
        curl_slist *neu = curl_slist_append(an.get(), ('<' + e.toLatin1() + '>').constData());
        if (!neu)
            throw std::bad_alloc();
        an.release();
        an.reset(neu);
    }

    // A new handle for each send, so no option set for an earlier mail carries over.
    CurlEasy easy = NeuesCurlEasy();
    CURL *e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, von.constData());
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, an.get());
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    // The size tells curl how many bytes lesen will deliver.
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(lauf.daten.size()));
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Lauf::lesen);
    curl_easy_setopt(e, CURLOPT_READDATA, &lauf);
    // curl calls no progress callback unless this is 0, so this turns fortschritt on.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Lauf::fortschritt);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &lauf);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L); // the replies come through the debug callback
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Lauf::protokoll);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, &lauf);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, lauf.fehlerPuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS when offered, with the certificate checked; plain otherwise.
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // One session per mail: QUIT right after the transfer.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // With a time-out, the connection, each server reply and stalls in the transfer are all
    // limited. curl takes the last two in whole seconds, so the value is rounded up: 1500 ms
    // becomes 2 s. With 0, none of these limits is set.
    if (m_timeout > 0) {
        const long sekunden = (m_timeout + 999) / 1000;
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeout));
        curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, sekunden);
        // A transfer that stays below 1 byte per second for that many seconds is aborted.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, sekunden);
    }

    CurlTreiber treiber;
    // Emits the queued events in the order they arrived and removes them from the queue.
    auto melden = [this, &lauf] {
        while (!lauf.ausstehend.isEmpty()) {
            const Ereignis ev = lauf.ausstehend.takeFirst();
            Q_EMIT Progress(ev.methode, ev.status, ev.antwort, ev.uebertragen, ev.gesamt);
        }
    };
    connect(&treiber, &CurlTreiber::Zwischenstand, this, melden);
    const CURLcode ergebnis = treiber.Ausfuehren(e);
    // A final drain, so events queued after the last Zwischenstand are not lost.
    melden();

    // Accepted is accepted: a failure after the server's reply to the end
    // of DATA (while saying QUIT) must not make the user send it again.
    if (lauf.angenommen)
        return;

    const QString ziel = QStringLiteral("%1:%2").arg(m_server).arg(m_port);
    // curl's own detail text if it wrote one, else the generic text for the code.
    const QString curlText =
        lauf.fehlerPuffer[0] ? QString::fromUtf8(lauf.fehlerPuffer) : QString::fromUtf8(curl_easy_strerror(ergebnis));
    // A reply with an error code is reported as a rejection, whatever curl returned.
    if (!lauf.ersterFehler.isEmpty())
        throw SmtpFehler(SmtpFehlerNummer::Abgelehnt,
                         QStringLiteral("Der Mailserver hat die Nachricht abgelehnt: %1").arg(lauf.ersterFehler));
    switch (ergebnis) {
    // Success from curl without the acceptance reply is still a failure for the caller.
    case CURLE_OK:
        throw SmtpFehler(SmtpFehlerNummer::Abgebrochen,
                         QStringLiteral("Der Mailserver %1 hat die Annahme der Nachricht nicht bestätigt.").arg(ziel));
    case CURLE_COULDNT_RESOLVE_HOST:
        throw SmtpFehler(SmtpFehlerNummer::KeineVerbindung,
                         QStringLiteral("Der Mailserver \"%1\" wurde nicht gefunden.").arg(m_server));
    case CURLE_COULDNT_CONNECT:
        throw SmtpFehler(SmtpFehlerNummer::KeineVerbindung,
                         QStringLiteral("Keine Verbindung zum Mailserver %1 möglich (%2).").arg(ziel, curlText));
    case CURLE_OPERATION_TIMEDOUT:
        throw SmtpFehler(SmtpFehlerNummer::Zeitueberschreitung,
                         QStringLiteral("Der Mailserver %1 hat nicht rechtzeitig geantwortet.").arg(ziel));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
        throw SmtpFehler(SmtpFehlerNummer::Zertifikat,
                         QStringLiteral("Keine sichere Verbindung zum Mailserver %1: Das Zertifikat des Servers "
                                        "ist nicht vertrauenswürdig oder die Verschlüsselung schlug fehl (%2).")
                             .arg(ziel, curlText));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_PARTIAL_FILE:
        throw SmtpFehler(SmtpFehlerNummer::Abgebrochen,
                         QStringLiteral("Die Verbindung zum Mailserver %1 wurde unterbrochen, bevor er die Nachricht "
                                        "angenommen hat (%2).")
                             .arg(ziel, curlText));
    // Other codes keep curl's number in the text so they can be told apart.
    default:
        throw SmtpFehler(SmtpFehlerNummer::Sonstiges,
                         QStringLiteral("Die Nachricht konnte nicht gesendet werden: %1 (curl %2).")
                             .arg(curlText)
                             .arg(int(ergebnis)));
    }
}

} // namespace mail
