// The edit menu "&Editieren" and its twin, the editor's right-click menu:
// the editor commands, the signature and templates, and the switch between
// rich-text mode and the image-document modes (a scan, a received fax, the
// document file named on the command line).
#include "main_window/FMStart.h"

#include "documents/Bilddokument.h"
#include "documents/frmVorlageEinfuegen.h"
#include "fax_mail_forms/frmFaxHintergrund.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "main_window/Arbeitsdateien.h"
#include "main_window/FMStartBildfenster.h"
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartUi.h"
#include "main_window/TXEinstellen.h"
#include "runtime/Laufzeitfehler.h"
#include "runtime/Pfade.h"
#include "session/FaxSitzung.h"
#include "session/Konvertierung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;
namespace M = FMStartMenue;

namespace {

const QString kTag = QStringLiteral("fmstart.m_edit_click");

// The comment box opens here until the editor was right-clicked (twips).
constexpr float kKommentarX = 2960;
constexpr float kKommentarY = 1020;

bool IstModusEintrag(int i) { return i >= M::ScanBearbeiten && i <= M::Normal; }

// The entry's caption as the user reads it: no accelerator, no key text.
QString Befehlsname(const QAction *eintrag)
{
    QString t = eintrag->text().section(QLatin1Char('\t'), 0, 0);
    return t.remove(QLatin1Char('&'));
}

} // namespace

void FMStart::M_Rechts_Click(int Index) { M_edit_Click(Index); }

void FMStart::EditHakenSetzen(int Index, bool gesetzt)
{
    ui->M_Edit[size_t(Index)]->setChecked(gesetzt);
    ui->M_Rechts[size_t(Index)]->setChecked(gesetzt);
}

void FMStart::ModusEintragVorbereiten(int Index)
{
    for (auto *menue : {&ui->M_Edit, &ui->M_Rechts}) {
        (*menue)[M::Rueckgaengig]->setEnabled(false);
        (*menue)[M::Wiederherstellen]->setEnabled(false);
        (*menue)[M::HintergrundDrehen - 1]->setVisible(true);
        (*menue)[M::HintergrundDrehen]->setVisible(true);
    }
    for (int i = M::ScanBearbeiten; i <= M::Normal; ++i) {
        EditHakenSetzen(i, false);
    }
    if (Index != M::Normal) {
        return;
    }
    globalVelmarisk::TXEinstellen(*this, false, ui->o_Art[1]->isChecked());
    for (auto *menue : {&ui->M_Edit, &ui->M_Rechts}) {
        (*menue)[M::Rueckgaengig]->setEnabled(true);
        (*menue)[M::Wiederherstellen]->setEnabled(true);
        (*menue)[M::HintergrundDrehen - 1]->setVisible(true);
        (*menue)[M::KommentarEinfuegen]->setVisible(true);
    }
}

void FMStart::M_edit_Click(int Index)
{
    if (Index < 0 || Index >= M::EditAnzahl || ui->M_Edit[size_t(Index)]->isSeparator()) {
        return;
    }
    Werte().FokusAufTextbox = false;
    if (IstModusEintrag(Index)) {
        ModusEintragVorbereiten(Index);
    }
    // A command that fails midway takes its edits back; the user and the
    // log are told which command it was.
    const int schritte = ui->RTXT->Bearbeitungsschritte();
    try {
        EditBefehl(Index);
    } catch (const runtime::Laufzeitfehler &e) {
        ui->RTXT->SchritteZuruecknehmen(schritte);
        EditFehler(Index, QStringLiteral("Fehler %1: %2").arg(e.Nummer()).arg(e.Beschreibung()));
    } catch (const std::exception &e) {
        ui->RTXT->SchritteZuruecknehmen(schritte);
        EditFehler(Index, QString::fromLocal8Bit(e.what()));
    }
}

void FMStart::EditFehler(int Index, const QString &beschreibung)
{
    // A mode entry that failed before any mode took its mark leaves the
    // window in rich-text mode, with the editor as it was.
    bool modus = false;
    for (int i = M::ScanBearbeiten; i <= M::Normal; ++i) {
        modus = modus || ui->M_Edit[size_t(i)]->isChecked();
    }
    if (!modus) {
        ModusEintragVorbereiten(M::Normal);
        EditHakenSetzen(M::Normal, true);
    }
    const QString befehl = Befehlsname(ui->M_Edit[size_t(Index)]);
    Protokoll(kTag, QStringLiteral("Fehler ") + befehl, beschreibung);
    runtime::MsgBox(QStringLiteral("Der Befehl \"%1\" konnte nicht ausgeführt werden.\r\n%2").arg(befehl, beschreibung),
                    runtime::vbCritical, QStringLiteral("Editieren"));
}

void FMStart::EditBefehl(int Index)
{
    textcontrol::TextControl &rtxt = *ui->RTXT;
    const QString rtf = QStringLiteral("RTF");
    switch (Index) {
    case M::Rueckgaengig:
        Protokoll(kTag, rtf, QStringLiteral("rückgängig"));
        rtxt.Undo();
        break;
    case M::Wiederherstellen:
        Protokoll(kTag, rtf, QStringLiteral("wiederholen"));
        rtxt.Redo();
        break;
    case M::Ausschneiden:
        Protokoll(kTag, rtf, QStringLiteral("ausschneiden"));
        ClipZiel().Clip(1);
        break;
    case M::Kopieren:
        Protokoll(kTag, rtf, QStringLiteral("kopieren"));
        ClipZiel().Clip(2);
        break;
    case M::Einfuegen:
        Protokoll(kTag, rtf, QStringLiteral("einfügen"));
        ClipZiel().Clip(3);
        break;
    case M::Suchen:
        Protokoll(kTag, rtf, QStringLiteral("suchen"));
        EditorSuchbegriff = runtime::InputBox(QStringLiteral("Geben Sie den Suchbegriff ein!"),
                                              QStringLiteral("Suche nach ..."), EditorSuchbegriff);
        Protokoll(kTag, QStringLiteral("RTF suche"), EditorSuchbegriff);
        rtxt.Suchen(EditorSuchbegriff);
        break;
    case M::SignaturEinfuegen:
        b_Einfuegen_Click(3);
        Protokoll(kTag, QStringLiteral("Einfügen Signatur"), QString());
        break;
    case M::ScanBearbeiten:
        Protokoll(kTag, QStringLiteral("Scanfilge bearbeiten"), QString());
        BilderLaden(QString(), M::ScanBearbeiten);
        break;
    case M::EingangsfaxBearbeiten:
        Protokoll(kTag, QStringLiteral("Fax bearbeiten"), QString());
        EingangsfaxBearbeiten();
        break;
    case M::MailanhangBearbeiten:
        Protokoll(kTag, QStringLiteral("Mail bearbeiten"), QString());
        EditHakenSetzen(M::MailanhangBearbeiten, true);
        break;
    case M::ArchivfileBearbeiten:
        ArchivfileBearbeiten();
        break;
    case M::Normal:
        Protokoll(kTag, QStringLiteral("Normaler Editmodus"), QString());
        RichtextModus();
        break;
    case M::VorlageEinfuegen:
        Protokoll(kTag, QStringLiteral("Vorlage einfügen"), QString());
        Werte().FokusAufTextbox = false;
        frmVorlageEinfuegen::Zeigen(&rtxt, this);
        break;
    case M::HintergrundDrehen:
        Protokoll(kTag, QStringLiteral("Hintergrund drehen"), QString());
        HintergrundBildLaden(AktuelleSeite, true);
        break;
    case M::KommentarEinfuegen:
        Protokoll(kTag, QStringLiteral("Kommentar einfügen"), QString());
        KommentarBox();
        break;
    default:
        break;
    }
}

textcontrol::TextControl &FMStart::ClipZiel()
{
    // The keys of the clipboard entries reach the menu also while the user
    // types in a box over the page; they act there, not on the locked page.
    for (int i = 1; i < ui->TXTEdit.size(); ++i) {
        if (ui->TXTEdit[i]->hasFocus()) {
            return *ui->TXTEdit[i];
        }
    }
    return *ui->RTXT;
}

void FMStart::RichtextModus()
{
    const auto &werte = Werte();
    Arbeitsdateien::Loeschen(werte.ParDirPdfFile, cacheapi::Sitzungsdaten().Personalcode, runtime::TempVerzeichnis());
    globalVelmarisk::TXEinstellen(*this, false, ui->o_Art[1]->isChecked());
    EditHakenSetzen(M::Normal, true);
    Bildfenster().BoxenEntladen(false);
    if (textcontrol::TextControl *erste = ui->TXTEdit.value(1)) {
        erste->hide();
    }
    ui->ImgLstFileName->hide();
    ui->LEADImgList1->hide();
    ui->LEADImgList1->Clear();
    m_quelldatei.clear();
    Form_Resize();
    ui->RTXT->Leeren();
    // No page of an image document is shown any more.
    AktuelleSeite = 0;
    SeiteGeaendert = false;
    globalVelmarisk::TXLeistenZuordnen(*this, -1);
}

void FMStart::KommentarBox()
{
    textcontrol::TextControl *erste = ui->TXTEdit.value(1);
    if (!erste) {
        return;
    }
    if (ui->M_Edit[M::KommentarEinfuegen]->isChecked()) {
        Bildfenster().BoxenEntladen(false);
        erste->hide();
        erste->setText(QString());
        EditHakenSetzen(M::KommentarEinfuegen, false);
        return;
    }
    erste->setForeColor(255);
    if (RechtsklickX == 0) {
        RechtsklickX = kKommentarX;
    }
    if (RechtsklickY == 0) {
        RechtsklickY = kKommentarY;
    }
    runtime::TwipsRect r = erste->Rechteck();
    r.Left = int(RechtsklickX);
    r.Top = int(RechtsklickY);
    erste->setRechteck(r);
    erste->show();
    EditHakenSetzen(M::KommentarEinfuegen, true);
}

void FMStart::EingangsfaxBearbeiten()
{
    if (!globalVelmarisk::FaxSitzung) {
        // The original failed here on the missing session object.
        throw runtime::Laufzeitfehler(91,
                                      QStringLiteral("Keine Anmeldung am Faxserver: Objektvariable nicht festgelegt"));
    }
    frmFaxHintergrund &empfang = frmFaxHintergrundForm();
    empfang.ZurBearbeitung = true;
    // The background checks stay away while the list is open for editing.
    const auto zuruecksetzen = qScopeGuard([&empfang] { empfang.ZurBearbeitung = false; });
    bool intern = false;
    empfang.Empfangsueberpruefung(intern);
    runtime::ZeigeModal(empfang);
    BilderLaden(runtime::PfadVerbinden(runtime::TempVerzeichnis(),
                                       QStringLiteral("image") + cacheapi::Sitzungsdaten().Personalcode + empfang.NR),
                M::EingangsfaxBearbeiten);
}

void FMStart::ArchivfileBearbeiten()
{
    const QString zeile = cacheapi::Befehlszeile();
    if (zeile.isEmpty()) {
        // Nothing to open: the window stays in rich-text mode rather than in
        // no mode at all.
        ModusEintragVorbereiten(M::Normal);
        EditHakenSetzen(M::Normal, true);
        return;
    }
    Protokoll(kTag, QStringLiteral("Öffnen mit Anhang"), zeile);
    EditHakenSetzen(M::ArchivfileBearbeiten, true);
    globalVelmarisk::TXEinstellen(*this, false, true);
    const QString pfad = cacheapi::Ersetzen(zeile, QStringLiteral("\""), QString());
    const int seiten = FILE_::LoeadEditDockDB(Bildfenster(), pfad);
    if (seiten <= 0) {
        // The reader has told the user why and changed nothing; the window
        // stays in rich-text mode. The user's files stay too: the file that
        // could not be read may be one of them.
        Protokoll(kTag, QStringLiteral("Archivfile nicht gelesen"), pfad);
        ModusEintragVorbereiten(M::Normal);
        EditHakenSetzen(M::Normal, true);
        return;
    }
    ArchivSeitenlisteAufbauen(seiten);
}
