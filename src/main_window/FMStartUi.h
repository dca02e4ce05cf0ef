#pragma once
// The controls of the main window FMStart, private to it: FMStart owns one
// and other windows reach what they may through FMStart's accessors. The
// controls keep the names of the original form; control arrays are arrays
// here, indexed as there (unused elements are nullptr).

#include "imagingwidgets/Bildliste.h"

#include <QList>
#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMainWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;
class Register;
namespace imaging {
class Oeffnendialog;
} // namespace imaging
namespace textcontrol {
class TextControl;
class ButtonBar;
class Ruler;
class StatusBar;
} // namespace textcontrol

struct FMStartUi {
    // Creates every control with its design geometry in twips, the menus
    // with their captions, keys and first states, and the timers.
    void aufbauen(QMainWindow &fenster);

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
    QListView *lstBausteine = nullptr;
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
    imaging::Bildliste *LEADImgList1 = nullptr;
    imaging::Oeffnendialog *LEADDlg1 = nullptr;
    // Floating boxes over RTXT, numbered from 1 without gaps; element 0 unused.
    QList<textcontrol::TextControl *> TXTEdit;
    textcontrol::TextControl *DummyTxt = nullptr;  // off-screen background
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
    std::array<QAction *, 21> M_Edit{}; // FMStartMenue::Edit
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

private:
    void obereLeisteAufbauen();
    void adressrahmenAufbauen();
    void panelAufbauen();
    void editorrahmenAufbauen();
    void zeitgeberAnlegen();
    void menuesAufbauen();

    QMainWindow *m_fenster = nullptr;
};
