#pragma once
// The receive check: unread faxes in the fax server's "Inbox". A single one
// is announced, shown in the viewer and, when the user wants it, registered
// with the archive; several are handed to the list window (ListeFuellen),
// where a double-click (Oeffnen) shows, archives or hands one over to the
// editor. Every fax handled is marked read. Asks through the FaxRueckfrage
// it was given; expects a fax session and switches the mail timer off while
// it runs.

#include "fax_mail/FaxPruefung.h"
#include "faxclient/FaxFolder.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace FaxPruefung {

class FaxRueckfrage;

// A row of the received-fax list: the message's state read once.
struct EmpfangsZeile {
    qint64 id = 0;
    QString sender;
    QDateTime zeit; // first recipient's transmission time
    int seiten = 0;
    int status = 0; // job state
    bool anhang = false;
};
} // namespace FaxPruefung
Q_DECLARE_TYPEINFO(FaxPruefung::EmpfangsZeile, Q_RELOCATABLE_TYPE);
namespace FaxPruefung {

class Empfangspruefung : public QObject
{
    Q_OBJECT
public:
    explicit Empfangspruefung(FaxRueckfrage &frage, QObject *parent = nullptr);

    // Edit mode: every fax of the folder is listed, nothing is announced,
    // the work files go to the temporary directory and stay.
    bool ZurBearbeitung = false;
    // The list row (from 0) of the fax last opened by Oeffnen.
    QString NR;

    // The receive check (Empfangsüberprüfung); Intern: asked by the list
    // itself (always lists, no announcement box).
    void Ausfuehren(bool &Intern);
    // The list's double-click on row zeile, which shows the message of that
    // number. Errors are logged and told.
    void Oeffnen(int zeile, qint64 nachricht);

    QString Arbeitsverzeichnis() const { return m_arbeitsverzeichnis; }
    // Deletes the work files unless in edit mode (the list window's unload).
    void ArbeitsdateienLoeschen() const;

signals:
    // The list path: the rows in folder order, for the window to fill and
    // sort; then, outside edit mode, the window shows itself.
    void ListeFuellen(const QList<FaxPruefung::EmpfangsZeile> &zeilen);
    void ListeZeigen();
    // The fax opened from the list is handled: the list window closes.
    void ListeSchliessen();

private:
    void GetRecivedMessgeses(const faxclient::FaxFolder &ordner, bool &Intern);
    void EinzelnesFax(const faxclient::FaxMessage &nachricht, int position);
    void FaxListe(const faxclient::FaxMessages &nachrichten, int ungelesen, bool Intern);
    // Saves the first attachment; false when there was one and it could
    // not be saved (told).
    bool Speichern(const faxclient::FaxMessage &nachricht, const QString &suffix);
    void FaxAnzeigen(const QString &pfad);
    void Archivieren(const faxclient::FaxMessage &nachricht, const QString &dateiname, bool datumAlsText);

    FaxRueckfrage &m_frage;
    QString m_arbeitsverzeichnis;
};

} // namespace FaxPruefung
