/*
 * Implements the main window's start and the handlers for the kind of correspondence, the account
 * circle, the layout, the text-module panel and closing. The constructor builds the send workflow,
 * the controls and the helper windows. It also hands the voucher-link dialog and the fax windows
 * their links into this window. Layout always goes through Form_Resize, which reads the current
 * twips geometries, has FMStartLayout::Berechnen place them and writes the results back. The
 * surface's resize, a change of window state, o_Art_Click and cmdBausteine_Click all call it.
 * Closing runs closeEvent, then Form_QueryUnload, then Form_Unload; m_unloadMode carries whether
 * the question is asked.
 */
#include "main_window/FMStart.h"

#include "fax_mail_forms/frmFaxHintergrund.h"
#include "main_window/FMStartBildfenster.h"
#include "main_window/FMStartMenue.h"
#include "main_window/FMStartPostfachfenster.h"
#include "main_window/FMStartSendefenster.h"
#include "main_window/FMStartUi.h"
#include "main_window/PanelListen.h"

#include "druck/Druckerdialog.h"
#include "korrespondenz/Sendeablauf.h"
#include "lookups/frmMatch.h"
#include "mail/Imap.h"

#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"
#include "main_window/FileOpenQuelle.h"
#include "main_window/Korrespondenzart.h"
#include "main_window/Layout.h"
#include "main_window/Register.h"
#include "main_window/Splash.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "settings/Einstellungen.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

// m_senden is built on m_sendefenster, and SmtpFehlerText binds to a member of m_senden, so both
// depend on the order of the declarations. ui is still null while the initialiser list runs.
FMStart::FMStart(QWidget *parent, hauptfenster::Splash *warteFenster)
    : QMainWindow(parent)
    , m_sendefenster(std::make_unique<FMStartSendefenster>(*this))
    , m_senden(std::make_unique<korrespondenz::Sendeablauf>(*m_sendefenster, m_sendefenster->Nachfrage()))
    , SmtpFehlerText(m_senden->SmtpFehlerText)
{
    setObjectName(QStringLiteral("FMStart"));
    // The program's windows speak German down to Qt's own texts ("Strg+P"),
    // and its end closes them in the reverse order of their opening.
    runtime::DeutscheQtTexteLaden();
    runtime::FensterfolgeVerfolgen();
    setWindowTitle(QStringLiteral("TOLVAR"));
    // The design geometry was drawn for an 8-point dialog font.
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    ui = std::make_unique<FMStartUi>();
    ui->aufbauen(*this);
    // The surface's Resize events reach eventFilter, which runs Form_Resize.
    ui->Flaeche->installEventFilter(this);
    PanelListenAnlegen();
    MenueVerbinden();
    m_bildfenster = std::make_unique<FMStartBildfenster>(*this);
    EditorEreignisseVerbinden();
    AdressfelderVerbinden();
    SendenVerbinden();

    // Without a caller's wait window, one parented to this window is made, and Qt deletes it
    // together with the window.
    m_splash = warteFenster ? warteFenster : new hauptfenster::Splash(this);
    // This runs after the UI is built, because the height uses the menu bar's size hint.
    NormaleGroesseSetzen();

    m_ddeQuelle = new FileOpenQuelle(this);

    // The voucher-link dialog takes the account number from here when it loads.
    frmMatch::setzeHauptfensterKonto(
        [kontoNr = QPointer<QLineEdit>(ui->txt_KKRNr)] { return kontoNr ? kontoNr->text() : QString(); });
    // The fax checks own their boxes through this window and pause its mail timer.
    FaxFensterEinrichten(this, ui->Timer1);

    // The desktop session ends: the windows close without the question.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_unloadMode = 2; });
}

// The account source given to frmMatch in the constructor is withdrawn together with the window.
FMStart::~FMStart() { frmMatch::setzeHauptfensterKonto({}); }

textcontrol::TextControl *FMStart::RTXT() const { return ui->RTXT; }
textcontrol::TextControl *FMStart::DummyTxt() const { return ui->DummyTxt; }
const QList<textcontrol::TextControl *> &FMStart::TXTEdit() const { return ui->TXTEdit; }
const QList<textcontrol::TextControl *> &FMStart::DummyBoxTxt() const { return ui->DummyBoxTxt; }
textcontrol::ButtonBar *FMStart::TXButtonBar1() const { return ui->TXButtonBar1; }
textcontrol::Ruler *FMStart::TXRuler1() const { return ui->TXRuler1; }
textcontrol::StatusBar *FMStart::TXStatusBar1() const { return ui->TXStatusBar1; }
QListWidget *FMStart::LEADImgList1() const { return ui->LEADImgList1; }
QMenu *FMStart::mAnwesenheit() const { return ui->mAnwesenheit; }

namespace {
// Element i of a control array; nullptr outside it.
template<class T, std::size_t N>
T *ElementOderNull(const std::array<T *, N> &feld, int i)
{
    // Negative indexes are checked before the cast, so -1 gives nullptr rather than a huge index.
    // With three elements, index 3 also gives nullptr.
    return i >= 0 && static_cast<std::size_t>(i) < N ? feld[static_cast<std::size_t>(i)] : nullptr;
}
} // namespace

QRadioButton *FMStart::o_Art(int index) const { return ElementOderNull(ui->o_Art, index); }
QRadioButton *FMStart::o_KontoKreis(int index) const { return ElementOderNull(ui->o_KontoKreis, index); }
QLineEdit *FMStart::txt_KKRNr() const { return ui->txt_KKRNr; }
QLineEdit *FMStart::txt_Betreff() const { return ui->txt_Betreff; }
QLineEdit *FMStart::txt_AdName(int art) const { return ElementOderNull(ui->txt_AdName, art); }
QComboBox *FMStart::cmb_AdzuHanden(int art) const { return ElementOderNull(ui->cmb_AdzuHanden, art); }
QLineEdit *FMStart::txt_AdFaxnummer(int art) const { return ElementOderNull(ui->txt_AdFaxnummer, art); }
QLineEdit *FMStart::txt_AdKurzAnrede(int art) const { return ElementOderNull(ui->txt_AdKurzAnrede, art); }
QLineEdit *FMStart::txt_AdStrasse(int art) const { return ElementOderNull(ui->txt_AdStrasse, art); }
QLineEdit *FMStart::txt_AdPLZ(int art) const { return ElementOderNull(ui->txt_AdPLZ, art); }
QLineEdit *FMStart::txt_AdOrt(int art) const { return ElementOderNull(ui->txt_AdOrt, art); }
QLineEdit *FMStart::txt_AdEMail(int art) const { return ElementOderNull(ui->txt_AdEMail, art); }

bool FMStart::NormalModus() const { return ui->M_Edit[FMStartMenue::Normal]->isChecked(); }

bool FMStart::DeckblattAusgewaehlt() const
{
    // With no thumbnails, item(0) is null, and that counts as the cover page.
    const QListWidgetItem *deckblatt = ui->LEADImgList1->item(0);
    return !deckblatt || deckblatt->isSelected();
}

bool FMStart::BausteineGedrueckt() const { return ui->cmdBausteine->isChecked(); }

// ---------------------------------------------------------------- kind and circle

void FMStart::o_Art_Click(int Index)
{
    Protokoll(QStringLiteral("fmstart.o_art_Click"), QStringLiteral("Index"), QString::number(Index));
    // A letter starts on the cover page. With another page shown, go there
    // through the page list: that saves the page left to its own file; only
    // renumbering it would save its boxes over the cover page later.
    if (Index == Korrespondenzart::Brief && AktuelleSeite != 0 && !NormalModus() && ui->LEADImgList1->Count() > 0) {
        // This runs before AktuelleSeite is reset below, so the page list still sees the page
        // being left.
        LEADImgList1_ItemSelected(0);
    }
    bool bearbeiten = !NormalModus();
    // From here on a failing step is skipped; none of ours can throw.
    if (DeckblattAusgewaehlt()) {
        // On the cover page the editor is set up for text, not for editing an image.
        bearbeiten = false;
    }
    settings::SaveSetting(QStringLiteral("Velmarisk"), QStringLiteral("Environment"), QStringLiteral("Art"),
                          QString::number(Index));

    const bool gedrueckt = BausteineGedrueckt();
    auto &werte = Werte();
    // An index outside 0 to 2 still saves the setting, reloads the account and moves the frame
    // tops. It leaves the kind, the texts and the editor as they were, and the function returns at
    // the minimised check below.
    if (Index >= 0 && Index <= 2) {
        if (Index == Korrespondenzart::Brief) {
            AktuelleSeite = 0;
        }
        const auto texte = Korrespondenzart::Texte(Index);
        Protokoll(QStringLiteral("fmstart.o_art_Click"), QStringLiteral("Index"), texte.logText);
        werte.Versandart = static_cast<unsigned char>(Index);
        for (int i = 0; i < 3; ++i) {
            // Exactly one address frame, the new kind's, is shown, and none while the text-module
            // button is pressed.
            ui->fr_Adresse[i]->setVisible(i == Index && !gedrueckt);
        }
        ui->cmdSend->setText(texte.cmdSend);
        ui->fr_Betreff->setTitle(texte.fr_Betreff);
        ui->fr_Edit->setTitle(texte.fr_Edit);
        // The letter on its cover page (or with no pages) carries the letter head.
        const bool kopfUndFuss = Index == Korrespondenzart::Brief && DeckblattAusgewaehlt();
        EditorEinstellen(bearbeiten, kopfUndFuss);
    }
    Protokoll(QStringLiteral("fmstart.o_art_Click"), QStringLiteral("Allgemeineeinstellungen"), QString());

    const QString konto = ui->txt_KKRNr->text();
    // An empty account and "0" both count as no account, so no address is loaded.
    if (!konto.isEmpty() && konto != QLatin1String("0")) {
        // The address of the new kind, without inserting the salutation.
        txt_KKRNr_KeyUp(13, 1);
    }

    // The order matters: fr_Bausteine[2] copies the new top of fr_Bausteine[1], and fr_Edit is
    // placed below the new top plus height of fr_Betreff.
    const auto fld = runtime::twipsGeometrie(ui->fld_Baustein);
    runtime::setzeTop(ui->fr_Bausteine[1], FMStartLayout::BausteinRahmenTop(fld));
    runtime::setzeTop(ui->fr_Bausteine[2], runtime::twipsGeometrie(ui->fr_Bausteine[1]).Top);
    runtime::setzeTop(ui->fr_Betreff, FMStartLayout::BetreffTop(fld, gedrueckt));
    runtime::setzeTop(ui->fr_Edit,
                      runtime::twipsGeometrie(ui->fr_Betreff).Top + runtime::twipsGeometrie(ui->fr_Betreff).Height);

    if (isMinimized() || Index < 0 || Index > 2) {
        return;
    }
    Form_Resize();
    // Index is 0 to 2 here, so fr_Adresse[Index] and txt_AdAnrede[Index] exist.
    runtime::setzeTwipsGeometrie(ui->b_Einfuegen[2],
                                 FMStartLayout::AnredeKnopf(runtime::twipsGeometrie(ui->b_Einfuegen[2]),
                                                            runtime::twipsGeometrie(ui->fr_Adresse[Index]),
                                                            runtime::twipsGeometrie(ui->txt_AdAnrede[Index])));
}

void FMStart::o_KontoKreis_Click(int Index)
{
    settings::SaveSetting(QStringLiteral("Velmarisk"), QStringLiteral("Environment"), QStringLiteral("KontoKreis"),
                          QString::number(Index));
    const QString kreis = Korrespondenzart::KontoKreisKennung(Index);
    // An index without a circle code still saves the setting but keeps the current circle.
    if (!kreis.isEmpty()) {
        Werte().AktKontoKreis = kreis;
    }
}

// ---------------------------------------------------------------- layout

void FMStart::Form_Resize()
{
    // A minimised window has no usable size, so the layout would be computed from it.
    if (isMinimized()) {
        return;
    }
    const double dpi = runtime::dpiVon(ui->Flaeche);
    FMStartLayout::Eingaben e;
    e.scaleWidth = runtime::pixelZuTwips(ui->Flaeche->width(), dpi);
    e.scaleHeight = runtime::pixelZuTwips(ui->Flaeche->height(), dpi);
    e.bausteineGedrueckt = BausteineGedrueckt();
    // isHidden reads the list's own hide flag; isVisible would be false before the window is first
    // shown.
    e.seitenlisteSichtbar = !ui->LEADImgList1->isHidden();
    e.fld_Baustein = runtime::twipsGeometrie(ui->fld_Baustein);
    e.fr_Betreff = runtime::twipsGeometrie(ui->fr_Betreff);
    e.txt_Betreff = runtime::twipsGeometrie(ui->txt_Betreff);
    e.fr_Edit = runtime::twipsGeometrie(ui->fr_Edit);
    e.TXButtonBar1 = runtime::twipsGeometrie(ui->TXButtonBar1);
    e.TXRuler1 = runtime::twipsGeometrie(ui->TXRuler1);
    e.ImgLstFileName = runtime::twipsGeometrie(ui->ImgLstFileName);
    e.LEADImgList1 = runtime::twipsGeometrie(ui->LEADImgList1);
    e.RTXT = runtime::twipsGeometrie(ui->RTXT);
    e.TXStatusBar1 = runtime::twipsGeometrie(ui->TXStatusBar1);

    // Berechnen works only on these inputs; fld_Baustein and the address frames are not placed
    // here.
    const auto r = FMStartLayout::Berechnen(e);
    runtime::setzeTwipsGeometrie(ui->fr_Betreff, r.fr_Betreff);
    runtime::setzeTwipsGeometrie(ui->txt_Betreff, r.txt_Betreff);
    runtime::setzeTwipsGeometrie(ui->fr_Edit, r.fr_Edit);
    runtime::setzeTwipsGeometrie(ui->TXButtonBar1, r.TXButtonBar1);
    runtime::setzeTwipsGeometrie(ui->TXRuler1, r.TXRuler1);
    runtime::setzeTwipsGeometrie(ui->RTXT, r.RTXT);
    runtime::setzeTwipsGeometrie(ui->LEADImgList1, r.LEADImgList1);
    runtime::setzeTwipsGeometrie(ui->ImgLstFileName, r.ImgLstFileName);
    runtime::setzeTwipsGeometrie(ui->TXStatusBar1, r.TXStatusBar1);
}

void FMStart::cmdBausteine_Click()
{
    // A checked button hides the panel, all address frames and the salutation button; an unchecked
    // one shows them again.
    if (BausteineGedrueckt()) {
        ui->fld_Baustein->hide();
        ui->fr_Bausteine[1]->hide();
        ui->fr_Bausteine[2]->hide();
        for (QGroupBox *fr : ui->fr_Adresse) {
            fr->hide();
        }
        ui->b_Einfuegen[2]->hide();
    } else {
        ui->fld_Baustein->show();
        // The tab frames were hidden, so fld_Baustein_Click does not return early: it shows the
        // current tab's frame and reloads its lists.
        fld_Baustein_Click();
        const int art = Werte().Versandart;
        for (int i = 0; i < 3; ++i) {
            if (i == art) {
                ui->fr_Adresse[i]->show();
            }
        }
        ui->b_Einfuegen[2]->show();
    }
    Form_Resize();
}

// ---------------------------------------------------------------- panel tabs and owner

void FMStart::fld_Baustein_Click()
{
    const int tab = ui->fld_Baustein->Tab();
    // Only tabs 1 and 2 have a frame; other tab values do nothing.
    if (tab < 1 || tab > 2) {
        return;
    }
    // Clicking the tab that is already shown reloads nothing.
    if (tab == m_panelTab && !ui->fr_Bausteine[m_panelTab]->isHidden()) {
        return;
    }
    // m_panelTab starts at 1, so the first switch hides frame 1.
    if (m_panelTab >= 1 && m_panelTab <= 2) {
        ui->fr_Bausteine[m_panelTab]->hide();
    }
    ui->fr_Bausteine[tab]->show();
    ui->fr_Bausteine[tab]->raise();
    m_panelTab = tab;
    // Tab 1 empties the template modules and filters on the user's code (option 3). Tab 2 shows
    // all entries (option 0).
    if (tab == 1) {
        m_vorlagenBausteine->clear();
        ui->O_BausteinAuswahl[3]->setChecked(true);
        O_BausteinAuswahl_Click(3);
    } else {
        ui->O_BausteinAuswahl[0]->setChecked(true);
        O_BausteinAuswahl_Click(0);
    }
}

void FMStart::O_BausteinAuswahl_Click(int Index)
{
    auto &werte = Werte();
    // Options 0 and 2 mean all users, 1 and 3 the session's personnel code. Any other index keeps
    // the filter but still refreshes both boxes and both lists.
    if (Index == 0 || Index == 2) {
        werte.PersonalFilter = QStringLiteral("ALLE");
    } else if (Index == 1 || Index == 3) {
        werte.PersonalFilter = cacheapi::Sitzungsdaten().Personalcode;
    }
    ui->txtPersonal[0]->setText(werte.PersonalFilter);
    ui->txtPersonal[1]->setText(werte.PersonalFilter);
    txtArtErmitteln();
    txtVorlageErmitteln();
}

void FMStart::Form_GotFocus()
{
    const QString &filter = Werte().PersonalFilter;
    // An empty filter means no option was chosen yet, so activating the window changes nothing.
    if (filter.isEmpty()) {
        return;
    }
    const int index = filter == QLatin1String("ALLE") ? 0 : 1;
    // The lists reload only when the option has to change, not on every activation.
    if (!ui->O_BausteinAuswahl[index]->isChecked()) {
        ui->O_BausteinAuswahl[index]->setChecked(true);
        O_BausteinAuswahl_Click(index);
    }
}

// ---------------------------------------------------------------- shut-down

void FMStart::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    // Session end (2) and termination from outside (3) are never refused.
    if (UnloadMode == 2 || UnloadMode == 3) {
        Cancel = 0;
    } else {
        const QString frage =
            QStringLiteral("Wollen Sie das Programm verlassen?\r\n\r\n(Wenn Sie das Programm verlassen "
                           "werden Sie keine Benachrichtigungen über \r\n neue Email und Faxe erhalten.)");
        // Answering No keeps the program running minimised. It returns before the mailbox check is
        // stopped, so that check goes on.
        if (runtime::MsgBox(frage, runtime::vbYesNo, QStringLiteral("Beenden")) == runtime::vbNo) {
            Cancel = 1;
            showMinimized();
            return;
        }
    }
    // A running mailbox check ends with the log-on it waits for: no further
    // mailbox is tried while the window closes.
    m_postfach->Beenden();
    // Logoff comes after Beenden, so the check ends with the log-on it is waiting for rather than
    // trying another mailbox.
    Imap1().Logoff();
}

void FMStart::closeEvent(QCloseEvent *event)
{
    // m_entladen is set once unloading began, and later close events are then accepted without
    // running Form_Unload again.
    if (m_entladen) {
        event->accept();
        return;
    }
    // The program is ending already (log-in cancelled, connection given up):
    // no question whose "Nein" could not keep it; a started window still
    // cleans up.
    if (cacheapi::ProgrammEndet()) {
        event->accept();
        m_entladen = true;
        // If Form_Load never finished, there is nothing to clean up.
        if (m_geladen) {
            Form_Unload();
        }
        return;
    }
    int cancel = 0;
    Form_QueryUnload(cancel, m_unloadMode);
    // The mode is reset after each attempt, so only the close that set it goes without the
    // question; the user's next close asks again.
    m_unloadMode = 0;
    if (cancel != 0) {
        // The window stays open, already minimised by Form_QueryUnload.
        event->ignore();
        return;
    }
    event->accept();
    m_entladen = true;
    Form_Unload();
}

void FMStart::BeendenVonAussen(int unloadMode)
{
    // The mode has to be set before close(), because closeEvent reads it.
    m_unloadMode = unloadMode;
    close();
}

bool FMStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Flaeche && event->type() == QEvent::Resize) {
        Form_Resize();
    } else if (watched == ui->txtStelle && event->type() == QEvent::FocusOut) {
        // Its own drop-down list and a switch to another window take the
        // focus only for a while: the focus has not gone to another control.
        const auto grund = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *neu = QApplication::focusWidget();
        // The focus moved into the combo box's own popup window.
        const bool eigeneListe = neu && neu->window() == ui->txtStelle->view()->window();
        if (!eigeneListe && grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason) {
            txtStelle_LostFocus();
        }
    }
    // Events are only observed here; the base class decides, so the watched controls still get
    // them.
    return QMainWindow::eventFilter(watched, event);
}

void FMStart::NormaleGroesseSetzen()
{
    // The window starts maximised; leaving that returns to the design size
    // (Qt keeps the normal geometry from then on), centred on the screen.
    const double dpi = runtime::dpiVon(this);
    QSize groesse(runtime::twipsZuPixel(FMStartLayout::Entwurf::Fenster.Width, dpi),
                  runtime::twipsZuPixel(FMStartLayout::Entwurf::Fenster.Height, dpi) + menuBar()->sizeHint().height());
    if (const QScreen *bildschirm = QGuiApplication::primaryScreen()) {
        const QRect frei = bildschirm->availableGeometry();
        // The size is capped to the free screen area, then centred on it. For example, a 1000×700
        // window on a free area of 1920×1040 at the origin moves to (459, 169), since
        // QRect::center gives (959, 519).
        groesse = groesse.boundedTo(frei.size());
        move(frei.center() - QPoint(groesse.width() / 2, groesse.height() / 2));
    }
    resize(groesse);
}

void FMStart::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first showing moves the focus; later showings keep where the user left it.
    if (!m_schonGezeigt) {
        m_schonGezeigt = true;
        // The editor set-up ends with the focus in the editor; during start-up
        // the window was not shown yet, so the first showing puts it there.
        ui->RTXT->SetFocus();
    }
}

void FMStart::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Each activation can align the panel option with the stored personnel filter.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_GotFocus();
    } else if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        Form_Resize();
    }
}
