#pragma once
// The hidden fax-check window: runs the send check and the receive check of
// the core (fax_mail/Sendepruefung.h, Empfangspruefung.h), answers their
// questions with boxes and the voucher-link dialog, and shows the list of
// received faxes ("Empfangene Dokumente"). One window for the run: closing
// it unloads its list and work files, its public fields stay.
//
// Both checks expect a fax session (globalVelmarisk::FaxSitzung) and switch
// the main window's mail timer off while they run.

#include "fax_mail/Empfangspruefung.h"
#include "fax_mail/FaxPruefung.h"
#include "fax_mail/FaxRueckfrage.h"
#include "fax_mail/Sendepruefung.h"

#include <QDialog>

class QLabel;
class QTimer;

namespace widgets {
class ctList;
}

class frmFaxHintergrund
    : public QDialog
    , private FaxPruefung::FaxRueckfrage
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
    const QList<FaxPruefung::FaxZeile> &FaxTabelle() const { return m_senden.FaxTabelle(); }
    QString LetzteZeile() const { return m_senden.LetzteZeile(); }
    QString AktuellerOrdner() const { return m_aktuellerOrdner; }
    QString Arbeitsverzeichnis() const { return m_arbeitsverzeichnis; }

    // Deletes the work files unless in edit mode (the window's unload).
    void Form_Unload();
    // Closing unloads: the list is emptied and the work files deleted.
    void done(int ergebnis) override;

private:
    // The checks' questions, as boxes and the voucher-link dialog.
    void Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel) override;
    bool Fragen(const QString &text, const QString &titel) override;
    QString Eingeben(const QString &text, const QString &titel, const QString &vorgabe) override;
    FaxPruefung::Belegverknuepfung BelegErfragen(bool datumAlsText) override;
    void HauptfensterWiederherstellen() override;

    void ListeFuellen(const QList<FaxPruefung::EmpfangsZeile> &zeilen);
    void ListeZeigen();

    FaxPruefung::Sendepruefung m_senden;
    FaxPruefung::Empfangspruefung m_empfang;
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
