#pragma once
// The address fetch, without a widget: fills the current kind's address
// boxes from the Tolvar account (for suppliers optionally from a warehouse
// the user picks), its contacts and the fax numbers in their dial form. The
// window is reached through its Adressfenster; database errors get the
// session's error box.

#include <QString>

namespace korrespondenz {

// The boxes the fetch fills; each kind (0 fax, 1 letter, 2 mail) has its own
// set, the fax number boxes and the send number label belong to the fax kind.
enum class Adressfeld {
    Faxnummer,        // the number the fax goes to
    FaxnummerFirma,   // the main address's
    FaxnummerLager,   // the warehouse's
    FaxnummerKontakt, // the contact's
    Sendenummer,      // the label naming where the fax number is from
    Rahmentitel,      // the title of the kind's address frame
    KurzAnrede,
    Strasse,
    PLZ,
    Ort,
    EMail,
    Name,
    Anrede,
};

class Adressfenster
{
public:
    virtual ~Adressfenster();

    // The account number box.
    virtual QString Konto() const = 0;
    // Puts text into the kind art's box; a box the kind has not is left alone.
    virtual void Setzen(Adressfeld feld, int art, const QString &text) = 0;
    // The kind's contact box: emptied, filled entry by entry, then no entry
    // chosen and the text shown.
    virtual void KontakteLeeren(int art) = 0;
    virtual void KontaktHinzufuegen(int art, const QString &eintrag) = 0;
    virtual void KontaktVorgeben(int art, const QString &text) = 0;
    // Lets the user pick one of the supplier's warehouses (the look-up
    // "TL.LiefLager1"); its object id, "" for none.
    virtual QString LagerWaehlen(const QString &firma, const QString &konto) = 0;
};

// Fills the boxes of the current kind (Werte().Versandart) from the account
// in the account box, in the account circle Werte().AktKontoKreis; nothing
// happens for an empty account or "0".
void Adressdaten(Adressfenster &fenster);

// The dial text of a fax number: digits only, without the own area code
// (TapiParameter "Vorwahl"); "FaxNummer" for an empty number or "0".
QString Faxnummer(const QString &Nummer);

} // namespace korrespondenz
