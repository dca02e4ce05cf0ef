// The letter head in the page header of RTXT, and the distances of header
// and footer from the page edges.
#include "main_window/FMStart.h"

#include "korrespondenz/Briefbausteine.h"
#include "main_window/FMStartUi.h"
#include "runtime/Uhr.h"
#include "session/DBHilfen.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "textcontrol/TextControl.h"
#include "textengine/Rtf.h"
#include "textengine/Zwischenablage.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace {

// The distance parameter in twips; a value that is no usable distance is
// logged and the default used.
int Abstand(const QString &schluessel, const QString &vorgabe)
{
    const QString wert = cacheapi::LeseParameter(QStringLiteral("FTL"), schluessel, false, vorgabe).toString();
    if (const auto twips = Briefbausteine::AbstandTwips(wert)) {
        return *twips;
    }
    Protokoll(QStringLiteral("fmstart.BriefkopfEinfügen"), QStringLiteral("Ungültiger Abstand ") + schluessel, wert);
    return *Briefbausteine::AbstandTwips(vorgabe);
}

} // namespace

void FMStart::BriefkopfEinfuegen()
{
    textcontrol::TextControl *rtxt = ui->RTXT;
    if (rtxt->HeaderFooter() != textcontrol::TextControl::KopfFussAn) {
        return;
    }
    rtxt->setHeaderFooterDistance(textcontrol::TextControl::TeilKopf,
                                  Abstand(QStringLiteral("H_Top"), QStringLiteral("5")));
    rtxt->setHeaderFooterDistance(textcontrol::TextControl::TeilFuss,
                                  Abstand(QStringLiteral("F_Bottom"), QStringLiteral("2,2")));
    if (Werte().Versandart != 1) {
        SeiteGeaendert = true;
        return;
    }
    const QString kreis = Werte().AktKontoKreis;
    Briefbausteine::Kopfdaten k;
    k.kurzAnrede = ui->txt_AdKurzAnrede[1]->text();
    k.name = ui->txt_AdName[1]->text();
    k.kontaktZeile = Briefbausteine::KontaktZeile(kreis, ui->cmb_AdzuHanden[1]->currentText());
    k.strasse = ui->txt_AdStrasse[1]->text();
    k.plz = ui->txt_AdPLZ[1]->text();
    k.ort = ui->txt_AdOrt[1]->text();
    k.datum = runtime::Heute();
    k.kontoKreis = kreis;
    k.kontoNr = ui->txt_KKRNr->text();
    k.betreff = ui->txt_Betreff->text();

    rtxt->HeaderFooterActivate(textcontrol::TextControl::TeilKopf);
    rtxt->HeaderFooterSelect(textcontrol::TextControl::TeilKopf);
    // The head goes through the clipboard, as every paste of the editor does;
    // the caret position in the header does not matter, all of it is replaced.
    QGuiApplication::clipboard()->clear();
    textcontrol::rtfInZwischenablage(textcontrol::rtfBytes(Briefbausteine::KopfRtf(k)));
    rtxt->setSelStart(0);
    rtxt->setSelLength(textcontrol::TextControl::BisEnde);
    rtxt->Clip(3);
    rtxt->HeaderFooterActivate(textcontrol::TextControl::TeilText);
    rtxt->HeaderFooterSelect(textcontrol::TextControl::TeilText);
    SeiteGeaendert = true;
}
