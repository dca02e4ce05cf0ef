/*
 * Fetches an account's address data from the object database into an Adressfenster and turns fax
 * numbers into their dial form. Adressdaten opens the account's master record, and for supplier
 * accounts optionally a warehouse the user picks. It then fills the boxes of the current kind,
 * lists the account's contacts and asks the server for the salutation. All opened objects are held
 * in a DBKlammer, and database errors go to the session's error box. Faxnummer cleans a number
 * with ZahlBereinigen and lets Briefbausteine strip the own area code.
 */
#include "korrespondenz/Adressabruf.h"

#include "korrespondenz/Briefbausteine.h"
#include "korrespondenz/Telefonparameter.h"
#include "objectdb/DbError.h"
#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/KTWStandard.h"
#include "session/Konvertierung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <QStringList>
#include <algorithm>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace korrespondenz {

namespace {

const QString kAdresseErmitteln = QStringLiteral("Adresse ermitteln");

// The display form of a property (the ...LogicalToODBC member).
QString Anzeige(const objectdb::DbObject &o, const QString &eigenschaft)
{
    // The stored value, converted to its display form by the object itself.
    return o.LogicalToODBC(eigenschaft, o.Get(eigenschaft));
}

// The stored value as plain text, without conversion; used for postcode, email and fax numbers.
QString Gespeichert(const objectdb::DbObject &o, const QString &eigenschaft) { return o.Get(eigenschaft).toString(); }

} // namespace

Adressfenster::~Adressfenster() = default;

QString Faxnummer(const QString &Nummer)
{
    // Logged before and after, so the log shows both the raw number and its dial form.
    Protokoll(QStringLiteral("fmstart.Faxnummer"), QStringLiteral("Faxnummer erstellen"), Nummer);
    const QString bereinigt = KTWStandard::ZahlBereinigen(Nummer);
    // A cleaned number of "0" gives the placeholder at once, without reading the area code.
    if (bereinigt == QLatin1String("0")) {
        return QLatin1String(Briefbausteine::FaxnummerPlatzhalter);
    }
    const QString vorwahl = TapiParameter(QStringLiteral("Vorwahl"));
    const QString nummer = Briefbausteine::FaxnummerWaehlform(bereinigt, vorwahl);
    Protokoll(QStringLiteral("fmstart.Faxnummer"), QStringLiteral("Faxnummer erstellt"), nummer);
    return nummer;
}

void Adressdaten(Adressfenster &fenster)
{
    const QString konto = fenster.Konto();
    // Returns before anything is cleared, so the boxes keep the previous account's data.
    if (konto.isEmpty() || konto == QLatin1String("0")) {
        return;
    }
    const int art = Werte().Versandart;
    const QString kreis = Werte().AktKontoKreis;
    // The four fax boxes are emptied before any database access, so a failed fetch or a kind other
    // than fax leaves no numbers from an earlier account.
    for (const Adressfeld fax : {Adressfeld::Faxnummer, Adressfeld::FaxnummerFirma, Adressfeld::FaxnummerLager,
                                 Adressfeld::FaxnummerKontakt}) {
        fenster.Setzen(fax, 0, QString());
    }
    const auto &s = cacheapi::Sitzungsdaten();
    try {
        cacheapi::DBKlammer klammer;
        objectdb::DbObjectPtr lager;
        Protokoll(QStringLiteral("fmstart.Adressdaten"), QStringLiteral("Adressdaten finden"), konto);
        // These defaults name the main address; a chosen warehouse or a contact's fax number below
        // overwrites the label.
        fenster.Setzen(Adressfeld::Sendenummer, 0, QStringLiteral("Fax-Hauptadresse"));
        fenster.Setzen(Adressfeld::Rahmentitel, art, QStringLiteral("Adressdaten Hauptadresse"));

        // Only accounts in circle "L" offer the warehouse choice; an empty id keeps the main
        // address.
        if (kreis == QLatin1String("L")) {
            const QString lagerId = fenster.LagerWaehlen(s.Firma, konto);
            if (!lagerId.isEmpty()) {
                lager = klammer.halten(s.CacheFactory->OpenId(QStringLiteral("TL.LiefLager1"), lagerId));
                fenster.Setzen(Adressfeld::Sendenummer, 0, QStringLiteral("Fax-Lager"));
                fenster.Setzen(Adressfeld::Rahmentitel, art, QStringLiteral("Adressdaten von Ausgewähltem Lager"));
            }
        }
        // The master record is always opened, keyed by firm, circle and account joined with "||".
        // The firm fax number comes from it even when a warehouse supplies the address.
        auto hauptadresse = klammer.halten(s.CacheFactory->OpenId(
            QStringLiteral("TL.KontoStamm"), s.Firma + QLatin1String("||") + kreis + QLatin1String("||") + konto));
        const objectdb::DbObject &adresse = lager ? *lager : *hauptadresse;

        if (art == 1) {
            fenster.Setzen(Adressfeld::KurzAnrede, art, Anzeige(adresse, QStringLiteral("Titel")));
            fenster.Setzen(Adressfeld::Strasse, art, Anzeige(adresse, QStringLiteral("Strasse")));
            fenster.Setzen(Adressfeld::PLZ, art, Gespeichert(adresse, QStringLiteral("PLZ")));
            fenster.Setzen(Adressfeld::Ort, art, Anzeige(adresse, QStringLiteral("Ort")));
        }
        if (art == 2) {
            fenster.Setzen(Adressfeld::EMail, art, Gespeichert(adresse, QStringLiteral("email")));
        }
        // Fax kind: sets the number of the chosen address, the master record's number and, if a
        // warehouse was chosen, the warehouse's, each passed through Faxnummer.
        if (art == 0) {
            fenster.Setzen(Adressfeld::Faxnummer, 0, Faxnummer(Gespeichert(adresse, QStringLiteral("Fax"))));
            fenster.Setzen(Adressfeld::FaxnummerFirma, 0, Faxnummer(Gespeichert(*hauptadresse, QStringLiteral("Fax"))));
            if (lager) {
                fenster.Setzen(Adressfeld::FaxnummerLager, 0, Faxnummer(Gespeichert(*lager, QStringLiteral("Fax"))));
            }
        }
        if (art == 0 || art == 1) {
            fenster.KontakteLeeren(art);
            QStringList kontakte;
            // Result columns 3 and 4 are converted from their TOLVAR form and column 7 becomes a
            // dial number, giving entries of the form "A : B : fax".
            auto rs = s.CacheFactory->ResultSet(QStringLiteral("TL.KontoKontakte"), QStringLiteral("Kontakte"));
            rs->Execute({s.Firma, kreis, konto});
            const QString trenner = QStringLiteral(" : ");
            while (rs->Next()) {
                kontakte << cacheapi::Umwandeln(rs->GetData(3).toString(), QStringLiteral("TOLVAR"), false) + trenner
                        + cacheapi::Umwandeln(rs->GetData(4).toString(), QStringLiteral("TOLVAR"), false) + trenner
                        + Faxnummer(rs->GetData(7).toString());
                fenster.KontaktHinzufuegen(art, kontakte.last());
            }
            rs->Close();
            // The preselected entry is index 0 for circle "K" and index 2 otherwise; with fewer
            // contacts, value() returns an empty entry.
            const int vorgabe = kreis == QLatin1String("K") ? 0 : 2;
            const QString eintrag = kontakte.value(vorgabe);
            // Field 1 of the entry, with the spaces around the separators kept, is the contact
            // text. Field 2 is its fax number, which passes through Faxnummer a second time.
            fenster.KontaktVorgeben(art, eintrag.section(QLatin1Char(':'), 1, 1));
            const QString kontaktFax = Faxnummer(eintrag.section(QLatin1Char(':'), 2, 2));
            // For the fax kind only, a contact's fax number takes precedence over the address's.
            if (!kontaktFax.isEmpty() && art == 0) {
                fenster.Setzen(Adressfeld::Faxnummer, 0, kontaktFax);
                fenster.Setzen(Adressfeld::FaxnummerKontakt, 0, kontaktFax);
                fenster.Setzen(Adressfeld::Sendenummer, 0, QStringLiteral("Fax-Kontakt"));
            }
            fenster.Setzen(Adressfeld::Name, art, Anzeige(adresse, QStringLiteral("Name")));
        }

        // Only a number of digits enters the server expression.
        const bool nurZiffern = std::all_of(konto.cbegin(), konto.cend(),
                                            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        if (nurZiffern) {
            // Example: circle "K" and account "12345" give $$ANF^WIQKURZA("K",12345); the circle
            // is quoted and the account is inserted bare.
            const QString ausdruck =
                QStringLiteral("$$ANF^WIQKURZA(\"") + kreis + QStringLiteral("\",") + konto + QLatin1Char(')');
            const QString antwort = cacheapi::DBGet(ausdruck).wertOder({});
            // The third "`"-separated piece of the answer, converted from its TOLVAR form, becomes
            // the salutation.
            fenster.Setzen(
                Adressfeld::Anrede, art,
                cacheapi::Umwandeln(cacheapi::Piece(antwort, QStringLiteral("`"), 3), QStringLiteral("TOLVAR"), false));
        }
        // On success, the warehouse (if any) and the master record are closed before the bracket
        // itself is ended.
        klammer.schliessen(lager);
        klammer.schliessen(hauptadresse);
        klammer.ende();
    } catch (const objectdb::DbError &e) {
        // The bracket has closed its objects and itself on the way out.
        cacheapi::CacheFehler(e, kAdresseErmitteln);
    }
}

} // namespace korrespondenz
