// Ready-made rich text into RTXT: the chosen text module, the modules of the
// chosen template, the recipient's salutation and the user's signature.
// Each is pasted at the caret directly; the user's clipboard stays as it was.
#include "main_window/FMStart.h"

#include "forms/MessageBox.h"
#include "korrespondenz/Briefbausteine.h"
#include "korrespondenz/Telefonparameter.h"
#include "main_window/FMStartUi.h"
#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "textcontrol/TextControl.h"
#include "textengine/Rtf.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace {

// Every branch of b_Einfuegen_Click logs under this one tag, so the entries of one insert action
// can be told apart only by their text and detail.
const QString kTag = QStringLiteral("fmstart.b_Einfügen_Click");

void Einfuegen(textcontrol::TextControl &rtxt, const QVariant &rtf)
{
    // Focus goes to the control first, so the insert lands at its caret. A QByteArray value is
    // taken as RTF bytes as it stands; any other value is read as a string and converted by
    // rtfBytes.
    rtxt.SetFocus();
    rtxt.RtfEinfuegen(rtf.typeId() == QMetaType::QByteArray ? rtf.toByteArray()
                                                            : textcontrol::rtfBytes(rtf.toString()));
}

} // namespace

void FMStart::EinfuegeStelleWaehlen()
{
    const int antwort = runtime::MsgBox(QStringLiteral("Wollen Sie an der Aktuellen Stelle einfügen (JA)\r\n"
                                                       "Oder wollen Sie am Ende einfügen (NEIN)"),
                                        runtime::vbYesNo, QStringLiteral("Einfügestelle"));
    // Only "No" moves the selection start to BisEnde, so the text is appended; "Yes" keeps the
    // caret where the user left it.
    if (antwort == runtime::vbNo) {
        ui->RTXT->setSelStart(textcontrol::TextControl::BisEnde);
    }
}

void FMStart::b_Einfuegen_Click(int Index)
{
    // Inserting works only in normal mode or while the cover sheet is selected; otherwise nothing
    // is logged or inserted.
    if (!NormalModus() && !DeckblattAusgewaehlt()) {
        return;
    }
    textcontrol::TextControl &rtxt = *ui->RTXT;
    const QString index = QString::number(Index);
    if (Index == 0 || Index == 1) {
        const bool vorlage = Index == 1;
        QComboBox *auswahl = vorlage ? ui->txtVorlage : ui->txtStelleBez;
        // An empty box inserts nothing and logs nothing.
        if (auswahl->currentText().isEmpty()) {
            return;
        }
        Protokoll(kTag, vorlage ? QStringLiteral("Vorlage einfügen") : QStringLiteral("Textbaustein einfügen"), index);
        const QString vorgang = vorlage ? QStringLiteral("Einfügen Vorlage") : QStringLiteral("Einfügen Textbaustein");
        objectdb::DbObjectPtr baustein;
        try {
            // The guard is built before any open and destroyed when the try block is left, also by
            // a throw.
            const cacheapi::DBKlammer klammer;
            // Each call reassigns the one baustein pointer, so only the last opened module reaches
            // ObjektSchliessen below.
            const auto oeffnen = [&](const QVariant &id) {
                baustein =
                    cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("FTL.Bausteine"), id.toString());
            };
            if (!vorlage) {
                // A label typed into the box that is no entry of its list
                // names no module.
                const int zeile = auswahl->currentIndex();
                // Example: the list holds "Gruß" and the user typed "Gruss"; the row's text
                // differs, error 381 is thrown and reported below as "Einfügen Textbaustein".
                if (zeile < 0 || auswahl->itemText(zeile) != auswahl->currentText()) {
                    throw objectdb::DbError(381, QStringLiteral("Ungültiger Eigenschaftenfeldindex"));
                }
                // The row's item data holds the id opened in "FTL.Bausteine".
                oeffnen(auswahl->itemData(zeile));
                // The question comes after the open, so a failed open asks nothing.
                EinfuegeStelleWaehlen();
                Einfuegen(rtxt, baustein->Get(QStringLiteral("Text")));
            } else {
                // For a template the question is asked once, before any module is opened. The
                // modules then go in the list's order, each one's id taken from Qt::UserRole of
                // column 0.
                EinfuegeStelleWaehlen();
                const QAbstractItemModel *liste = ui->lstBausteine->model();
                for (int i = 0; liste && i < liste->rowCount(); ++i) {
                    oeffnen(liste->index(i, 0).data(Qt::UserRole));
                    Einfuegen(rtxt, baustein->Get(QStringLiteral("Text")));
                }
            }
            cacheapi::ObjektSchliessen(baustein);
        } catch (const objectdb::DbError &e) {
            // After an error the pointer is dropped with reset instead of going through
            // ObjektSchliessen.
            baustein.reset();
            cacheapi::CacheFehler(e, vorgang);
            // The log text is the action name with "Fehler" appended, and the error's description
            // as detail.
            Protokoll(kTag, vorgang + QStringLiteral("Fehler"), e.Beschreibung());
        }
        return;
    }
    if (Index == 2) {
        Protokoll(kTag, QStringLiteral("Anrede einfügen"), index);
        // Selection start 0 puts the salutation before any existing text.
        rtxt.setSelStart(0);
        rtxt.setEnabled(true);
        const int art = Werte().Versandart;
        // Versandart selects one of the three salutation fields; a value of 3 or more gives
        // AnredeRtf an empty text.
        QLineEdit *anrede = art < 3 ? ui->txt_AdAnrede[art] : nullptr;
        Einfuegen(rtxt, Briefbausteine::AnredeRtf(anrede ? anrede->text() : QString()));
        return;
    }
    if (Index == 3) {
        Protokoll(kTag, QStringLiteral("Signatur einfügen"), index);
        const auto &s = cacheapi::Sitzungsdaten();
        Briefbausteine::Signaturdaten d;
        d.personalName = s.PersonalName;
        d.abteilung = s.AbteilungBez;
        d.durchwahl = s.Durchwahl;
        d.faxDurchwahl = s.FaxDurchwahl;
        d.eMailName = s.EMailName;
        d.domain = Werte().ParDomain;
        d.vorwahl = TapiParameter(QStringLiteral("Vorwahl"));
        d.nummer = TapiParameter(QStringLiteral("Nummer"));
        const int art = Werte().Versandart;
        // The fax gateway is read only for kinds 1 and 2, and the company name only for kind 2.
        // Example: Versandart 1 fills faxGW and leaves firmaName unset.
        if (art == 1 || art == 2) {
            d.faxGW = TapiParameter(QStringLiteral("FaxGW"));
        }
        if (art == 2) {
            d.firmaName = cacheapi::LeseParameter(QStringLiteral("FTL"), QStringLiteral("FirmaName"), false,
                                                  QStringLiteral("--- ÜRMA - Brennholm ---"))
                              .toString();
        }
        // The signature is always appended at the end, without the position question.
        rtxt.setSelStart(textcontrol::TextControl::BisEnde);
        rtxt.SetFocus();
        rtxt.RtfEinfuegen(textcontrol::rtfBytes(Briefbausteine::SignaturRtf(art, d)));
    }
}
