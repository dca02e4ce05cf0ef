// The controls of the main window with their design geometry (twips).
#include "imagingwidgets/Bildliste.h"
#include "imagingwidgets/Oeffnendialog.h"
#include "main_window/FMStartUi.h"
#include "main_window/Layout.h"
#include "main_window/Register.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"
#include "widgets/Steuerelement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using runtime::TwipsRect;
using widgets::Element;
using widgets::Steuerelement;
namespace Entwurf = FMStartLayout::Entwurf;

namespace {

// A text box with its label to the left, on one row of an address frame.
template<class T>
T *ZeileMitBeschriftung(QWidget *rahmen, const char *name, int index, const QString &beschriftung, int top,
                        int left = 1200, int width = 5535)
{
    // The label sits 30 twips below the box's top: (315 − 255) / 2 = 30 centres the 255-high label
    // on the 315-high box. Its name joins Element("lbl", 0), an underscore and the box's element
    // name.
    auto *l = Steuerelement<QLabel>(rahmen, Element("lbl", 0) + QLatin1Char('_') + Element(name, index),
                                    TwipsRect{120, top + 30, 1020, 255}, beschriftung);
    auto *box = Steuerelement<T>(rahmen, Element(name, index), TwipsRect{left, top, width, 315});
    // Making the box the label's buddy lets the label's mnemonic move the focus to the box.
    l->setBuddy(box);
    return box;
}

} // namespace

void FMStartUi::aufbauen(QMainWindow &fenster)
{
    // m_fenster must be set before zeitgeberAnlegen, which parents the timers to the window.
    m_fenster = &fenster;
    // Every builder below parents its controls to Flaeche, so it is created first. Among siblings,
    // Qt stacks widgets created later above earlier ones, so this call order also sets the
    // stacking.
    Flaeche = new QWidget(&fenster);
    Flaeche->setObjectName(QStringLiteral("Flaeche"));
    fenster.setCentralWidget(Flaeche);
    obereLeisteAufbauen();
    adressrahmenAufbauen();
    panelAufbauen();
    // The subject frame is built between the panel and the editor frame, and its box is placed
    // relative to the frame.
    fr_Betreff = Steuerelement<QGroupBox>(Flaeche, QStringLiteral("fr_Betreff"), Entwurf::fr_Betreff);
    txt_Betreff = Steuerelement<QLineEdit>(fr_Betreff, QStringLiteral("txt_Betreff"), Entwurf::txt_Betreff);
    editorrahmenAufbauen();
    zeitgeberAnlegen();
    menuesAufbauen();
}

// Top band: kind, account circle and command buttons.
void FMStartUi::obereLeisteAufbauen()
{
    QWidget *f = Flaeche;

    fr_Art = Steuerelement<QGroupBox>(f, QStringLiteral("fr_Art"), Entwurf::fr_Art);
    // Index 0 is fax, 1 is letter and 2 is mail, the same order as the fr_Adresse frames.
    o_Art[0] = Steuerelement<QRadioButton>(fr_Art, Element("o_Art", 0), {120, 240, 735, 315}, QStringLiteral("Fax"));
    o_Art[1] = Steuerelement<QRadioButton>(fr_Art, Element("o_Art", 1), {960, 240, 855, 315}, QStringLiteral("Brief"));
    o_Art[1]->setToolTip(QStringLiteral("Brief Firmenpapier"));
    o_Art[2] =
        Steuerelement<QRadioButton>(fr_Art, Element("o_Art", 2), {1920, 240, 1020, 315}, QStringLiteral("@ Mail"));
    // Letter is checked by default, which matches the only address frame that adressrahmenAufbauen
    // leaves visible.
    o_Art[1]->setChecked(true);

    fr_KontoKreis = Steuerelement<QGroupBox>(f, QStringLiteral("fr_KontoKreis"), Entwurf::fr_KontoKreis,
                                             QStringLiteral(" Kontokreis "));
    o_KontoKreis[0] = Steuerelement<QRadioButton>(fr_KontoKreis, Element("o_KontoKreis", 0), {120, 240, 900, 315},
                                                  QStringLiteral("Kunde"));
    o_KontoKreis[1] = Steuerelement<QRadioButton>(fr_KontoKreis, Element("o_KontoKreis", 1), {1020, 240, 1140, 315},
                                                  QStringLiteral("Lieferant"));
    // Customer is the default circle.
    o_KontoKreis[0]->setChecked(true);
    // The account box and the "?" button are children of the circle frame, so their design
    // rectangles are relative to that frame and not to Flaeche.
    txt_KKRNr = Steuerelement<QLineEdit>(fr_KontoKreis, QStringLiteral("txt_KKRNr"), Entwurf::txt_KKRNr);
    b_KKRSuche = Steuerelement<QPushButton>(fr_KontoKreis, QStringLiteral("b_KKRSuche"), Entwurf::b_KKRSuche,
                                            QStringLiteral("?"));

    cmdSend = Steuerelement<QPushButton>(f, QStringLiteral("cmdSend"), Entwurf::cmdSend, QStringLiteral("Senden"));
    cmbUser =
        Steuerelement<QPushButton>(f, QStringLiteral("cmbUser"), Entwurf::cmbUser, QStringLiteral("Benutzerwechseln"));
    cmbDruckvorschau = Steuerelement<QPushButton>(f, QStringLiteral("cmbDruckvorschau"), Entwurf::cmbDruckvorschau,
                                                  QStringLiteral("Druckvorschau"));
    cmdBausteine = Steuerelement<QPushButton>(f, QStringLiteral("cmdBausteine"), Entwurf::cmdBausteine,
                                              QStringLiteral("Adresse/Baust."));
    // Checkable, so the button stays down or up between clicks instead of firing once.
    cmdBausteine->setCheckable(true);
}

void FMStartUi::zeitgeberAnlegen()
{
    // Timers with their design intervals; their handlers belong to the mail
    // timer's work and are connected there.
    Timer1 = new QTimer(m_fenster);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 60000 ms is one minute. Timer1 is the only timer started here. The other two only get their
    // intervals; TimerFocusNachBildLaden is started by HintergrundBildLaden after a page picture
    // is inserted.
    Timer1->setInterval(60000);
    Timer1->start();
    TimerArchivFileLaden = new QTimer(m_fenster);
    TimerArchivFileLaden->setObjectName(QStringLiteral("TimerArchivFileLaden"));
    TimerArchivFileLaden->setInterval(500);
    TimerFocusNachBildLaden = new QTimer(m_fenster);
    TimerFocusNachBildLaden->setObjectName(QStringLiteral("TimerFocusNachBildLaden"));
    TimerFocusNachBildLaden->setInterval(1000);
}

void FMStartUi::adressrahmenAufbauen()
{
    QWidget *f = Flaeche;
    const QString titel[3] = {QStringLiteral(" Adresse Fax"), QStringLiteral(" Adresse Brief"),
                              QStringLiteral(" Adresse Mail")};
    for (int i = 0; i < 3; ++i) {
        // All three frames share the rectangle Entwurf::fr_Adresse and lie on top of each other;
        // the hide calls below leave one of them visible.
        fr_Adresse[i] = Steuerelement<QGroupBox>(f, Element("fr_Adresse", i), Entwurf::fr_Adresse, titel[i]);
    }

    // Fax: name, salutation, contact, and the frame of the fax numbers.
    QGroupBox *fax = fr_Adresse[0];
    txt_AdName[0] = ZeileMitBeschriftung<QLineEdit>(fax, "txt_AdName", 0, QStringLiteral("Name"), 240);
    txt_AdAnrede[0] = ZeileMitBeschriftung<QLineEdit>(fax, "txt_AdAnrede", 0, QStringLiteral("Anrede"), 585);
    // The contact combo is editable, so a contact can be typed as well as picked.
    cmb_AdzuHanden[0] = ZeileMitBeschriftung<QComboBox>(fax, "cmb_AdzuHanden", 0, QStringLiteral("z.Hd."), 930);
    cmb_AdzuHanden[0]->setEditable(true);
    // The fax-number frame starts at top 1320, below the rows at 240, 585 and 930, which step by
    // 345 twips.
    fr_Faxnummern = Steuerelement<QGroupBox>(fax, QStringLiteral("fr_Faxnummern"), {120, 1320, 7095, 975},
                                             QStringLiteral(" Faxnummern "));
    lbl_Sendenummer = Steuerelement<QLabel>(fr_Faxnummern, QStringLiteral("lbl_Sendenummer"), {120, 270, 1455, 255},
                                            QStringLiteral("Sendenummer"));
    // The send-number box at left 1575, width 1800, sets the left column that the warehouse box
    // below lines up with.
    txt_AdFaxnummer[0] = Steuerelement<QLineEdit>(fr_Faxnummern, Element("txt_AdFaxnummer", 0), {1575, 240, 1800, 315});
    lbl_Sendenummer->setBuddy(txt_AdFaxnummer[0]);
    auto faxnummerMitBeschriftung = [this](const char *name, const QString &text, int left, int top) {
        auto *l = Steuerelement<QLabel>(fr_Faxnummern, QStringLiteral("lbl_%1").arg(QLatin1String(name)),
                                        {left, top + 30, 1200, 255}, text);
        // A label at the frame's left edge (120) puts its box at 1575, under the send-number box.
        // Any other left puts the box 1305 further right with width 2175; for example, 3495 + 1305
        // = 4800.
        const TwipsRect r = left == 120 ? TwipsRect{1575, top, 1800, 315} : TwipsRect{left + 1305, top, 2175, 315};
        auto *box = Steuerelement<QLineEdit>(fr_Faxnummern, QLatin1String(name), r);
        l->setBuddy(box);
        return box;
    };
    txt_AdFaxnummerFa = faxnummerMitBeschriftung("txt_AdFaxnummerFa", QStringLiteral("Hauptadresse"), 3495, 240);
    // Warehouse goes to the left column of the second row, and the main address and contact
    // numbers go to the right column.
    txt_AdFaxnummerLa = faxnummerMitBeschriftung("txt_AdFaxnummerLa", QStringLiteral("Lager"), 120, 600);
    txt_AdFaxnummerK = faxnummerMitBeschriftung("txt_AdFaxnummerK", QStringLiteral("Kontakt"), 3495, 600);

    // Letter: the postal address.
    QGroupBox *brief = fr_Adresse[1];
    // Letter rows also step by 345 twips: 240, 585, 930, 1275, 1620, 1965.
    txt_AdName[1] = ZeileMitBeschriftung<QLineEdit>(brief, "txt_AdName", 1, QStringLiteral("Name"), 240);
    txt_AdKurzAnrede[1] =
        ZeileMitBeschriftung<QLineEdit>(brief, "txt_AdKurzAnrede", 1, QStringLiteral("Kurzanrede"), 585);
    txt_AdAnrede[1] = ZeileMitBeschriftung<QLineEdit>(brief, "txt_AdAnrede", 1, QStringLiteral("Anrede"), 930);
    cmb_AdzuHanden[1] = ZeileMitBeschriftung<QComboBox>(brief, "cmb_AdzuHanden", 1, QStringLiteral("z.Hd."), 1275);
    cmb_AdzuHanden[1]->setEditable(true);
    // The object name is spelled "txt_AdStraße" while the member is txt_AdStrasse, so code that
    // finds the box by object name must use the ß spelling.
    txt_AdStrasse[1] = ZeileMitBeschriftung<QLineEdit>(brief, "txt_AdStraße", 1, QStringLiteral("Straße"), 1620);
    // The postcode box is narrowed to 1095, and the town box starts at 2400 on the same row: 1200
    // + 1095 leaves a 105-twip gap.
    txt_AdPLZ[1] =
        ZeileMitBeschriftung<QLineEdit>(brief, "txt_AdPLZ", 1, QStringLiteral("PLZ + Ort"), 1965, 1200, 1095);
    txt_AdOrt[1] = Steuerelement<QLineEdit>(brief, Element("txt_AdOrt", 1), {2400, 1965, 4335, 315});

    // Mail: address and salutation.
    QGroupBox *mail = fr_Adresse[2];
    // The mail frame gets only e-mail and salutation rows, so cmb_AdzuHanden[2] and the other
    // index-2 slots stay unset.
    txt_AdEMail[2] = ZeileMitBeschriftung<QLineEdit>(mail, "txt_AdEMail", 2, QStringLiteral("E-Mail"), 240);
    txt_AdAnrede[2] = ZeileMitBeschriftung<QLineEdit>(mail, "txt_AdAnrede", 2, QStringLiteral("Anrede"), 585);

    // Fax and mail are hidden, so the letter frame shows, matching the checked o_Art[1].
    fr_Adresse[0]->hide();
    fr_Adresse[2]->hide();

    // Insert buttons 2 and 3 sit on Flaeche outside any frame; buttons 0 and 1 are built inside
    // the panel frames by panelAufbauen.
    b_Einfuegen[2] =
        Steuerelement<QPushButton>(f, Element("b_Einfügen", 2), Entwurf::b_Einfuegen2, QStringLiteral("»"));
    b_Einfuegen[2]->setToolTip(QStringLiteral("Anrede einfügen"));
    b_Einfuegen[3] =
        Steuerelement<QPushButton>(f, Element("b_Einfügen", 3), {15360, 240, 735, 375}, QStringLiteral("Sign"));
}

void FMStartUi::panelAufbauen()
{
    QWidget *f = Flaeche;
    // Register gets its tab captions as one semicolon-separated string.
    fld_Baustein = new Register(QStringLiteral("Vorlagen;Bausteine"), f);
    fld_Baustein->setObjectName(QStringLiteral("fld_Baustein"));
    // Register is not built through Steuerelement, so its name and twips geometry are set by hand.
    runtime::setzeTwipsGeometrie(fld_Baustein, Entwurf::fld_Baustein);

    // Only indexes 1 and 2 are created: 1 for the "Vorlagen" tab and 2 for "Bausteine".
    // fr_Bausteine[0] stays unset. Both frames share one rectangle.
    for (int i = 1; i <= 2; ++i) {
        fr_Bausteine[i] = Steuerelement<QGroupBox>(f, Element("fr_Bausteine", i), Entwurf::fr_Bausteine);
    }
    auto beschriftungDazu = [](QWidget *rahmen, const QString &text, const TwipsRect &r, QWidget *buddy) {
        // The label's name is "lbl_" plus the buddy's object name, so the buddy must already have
        // its name when this runs.
        auto *l = Steuerelement<QLabel>(rahmen, QStringLiteral("lbl_") + buddy->objectName(), r, text);
        l->setBuddy(buddy);
    };
    auto kombiMitBeschriftung = [&](QWidget *rahmen, const QString &name, const QString &text, int top) {
        auto *c = Steuerelement<QComboBox>(rahmen, name, {960, top, 2880, 315});
        c->setEditable(true);
        // NoInsert keeps typed text out of the item list, so the lists hold only the entries
        // loaded into them.
        c->setInsertPolicy(QComboBox::NoInsert);
        beschriftungDazu(rahmen, text, {120, top + 30, 840, 255}, c);
        return c;
    };
    // Firm, owner and the owner options: the right half of both frames.
    auto eigentuemerFelder = [&](int rahmenNr, int i) {
        QGroupBox *rahmen = fr_Bausteine[rahmenNr];
        txtFirma[i] = Steuerelement<QLineEdit>(rahmen, Element("txtFirma", i), {4695, 240, 2160, 315});
        beschriftungDazu(rahmen, QStringLiteral("Firma"), {3960, 270, 735, 255}, txtFirma[i]);
        txtPersonal[i] = Steuerelement<QLineEdit>(rahmen, Element("txtPersonal", i), {4695, 600, 2160, 315});
        beschriftungDazu(rahmen, QStringLiteral("Personal"), {3960, 630, 735, 255}, txtPersonal[i]);
        fr_Bausteinauswahl[i] = Steuerelement<QGroupBox>(rahmen, Element("fr_Bausteinauswahl", i),
                                                         {3960, 960, 2895, 675}, QStringLiteral(" Bausteinauswahl "));
        O_BausteinAuswahl[2 * i] =
            Steuerelement<QRadioButton>(fr_Bausteinauswahl[i], Element("O_BausteinAuswahl", 2 * i),
                                        {105, 300, 1200, 285}, QStringLiteral("Allgemein"));
        O_BausteinAuswahl[2 * i + 1] =
            Steuerelement<QRadioButton>(fr_Bausteinauswahl[i], Element("O_BausteinAuswahl", 2 * i + 1),
                                        {1320, 300, 1500, 285}, QStringLiteral("Eigene (PERS)"));
    };

    // Frame 2, tab "Bausteine": the cascade kind, position, label.
    QGroupBox *bausteine = fr_Bausteine[2];
    // Combo rows step by 360 twips here: 240, 600, 960.
    txtArt = kombiMitBeschriftung(bausteine, QStringLiteral("txtArt"), QStringLiteral("Art"), 240);
    txtStelle = kombiMitBeschriftung(bausteine, QStringLiteral("txtStelle"), QStringLiteral("Stelle"), 600);
    txtStelleBez = kombiMitBeschriftung(bausteine, QStringLiteral("txtStelleBez"), QStringLiteral("StelleBez"), 960);
    b_Einfuegen[0] = Steuerelement<QPushButton>(bausteine, Element("b_Einfügen", 0), {960, 1320, 1335, 315},
                                                QStringLiteral("Einfügen"));
    // Index 0 of the owner fields belongs to frame 2 and index 1 to frame 1, so the field index
    // does not match the frame number.
    eigentuemerFelder(2, 0);

    // Frame 1, tab "Vorlagen": the template and its modules.
    QGroupBox *vorlagen = fr_Bausteine[1];
    txtVorlage = kombiMitBeschriftung(vorlagen, QStringLiteral("txtVorlage"), QStringLiteral("Vorlage"), 240);
    // The module list takes the frame's height (five rows in view); its
    // insert button sits under the list's label.
    lstBausteine = Steuerelement<QListView>(vorlagen, QStringLiteral("lstBausteine"), {960, 600, 2880, 1035});
    beschriftungDazu(vorlagen, QStringLiteral("Elemente"), {120, 630, 840, 255}, lstBausteine);
    b_Einfuegen[1] = Steuerelement<QPushButton>(vorlagen, Element("b_Einfügen", 1), {120, 1320, 840, 315},
                                                QStringLiteral("Einfügen"));
    eigentuemerFelder(1, 1);

    // The Bausteine frame is hidden so the Vorlagen frame shows first; both occupy the same
    // rectangle.
    fr_Bausteine[2]->hide();
}

void FMStartUi::editorrahmenAufbauen()
{
    fr_Edit =
        Steuerelement<QGroupBox>(Flaeche, QStringLiteral("fr_Edit"), Entwurf::fr_Edit, QStringLiteral(" Editor "));
    TXButtonBar1 =
        Steuerelement<textcontrol::ButtonBar>(fr_Edit, QStringLiteral("TXButtonBar1"), Entwurf::TXButtonBar1);
    TXRuler1 = Steuerelement<textcontrol::Ruler>(fr_Edit, QStringLiteral("TXRuler1"), Entwurf::TXRuler1);
    ImgLstFileName = Steuerelement<QLabel>(fr_Edit, QStringLiteral("ImgLstFileName"), Entwurf::ImgLstFileName);
    LEADImgList1 = Steuerelement<imaging::Bildliste>(fr_Edit, QStringLiteral("LEADImgList1"), Entwurf::LEADImgList1);
    // The open dialog is not placed through Steuerelement, only parented to the editor frame and
    // named.
    LEADDlg1 = new imaging::Oeffnendialog(fr_Edit);
    LEADDlg1->setObjectName(QStringLiteral("LEADDlg1"));
    RTXT = Steuerelement<textcontrol::TextControl>(fr_Edit, QStringLiteral("RTXT"), Entwurf::RTXT);
    TXStatusBar1 =
        Steuerelement<textcontrol::StatusBar>(fr_Edit, QStringLiteral("TXStatusBar1"), Entwurf::TXStatusBar1);
    // Slot 0 stays null and slot 1 holds the box created inside RTXT, so every loop over the boxes
    // starts at 1.
    TXTEdit = {nullptr, RTXT->neueBox(Entwurf::TXTEdit1)};
    TXTEdit[1]->setObjectName(Element("TXTEdit", 1));
    // The file-name label and the page list stay hidden until SeitenlisteZeigen shows them for a
    // loaded document.
    ImgLstFileName->hide();
    LEADImgList1->hide();

    // Off-screen background and its box for converting and printing pages.
    DummyTxt = Steuerelement<textcontrol::TextControl>(Flaeche, QStringLiteral("DummyTxt"), Entwurf::RTXT);
    DummyTxt->hide();
    // DummyBoxTxt follows the same layout as TXTEdit: a null slot 0 and the box in slot 1.
    DummyBoxTxt = {nullptr, DummyTxt->neueBox(Entwurf::TXTEdit1)};
    DummyBoxTxt[1]->setObjectName(Element("DummyBoxTxt", 1));
}
