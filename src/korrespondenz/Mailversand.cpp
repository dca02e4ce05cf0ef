// Mail sending: the plain text of the editor to the mail address, over the
// SMTP control, then the hand-over.
#include "korrespondenz/Sendeablauf.h"
#include "korrespondenz/Sendefenster.h"

#include "mail/Smtp.h"
#include "runtime/Deutsch.h"
#include "runtime/Laufzeitfehler.h"
#include "runtime/Uhr.h"
#include "session/Nachfrage.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace korrespondenz {

namespace {
// This prefix is put before a code that TranslateMethod or TranslateStatus has no text for.
const QString kUnbekannt = QStringLiteral("Kann Nachricht nicht aufl\u00f6sen: ");
}

// The control is made on the first call only, so Progress is connected exactly once. As a child of
// the workflow it is deleted with it.
mail::Smtp &Sendeablauf::Smtp()
{
    if (!m_smtp) {
        m_smtp = new mail::Smtp(this);
        connect(m_smtp, &mail::Smtp::Progress, this, &Sendeablauf::SmtpFortschritt);
    }
    return *m_smtp;
}

void Sendeablauf::MailSenden()
{
    const QString tag = QStringLiteral("fmstart.MailSenden");
    // The field is cleared so that an error reply left from an earlier send cannot be shown as
    // this send's failure.
    SmtpFehlerText.clear();
    try {
        mail::Smtp &smtp = Smtp();
        smtp.setTimeout(10000);
        Protokoll(tag, QStringLiteral("Anmeldung am Mailserver"),
                  Werte().ParMailServer + QLatin1Char(' ') + QString::number(Werte().ParMailSPort));
        // Server and port come from the program values and are logged in the same form just above.
        smtp.setServer(Werte().ParMailServer, int(Werte().ParMailSPort));

        // A recipient that is not one plain address is refused here,
        // before the question and before anything goes out.
        mail::SmtpNachricht &m = smtp.Message();
        // The control and its message are kept across sends, so the previous recipient, sender,
        // subject and text are cleared first.
        m.Leeren();
        m.EmpfaengerHinzufuegen(m_fenster.EMail());
        // The sender is the session user's mail name followed by the domain value, which carries
        // its own "@".
        m.AbsenderSetzen(cacheapi::Sitzungsdaten().EMailName + Werte().ParDomain);
        m.BetreffSetzen(m_fenster.Betreff());
        m.TextSetzen(m_fenster.Text());

        // Declining ends the method quietly: no box and no hand-over.
        if (!m_nachfrage.Fragen(QStringLiteral("Wollen Sie die Nachricht senden?"), QString())) {
            return;
        }
        Protokoll(tag, QStringLiteral("Mail Senden"), QString());
        // The hourglass lasts to the end of the try block and so covers Senden().
        const cacheapi::NachfrageSanduhr sanduhr(m_nachfrage);
        // Returns only once the server accepted the message.
        smtp.Senden();
    } catch (const runtime::Laufzeitfehler &e) {
        // A reply kept by SmtpFortschritt is shown instead of the exception's description, then
        // cleared so the next send starts empty.
        if (!SmtpFehlerText.isEmpty()) {
            Protokoll(tag, QStringLiteral("Mail Senden Fehler1"), SmtpFehlerText);
            m_nachfrage.Melden(QStringLiteral("Fehler Mailerstellung : #") + SmtpFehlerText, cacheapi::Symbol::Keines,
                               QString());
            SmtpFehlerText.clear();
        } else {
            Protokoll(tag, QStringLiteral("Mail Senden Fehler2"), e.Beschreibung());
            m_nachfrage.Melden(QStringLiteral("Smtp Fehler : #") + e.Beschreibung(), cacheapi::Symbol::Keines,
                               QString());
        }
        return;
    }
    // A mail gets a fresh document number from the personal code and the current time. It is
    // handed over without printing but with a rendering job.
    const QString belegNummer = versand::Belegnummer(cacheapi::Sitzungsdaten().Personalcode, runtime::Jetzt());
    Uebergabe(belegNummer, false, false);
}

// Method 2 is "Senden" and status 4 "Senden" in the translators, so this logs the percentage of a
// running send. For example, 512 of 2048 units gives 25, and the result is capped at 100.
void Sendeablauf::SmtpFortschritt(int Method, int Status, const QString &Reply, qint64 Transferred, qint64 Total)
{
    const QString tag = QStringLiteral("fmstart.Smtp1_progress");
    {
        const cacheapi::NachfrageSanduhr sanduhr(m_nachfrage);
        // A report with a zero total is skipped here, which avoids a division by zero.
        if (Method == 2 && Status == 4 && Total != 0) {
            // No percentage of nothing: a report without a total logs nothing.
            const double prozent = qMin(100.0, double(Transferred) / double(Total) * 100.0);
            Protokoll(tag, QStringLiteral("Nachricht senden"), runtime::Zahl(prozent));
        } else if (Method == 2 && Status == 0) {
            Protokoll(tag, QStringLiteral("Nachricht senden"), QStringLiteral("eledigt"));
        }
    }
    // Only the first status-1 reply is kept; later ones leave it alone until MailSenden clears the
    // field.
    if (SmtpFehlerText.isEmpty() && Status == 1) {
        SmtpFehlerText = Reply;
        Protokoll(tag, QStringLiteral("Nachricht Fehler"), Reply);
    }
}

// Codes 0 to 5 have texts; any other code gives the prefix plus the number, so 7 gives "…auflösen:
// 7".
QString Sendeablauf::TranslateMethod(int Code)
{
    switch (Code) {
    case 0:
        return QStringLiteral("Anmelden");
    case 1:
        return QStringLiteral("Abmelden");
    case 2:
        return QStringLiteral("Senden");
    case 3:
        return QStringLiteral("Schnelles Senden");
    case 4:
        return QStringLiteral("R\u00fcckstezen");
    case 5:
        return QStringLiteral("Befehl");
    default:
        return kUnbekannt + QString::number(Code);
    }
}

// Codes 0 to 4 have texts; any other code, for example -1, gives the prefix followed by "-1".
QString Sendeablauf::TranslateStatus(int Code)
{
    switch (Code) {
    case 0:
        return QStringLiteral("OK");
    case 1:
        return QStringLiteral("Fehler");
    case 2:
        return QStringLiteral("Sender");
    case 3:
        return QStringLiteral("Empf\u00e4nger");
    case 4:
        return QStringLiteral("Senden");
    default:
        return kUnbekannt + QString::number(Code);
    }
}

} // namespace korrespondenz
