/*
 * Edits the text-module records of FTL.Bausteine: three editable combo boxes for Art, stelle and
 * StelleBez sit above a rich-text control that has its own button bar and ruler. The base
 * Datensatzeditor gets its settings from Einstellungen, and the overridden hooks do the field
 * work. The two Sync methods move the four values between m_Object and the widgets, with the text
 * carried as RTF. The pick lists form a chain: the current Art narrows the Stellen query, and the
 * current Stelle drives the query that fills txtStelleBez. Every edit calls Aendern.
 */
#include "documents/frmBausteine.h"

#include "documents/Abfragespalten.h"
#include "documents/Editorhilfen.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"
#include "widgets/Steuerelement.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using widgets::Steuerelement;

namespace {
// The record class opened by this editor, and also the first argument of every pick-list query
// below.
const QString kKlasse = QStringLiteral("FTL.Bausteine");
// Editor frame in twips (1440 per inch); 10320 × 8520 twips is about 7.2 × 5.9 inches.
constexpr runtime::TwipsRect kRahmen{0, 0, 10320, 8520};
} // namespace

EditorEinstellungen frmBausteine::Einstellungen()
{
    EditorEinstellungen e;
    e.fenster = QStringLiteral("frmBausteine");
    e.caption = QStringLiteral("Definition Bausteine");
    e.klasse = kKlasse;
    e.eigeneBeimLaden = false;
    e.suchTitel = QStringLiteral("Suche nach Bausteinen");
    e.suchAbfrage = QStringLiteral("Baustein");
    // Search parameters are set by position: position 5 gets "A" and position 6 gets "Z".
    e.suchParameter = {{5, QStringLiteral("A")}, {6, QStringLiteral("Z")}};
    e.meldungOeffnen = QStringLiteral("Kann eintrag nicht öffnen.");
    e.frageLoeschen = QStringLiteral("Sind Sie sicher das sie diesen Eintrag löschen wollen?");
    e.frageSichern = QStringLiteral("Wollen Sie Ihre Änderungen sichern?");
    e.menueSchliessen = QStringLiteral("Schl&ießen");
    return e;
}

// The constructor is protected, so this is the way to get an instance. Form_Load runs only after
// construction is complete, so virtual calls made from it reach this class's overrides.
frmBausteine *frmBausteine::Laden(QWidget *owner)
{
    auto *f = new frmBausteine(owner);
    f->Form_Load();
    return f;
}

frmBausteine::frmBausteine(QWidget *owner)
    : Datensatzeditor(Einstellungen(), kRahmen, owner)
{
    // Each combo accepts free text but never adds typed text to its list (NoInsert). The installed
    // event filter is what lets eventFilter react when the combo loses focus.
    auto kombi = [this](const char *name, const runtime::TwipsRect &r) {
        auto *k = Steuerelement<QComboBox>(fra_Main, QString::fromUtf8(name), r);
        k->setEditable(true);
        k->setInsertPolicy(QComboBox::NoInsert);
        k->installEventFilter(this);
        return k;
    };
    lblArt = Steuerelement<QLabel>(fra_Main, QStringLiteral("lblArt"), {120, 870, 495, 255}, QStringLiteral("Art"));
    txtArt = kombi("txtArt", {660, 840, 2535, 315});
    lblStelle =
        Steuerelement<QLabel>(fra_Main, QStringLiteral("lblStelle"), {3360, 870, 615, 255}, QStringLiteral("Stelle"));
    txtStelle = kombi("txtStelle", {4020, 840, 1095, 315});
    lblStelleBez = Steuerelement<QLabel>(fra_Main, QStringLiteral("lblStelleBez"), {5280, 870, 975, 255},
                                         QStringLiteral("StelleBez"));
    txtStelleBez = kombi("txtStelleBez", {6300, 840, 3900, 315});

    // Despite its name, lblText is a group box. The button bar, the ruler and the text control are
    // placed in it using coordinates relative to the box.
    lblText =
        Steuerelement<QGroupBox>(fra_Main, QStringLiteral("lblText"), {120, 1320, 10080, 6600}, QStringLiteral("Text"));
    TXButtonBar1 = new textcontrol::ButtonBar(lblText);
    TXButtonBar1->setObjectName(QStringLiteral("TXButtonBar1"));
    runtime::setzeTwipsGeometrie(TXButtonBar1, {120, 270, 9840, 450});
    TXRuler1 = new textcontrol::Ruler(lblText);
    TXRuler1->setObjectName(QStringLiteral("TXRuler1"));
    runtime::setzeTwipsGeometrie(TXRuler1, {120, 735, 9840, 330});
    // txtText is not created here. It is moved into the group box so that it sits below the ruler.
    txtText->setParent(lblText);
    runtime::setzeTwipsGeometrie(txtText, {120, 1080, 9840, 5400});

    // Typing an Art marks the record as changed and reloads the Stellen list for the new Art. The
    // activated connection below covers picking an entry from the list.
    connect(txtArt, &QComboBox::editTextChanged, this, [this] {
        Aendern();
        txtStelleErmitteln();
    });
    connect(txtArt, &QComboBox::activated, this, &frmBausteine::txtStelleErmitteln);
    connect(txtStelle, &QComboBox::editTextChanged, this, [this] { Aendern(); });
    connect(txtStelleBez, &QComboBox::editTextChanged, this, [this] { Aendern(); });
    connect(txtText, &textcontrol::TextControl::Change, this, [this] { Aendern(); });
}

void frmBausteine::EditorLaden()
{
    // Links the control to its bar and ruler so that formatting commands and tabs act on txtText.
    txtText->setButtonBarHandle(TXButtonBar1);
    txtText->setRulerHandle(TXRuler1);
}

bool frmBausteine::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // Leaving txtArt reloads the Stellen, and leaving txtStelle fills the designations for that
    // Stelle. The event is still passed to the base filter afterwards.
    if (ereignis->type() == QEvent::FocusOut) {
        if (objekt == txtArt) {
            txtStelleErmitteln();
        } else if (objekt == txtStelle) {
            txtStelle_LostFocus();
        }
    }
    return Datensatzeditor::eventFilter(objekt, ereignis);
}

// ---------------------------------------------------------------- pick lists

void frmBausteine::txtArtErmitteln()
{
    // Arten depend only on the session's Firma and the PersonalFilter, and the list shows the Wert
    // column without ids.
    editoren::ListeFuellen(txtArt, kKlasse, QStringLiteral("Arten"),
                           {cacheapi::Sitzungsdaten().Firma, globalVelmarisk::Werte().PersonalFilter},
                           abfragespalten::Wert, abfragespalten::KeineId, QStringLiteral("Baustein txtArtErmitteln"));
}

void frmBausteine::txtStelleErmitteln()
{
    // The current Art is a third parameter, so the list offers only Stellen of that Art, even
    // while the Art is still being typed.
    editoren::ListeFuellen(
        txtStelle, kKlasse, QStringLiteral("Stellen"),
        {cacheapi::Sitzungsdaten().Firma, globalVelmarisk::Werte().PersonalFilter, txtArt->currentText()},
        abfragespalten::Wert, abfragespalten::KeineId, QStringLiteral("Bausteine txtStelleErmitteln"));
}

void frmBausteine::txtStelle_LostFocus()
{
    const QString stelle = txtStelle->currentText();
    // The Stelle text is passed twice, at positions five and six, after the Art. The list shows
    // the BausteinBezeichnung column.
    editoren::ListeFuellen(txtStelleBez, kKlasse, QStringLiteral("Baustein"),
                           {cacheapi::Sitzungsdaten().Firma, globalVelmarisk::Werte().PersonalFilter, QString(),
                            txtArt->currentText(), stelle, stelle},
                           abfragespalten::BausteinBezeichnung, abfragespalten::KeineId,
                           QStringLiteral("Bausteine txtStelle_LostFocus"));
}

// ---------------------------------------------------------------- editor operations

void frmBausteine::EnableFields(bool flag)
{
    // The header is locked whatever the flag is, and both pick lists are refilled on every call.
    KopfSperren();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblArt, txtArt, lblStelle, txtStelle, lblStelleBez, txtStelleBez, lblText}) {
        w->setEnabled(flag);
    }
    RahmenaktionenFreigeben(flag);
    txtArtErmitteln();
    txtStelleErmitteln();
}

void frmBausteine::ClearFields()
{
    // Only the edit texts are emptied; the filled pick lists stay as they are.
    txtArt->setEditText(QString());
    txtStelle->setEditText(QString());
    txtStelleBez->setEditText(QString());
    txtText->setText(QString());
}

void frmBausteine::SyncObjectToScreen()
{
    KopfZeigen();
    // Keys must match those in SyncScreenToObject exactly, including the lowercase "stelle".
    txtArt->setEditText(m_Object->Get(QStringLiteral("Art")).toString());
    txtStelle->setEditText(m_Object->Get(QStringLiteral("stelle")).toString());
    txtStelleBez->setEditText(m_Object->Get(QStringLiteral("StelleBez")).toString());
    const QString rtf = m_Object->Get(QStringLiteral("Text")).toString();
    // Marking everything first makes the inserted RTF replace the previous record's text. If the
    // insert reports failure, the control is emptied instead.
    editoren::AllesMarkieren(txtText);
    if (!editoren::RtfEinfuegen(txtText, rtf)) {
        txtText->setText(QString());
    }
}

void frmBausteine::SyncScreenToObject()
{
    KopfUebernehmen();
    m_Object->Set(QStringLiteral("Art"), txtArt->currentText());
    m_Object->Set(QStringLiteral("stelle"), txtStelle->currentText());
    m_Object->Set(QStringLiteral("StelleBez"), txtStelleBez->currentText());
    // RTFSelText returns only the selection, so marking everything first stores the whole text.
    editoren::AllesMarkieren(txtText);
    m_Object->Set(QStringLiteral("Text"), txtText->RTFSelText());
}
