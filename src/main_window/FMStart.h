#pragma once
// The correspondence main window. Creating it builds every control of the
// window with its design geometry in twips; Form_Load starts the program.
// The controls live in the private FMStartUi; other windows reach the few
// they work with through the accessors below.

#include "forms/TwipsGeometrie.h"
#include "session/Archiv.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QTimer;
class AbfrageListe;
class VorlagenBausteine;
struct FMStartUi;
namespace druck {
class Druckerdialog;
}
namespace hauptfenster {
class Splash;
}
class frmAbout;
class frmProgrammverlauf;
class FileOpenQuelle;
class FMStartBildfenster;
class FMStartSendefenster;
class FMStartAdressfenster;
class FMStartPostfachfenster;
class FMStartTaktfenster;
namespace FILE_ {
class Bildfenster;
}
namespace korrespondenz {
class Sendeablauf;
}
namespace postfach {
class Postfachpruefung;
}
namespace mailtimer {
class Takt;
}
namespace mail {
class Imap;
class Smtp;
} // namespace mail
namespace textcontrol {
class TextControl;
class ButtonBar;
class Ruler;
class StatusBar;
} // namespace textcontrol

class FMStart : public QMainWindow
{
    Q_OBJECT
    // The send workflow and the window's side of it; first, since
    // SmtpFehlerText refers into the workflow.
    std::unique_ptr<FMStartSendefenster> m_sendefenster;
    std::unique_ptr<korrespondenz::Sendeablauf> m_senden;

public:
    // warteFenster: a wait window shown already while the window was built
    // (owned by the caller); without one the window has its own.
    explicit FMStart(QWidget *parent = nullptr, hauptfenster::Splash *warteFenster = nullptr);
    ~FMStart() override;

    // ---- start-up and shut-down ----
    // Runs the start-up; true when the window is ready to be shown, false
    // when the program ended during it (a cancelled log-in, a connection
    // given up). The command line is the session's (cacheapi::Befehlszeile).
    bool Form_Load();
    // Cancel set to 1 refuses; UnloadMode 2 = the desktop session ends,
    // 3 = the program is terminated from outside: no question then.
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Form_Unload();
    hauptfenster::Splash *WarteFenster() const { return m_splash; }

    // Closes the window as the desktop session's end (2) or a termination
    // from outside (3) does: without the question.
    void BeendenVonAussen(int unloadMode);

    // Pieces of the start-up: the feature switches "FAX_JN", "MAILS_JN",
    // "MAILE_JN" as read, and the menu captions with their key texts.
    void SchalterAnwenden(const QString &faxJN, const QString &mailsJN, const QString &maileJN);
    void MenueTexteSetzen();

    // ---- kind and circle ----
    void o_Art_Click(int Index);
    void o_KontoKreis_Click(int Index);

    // ---- layout ----
    void Form_Resize();
    void cmdBausteine_Click();
    bool BausteineGedrueckt() const;

    // ---- text-module panel ----
    void fld_Baustein_Click();
    void O_BausteinAuswahl_Click(int Index);
    void Form_GotFocus();
    void txtArtErmitteln();
    void txtStelleErmitteln();
    void txtStelle_LostFocus();
    void txtVorlageErmitteln();
    void txtVorlage_Click();
    int PanelTab() const { return m_panelTab; }

    // ---- menus ----
    void mDefBausteine_Click();
    void mDefVorlagen_Click();
    void M_File_Click(int Index);
    // The print dialog CmDialog1: its printer is also the one image documents go to.
    druck::Druckerdialog &CmDialog1();
    void cmbDruckvorschau_Click();
    void mLogin_Click();
    void M_Format_Click(int Index);
    void M_FaxServer_Click(int Index);
    // The mail timer; the fax checks switch it off while they run.
    QTimer *Timer1() const;
    void m_Mailbox_Click(int Index);
    void HilfeUeber_Click();
    void mProgrammverlauf_Click();
    void M_Rechts_Click(int Index);
    void Beenden_Click();

    // ---- edit menu and editing modes ----
    // Runs edit-menu command Index (FMStartMenue::Edit); the right-click
    // menu, the start-up timer (14) and the image loader (15) call it too.
    void M_edit_Click(int Index);
    // The last term of the find command; the default of the next one.
    QString EditorSuchbegriff;

    // ---- editor mouse and focus events ----
    void RTXT_GotFocus();
    void RTXT_Click();
    void RTXT_DblClick();
    // Button 1 left, 2 right; Shift bit 2 = Ctrl; X, Y twips on the page.
    void RTXT_MouseDown(int Button, int Shift, float X, float Y);
    void RTXT_Zoomed();
    void TXTEdit_Change(int Index);
    void TXTEdit_Activate(int Index);
    void TXTEdit_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void TXTEdit_Zoomed(int Index);
    // 0 "Textbox" (black), 1 "Kommentar" (red) for the box last pressed.
    void M_RechtsEditBox_Click(int Index);
    // Where the main editor was last right-clicked (twips); 0 = not yet.
    float RechtsklickX = 0;
    float RechtsklickY = 0;
    // The box on which the mouse was last pressed.
    int AktuelleTextbox = 0;

    // The cover page's thumbnail is selected, or there is none (no page loaded).
    bool DeckblattAusgewaehlt() const;
    // Rich-text mode: the edit-menu entry "&Normal" carries the check mark.
    bool NormalModus() const;

    // Page of the image document shown in the editor (0 = cover page).
    int AktuelleSeite = 0;
    // The shown page was changed since it was shown or saved.
    bool SeiteGeaendert = false;

    // ---- image-document pages ----
    // Loads a picture file (TIFF or PDF; "" asks with the open dialog) as a
    // new image document; Index is the edit-menu entry (11 scan, 12 fax).
    void BilderLaden(const QString &Datei, int Index);
    // Shows page Index of the source file as the editor's background,
    // turned by half a turn when Drehen. False when the page could not be
    // shown (the user was told).
    bool HintergrundBildLaden(int Index, bool Drehen);
    // Shows page nIndex, saving the page left when it was changed.
    void LEADImgList1_ItemSelected(int nIndex);
    void TimerFocusNachBildLaden_Timer();
    // The picture file of the open document.
    QString Quelldatei() const { return m_quelldatei; }
    // The controls the image-document procedures (FILE_) work on.
    FILE_::Bildfenster &Bildfenster();

    // ---- mail timer and mailbox check ----
    void Timer1_Timer();
    void mStatusMail_Click();
    // 0 is the heading "Anwesend sind ..", 1 and up the watched mailboxes.
    void mUser_Click(int Index);
    // The IMAP control the mailbox check logs on with.
    mail::Imap &Imap1() const { return *m_imap1; }
    // Ticks since the last periodic send check (0 to 61).
    int SendePruefZaehler() const;
    // What a tick asks of the fax checks: the background fax window's own
    // unless a test puts others in.
    struct FaxPruefer {
        std::function<bool()> ZurBearbeitung;
        std::function<void()> Sendeueberpruefung;
        std::function<void()> Empfangsueberpruefung;
    };
    void setzeFaxPruefer(FaxPruefer pruefer);

    // ---- recipient, letter head, insertions ----
    // Fills the current kind's address boxes from the account in txt_KKRNr.
    void Adressdaten();
    // The dial text of a fax number: digits only, without the own area
    // code; "FaxNummer" for an empty number or "0".
    QString Faxnummer(const QString &Nummer);
    // Key codes and shift state as the window passes them: 13 Enter,
    // 36 Home; shift 1 Shift, 2 Ctrl, 4 Alt.
    void txt_KKRNr_KeyUp(int KeyCode, int Shift);
    void b_KKRSuche_Click();
    void cmb_AdzuHanden_LostFocus(int Index);
    void txt_Betreff_KeyUp(int KeyCode, int Shift);
    // Rebuilds the letter head in RTXT's header and sets the distances.
    void BriefkopfEinfuegen();
    // 0 text module, 1 template, 2 salutation, 3 signature.
    void b_Einfuegen_Click(int Index);

    // ---- sending (korrespondenz::Sendeablauf does the work) ----
    // The send button: completeness check, document number, the question of
    // the kind, then fax sending, mail sending or the hand-over.
    void cmdSend_Click();
    // VollständigAusgefüllt: writes the page files still missing (after
    // asking) and the document file; false when the user declined, the
    // subject is missing (rich-text mode) or a file could not be written.
    bool VollstaendigAusgefuellt();
    // ÜbergabeZumDokumentRenderingFürArchiv: prints when Drucken, packs the
    // document file into the user's zip file and deletes it, writes the
    // rendering job unless OhneDruckauftrag, and registers the piece with
    // the archive under Dokumentstatus when BelegNummer is not empty. A zip
    // file that cannot be written holds the piece back in the archive
    // outbox with its document file; hand-overs held back earlier are
    // delivered first.
    void
    UebergabeZumDokumentRenderingFuerArchiv(const QString &BelegNummer, bool Drucken, bool OhneDruckauftrag,
                                            const QString &Dokumentstatus = globalVelmarisk::archivwert::Versendet);
    // Sends the rich-text piece as a fax through the program's fax session,
    // stores its fax record and hands it over without a rendering job.
    void faxSenden();

    // ---- mail sending ----
    // Sends the rich-text piece's plain text to the mail box's address over
    // SMTP and hands it over once the server accepted it.
    void MailSenden();
    // The progress handler of Smtp1: logs the transfer and keeps the first
    // error reply of a send in SmtpFehlerText.
    void Smtp1_progress(int Method, int Status, const QString &Reply, qint64 Transferred, qint64 Total);
    // German texts of the control's method and status codes.
    static QString TranslateMethod(int Code);
    static QString TranslateStatus(int Code);
    // The SMTP control (made on first use).
    mail::Smtp &Smtp1();
    // The first error reply of the send under way; "" once it was shown.
    QString &SmtpFehlerText;

    // ---- controls other windows work with ----
    // The main editor, the off-screen editor of the document functions and
    // the floating boxes over each (numbered from 1; element 0 unused).
    textcontrol::TextControl *RTXT() const;
    textcontrol::TextControl *DummyTxt() const;
    const QList<textcontrol::TextControl *> &TXTEdit() const;
    const QList<textcontrol::TextControl *> &DummyBoxTxt() const;
    // The bars the editor set-up binds to the editor being worked in.
    textcontrol::ButtonBar *TXButtonBar1() const;
    textcontrol::Ruler *TXRuler1() const;
    textcontrol::StatusBar *TXStatusBar1() const;
    // The page thumbnails of an image document.
    QListWidget *LEADImgList1() const;
    // The presence sub-menu that holds the watched mailboxes.
    QMenu *mAnwesenheit() const;
    // What an image document file stores and restores: kind and circle
    // options, account number, subject and the address block of each kind
    // (indexed by the kind; nullptr where a kind has no such box).
    QRadioButton *o_Art(int index) const;
    QRadioButton *o_KontoKreis(int index) const;
    QLineEdit *txt_KKRNr() const;
    QLineEdit *txt_Betreff() const;
    QLineEdit *txt_AdName(int art) const;
    QComboBox *cmb_AdzuHanden(int art) const;
    QLineEdit *txt_AdFaxnummer(int art) const;
    QLineEdit *txt_AdKurzAnrede(int art) const;
    QLineEdit *txt_AdStrasse(int art) const; // txt_AdStraße
    QLineEdit *txt_AdPLZ(int art) const;
    QLineEdit *txt_AdOrt(int art) const;
    QLineEdit *txt_AdEMail(int art) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend struct FMStartTestzugang; // the tests reach every control
    friend class FMStartBildfenster;
    friend class FMStartSendefenster;
    friend class FMStartAdressfenster;
    friend class FMStartPostfachfenster;
    friend class FMStartTaktfenster;
    void BildSeitenlisteAufbauen(const QString &datei);
    void BildMenuesSetzen(bool anlage);
    void MenueVerbinden();
    // The panel's lists and the models they show.
    void PanelListenAnlegen();
    void Startparameter();
    void EditorEinstellen(bool bildBearbeiten, bool kopfUndFuss);
    // Page height and width (twips) on RTXT and DummyTxt.
    void SeiteEinrichten();
    // Size and place of the window when it is not maximised.
    void NormaleGroesseSetzen();
    void TimerArchivFileLaden_Timer();
    void MailTimerVerbinden();

    // Edit menu: the command of one index, the mode marks, the modes.
    void EditBefehl(int Index);
    void EditFehler(int Index, const QString &beschreibung);
    // The editor the clipboard commands work on: the box being typed in, else RTXT.
    textcontrol::TextControl &ClipZiel();
    void ModusEintragVorbereiten(int Index);
    void EditHakenSetzen(int Index, bool gesetzt);
    void RichtextModus();
    void KommentarBox();
    void EingangsfaxBearbeiten();
    void ArchivfileBearbeiten();
    void ArchivSeitenlisteAufbauen(int seiten);
    // The events of a floating box reach the handlers with its index.
    void BoxEreignisseVerbinden(textcontrol::TextControl *box);
    void EditorEreignisseVerbinden();

    void AdressfelderVerbinden();
    void EinfuegeStelleWaehlen();

    void DruckOhneArchiv();

    void SendenVerbinden();
    void DruckvorschauZeigen();

    std::unique_ptr<FMStartUi> ui;
    std::unique_ptr<FMStartBildfenster> m_bildfenster;
    QString m_quelldatei;
    AbfrageListe *m_arten = nullptr;
    AbfrageListe *m_stellen = nullptr;
    AbfrageListe *m_stellenBez = nullptr;
    AbfrageListe *m_vorlagen = nullptr;
    VorlagenBausteine *m_vorlagenBausteine = nullptr;
    std::unique_ptr<druck::Druckerdialog> m_cmDialog1;
    hauptfenster::Splash *m_splash = nullptr;
    FileOpenQuelle *m_ddeQuelle = nullptr;
    int m_panelTab = 1;
    int m_unloadMode = 0;
    double m_seitenHoehe = 0;
    double m_seitenBreite = 0;
    bool m_entladen = false;
    bool m_schonGezeigt = false;
    bool m_geladen = false; // Form_Load has finished: unloading cleans up
    mail::Imap *m_imap1 = nullptr;
    FaxPruefer m_faxPruefer;
    std::unique_ptr<FMStartPostfachfenster> m_postfachfenster;
    std::unique_ptr<postfach::Postfachpruefung> m_postfach;
    std::unique_ptr<FMStartTaktfenster> m_taktfenster;
    std::unique_ptr<mailtimer::Takt> m_takt;
    QPointer<frmAbout> m_about;
    QPointer<frmProgrammverlauf> m_verlauf;
};
