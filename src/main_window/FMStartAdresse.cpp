// The recipient: the account number and its search, the address boxes of
// the three kinds filled from the Tolvar account (for suppliers optionally
// from a warehouse), the contacts and the fax numbers.
#include "main_window/FMStart.h"

#include "korrespondenz/Adressabruf.h"
#include "korrespondenz/Briefbausteine.h"
#include "lookups/TolvarSu.h"
#include "lookups/frmLookup.h"
#include "main_window/Ereignisweiche.h"
#include "main_window/FMStartUi.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using globalVelmarisk::Werte;

namespace {

// The same text is handed to the Ereignisweiche built in AdressfelderVerbinden and to
// Ereignisweiche::geschuetzt around the search button, so both work under one name.
const QString kAdresseErmitteln = QStringLiteral("Adresse ermitteln");

// Hourglass for the lifetime of the object.
struct Sanduhr {
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted because every copy would call restoreOverrideCursor again in its
    // destructor and pop a cursor that other code had pushed; one set must pair with exactly one
    // restore.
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
    // These arrays have gaps: adressrahmenAufbauen creates a street box only at index 1 and an
    // e-mail box only at index 2, so slots it leaves unset are skipped below. Editing any of these
    // boxes rebuilds the letterhead through kopfNeu.
    for (const auto *feld : {&ui->txt_AdAnrede, &ui->txt_AdEMail, &ui->txt_AdKurzAnrede, &ui->txt_AdName,
                             &ui->txt_AdOrt, &ui->txt_AdPLZ, &ui->txt_AdStrasse}) {
        for (QLineEdit *box : *feld) {
            if (box) {
                weiche->beobachten(box, {}, kopfNeu);
            }
        }
    }
    // The send-number box is not in the arrays above, so it gets its own watcher; the company,
    // warehouse and contact fax boxes get none.
    weiche->beobachten(ui->txt_AdFaxnummer[0], {}, kopfNeu);
    // Only indexes 0 and 1 get a contact combo (the mail frame has none), hence the null test. The
    // handler ignores the captured i and picks its combo from Versandart instead.
    for (int i = 0; i < 3; ++i) {
        if (QComboBox *kontakt = ui->cmb_AdzuHanden[i]) {
            weiche->beobachten(kontakt, {}, [this, i] { cmb_AdzuHanden_LostFocus(i); });
        }
    }
    connect(ui->b_KKRSuche, &QPushButton::clicked, this,
            [this] { Ereignisweiche::geschuetzt(kAdresseErmitteln, [this] { b_KKRSuche_Click(); }); });
    // All four b_Einfuegen buttons must exist here: adressrahmenAufbauen creates indexes 2 and 3,
    // and panelAufbauen creates 0 and 1.
    for (int i = 0; i < 4; ++i) {
        connect(ui->b_Einfuegen[i], &QPushButton::clicked, this, [this, i] { b_Einfuegen_Click(i); });
    }
}

// The main window as the address fetch sees it.
class FMStartAdressfenster : public korrespondenz::Adressfenster
{
public:
    // Holds only a reference to the window, so it must not outlive it; Adressdaten creates one on
    // the stack for a single fetch.
    explicit FMStartAdressfenster(FMStart &fenster)
        : f(fenster)
    {}

    QString Konto() const override { return f.ui->txt_KKRNr->text(); }

    // Sendenummer and Rahmentitel go to a label and to a frame title. Every other field is routed
    // through Box, and when Box yields no box the text is dropped, for example Strasse for art 0.
    void Setzen(korrespondenz::Adressfeld feld, int art, const QString &text) override
    {
        using korrespondenz::Adressfeld;
        FMStartUi &ui = *f.ui;
        switch (feld) {
        case Adressfeld::Sendenummer:
            ui.lbl_Sendenummer->setText(text);
            return;
        case Adressfeld::Rahmentitel:
            ui.fr_Adresse[art]->setTitle(text);
            return;
        default:
            break;
        }
        if (QLineEdit *box = Box(ui, feld, art)) {
            box->setText(text);
        }
    }

    void KontakteLeeren(int art) override { f.ui->cmb_AdzuHanden[art]->clear(); }
    void KontaktHinzufuegen(int art, const QString &eintrag) override { f.ui->cmb_AdzuHanden[art]->addItem(eintrag); }

    void KontaktVorgeben(int art, const QString &text) override
    {
        QComboBox *kontakte = f.ui->cmb_AdzuHanden[art];
        // Clearing the current index first keeps a list entry from staying selected, so the
        // editable combo shows only the given text.
        kontakte->setCurrentIndex(-1);
        kontakte->setEditText(text);
    }

    // Firm and account are passed as the lookup's two arguments, and the result of
    // frmLookup::Lookup is returned as it is.
    QString LagerWaehlen(const QString &firma, const QString &konto) override
    {
        LookupOptionen optionen;
        optionen.LNRParameter = 1;
        return frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, QStringLiteral("TL.LiefLager1"),
                                 QStringLiteral("LagerAdresse"), QStringLiteral("Auswahl Lageradressen"), 25, true,
                                 true, 0, {firma, konto}, optionen);
    }

private:
    // The four fax fields ignore art and map to the single boxes in the fax frame; every other
    // field indexes the per-kind arrays by art.
    static QLineEdit *Box(FMStartUi &ui, korrespondenz::Adressfeld feld, int art)
    {
        using korrespondenz::Adressfeld;
        switch (feld) {
        case Adressfeld::Faxnummer:
            return ui.txt_AdFaxnummer[0];
        case Adressfeld::FaxnummerFirma:
            return ui.txt_AdFaxnummerFa;
        case Adressfeld::FaxnummerLager:
            return ui.txt_AdFaxnummerLa;
        case Adressfeld::FaxnummerKontakt:
            return ui.txt_AdFaxnummerK;
        case Adressfeld::KurzAnrede:
            return ui.txt_AdKurzAnrede[art];
        case Adressfeld::Strasse:
            return ui.txt_AdStrasse[art];
        case Adressfeld::PLZ:
            return ui.txt_AdPLZ[art];
        case Adressfeld::Ort:
            return ui.txt_AdOrt[art];
        case Adressfeld::EMail:
            return ui.txt_AdEMail[art];
        case Adressfeld::Name:
            return ui.txt_AdName[art];
        case Adressfeld::Anrede:
            return ui.txt_AdAnrede[art];
        case Adressfeld::Sendenummer:
        case Adressfeld::Rahmentitel:
            break;
        }
        return nullptr;
    }

    FMStart &f;
};

QString FMStart::Faxnummer(const QString &Nummer) { return korrespondenz::Faxnummer(Nummer); }

void FMStart::Adressdaten()
{
    FMStartAdressfenster fenster(*this);
    korrespondenz::Adressdaten(fenster);
}

void FMStart::txt_KKRNr_KeyUp(int KeyCode, int Shift)
{
    // Key code 36 opens the account search. Key code 13 fetches the address under the hourglass
    // and marks the page as changed.
    if (KeyCode == 36) {
        b_KKRSuche_Click();
    } else if (KeyCode == 13) {
        const Sanduhr sanduhr;
        SeiteGeaendert = true;
        Adressdaten();
        // The letterhead is rebuilt here only for Versandart 1, the index of the letter frame.
        if (Werte().Versandart == 1) {
            BriefkopfEinfuegen();
        }
        // Shift value 1 skips b_Einfuegen_Click(2), the "»" button that inserts the salutation. In
        // every other case the salutation is inserted after the fetch.
        if (Shift != 1) {
            b_Einfuegen_Click(2);
        }
    }
}

void FMStart::b_KKRSuche_Click()
{
    // Only "K" and "L" start a search. With any other circle the account box keeps its text, but
    // the focus move and the address fetch still run.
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
        // section(':', 2, 2) takes the third colon-separated field of the contact entry. For
        // example, "a:b:c" gives "c", and an entry with fewer fields gives an empty string.
        const QString fax = Faxnummer(kontakt->currentText().section(QLatin1Char(':'), 2, 2));
        // Only the fax kind (art 0) takes the contact's number, and only when Faxnummer returns
        // something other than the placeholder; the letterhead below is rebuilt in every case.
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
    // Focus returns to the subject after the letterhead is rebuilt, so typing continues there.
    ui->txt_Betreff->setFocus();
    SeiteGeaendert = true;
}
