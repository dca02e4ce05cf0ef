/*
 * Adapts the main window to the interface the send workflow calls: each override reads or drives
 * FMStart's widgets and editors through the held window reference. Questions to the user go
 * through the Boxnachfrage member, which Nachfrage hands out by reference. The adapter holds only
 * a reference to the window, so the window must outlive it.
 */
#pragma once
// The main window as the send workflow sees it (korrespondenz::Sendefenster),
// with message boxes as the way it asks the user.

#include "korrespondenz/Sendefenster.h"
#include "session_forms/Boxnachfrage.h"

class FMStart;

class FMStartSendefenster : public korrespondenz::Sendefenster
{
public:
    explicit FMStartSendefenster(FMStart &fenster);

    // The returned reference points into this adapter, so it is valid only as long as the adapter
    // lives.
    cacheapi::Nachfrage &Nachfrage() { return m_boxen; }

    bool NormalModus() const override;
    QString Betreff() const override;
    QString Konto() const override;
    QString Kontakt() const override;
    QString Faxname() const override;
    QString Faxnummer() const override;
    QString EMail() const override;
    QString Benutzer() const override;
    QString Rtf() override;
    QString Text() const override;
    void BriefkopfEinfuegen() override;
    void Drucken() override;
    void VerknuepfungErfragen() override;
    korrespondenz::Belegverknuepfung Verknuepfung() const override;
    int Seitenzahl() const override;
    int AusgewaehlteSeite() const override;
    int GezeigteSeite() const override;
    void SeiteZeigen(int seite) override;
    QString Seitendatei(int seite) const override;
    bool SeiteSpeichern(const QString &datei) override;
    bool DokumentSpeichern(const QString &datei, qint16 seiten) override;

private:
    FMStart &f;
    Boxnachfrage m_boxen;
};
