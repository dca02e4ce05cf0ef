// Sending from the main window: the completeness check, the send button,
// fax sending through the fax server and the hand-over of every piece that
// leaves (print, zip file, rendering job, archive registration).
#include "main_window/FMStart.h"
#include "main_window/FMStartUi.h"
#include "main_window/Nachlieferung.h"

#include "documents/Bilddokument.h"
#include "documents/Drucken.h"
#include "druck/Druckerdialog.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "imagingwidgets/Bildliste.h"
#include "lookups/frmMatch.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "session/Archiv.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "session/Versand.h"
#include "session_forms/Anmeldeformulare.h"
#include "session_forms/FMPass.h"
#include "textcontrol/TextControl.h"
#include "widgets/MaskEdit.h"
#include "zip/Zip.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace {

const QString kUebergabe = QStringLiteral("fmstart.\u00dcbergabeZumDokumentRenderingF\u00fcrArchiv");
const QString kUebergabeText = QStringLiteral("\u00dcbergabe zum Archivsystem");

// The user's document and zip file, mapped onto this machine.
QString dokumentdatei()
{
    return runtime::WindowsPfadAbbilden(
        versand::Dokumentdatei(Werte().ParDirPdfFile, cacheapi::Sitzungsdaten().Personalcode));
}

QString zipdatei()
{
    return runtime::WindowsPfadAbbilden(
        versand::Zipdatei(Werte().ParDirPdfFile, cacheapi::Sitzungsdaten().Personalcode));
}

// A failure no step reports itself: the box names the step, the log keeps it.
void fehlerMelden(const QString &tag, const QString &schritt, const QString &beschreibung)
{
    Protokoll(tag, schritt + QStringLiteral(" Fehler"), beschreibung);
    runtime::MsgBox(schritt + QStringLiteral(" ist fehlgeschlagen:\r\n") + beschreibung, runtime::vbCritical,
                    QStringLiteral("Fehler!"));
}

bool ja(const QString &text, const QString &titel = QString())
{
    return runtime::MsgBox(text, runtime::vbYesNo, titel) == runtime::vbYes;
}

} // namespace

// ---------------------------------------------------------------- completeness

bool FMStart::VollstaendigAusgefuellt()
{
    FILE_::Bildfenster &bf = Bildfenster();
    const QString dokument = dokumentdatei();
    QDir().mkpath(QFileInfo(dokument).absolutePath());
    // The file procedures tell the user what failed; nothing may be sent then.
    const auto nichtGeschrieben = [](const QString &datei) {
        Protokoll(QStringLiteral("fmstart.Vollst\u00e4ndigAusgef\u00fcllt"),
                  QStringLiteral("Datei nicht geschrieben, nichts gesendet"), datei);
        return false;
    };

    if (NormalModus()) {
        if (!FILE_::SaveEditDoc(bf, FILE_::Seitendatei(0))) {
            return nichtGeschrieben(FILE_::Seitendatei(0));
        }
        if (!FILE_::SaveEditDocDB(bf, dokument, 1)) {
            return nichtGeschrieben(dokument);
        }
        if (ui->txt_Betreff->text().isEmpty()) {
            runtime::MsgBox(QStringLiteral("Es wurde kein Betreff eingegeben"), runtime::vbCritical,
                            QStringLiteral("Fehler!"));
            return false;
        }
        return true;
    }

    imaging::Bildliste &liste = *ui->LEADImgList1;
    int gemerkt = 0;
    for (int i = 0; i < liste.Count(); ++i) {
        if (liste.ItemSelected(i)) {
            gemerkt = i;
        }
    }
    if (!QFileInfo::exists(FILE_::Seitendatei(0))) {
        if (!ja(QStringLiteral("Achtung: Deckblatt wurde noch nicht gespeichert.\r\nSpeichern ?"))) {
            return false;
        }
        // With an attachment page shown, its content is no cover page: go
        // to the cover page through the page list, which saves the page
        // left to its own file, and come back once the cover is saved.
        const int gezeigt = AktuelleSeite;
        if (gezeigt != 0 && liste.Count() > 0) {
            LEADImgList1_ItemSelected(0);
        }
        if (!FILE_::SaveEditDoc(bf, FILE_::Seitendatei(0))) {
            return nichtGeschrieben(FILE_::Seitendatei(0));
        }
        if (AktuelleSeite != gezeigt) {
            LEADImgList1_ItemSelected(gezeigt);
        }
    }
    // A page the user lets go unedited goes into the document as it is
    // shown: its picture, no text. It gets its page file now, which printing
    // the piece needs as well.
    for (int n = 1; n < liste.Count(); ++n) {
        if (QFileInfo::exists(FILE_::Seitendatei(n))) {
            continue;
        }
        LEADImgList1_ItemSelected(n);
        if (!ja(QStringLiteral("Achtung: Seite %1 wurde noch nicht bearbeitet.\r\nWeiter?").arg(n))) {
            return false;
        }
        if (AktuelleSeite == n && !FILE_::SaveEditDoc(bf, FILE_::Seitendatei(n))) {
            return nichtGeschrieben(FILE_::Seitendatei(n));
        }
        LEADImgList1_ItemSelected(gemerkt);
    }
    if (!FILE_::SaveEditDocDB(bf, dokument, static_cast<qint16>(liste.Count()))) {
        return nichtGeschrieben(dokument);
    }
    return true;
}

// ---------------------------------------------------------------- send button

void FMStart::cmdSend_Click()
{
    if (!VollstaendigAusgefuellt()) {
        return;
    }
    const QString tag = QStringLiteral("fmstart.cmdSend_Click");
    const QString belegNummer = versand::Belegnummer(cacheapi::Sitzungsdaten().Personalcode, runtime::Jetzt());
    switch (Werte().Versandart) {
    case 0:
        if (!ja(QStringLiteral("Fax Senden?"), QStringLiteral("Fax Senden"))) {
            return;
        }
        globalVelmarisk::FaxPruefungOffen = true;
        Protokoll(tag, QStringLiteral("FaxSenden"), QString());
        if (NormalModus()) {
            faxSenden();
        } else {
            UebergabeZumDokumentRenderingFuerArchiv(QString(), false, false);
        }
        break;
    case 1:
        BriefkopfEinfuegen();
        if (!ja(QStringLiteral("Wollen Sie den Brief Drucken und ins Archivsystem \u00fcbernehmen?\r\n"
                               "(Falls Sie nur Drucken wollen W\u00e4hlen Drucken in Men\u00fc Datei.)"),
                QStringLiteral("Brief Drucken"))) {
            return;
        }
        Protokoll(tag, QStringLiteral("Brief Drucken"), QString());
        UebergabeZumDokumentRenderingFuerArchiv(belegNummer, true, false);
        break;
    case 2:
        if (!ja(QStringLiteral("Wollen Sie das E-Mail abschicken?\r\nHinweis: Formatierungen gehen verloren!"),
                QStringLiteral("Mail schicken"))) {
            return;
        }
        Protokoll(tag, QStringLiteral("Mail senden"), QString());
        if (NormalModus()) {
            MailSenden();
        } else {
            UebergabeZumDokumentRenderingFuerArchiv(belegNummer, false, false);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- hand-over

QString FMStart::Kontaktname() const { return versand::Kontaktname(ui->cmb_AdzuHanden[0]->currentText()); }

QString FMStart::FaxnummerFuerEmpfaenger()
{
    const QString ziffern = versand::Faxziffern(ui->txt_AdFaxnummer[0]->text());
    if (!versand::FaxnummerFehlt(ziffern)) {
        return ziffern;
    }
    return runtime::InputBox(QStringLiteral("ACHTUNG: Es wurde keine Faxnummer eingegeben."),
                             QStringLiteral("Faxnummer eingeben."));
}

versand::Beleg FMStart::BelegAusFenster(const QString &belegNummer) const
{
    // Reading the voucher link loads the dialog with its defaults when it is
    // not loaded; while it stays loaded its last entries are read.
    frmMatch &match = frmMatchForm();
    versand::Beleg b;
    b.BelegArt = versand::BelegArt(Werte().Versandart);
    b.BelegNummer = belegNummer;
    b.Firma = cacheapi::Sitzungsdaten().Firma;
    b.PERSONAL = FMPassForm().BUSER()->text();
    b.KKR = Werte().AktKontoKreis;
    b.Konto = ui->txt_KKRNr->text();
    b.Suchbegriff = match.Suchbegriff();
    b.Betreff = ui->txt_Betreff->text();
    b.LinkBelArt = match.LinkBelArt();
    b.LinkBelNr = match.LinkBelNr();
    b.LinkBelDat = versand::BelegDatumZiffern(match.LinkBelDatText());
    b.Baust = match.Baust();
    return b;
}

versand::Druckauftrag FMStart::DruckauftragAusFenster(const versand::Beleg &beleg, const QString &zip)
{
    versand::Druckauftrag auftrag;
    auftrag.beleg = beleg;
    auftrag.EmpfaengerName = Kontaktname();
    switch (Werte().Versandart) {
    case 0:
        auftrag.EmpfaengerFirma = ui->txt_AdName[0]->text();
        auftrag.EmpfaengerNummer = FaxnummerFuerEmpfaenger();
        break;
    case 2:
        auftrag.EmpfaengerFirma = cacheapi::Sitzungsdaten().EMailName;
        auftrag.EmpfaengerNummer = ui->txt_AdEMail[2]->text();
        break;
    default:
        auftrag.EmpfaengerNummer = QStringLiteral("");
        break;
    }
    auftrag.Seiten = NormalModus() ? 1 : ui->LEADImgList1->Count();
    auftrag.zipDatei = zip;
    return auftrag;
}

void FMStart::UebergabeZumDokumentRenderingFuerArchiv(const QString &BelegNummer, bool Drucken, bool OhneDruckauftrag,
                                                      const QString &Dokumentstatus)
{
    try {
        if (Drucken) {
            if (NormalModus()) {
                FILE_::PrintDocument(*ui->RTXT, CmDialog1());
            } else {
                FILE_::FensterSeiten seiten(Bildfenster(), ui->LEADImgList1->Count());
                FILE_::PrintEditDoc(-1, seiten, CmDialog1().Geraet());
            }
        }
        Protokoll(kUebergabe, kUebergabeText, QString());
        // Pieces held back earlier go first, so the zip file left in place
        // is this piece's.
        nachlieferung::Nachliefern(kUebergabe);

        const QString dokument = dokumentdatei();
        const QString zip = zipdatei();
        const ziparchiv::Ergebnis gepackt = ziparchiv::Packen(zip, {dokument}, 9);
        Protokoll(kUebergabe, kUebergabeText, QStringLiteral("Zippen"));
        const versand::Beleg beleg = BelegAusFenster(BelegNummer);
        const auto registrierung = [&] {
            globalVelmarisk::ArchivDokument d =
                versand::Archivdaten(beleg, QFileInfo(zip).fileName(), runtime::Jetzt());
            d.Dokumentstatus = Dokumentstatus;
            return d;
        };
        if (!gepackt.ok()) {
            runtime::MsgBox(QStringLiteral("Fehler beim Zipfile erstellen"), runtime::vbCritical,
                            QStringLiteral("Zippfehler"));
            Protokoll(kUebergabe, kUebergabeText, QStringLiteral("Zippfehler:") + QString::number(gepackt.Fehlercode));
            // Job and registration would carry or name the previous piece's
            // zip file: the piece waits in the archive outbox with its
            // document file until its own zip file can be written.
            globalVelmarisk::ZurueckgestellteUebergabe zurueck;
            zurueck.zipDatei = zip;
            if (!OhneDruckauftrag) {
                zurueck.auftrag = DruckauftragAusFenster(beleg, zip);
            }
            if (!BelegNummer.isEmpty()) {
                zurueck.registrierung = registrierung();
            }
            QString fehler;
            if (!nachlieferung::Zurueckstellen(zurueck, dokument, kUebergabe, gepackt.Beschreibung, &fehler)) {
                runtime::MsgBox(QStringLiteral("Die \u00dcbergabe zum Archivsystem konnte nicht aufbewahrt werden:\r\n")
                                    + fehler + QStringLiteral("\r\nDas Dokument bleibt in ") + dokument
                                    + QLatin1Char('.'),
                                runtime::vbCritical, QStringLiteral("Zippfehler"));
            }
            return;
        }
        QFile::remove(dokument);

        if (!OhneDruckauftrag) {
            Protokoll(kUebergabe, kUebergabeText, QStringLiteral("Druckauftrag \u00fcbergeben"));
            if (!versand::DruckauftragSchreiben(DruckauftragAusFenster(beleg, zip), kUebergabe)) {
                return;
            }
        }
        if (!BelegNummer.isEmpty()) {
            Protokoll(kUebergabe, kUebergabeText, QStringLiteral("\u00dcbergabe abgeschlossen"));
            globalVelmarisk::SetDokument(registrierung());
        }
    } catch (const runtime::Laufzeitfehler &e) {
        if (!cacheapi::ProgrammEndet()) {
            fehlerMelden(kUebergabe, kUebergabeText, e.Beschreibung());
        } else {
            // The program is ending: nothing to tell the user.
            Protokoll(kUebergabe, kUebergabeText + QStringLiteral(" Fehler"), e.Beschreibung());
        }
    }
}

// ---------------------------------------------------------------- fax

void FMStart::faxSenden()
{
    const QString tag = QStringLiteral("fmstart.faxsenden");
    const auto sitzung = globalVelmarisk::FaxSitzung;
    if (!sitzung) {
        Protokoll(tag, QStringLiteral("Keine Faxserver-Sitzung"), globalVelmarisk::ParFaxServer);
        runtime::MsgBox(QStringLiteral("Der Faxserver ist nicht erreichbar (keine Anmeldung am Faxserver).\r\n"
                                       "Das Fax wurde nicht gesendet und bleibt im Editor."),
                        runtime::vbCritical, QStringLiteral("Fax Senden"));
        return;
    }

    runtime::ZeigeModal(frmMatchForm());

    std::optional<faxclient::FaxMessage> nachricht;
    try {
        nachricht = sitzung->NewMessage();
        std::optional<faxclient::FaxProfile> profil;
        const faxclient::FaxProfiles profile = sitzung->Profiles();
        for (int i = 1; i <= profile.Count(); ++i) {
            if (profile.Item(i).IsDefault()) {
                profil = profile.Item(i);
                break;
            }
        }
        Protokoll(QStringLiteral("fmstart.faxSenden"), QStringLiteral("Text \u00fcbernehmen"), QString());
        nachricht->setProfile(profil);
        nachricht->setSubject(ui->txt_Betreff->text());
        ui->RTXT->setSelStart(0);
        ui->RTXT->setSelLength(0x7FFFFFFF);
        nachricht->setBody(ui->RTXT->RTFSelText());
        faxclient::FaxRecipient empfaenger = nachricht->Recipients().Add();
        empfaenger.setName(Kontaktname());
        empfaenger.setName2(ui->txt_AdName[0]->text());
        empfaenger.setFaxNumber(FaxnummerFuerEmpfaenger());
    } catch (const runtime::Laufzeitfehler &e) {
        // The message could not even be built: nothing went to the server.
        fehlerMelden(tag, QStringLiteral("Faxnachricht erstellen"), e.Beschreibung());
        return;
    }

    Protokoll(tag, QStringLiteral("Faxserver Sendeaufforderung"), QString());
    bool angenommen = true;
    try {
        nachricht->Send();
    } catch (const runtime::Laufzeitfehler &e) {
        angenommen = false;
        Protokoll(tag, QStringLiteral("Faxserver \u00dcbernahme verweigert"), e.Beschreibung());
        runtime::MsgBox(QStringLiteral("Fehler #%1 Beschreibung: %2").arg(e.Nummer()).arg(e.Beschreibung()),
                        runtime::vbCritical);
    }
    const QString sendedatum = runtime::Heute().toString(QStringLiteral("yyyyMMdd"));
    qint32 nummer = 0;
    try {
        nummer = nachricht->Id();
    } catch (const runtime::Laufzeitfehler &e) {
        nummer = 0; // a refused message has no number
        Protokoll(tag, QStringLiteral("Faxserver Nachrichtennummer fehlt"), e.Beschreibung());
    }
    const QString faxid = sendedatum + QString::number(nummer);

    if (angenommen) {
        Protokoll(tag, QStringLiteral("Faxserver Fax \u00fcbernommen"), QString());
        Protokoll(tag, QStringLiteral("\u00fcbergabe nach FTL.Faxe"), QString());
        versand::Faxsatz satz;
        satz.faxid = faxid;
        satz.beleg = BelegAusFenster(faxid);
        if (!versand::FaxsatzSchreiben(satz)) {
            return;
        }
    }
    // A refused fax is handed over all the same, registered as failed, so
    // the archive does not list it as sent.
    UebergabeZumDokumentRenderingFuerArchiv(faxid, false, true, angenommen ? QStringLiteral("1") : QStringLiteral("3"));
}

void FMStart::SendenVerbinden() { connect(ui->cmdSend, &QPushButton::clicked, this, &FMStart::cmdSend_Click); }
