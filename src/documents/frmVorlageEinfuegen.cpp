/*
 * Implements the modal "Einfügen Vorlage" dialog, which inserts a template's text modules into an
 * editor. Zeigen builds the dialog, calls Form_Load and runs it modally. Picking an owner radio
 * button sets the session's PersonalFilter and refills the template combo box. Activating a
 * template loads its module list into lstBausteine. OK then opens each listed module by its id and
 * pastes its RTF text into m_editor in list order, at the caret or at the end of the text.
 */
#include "documents/frmVorlageEinfuegen.h"

#include "documents/Abfragespalten.h"
#include "documents/Editorhilfen.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "textcontrol/TextControl.h"
#include "widgets/Steuerelement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

using globalVelmarisk::Protokoll;
using widgets::Element;
using widgets::Steuerelement;

namespace {
const QString kTag = QStringLiteral("frmVorlageEinfügen");
}

// The dialog lives on the stack, so it is destroyed as soon as the modal run returns.
void frmVorlageEinfuegen::Zeigen(textcontrol::TextControl *editor, QWidget *owner)
{
    // Cleared before the dialog appears, so focus is not sent on to the text boxes while it is
    // open.
    globalVelmarisk::Werte().FokusAufTextbox = false;
    frmVorlageEinfuegen dialog(editor, owner);
    dialog.Form_Load();
    runtime::ZeigeModal(dialog);
}

frmVorlageEinfuegen::frmVorlageEinfuegen(textcontrol::TextControl *editor, QWidget *owner)
    : QDialog(owner)
    , m_editor(editor)
{
    setObjectName(kTag);
    setWindowTitle(QStringLiteral("Einfügen Vorlage"));
    // Sizes and positions throughout are in twips; the dialog starts at the origin, 6255 by 4740
    // twips.
    runtime::setzeTwipsGeometrie(this, {0, 0, 6255, 4740});
    fr_Bausteine = Steuerelement<QGroupBox>(this, Element("fr_Bausteine", 1), {120, 60, 6015, 3975});
    // The helper builds the owner frame with two radio buttons, stored at slots 2 and 3; slots 0
    // and 1 stay null, so any code that indexes O_BausteinAuswahl has to keep to 2 and 3.
    const editoren::Bausteinauswahl auswahl =
        editoren::BausteinauswahlAnlegen(fr_Bausteine, Element("frPersonal", 1), {120, 180, 3375, 615}, 2);
    frPersonal = auswahl.rahmen;
    O_BausteinAuswahl[2] = auswahl.allgemein;
    O_BausteinAuswahl[3] = auswahl.eigene;
    lblFirma =
        Steuerelement<QLabel>(fr_Bausteine, QStringLiteral("lblFirma"), {3660, 240, 615, 255}, QStringLiteral("Firma"));
    txtFirma = Steuerelement<QLineEdit>(fr_Bausteine, Element("txtFirma", 1), {4380, 210, 1455, 315});
    lblPersonal = Steuerelement<QLabel>(fr_Bausteine, QStringLiteral("lblPersonal"), {3660, 600, 735, 255},
                                        QStringLiteral("Personal"));
    txtPersonal = Steuerelement<QLineEdit>(fr_Bausteine, Element("txtPersonal", 1), {4380, 570, 1455, 315});
    // Firm and staff are display-only: the firm comes from the session, and the staff box mirrors
    // the current filter.
    txtFirma->setReadOnly(true);
    txtPersonal->setReadOnly(true);
    lblVorlage = Steuerelement<QLabel>(fr_Bausteine, QStringLiteral("lblVorlage"), {120, 1020, 855, 255},
                                       QStringLiteral("Vorlage"));
    txtVorlage = Steuerelement<QComboBox>(fr_Bausteine, QStringLiteral("txtVorlage"), {1080, 990, 4755, 315});
    lblElemente = Steuerelement<QLabel>(fr_Bausteine, QStringLiteral("lblElemente"), {120, 1440, 855, 255},
                                        QStringLiteral("Elemente"));
    lstBausteine = Steuerelement<QListWidget>(fr_Bausteine, QStringLiteral("lstBausteine"), {1080, 1410, 4755, 2400});
    OKButton =
        Steuerelement<QPushButton>(this, QStringLiteral("OKButton"), {3480, 4170, 1215, 375}, QStringLiteral("OK"));
    CancelButton = Steuerelement<QPushButton>(this, QStringLiteral("CancelButton"), {4860, 4170, 1215, 375},
                                              QStringLiteral("Abbrechen"));
    // Enter in the dialog triggers OK.
    OKButton->setDefault(true);

    // The index is captured by value, so each button reports its own slot, 2 or 3, to
    // O_BausteinAuswahl_Click.
    for (int i : {2, 3}) {
        connect(O_BausteinAuswahl[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { O_BausteinAuswahl_Click(i); });
    }
    // activated fires only on a user choice, not on programmatic changes made by ListeFuellen.
    connect(txtVorlage, &QComboBox::activated, this, &frmVorlageEinfuegen::txtVorlage_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmVorlageEinfuegen::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmVorlageEinfuegen::CancelButton_Click);
}

void frmVorlageEinfuegen::Form_Load()
{
    const auto &sitzung = cacheapi::Sitzungsdaten();
    txtFirma->setText(sitzung.Firma);
    txtPersonal->setText(sitzung.Personalcode);
    // The filter starts as "ALLE" before the own-modules button is checked.
    globalVelmarisk::Werte().PersonalFilter = QStringLiteral("ALLE");
    O_BausteinAuswahl[3]->setChecked(true);
}

void frmVorlageEinfuegen::O_BausteinAuswahl_Click(int Index)
{
    // Indexes outside 0..3 leave the filter unchanged, but the staff box and the template list are
    // still refreshed.
    if (Index >= 0 && Index <= 3) {
        // 0 and 2: all owners, 1 and 3: the user's own.
        editoren::PersonalFilterSetzen(Index % 2 == 1);
    }
    // Shows the filter that PersonalFilterSetzen has just stored, for example "ALLE" after slot 2.
    txtPersonal->setText(globalVelmarisk::Werte().PersonalFilter);
    txtVorlageErmitteln();
}

void frmVorlageEinfuegen::txtVorlageErmitteln()
{
    Protokoll(QStringLiteral("frmVorlageEinfügen.txtVorlageErmitteln"), QStringLiteral("Vorlagen lesen"), QString());
    // The query takes firm, filter and an empty third argument. Names are shown and ids are stored
    // as item data, which txtVorlage_Click reads back through currentData.
    editoren::ListeFuellen(txtVorlage, QStringLiteral("FTL.Vorlage"), QStringLiteral("Vorlagen"),
                           {cacheapi::Sitzungsdaten().Firma, globalVelmarisk::Werte().PersonalFilter, QString()},
                           abfragespalten::VorlageName, abfragespalten::VorlageId,
                           QStringLiteral("txtVorlageErmitteln"));
}

void frmVorlageEinfuegen::txtVorlage_Click()
{
    objectdb::DbObjectPtr vorlage;
    try {
        // The bracket holds the opened template until schliessen; on a DbError the pointer is
        // reset and the failure is reported under this method's name, and the module list keeps
        // whatever it held before.
        cacheapi::DBKlammer klammer;
        vorlage = klammer.halten(cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("FTL.Vorlage"),
                                                                                txtVorlage->currentData().toString()));
        editoren::VorlagenBausteineLesen(*vorlage, lstBausteine);
        klammer.schliessen(vorlage);
    } catch (const objectdb::DbError &e) {
        vorlage.reset();
        cacheapi::CacheFehler(e, QStringLiteral("txtVorlage_Click"));
    }
}

void frmVorlageEinfuegen::OKButton_Click()
{
    // With no template chosen, OK does nothing and the dialog stays open.
    if (txtVorlage->currentText().isEmpty()) {
        return;
    }
    Protokoll(kTag, QStringLiteral("Texbaustein einfügen"), QString());
    // Hidden first, so the following message boxes do not appear over the dialog.
    hide();
    objectdb::DbObjectPtr baustein;
    // Kept in an optional so that a failure to open the bracket can be caught on its own and end
    // the dialog as rejected.
    std::optional<cacheapi::DBKlammer> klammer;
    try {
        klammer.emplace();
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, kTag);
        done(QDialog::Rejected);
        return;
    }
    const int antwort = runtime::MsgBox(QStringLiteral("Wollen Sie an der Aktuellen Stelle einfügen (JA)\r\n"
                                                       "Oder wollen Sie am Ende einfügen (NEIN)"),
                                        runtime::vbYesNo, QStringLiteral("Einfügestelle"));
    // Only "No" moves the caret to the end; "Yes" inserts at the current caret position.
    if (antwort == runtime::vbNo) {
        m_editor->setSelStart(textcontrol::TextControl::BisEnde);
    }
    const int anzahl = lstBausteine->count();
    for (int i = 0; i < anzahl; ++i) {
        const QListWidgetItem *zeile = lstBausteine->item(i);
        // Each list row carries the module's numeric id, which is passed to OpenId as decimal
        // text.
        const QString id = QString::number(editoren::BausteinKennung(zeile));
        QString rtf;
        try {
            // Releases the previous module before the next one is opened, so only one module
            // object is held at a time.
            baustein.reset();
            baustein = cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("FTL.Bausteine"), id);
            rtf = baustein->Get(QStringLiteral("Text")).toString();
        } catch (const objectdb::DbError &e) {
            // The modules before this one stay inserted; the rest are left out.
            baustein.reset();
            Protokoll(kTag, QStringLiteral("Baustein kann nicht geöffnet werden"),
                      zeile->text() + QStringLiteral(" (") + id + QStringLiteral("): ") + e.Beschreibung());
            runtime::MsgBox(QStringLiteral("Der Textbaustein \"%1\" kann nicht geöffnet werden.\r\n"
                                           "Er und die folgenden Bausteine der Vorlage werden nicht eingefügt.\r\n")
                                    .arg(zeile->text())
                                + e.Beschreibung(),
                            runtime::vbOKOnly | runtime::vbExclamation);
            break;
        }
        // Focus is handed to the editor before every insertion, so each RTF block lands at the
        // caret left by the one before.
        globalVelmarisk::Werte().FokusAufTextbox = false;
        m_editor->setFocus();
        editoren::RtfEinfuegen(m_editor, rtf);
    }
    // Closes whichever module was opened last; after a failed open, the pointer is empty at this
    // point.
    cacheapi::ObjektSchliessen(baustein);
    klammer->ende();
    // The dialog is accepted even when the loop stopped early at a module that could not be
    // opened.
    done(QDialog::Accepted);
}

void frmVorlageEinfuegen::CancelButton_Click() { done(QDialog::Rejected); }
