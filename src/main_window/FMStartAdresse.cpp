// The recipient: the account number and its search, the address boxes of
// the three kinds filled from the Tolvar account (for suppliers optionally
// from a warehouse), the contacts and the fax numbers.
#include "main_window/FMStart.h"

#include "lookups/TolvarSu.h"
#include "lookups/frmLookup.h"
#include "main_window/Briefbausteine.h"
#include "main_window/Ereignisweiche.h"
#include "main_window/FMStartUi.h"
#include "main_window/Telefonparameter.h"
#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/KTWStandard.h"
#include "session/Konvertierung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace {

const QString kAdresseErmitteln = QStringLiteral("Adresse ermitteln");

void setzeText(QLineEdit *box, const QString &text)
{
    if (box) {
        box->setText(text);
    }
}

// The display form of a property (the ...LogicalToODBC member).
QString Anzeige(const objectdb::DbObject &o, const QString &eigenschaft)
{
    return o.LogicalToODBC(eigenschaft, o.Get(eigenschaft));
}

QString Gespeichert(const objectdb::DbObject &o, const QString &eigenschaft) { return o.Get(eigenschaft).toString(); }

// Hourglass for the lifetime of the object.
struct Sanduhr {
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;
};

} // namespace

void FMStart::AdressfelderVerbinden()
{
    auto *weiche = new Ereignisweiche(this, kAdresseErmitteln);
    weiche->beobachten(ui->txt_KKRNr, [this](int taste, int umschalt) { txt_KKRNr_KeyUp(taste, umschalt); }, {});
    weiche->beobachten(ui->txt_Betreff, [this](int taste, int umschalt) { txt_Betreff_KeyUp(taste, umschalt); }, {});
    const auto kopfNeu = [this] { BriefkopfEinfuegen(); };
    for (const auto *feld : {&ui->txt_AdAnrede, &ui->txt_AdEMail, &ui->txt_AdKurzAnrede, &ui->txt_AdName,
                             &ui->txt_AdOrt, &ui->txt_AdPLZ, &ui->txt_AdStrasse}) {
        for (QLineEdit *box : *feld) {
            if (box) {
                weiche->beobachten(box, {}, kopfNeu);
            }
        }
    }
    weiche->beobachten(ui->txt_AdFaxnummer[0], {}, kopfNeu);
    for (int i = 0; i < 3; ++i) {
        if (QComboBox *kontakt = ui->cmb_AdzuHanden[i]) {
            weiche->beobachten(kontakt, {}, [this, i] { cmb_AdzuHanden_LostFocus(i); });
        }
    }
    connect(ui->b_KKRSuche, &QPushButton::clicked, this,
            [this] { Ereignisweiche::geschuetzt(kAdresseErmitteln, [this] { b_KKRSuche_Click(); }); });
    for (int i = 0; i < 4; ++i) {
        connect(ui->b_Einfuegen[i], &QPushButton::clicked, this, [this, i] { b_Einfuegen_Click(i); });
    }
}

QString FMStart::Faxnummer(const QString &Nummer)
{
    Protokoll(QStringLiteral("fmstart.Faxnummer"), QStringLiteral("Faxnummer erstellen"), Nummer);
    const QString bereinigt = KTWStandard::ZahlBereinigen(Nummer);
    if (bereinigt == QLatin1String("0")) {
        return QLatin1String(Briefbausteine::FaxnummerPlatzhalter);
    }
    const QString vorwahl = TapiParameter(QStringLiteral("Vorwahl"));
    const QString nummer = Briefbausteine::FaxnummerWaehlform(bereinigt, vorwahl);
    Protokoll(QStringLiteral("fmstart.Faxnummer"), QStringLiteral("Faxnummer erstellt"), nummer);
    return nummer;
}

void FMStart::Adressdaten()
{
    const QString konto = ui->txt_KKRNr->text();
    if (konto.isEmpty() || konto == QLatin1String("0")) {
        return;
    }
    const int art = Werte().Versandart;
    const QString kreis = Werte().AktKontoKreis;
    for (QLineEdit *fax :
         {ui->txt_AdFaxnummer[0], ui->txt_AdFaxnummerFa, ui->txt_AdFaxnummerLa, ui->txt_AdFaxnummerK}) {
        fax->clear();
    }
    const auto &s = cacheapi::Sitzungsdaten();
    objectdb::DbObjectPtr hauptadresse;
    objectdb::DbObjectPtr lager;
    try {
        cacheapi::DBBeginn(false);
        Protokoll(QStringLiteral("fmstart.Adressdaten"), QStringLiteral("Adressdaten finden"), konto);
        ui->lbl_Sendenummer->setText(QStringLiteral("Fax-Hauptadresse"));
        ui->fr_Adresse[art]->setTitle(QStringLiteral("Adressdaten Hauptadresse"));

        if (kreis == QLatin1String("L")) {
            LookupOptionen optionen;
            optionen.LNRParameter = 1;
            const QString lagerId = frmLookup::Lookup(
                s.CacheFactory, QStringLiteral("TL.LiefLager1"), QStringLiteral("LagerAdresse"),
                QStringLiteral("Auswahl Lageradressen"), 25, true, true, 0, {s.Firma, konto}, optionen);
            if (!lagerId.isEmpty()) {
                lager = s.CacheFactory->OpenId(QStringLiteral("TL.LiefLager1"), lagerId);
                ui->lbl_Sendenummer->setText(QStringLiteral("Fax-Lager"));
                ui->fr_Adresse[art]->setTitle(QStringLiteral("Adressdaten von Ausgewähltem Lager"));
            }
        }
        hauptadresse = s.CacheFactory->OpenId(QStringLiteral("TL.KontoStamm"),
                                              s.Firma + QLatin1String("||") + kreis + QLatin1String("||") + konto);
        const objectdb::DbObject &adresse = lager ? *lager : *hauptadresse;

        if (art == 1) {
            setzeText(ui->txt_AdKurzAnrede[art], Anzeige(adresse, QStringLiteral("Titel")));
            setzeText(ui->txt_AdStrasse[art], Anzeige(adresse, QStringLiteral("Strasse")));
            setzeText(ui->txt_AdPLZ[art], Gespeichert(adresse, QStringLiteral("PLZ")));
            setzeText(ui->txt_AdOrt[art], Anzeige(adresse, QStringLiteral("Ort")));
        }
        if (art == 2) {
            setzeText(ui->txt_AdEMail[art], Gespeichert(adresse, QStringLiteral("email")));
        }
        if (art == 0) {
            ui->txt_AdFaxnummer[0]->setText(Faxnummer(Gespeichert(adresse, QStringLiteral("Fax"))));
            ui->txt_AdFaxnummerFa->setText(Faxnummer(Gespeichert(*hauptadresse, QStringLiteral("Fax"))));
            if (lager) {
                ui->txt_AdFaxnummerLa->setText(Faxnummer(Gespeichert(*lager, QStringLiteral("Fax"))));
            }
        }
        if (art == 0 || art == 1) {
            QComboBox *kontakte = ui->cmb_AdzuHanden[art];
            kontakte->clear();
            auto rs = s.CacheFactory->ResultSet(QStringLiteral("TL.KontoKontakte"), QStringLiteral("Kontakte"));
            rs->Execute({s.Firma, kreis, konto});
            const QString trenner = QStringLiteral(" : ");
            while (rs->Next()) {
                kontakte->addItem(cacheapi::Umwandeln(rs->GetData(3).toString(), QStringLiteral("TOLVAR"), false)
                                  + trenner
                                  + cacheapi::Umwandeln(rs->GetData(4).toString(), QStringLiteral("TOLVAR"), false)
                                  + trenner + Faxnummer(rs->GetData(7).toString()));
            }
            rs->Close();
            const int vorgabe = kreis == QLatin1String("K") ? 0 : 2;
            const QString eintrag = vorgabe < kontakte->count() ? kontakte->itemText(vorgabe) : QString();
            kontakte->setCurrentIndex(-1);
            kontakte->setEditText(eintrag.section(QLatin1Char(':'), 1, 1));
            const QString kontaktFax = Faxnummer(eintrag.section(QLatin1Char(':'), 2, 2));
            if (!kontaktFax.isEmpty() && art == 0) {
                ui->txt_AdFaxnummer[0]->setText(kontaktFax);
                ui->txt_AdFaxnummerK->setText(kontaktFax);
                ui->lbl_Sendenummer->setText(QStringLiteral("Fax-Kontakt"));
            }
            setzeText(ui->txt_AdName[art], Anzeige(adresse, QStringLiteral("Name")));
        }

        // Only a number of digits enters the server expression.
        const bool nurZiffern = std::all_of(konto.cbegin(), konto.cend(),
                                            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        if (nurZiffern) {
            const QString ausdruck =
                QStringLiteral("$$ANF^WIQKURZA(\"") + kreis + QStringLiteral("\",") + konto + QLatin1Char(')');
            const QString antwort = cacheapi::DBGet(ausdruck).wertOder({});
            setzeText(
                ui->txt_AdAnrede[art],
                cacheapi::Umwandeln(cacheapi::Piece(antwort, QStringLiteral("`"), 3), QStringLiteral("TOLVAR"), false));
        }
        cacheapi::ObjektSchliessen(lager);
        cacheapi::ObjektSchliessen(hauptadresse);
        cacheapi::DBEnde(false);
    } catch (const objectdb::DbError &e) {
        lager.reset();
        hauptadresse.reset();
        cacheapi::CacheFehler(e, kAdresseErmitteln);
    }
}

void FMStart::txt_KKRNr_KeyUp(int KeyCode, int Shift)
{
    if (KeyCode == 36) {
        b_KKRSuche_Click();
    } else if (KeyCode == 13) {
        const Sanduhr sanduhr;
        SeiteGeaendert = true;
        Adressdaten();
        if (Werte().Versandart == 1) {
            BriefkopfEinfuegen();
        }
        if (Shift != 1) {
            b_Einfuegen_Click(2);
        }
    }
}

void FMStart::b_KKRSuche_Click()
{
    const QString kreis = Werte().AktKontoKreis;
    if (kreis == QLatin1String("K")) {
        ui->txt_KKRNr->setText(TolvarSu::KundenSuche());
    } else if (kreis == QLatin1String("L")) {
        ui->txt_KKRNr->setText(TolvarSu::LieferantenSuche());
    }
    ui->txt_KKRNr->setFocus();
    Adressdaten();
}

void FMStart::cmb_AdzuHanden_LostFocus(int)
{
    const int art = Werte().Versandart;
    if (QComboBox *kontakt = ui->cmb_AdzuHanden[art]) {
        const QString fax = Faxnummer(kontakt->currentText().section(QLatin1Char(':'), 2, 2));
        if (fax != QLatin1String(Briefbausteine::FaxnummerPlatzhalter) && art == 0) {
            ui->txt_AdFaxnummer[0]->setText(fax);
            ui->txt_AdFaxnummerK->setText(fax);
            ui->lbl_Sendenummer->setText(QStringLiteral("Fax-Kontakt"));
        }
    }
    BriefkopfEinfuegen();
}

void FMStart::txt_Betreff_KeyUp(int KeyCode, int)
{
    if (KeyCode != 13) {
        return;
    }
    BriefkopfEinfuegen();
    ui->txt_Betreff->setFocus();
    SeiteGeaendert = true;
}
