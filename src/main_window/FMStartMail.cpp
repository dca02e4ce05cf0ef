// Mail sending from the main window: the plain text of the editor to the
// mail box's address, over the SMTP control, then the hand-over.
#include "main_window/FMStart.h"
#include "main_window/FMStartUi.h"

#include "forms/MessageBox.h"
#include "mail/Smtp.h"
#include "runtime/Deutsch.h"
#include "runtime/Uhr.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "session/Versand.h"
#include "textcontrol/TextControl.h"
#include "widgets/Steuerelement.h"

#include <QLineEdit>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace {
// Prefix for codes without a name. Example: TranslateMethod(9) returns this text followed by "9".
const QString kUnbekannt = QStringLiteral("Kann Nachricht nicht aufl\u00f6sen: ");
}

mail::Smtp &FMStart::Smtp1()
{
    // The control is made on first use as a child of the window, and Progress is connected only
    // then, so each report reaches Smtp1_progress once.
    if (!m_smtp1) {
        m_smtp1 = new mail::Smtp(this);
        connect(m_smtp1, &mail::Smtp::Progress, this, &FMStart::Smtp1_progress);
    }
    return *m_smtp1;
}

void FMStart::MailSenden()
{
    const QString tag = QStringLiteral("fmstart.MailSenden");
    // Cleared so that only a server reply from this attempt decides which error box is shown.
    SmtpFehlerText.clear();
    try {
        mail::Smtp &smtp = Smtp1();
        smtp.setTimeout(10000);
        Protokoll(tag, QStringLiteral("Anmeldung am Mailserver"),
                  Werte().ParMailServer + QLatin1Char(' ') + QString::number(Werte().ParMailSPort));
        smtp.setServer(Werte().ParMailServer, int(Werte().ParMailSPort));

        // A recipient that is not one plain address is refused here,
        // before the question and before anything goes out.
        mail::SmtpNachricht &m = smtp.Message();
        m.Leeren();
        // The recipient is the third mail field. The sender is the user's mail name with ParDomain
        // appended, with nothing put between them.
        m.EmpfaengerHinzufuegen(ui->txt_AdEMail[2]->text());
        m.AbsenderSetzen(cacheapi::Sitzungsdaten().EMailName + Werte().ParDomain);
        m.BetreffSetzen(ui->txt_Betreff->text());
        m.TextSetzen(ui->RTXT->Text());

        // Any answer other than Yes ends without sending and without the hand-over.
        if (runtime::MsgBox(QStringLiteral("Wollen Sie die Nachricht senden?"), runtime::vbYesNo, QString())
            != runtime::vbYes) {
            return;
        }
        Protokoll(tag, QStringLiteral("Mail Senden"), QString());
        const widgets::Sanduhr sanduhr;
        // Returns only once the server accepted the message.
        smtp.Senden();
    } catch (const runtime::Laufzeitfehler &e) {
        // A failure reply that Smtp1_progress recorded wins over the exception's own description,
        // and it is cleared once shown.
        if (!SmtpFehlerText.isEmpty()) {
            Protokoll(tag, QStringLiteral("Mail Senden Fehler1"), SmtpFehlerText);
            runtime::MsgBox(QStringLiteral("Fehler Mailerstellung : #") + SmtpFehlerText, runtime::vbOKOnly, QString());
            SmtpFehlerText.clear();
        } else {
            Protokoll(tag, QStringLiteral("Mail Senden Fehler2"), e.Beschreibung());
            runtime::MsgBox(QStringLiteral("Smtp Fehler : #") + e.Beschreibung(), runtime::vbOKOnly, QString());
        }
        return;
    }
    // Reached only when Senden returned. The document number is built from the personnel code and
    // the current time, then handed over with both flags false.
    const QString belegNummer = versand::Belegnummer(cacheapi::Sitzungsdaten().Personalcode, runtime::Jetzt());
    UebergabeZumDokumentRenderingFuerArchiv(belegNummer, false, false);
}

void FMStart::Smtp1_progress(int Method, int Status, const QString &Reply, qint64 Transferred, qint64 Total)
{
    const QString tag = QStringLiteral("fmstart.Smtp1_progress");
    {
        const widgets::Sanduhr sanduhr;
        // Method 2 with status 4 reports progress, capped at 100. Example: 250 of 1000 logs 25,
        // and 1500 of 1000 logs 100.
        if (Method == 2 && Status == 4 && Total != 0) {
            // No percentage of nothing: a report without a total logs nothing.
            const double prozent = qMin(100.0, double(Transferred) / double(Total) * 100.0);
            Protokoll(tag, QStringLiteral("Nachricht senden"), runtime::Zahl(prozent));
        } else if (Method == 2 && Status == 0) {
            Protokoll(tag, QStringLiteral("Nachricht senden"), QStringLiteral("eledigt"));
        }
    }
    // Only the first reply with status 1 is kept and logged; later ones change nothing until
    // MailSenden clears the text.
    if (SmtpFehlerText.isEmpty() && Status == 1) {
        SmtpFehlerText = Reply;
        Protokoll(tag, QStringLiteral("Nachricht Fehler"), Reply);
    }
}

// Maps method codes 0 to 5 to German names; code 2 is the one Smtp1_progress watches.
QString FMStart::TranslateMethod(int Code)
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

// Maps status codes 0 to 4 to German names; code 1 is the one whose reply Smtp1_progress keeps.
QString FMStart::TranslateStatus(int Code)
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
