/*
 * Builds the fax folder browser's rows in folder order, reading each message's fields once from a
 * collection indexed from 1 to Count(). A sent fax gives one row per recipient: the rows share id,
 * subject, pages and documents, and each carries that recipient's name, time and result. A
 * received fax gives one row with the sender, its own status and the unread mark, timed by its
 * first recipient.
 */
#include "fax_mail/Faxliste.h"

#include "session/Protokoll.h"

namespace FaxPruefung {

QList<OrdnerZeile> OrdnerZeilen(const faxclient::FaxMessages &nachrichten, bool gesendet)
{
    const QString tag = QStringLiteral("frmFaxServer.GetMessages");
    QList<OrdnerZeile> zeilen;
    zeilen.reserve(nachrichten.Count());
    for (int l = 1; l <= nachrichten.Count(); ++l) {
        const faxclient::FaxMessage n = nachrichten.Item(l);
        OrdnerZeile z;
        z.id = n.Id();
        z.seiten = n.PageCount();
        z.dokumente = n.DocumentCount();
        const QString id = QString::number(z.id);
        const int empfaenger = n.RecipientCount();
        if (gesendet) {
            z.betreff = n.Subject();
            const faxclient::FaxRecipients alle = n.Recipients();
            for (int i = 1; i <= empfaenger; ++i) {
                const faxclient::FaxRecipient e = alle.Item(i);
                z.name = e.Name();
                z.zeit = e.TransmissionTime();
                z.code = e.TransmissionStatus();
                // The row is appended as a copy, so overwriting its recipient fields for the next
                // recipient leaves earlier rows as they were; a sent fax without recipients gives
                // no row at all.
                zeilen.append(z);
                globalVelmarisk::Protokoll(
                    tag, QStringLiteral("Sent Nachrichten von ") + z.name + QStringLiteral(" lesen"), id);
            }
        } else {
            QString erster;
            // Without recipients the time stays null and the log line names nobody.
            if (empfaenger >= 1) {
                const faxclient::FaxRecipient e = n.Recipients().Item(1);
                erster = e.Name();
                z.zeit = e.TransmissionTime();
            }
            z.name = n.Sender();
            z.code = n.Status();
            z.ungelesen = n.Unread();
            zeilen.append(z);
            globalVelmarisk::Protokoll(tag, QStringLiteral("Get Nachrichten von ") + erster + QStringLiteral(" lesen"),
                                       id);
        }
    }
    return zeilen;
}

} // namespace FaxPruefung
