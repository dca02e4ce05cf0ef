// Sending from the main window: the send button and the window's side of
// the send workflow (korrespondenz::Sendeablauf), which does the work.
#include "main_window/FMStart.h"
#include "main_window/FMStartSendefenster.h"
#include "main_window/FMStartUi.h"

#include "documents/Bilddokument.h"
#include "documents/Drucken.h"
#include "druck/Druckerdialog.h"
#include "forms/DialogHook.h"
#include "imagingwidgets/Bildliste.h"
#include "korrespondenz/Sendeablauf.h"
#include "lookups/frmMatch.h"
#include "session_forms/Anmeldeformulare.h"
#include "session_forms/FMPass.h"
#include "textcontrol/TextControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// ---------------------------------------------------------------- the window's side

FMStartSendefenster::FMStartSendefenster(FMStart &fenster)
    : f(fenster)
{}

bool FMStartSendefenster::NormalModus() const { return f.NormalModus(); }
QString FMStartSendefenster::Betreff() const { return f.ui->txt_Betreff->text(); }
QString FMStartSendefenster::Konto() const { return f.ui->txt_KKRNr->text(); }
// Contact, fax name and fax number come from element 0 of their address arrays; the e-mail address
// comes from element 2.
QString FMStartSendefenster::Kontakt() const { return f.ui->cmb_AdzuHanden[0]->currentText(); }
QString FMStartSendefenster::Faxname() const { return f.ui->txt_AdName[0]->text(); }
QString FMStartSendefenster::Faxnummer() const { return f.ui->txt_AdFaxnummer[0]->text(); }
QString FMStartSendefenster::EMail() const { return f.ui->txt_AdEMail[2]->text(); }
// The user name is read from the log-in form's BUSER field on each call.
QString FMStartSendefenster::Benutzer() const { return FMPassForm().BUSER()->text(); }

// Selecting from 0 with length 0x7FFFFFFF, the largest 32-bit signed value, covers the whole text
// whatever its length, and the selection is then read as RTF. This leaves the editor's selection
// changed, which is why the method is not const.
QString FMStartSendefenster::Rtf()
{
    f.ui->RTXT->setSelStart(0);
    f.ui->RTXT->setSelLength(0x7FFFFFFF);
    return f.ui->RTXT->RTFSelText();
}

QString FMStartSendefenster::Text() const { return f.ui->RTXT->Text(); }
void FMStartSendefenster::BriefkopfEinfuegen() { f.BriefkopfEinfuegen(); }

// In normal mode the text editor is printed through the print dialog. Otherwise the image pages
// are printed, one per entry of the image list, to the device chosen in that dialog.
void FMStartSendefenster::Drucken()
{
    if (f.NormalModus()) {
        FILE_::PrintDocument(*f.ui->RTXT, f.CmDialog1());
    } else {
        FILE_::FensterSeiten seiten(f.Bildfenster(), f.ui->LEADImgList1->Count());
        FILE_::PrintEditDoc(-1, seiten, f.CmDialog1().Geraet());
    }
}

void FMStartSendefenster::VerknuepfungErfragen() { runtime::ZeigeModal(frmMatchForm()); }

korrespondenz::Belegverknuepfung FMStartSendefenster::Verknuepfung() const
{
    // Reading the voucher link loads the dialog with its defaults when it is
    // not loaded; while it stays loaded its last entries are read.
    const frmMatch &match = frmMatchForm();
    return {match.Suchbegriff(), match.LinkBelArt(), match.LinkBelNr(), match.LinkBelDatText(), match.Baust()};
}

int FMStartSendefenster::Seitenzahl() const { return f.ui->LEADImgList1->Count(); }

// Scans every entry and keeps the last selected index. Example: with entries 1 and 3 selected it
// returns 3. With nothing selected it returns 0, the same as when the first page is selected.
int FMStartSendefenster::AusgewaehlteSeite() const
{
    const imaging::Bildliste &liste = *f.ui->LEADImgList1;
    int gemerkt = 0;
    for (int i = 0; i < liste.Count(); ++i) {
        if (liste.ItemSelected(i)) {
            gemerkt = i;
        }
    }
    return gemerkt;
}

int FMStartSendefenster::GezeigteSeite() const { return f.AktuelleSeite; }
// Shows a page by calling the same handler the image list uses when an entry is selected.
void FMStartSendefenster::SeiteZeigen(int seite) { f.LEADImgList1_ItemSelected(seite); }
QString FMStartSendefenster::Seitendatei(int seite) const { return FILE_::Seitendatei(seite); }
bool FMStartSendefenster::SeiteSpeichern(const QString &datei) { return FILE_::SaveEditDoc(f.Bildfenster(), datei); }

bool FMStartSendefenster::DokumentSpeichern(const QString &datei, qint16 seiten)
{
    return FILE_::SaveEditDocDB(f.Bildfenster(), datei, seiten);
}

// ---------------------------------------------------------------- the window's slots

bool FMStart::VollstaendigAusgefuellt() { return m_senden->VollstaendigAusgefuellt(); }
// These slots only forward to m_senden, which does the sending, the SMTP progress handling and the
// archive hand-over.
void FMStart::cmdSend_Click() { m_senden->Senden(); }

void FMStart::UebergabeZumDokumentRenderingFuerArchiv(const QString &BelegNummer, bool Drucken, bool OhneDruckauftrag,
                                                      const QString &Dokumentstatus)
{
    m_senden->Uebergabe(BelegNummer, Drucken, OhneDruckauftrag, Dokumentstatus);
}

void FMStart::faxSenden() { m_senden->FaxSenden(); }
void FMStart::MailSenden() { m_senden->MailSenden(); }
mail::Smtp &FMStart::Smtp1() { return m_senden->Smtp(); }

void FMStart::Smtp1_progress(int Method, int Status, const QString &Reply, qint64 Transferred, qint64 Total)
{
    m_senden->SmtpFortschritt(Method, Status, Reply, Transferred, Total);
}

// Both translations are static functions of Sendeablauf and need no instance.
QString FMStart::TranslateMethod(int Code) { return korrespondenz::Sendeablauf::TranslateMethod(Code); }
QString FMStart::TranslateStatus(int Code) { return korrespondenz::Sendeablauf::TranslateStatus(Code); }

// Each call adds another connection, so calling it twice would send twice per click.
void FMStart::SendenVerbinden() { connect(ui->cmdSend, &QPushButton::clicked, this, &FMStart::cmdSend_Click); }
