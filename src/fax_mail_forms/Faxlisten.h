#pragma once
// The fax windows' lists over the rows of the core: the browser's messages
// and the received-fax list. Texts are made for the rows on the screen only;
// rows sort by the transmission time's serial number.

#include "fax_mail/Empfangspruefung.h"
#include "fax_mail/Faxliste.h"
#include "widgets/ctListQuelle.h"

// "Faxe am Faxserver": "", "", name, subject, time, pages, result or job
// state, number.
class FaxOrdnerQuelle : public widgets::ctListQuelle
{
public:
    FaxOrdnerQuelle(QList<FaxPruefung::OrdnerZeile> zeilen, bool gesendet);

    int Anzahl() const override { return int(m_zeilen.size()); }
    QString Text(int zeile, int spalte) const override;
    qint64 Daten(int zeile) const override { return m_zeilen.at(zeile).id; }
    QString Schluessel(int zeile) const override;
    widgets::Sortschluessel SortSchluessel(int zeile, int spalte) const override;
    int Stil(int zeile) const override;
    int Bild(int zeile, int spalte) const override;

private:
    QList<FaxPruefung::OrdnerZeile> m_zeilen;
    bool m_gesendet;
};

// "Empfangene Dokumente": picture, sender, time, pages, job state.
class EmpfangsQuelle : public widgets::ctListQuelle
{
public:
    explicit EmpfangsQuelle(QList<FaxPruefung::EmpfangsZeile> zeilen);

    int Anzahl() const override { return int(m_zeilen.size()); }
    QString Text(int zeile, int spalte) const override;
    qint64 Daten(int zeile) const override { return m_zeilen.at(zeile).id; }
    QString Schluessel(int zeile) const override;
    widgets::Sortschluessel SortSchluessel(int zeile, int spalte) const override;
    int Bild(int zeile, int spalte) const override;

private:
    QList<FaxPruefung::EmpfangsZeile> m_zeilen;
};
