#pragma once
// Sending a piece of correspondence, without a widget: the completeness
// check, the send button's road for each kind, fax sending through the
// program's fax session, mail sending over SMTP and the hand-over of every
// piece that leaves (print, zip file, rendering job, archive registration).
// The user is asked through the cacheapi::Nachfrage handed in, the window is
// reached through its Sendefenster; the log keeps the main window's tags.

#include "session/Versand.h"

#include <QObject>
#include <QString>

namespace cacheapi {
class Nachfrage;
}
namespace mail {
class Smtp;
}

namespace korrespondenz {

class Sendefenster;

class Sendeablauf : public QObject
{
    Q_OBJECT
public:
    // Neither is owned; both outlive the workflow.
    Sendeablauf(Sendefenster &fenster, cacheapi::Nachfrage &nachfrage, QObject *parent = nullptr);
    ~Sendeablauf() override;

    // The send button: completeness check, document number, the question of
    // the kind (Werte().Versandart), then fax sending, mail sending or the
    // hand-over.
    void Senden();
    // VollständigAusgefüllt: writes the page files still missing (after
    // asking) and the document file; false when the user declined, the
    // subject is missing (rich-text mode) or a file could not be written.
    bool VollstaendigAusgefuellt();
    // ÜbergabeZumDokumentRenderingFürArchiv: prints when drucken, packs the
    // document file into the user's zip file and deletes it, writes the
    // rendering job unless ohneDruckauftrag, and registers the piece with
    // the archive under dokumentstatus when belegNummer is not empty. A zip
    // file that cannot be written holds the piece back in the archive
    // outbox with its document file; hand-overs held back earlier are
    // delivered first.
    void Uebergabe(const QString &belegNummer, bool drucken, bool ohneDruckauftrag,
                   const QString &dokumentstatus = globalVelmarisk::archivwert::Versendet);
    // Sends the rich-text piece as a fax through the program's fax session,
    // stores its fax record and hands it over without a rendering job; a
    // fax the server refused is handed over with status "3".
    void FaxSenden();
    // Sends the rich-text piece's plain text to the mail address over SMTP
    // and hands it over once the server accepted it.
    void MailSenden();

    // The SMTP control (made on first use, a child of the workflow).
    mail::Smtp &Smtp();
    // The progress handler of the SMTP control: logs the transfer and keeps
    // the first error reply of a send in SmtpFehlerText.
    void SmtpFortschritt(int Method, int Status, const QString &Reply, qint64 Transferred, qint64 Total);
    // German texts of the control's method and status codes.
    static QString TranslateMethod(int Code);
    static QString TranslateStatus(int Code);
    // The first error reply of the send under way; "" once it was shown.
    QString SmtpFehlerText;

private:
    QString Kontaktname() const;
    // The fax number box's digits, asked for when missing.
    QString FaxnummerFuerEmpfaenger();
    versand::Beleg BelegAusFenster(const QString &belegNummer) const;
    versand::Druckauftrag DruckauftragAusFenster(const versand::Beleg &beleg, const QString &zip);
    void FehlerMelden(const QString &tag, const QString &schritt, const QString &beschreibung);

    Sendefenster &m_fenster;
    cacheapi::Nachfrage &m_nachfrage;
    mail::Smtp *m_smtp = nullptr; // child
};

} // namespace korrespondenz
