#pragma once
// The hidden fax-check window: the send check (open fax records against the
// fax server's "Sent Items": failed transmissions are reported, offered for
// re-sending, archived and their records deleted) and the receive check
// (unread faxes in "Inbox": one is announced and archived, several are
// listed in this window, "Empfangene Dokumente"). One window for the run:
// closing it unloads its list and work files, its public fields stay.
//
// Both checks expect a fax session (globalVelmarisk::FaxSitzung) and switch
// the main window's mail timer off while they run.

#include "fax_mail/FaxPruefung.h"
#include "faxclient/FaxFolder.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QTimer;

namespace widgets {
class ctList;
}

class frmFaxHintergrund : public QDialog
{
    Q_OBJECT
public:
    frmFaxHintergrund();
    ~frmFaxHintergrund() override;

    // Edit mode: the edit menu's "Eingangsfax bearbeiten" sets it, runs the
    // receive check, shows this window modally, reads NR and clears it.
    bool ZurBearbeitung = false;
    // The list row (from 0) of the fax last opened by a double-click; its
    // picture is "image" + personnel code + NR in the work directory.
    QString NR;

    // The send check (Sendeüberpfüfung).
    void Sendeueberpruefung();
    // The receive check (Empfangsüberprüfung); Intern: asked by the list
    // itself (always lists, no announcement box).
    void Empfangsueberpruefung(bool &Intern);

    // The list of received faxes and its double-click.
    widgets::ctList *lstMsgs() const { return m_lstMsgs; }
    void lstMsgs_DblClick(int zeile);

    // Fields of the last check.
    const QList<FaxPruefung::FaxZeile> &FaxTabelle() const { return m_faxTabelle; }
    QString LetzteZeile() const { return m_letzteZeile; }
    QString AktuellerOrdner() const { return m_aktuellerOrdner; }
    QString Arbeitsverzeichnis() const { return m_arbeitsverzeichnis; }

    // Deletes the work files unless in edit mode (the window's unload).
    void Form_Unload();
    // Closing unloads: the list is emptied and the work files deleted.
    void done(int ergebnis) override;

private:
    void GetSentMessages(const faxclient::FaxFolder &ordner);
    void FehlgeschlagenBehandeln(int i, const FaxPruefung::FaxZeile &zeile, const QString &letzteZeile,
                                 faxclient::FaxMessage nachricht);
    // What AnhaengeSpeichern could write.
    struct Gespeichert {
        QList<int> anhaenge; // numbers (from 1) of the attachments saved
        bool deckblatt = false;
    };
    // Saves the message's documents as work files (in "Inbox" its first
    // attachment only) and returns how many attachments were saved; a
    // document that cannot be written is logged (and for a received fax
    // told in a box).
    int AnhaengeSpeichern(const faxclient::FaxMessage &nachricht, const QString &suffix,
                          Gespeichert *gespeichert = nullptr);
    // The re-send of the message for that row of the table.
    void FaxNochmalSenden(qint64 nachricht, const FaxPruefung::FaxZeile &zeile);
    void GetRecivedMessgeses(const faxclient::FaxFolder &ordner, bool &Intern);
    void EinzelnesFax(const faxclient::FaxMessage &nachricht, int position);
    void FaxListe(const faxclient::FaxMessages &nachrichten, int ungelesen, bool Intern);
    // Shows the voucher-link dialog and registers the received fax.
    void Archivieren(const faxclient::FaxMessage &nachricht, const QString &dateiname, bool datumAlsText);
    QString Personalcode() const;

    QList<FaxPruefung::FaxZeile> m_faxTabelle;
    QString m_letzteZeile;
    QString m_aktuellerOrdner;
    QString m_arbeitsverzeichnis;
    widgets::ctList *m_lstMsgs = nullptr;
    QLabel *m_lblNachrichten = nullptr;
};

// The window, created on first use.
frmFaxHintergrund &frmFaxHintergrundForm();
bool frmFaxHintergrundGeladen();

// Where the fax windows find the main window (owner of their dialogs,
// restored when minimised) and its mail timer, which the checks switch off
// while they run. Set by the main window when it is built.
void FaxFensterEinrichten(QWidget *hauptfenster, QTimer *mailTimer);
QWidget *FaxHauptfenster();

// Switches the mail timer off for its lifetime and on again at its end,
// whatever happens in between.
class MailTimerAus
{
public:
    MailTimerAus();
    ~MailTimerAus();
    MailTimerAus(const MailTimerAus &) = delete;
    MailTimerAus &operator=(const MailTimerAus &) = delete;
};
