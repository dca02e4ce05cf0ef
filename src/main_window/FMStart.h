#pragma once
// The correspondence main window. Creating it builds every control of the
// window with its design geometry in twips; Form_Load starts the program.
// Controls keep the names of the original form; control arrays are arrays
// here, indexed as there (unused elements are nullptr).

#include "forms/TwipsGeometrie.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class Register;
namespace druck {
class Druckerdialog;
}
class Splash;
class FileOpenQuelle;
namespace textcontrol {
class TextControl;
class ButtonBar;
class Ruler;
class StatusBar;
} // namespace textcontrol

class FMStart : public QMainWindow
{
    Q_OBJECT
public:
    explicit FMStart(QWidget *parent = nullptr);
    ~FMStart() override;

    // ---- start-up and shut-down ----
    // Runs the start-up; true when the window is ready to be shown. A
    // cancelled log-in or a failed connection ends the program inside the
    // log-in. The command line is the session's (cacheapi::Befehlszeile).
    bool Form_Load();
    // Cancel set to 1 refuses; UnloadMode 2 = the desktop session ends,
    // 3 = the program is terminated from outside: no question then.
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Form_Unload();
    Splash *WarteFenster() const { return m_splash; }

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
    void m_Mailbox_Click(int Index);
    void HilfeUeber_Click();
    void mProgrammverlauf_Click();
    void M_Rechts_Click(int Index);
    void Beenden_Click();

    // The cover page's thumbnail is selected, or there is none (no page loaded).
    bool DeckblattAusgewaehlt() const;
    // Rich-text mode: the edit-menu entry "&Normal" carries the check mark.
    bool NormalModus() const;

    // Page of the image document shown in the editor (0 = cover page).
    int AktuelleSeite = 0;

    // ---- controls ----
    QWidget *Flaeche = nullptr; // the inner area (ScaleWidth x ScaleHeight)

    QGroupBox *fr_Art = nullptr;
    std::array<QRadioButton *, 3> o_Art{};
    QGroupBox *fr_KontoKreis = nullptr;
    std::array<QRadioButton *, 2> o_KontoKreis{};
    QLineEdit *txt_KKRNr = nullptr;
    QPushButton *b_KKRSuche = nullptr;
    QPushButton *cmdSend = nullptr;
    QPushButton *cmbUser = nullptr;
    QPushButton *cmbDruckvorschau = nullptr;
    QPushButton *cmdBausteine = nullptr;

    // Address frames, one per kind; the boxes are indexed by the kind.
    std::array<QGroupBox *, 3> fr_Adresse{};
    std::array<QLineEdit *, 3> txt_AdName{};
    std::array<QLineEdit *, 3> txt_AdAnrede{};
    std::array<QLineEdit *, 3> txt_AdKurzAnrede{};
    std::array<QComboBox *, 3> cmb_AdzuHanden{};
    std::array<QLineEdit *, 3> txt_AdStrasse{}; // txt_AdStraße
    std::array<QLineEdit *, 3> txt_AdPLZ{};
    std::array<QLineEdit *, 3> txt_AdOrt{};
    std::array<QLineEdit *, 3> txt_AdEMail{};
    QGroupBox *fr_Faxnummern = nullptr;
    std::array<QLineEdit *, 1> txt_AdFaxnummer{};
    QLineEdit *txt_AdFaxnummerFa = nullptr;
    QLineEdit *txt_AdFaxnummerLa = nullptr;
    QLineEdit *txt_AdFaxnummerK = nullptr;
    QLabel *lbl_Sendenummer = nullptr;
    std::array<QPushButton *, 4> b_Einfuegen{}; // b_Einfügen

    // Text-module and template panel (frames 1 templates, 2 modules).
    Register *fld_Baustein = nullptr;
    std::array<QGroupBox *, 3> fr_Bausteine{};
    QComboBox *txtArt = nullptr;
    QComboBox *txtStelle = nullptr;
    QComboBox *txtStelleBez = nullptr;
    QComboBox *txtVorlage = nullptr;
    QListWidget *lstBausteine = nullptr;
    std::array<QLineEdit *, 2> txtFirma{};
    std::array<QLineEdit *, 2> txtPersonal{};
    std::array<QGroupBox *, 2> fr_Bausteinauswahl{};
    std::array<QRadioButton *, 4> O_BausteinAuswahl{};

    QGroupBox *fr_Betreff = nullptr;
    QLineEdit *txt_Betreff = nullptr;

    QGroupBox *fr_Edit = nullptr;
    textcontrol::ButtonBar *TXButtonBar1 = nullptr;
    textcontrol::Ruler *TXRuler1 = nullptr;
    textcontrol::StatusBar *TXStatusBar1 = nullptr;
    textcontrol::TextControl *RTXT = nullptr;
    QLabel *ImgLstFileName = nullptr;
    QListWidget *LEADImgList1 = nullptr;
    // Floating boxes over RTXT, numbered from 1 without gaps; element 0 unused.
    QList<textcontrol::TextControl *> TXTEdit;
    textcontrol::TextControl *DummyTxt = nullptr; // off-screen background
    QList<textcontrol::TextControl *> DummyBoxTxt; // its boxes, numbered like TXTEdit

    QTimer *Timer1 = nullptr;
    QTimer *TimerArchivFileLaden = nullptr;
    QTimer *TimerFocusNachBildLaden = nullptr;

    // ---- menus ----
    QMenu *Datei = nullptr;
    QAction *mDefBausteine = nullptr;
    QAction *mDefVorlagen = nullptr;
    std::array<QAction *, 9> M_File{}; // 6, 7, 8
    QAction *mLogin = nullptr;
    QAction *Beenden = nullptr;
    QMenu *H_Edit = nullptr;
    std::array<QAction *, 21> M_Edit{};
    QMenu *H_Format = nullptr;
    std::array<QAction *, 3> M_Format{};
    QMenu *H_FaxServer = nullptr;
    std::array<QAction *, 5> M_FaxServer{};
    QMenu *H_MailServer = nullptr;
    std::array<QAction *, 5> m_Mailbox{};
    QMenu *mAnwesenheit = nullptr;
    QAction *mStatusMail = nullptr;
    QMenu *Hilfe = nullptr;
    QAction *HilfeUeber = nullptr;
    QAction *mProgrammverlauf = nullptr;
    QMenu *Rechtsklick = nullptr;
    std::array<QAction *, 21> M_Rechts{};
    QMenu *RechtsKlickEditBox = nullptr;
    std::array<QAction *, 2> M_RechtsEditBox{};
    // mUser(0) is the heading; the watched mailboxes follow.
    QList<QAction *> mUser() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void SteuerelementeAufbauen();
    void AdressrahmenAufbauen();
    void PanelAufbauen();
    void EditorrahmenAufbauen();
    void MenuesAufbauen();
    void MenueVerbinden();
    void Startparameter();
    void EditorEinstellen(bool bildBearbeiten, bool kopfUndFuss);
    // Page height and width (twips) on RTXT and DummyTxt.
    void SeiteEinrichten();
    // Size and place of the window when it is not maximised.
    void NormaleGroesseSetzen();
    void TimerArchivFileLaden_Timer();

    void DruckOhneArchiv();
    void DruckvorschauZeigen();

    std::unique_ptr<druck::Druckerdialog> m_cmDialog1;
    Splash *m_splash = nullptr;
    FileOpenQuelle *m_ddeQuelle = nullptr;
    int m_panelTab = 1;
    int m_unloadMode = 0;
    double m_seitenHoehe = 0;
    double m_seitenBreite = 0;
    bool m_entladen = false;
    bool m_schonGezeigt = false;
};
