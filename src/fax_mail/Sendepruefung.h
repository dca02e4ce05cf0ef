#pragma once
// The send check: the user's open fax records against the fax server's
// "Sent Items". A record whose message failed is told, offered for
// re-sending, its saved documents registered with the archive as failed,
// and the record deleted. Asks through the FaxRueckfrage it was given;
// expects a fax session and switches the mail timer off while it runs.

#include "fax_mail/FaxPruefung.h"
#include "faxclient/FaxFolder.h"

#include <QList>
#include <QString>

namespace FaxPruefung {

class FaxRueckfrage;

class Sendepruefung
{
public:
    explicit Sendepruefung(FaxRueckfrage &frage);

    // The send check (Sendeüberpfüfung). Returns the failed transmissions
    // it handled.
    int Ausfuehren();

    // Fields of the last check: the table of open records (one empty row
    // when there was none), the index of its last row as text, and the
    // work directory.
    const QList<FaxZeile> &FaxTabelle() const { return m_faxTabelle; }
    QString LetzteZeile() const { return m_letzteZeile; }
    QString Arbeitsverzeichnis() const { return m_arbeitsverzeichnis; }

private:
    int GetSentMessages(const faxclient::FaxFolder &ordner);
    void FehlgeschlagenBehandeln(int i, const FaxZeile &zeile, const QString &letzteZeile,
                                 const faxclient::FaxMessage &nachricht);
    void FaxNochmalSenden(qint64 nachricht, const FaxZeile &zeile);

    FaxRueckfrage &m_frage;
    QList<FaxZeile> m_faxTabelle;
    QString m_letzteZeile;
    QString m_arbeitsverzeichnis;
};

} // namespace FaxPruefung
