/*
 * Edits FTL.Vorlage templates: a name, an ordered list of FTL.Bausteine rows and a preview of the
 * module texts in list order. Rows are added through the lookup dialog, then removed or moved
 * using m_SelIndex, the row remembered from the last selection. SyncScreenToObject writes only the
 * name. VorDemSichern rebuilds the template's "Baustein" list from the rows in order.
 * NachDemSichern re-reads the stored object, so the list and the preview show what was saved.
 */
#include "documents/frmVorlage.h"

#include "documents/Editorhilfen.h"
#include "forms/MessageBox.h"
#include "lookups/frmLookup.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Protokoll.h"
#include "textcontrol/TextControl.h"
#include "widgets/Steuerelement.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <optional>

using widgets::Steuerelement;

namespace {
const QString kKlasse = QStringLiteral("FTL.Vorlage");
// Module records are opened, looked up and stored under this class.
const QString kBausteine = QStringLiteral("FTL.Bausteine");
constexpr runtime::TwipsRect kRahmen{0, 0, 10320, 8520};
} // namespace

EditorEinstellungen frmVorlage::Einstellungen()
{
    EditorEinstellungen e;
    e.fenster = QStringLiteral("frmVorlage");
    e.caption = QStringLiteral("Definition Vorlage");
    e.klasse = kKlasse;
    e.eigeneBeimLaden = true;
    e.suchTitel = QStringLiteral("Suche nach Vorlagen");
    e.suchAbfrage = QStringLiteral("Vorlagen");
    e.meldungOeffnen = QStringLiteral("Kann Objekt nicht öffnen.");
    e.frageLoeschen = QStringLiteral("Sind sie sicher das Sie diesen Eintrag löschen wollen?");
    e.frageSichern = QStringLiteral("Änderungen sichern?");
    e.menueSchliessen = QStringLiteral("Sch&ließen");
    e.vorgangVorDemSichern = QStringLiteral("Vorlage actionSave");
    return e;
}

// The protected constructor makes this the way to get an instance. Form_Load runs after
// construction, so virtual calls from it reach this class's overrides.
frmVorlage *frmVorlage::Laden(QWidget *owner)
{
    auto *f = new frmVorlage(owner);
    f->Form_Load();
    return f;
}

frmVorlage::frmVorlage(QWidget *owner)
    : Datensatzeditor(Einstellungen(), kRahmen, owner)
{
    lblVorlage =
        Steuerelement<QLabel>(fra_Main, QStringLiteral("lblVorlage"), {120, 870, 855, 255}, QStringLiteral("Vorlage"));
    txtVorlage = Steuerelement<QLineEdit>(fra_Main, QStringLiteral("txtVorlage"), {1080, 840, 5175, 315});
    lblElemente = Steuerelement<QLabel>(fra_Main, QStringLiteral("lblElemente"), {120, 1290, 855, 255},
                                        QStringLiteral("Elemente"));
    lstBausteine = Steuerelement<QListWidget>(fra_Main, QStringLiteral("lstBausteine"), {1080, 1260, 5175, 1935});
    cmd__FindBaustein = Steuerelement<QPushButton>(fra_Main, QStringLiteral("cmd__FindBaustein"),
                                                   {6420, 1260, 2175, 375}, QStringLiteral("&Baustein hinzufügen"));
    p_UP = Steuerelement<QToolButton>(fra_Main, QStringLiteral("p_UP"), {6420, 1740, 375, 375});
    p_UP->setArrowType(Qt::UpArrow);
    p_UP->setToolTip(QStringLiteral("nach oben"));
    p_DOWN = Steuerelement<QToolButton>(fra_Main, QStringLiteral("p_DOWN"), {6420, 2160, 375, 375});
    p_DOWN->setArrowType(Qt::DownArrow);
    p_DOWN->setToolTip(QStringLiteral("nach unten"));
    // Outside the frame: it stays where it is when the frame scrolls.
    cmd__EraseBaustein = Steuerelement<QPushButton>(Flaeche, QStringLiteral("cmd__EraseBaustein"),
                                                    {6420, 2820, 2175, 375}, QStringLiteral("Baustein &entfernen"));
    fr_Text = Steuerelement<QGroupBox>(
        fra_Main, QStringLiteral("fr_Text"), {120, 3360, 10080, 4560},
        QStringLiteral(" Vorschau auf Textkollektion (Aktualisierung durch Speicherung der Eingaben) "));
    // The text control becomes the preview inside the group box, positioned relative to it.
    txtText->setParent(fr_Text);
    runtime::setzeTwipsGeometrie(txtText, {120, 300, 9840, 4140});

    connect(txtVorlage, &QLineEdit::textChanged, this, [this] { Aendern(); });
    connect(cmd__FindBaustein, &QPushButton::clicked, this, &frmVorlage::cmd__FindBaustein_Click);
    connect(cmd__EraseBaustein, &QPushButton::clicked, this, &frmVorlage::cmd__EraseBaustein_Click);
    connect(p_UP, &QToolButton::clicked, this, &frmVorlage::p_UP_Click);
    connect(p_DOWN, &QToolButton::clicked, this, &frmVorlage::p_DOWN_Click);
    connect(lstBausteine, &QListWidget::itemSelectionChanged, this, &frmVorlage::lstBausteine_Click);
}

// ---------------------------------------------------------------- module list

void frmVorlage::cmd__FindBaustein_Click()
{
    QString ergebnis;
    // The bracket stays open until the chosen module is taken in.
    std::optional<cacheapi::DBKlammer> klammer;
    try {
        // Opening the bracket inside the try means a DbError raised while opening it is reported
        // like a lookup error.
        klammer.emplace();
        const QStringList p{txtFirma->text(), txtPersonal->text(), QStringLiteral("ALLE"),
                            QString(),        QStringLiteral("A"), QStringLiteral("Z"),
                            QString(),        QString(),           QString()};
        ergebnis = frmLookup::Lookup(Factory(), kBausteine, QStringLiteral("Baustein"),
                                     QStringLiteral("Suche nach Bausteinen"), 100, true, false, 1, p);
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, QStringLiteral("Vorlage cmd__FindBaustein_Click"));
        return;
    }
    // A result whose leading number is 0 adds nothing.
    const qint64 nummer = editoren::FuehrendeZahl(ergebnis);
    if (nummer != 0) {
        BausteinAufnehmen(QString::number(nummer));
    }
}

bool frmVorlage::BausteinAufnehmen(const QString &id)
{
    objectdb::DbObjectPtr baustein;
    QString bezeichnung;
    try {
        // The module is opened only to read its StelleBez for the row's text. The row stores the
        // numeric id.
        baustein = Factory()->OpenId(kBausteine, id);
        bezeichnung = baustein->Get(QStringLiteral("StelleBez")).toString();
    } catch (const objectdb::DbError &e) {
        // On failure the module is logged and reported, the list stays unchanged and false is
        // returned.
        baustein.reset();
        globalVelmarisk::Protokoll(QStringLiteral("frmVorlage.BausteinAufnehmen"),
                                   QStringLiteral("Baustein kann nicht geöffnet werden"),
                                   id + QStringLiteral(": ") + e.Beschreibung());
        runtime::MsgBox(
            QStringLiteral("Der Textbaustein %1 kann nicht geöffnet werden und wird nicht aufgenommen.").arg(id)
                + QStringLiteral("\r\n") + e.Beschreibung(),
            runtime::vbOKOnly | runtime::vbExclamation);
        return false;
    }
    QListWidgetItem *zeile = editoren::BausteinZeile(lstBausteine, bezeichnung, id.toLongLong());
    cacheapi::ObjektSchliessen(baustein);
    // Selecting the new row and calling lstBausteine_Click directly sets m_SelIndex to it.
    lstBausteine->setCurrentItem(zeile);
    lstBausteine_Click();
    return true;
}

void frmVorlage::lstBausteine_Click()
{
    const QList<QListWidgetItem *> gewaehlt = lstBausteine->selectedItems();
    // An empty selection leaves m_SelIndex as it was, so Erase and the arrows keep acting on the
    // last remembered position.
    if (gewaehlt.isEmpty()) {
        return;
    }
    m_SelIndex = lstBausteine->row(gewaehlt.first());
}

void frmVorlage::cmd__EraseBaustein_Click()
{
    // The remembered index can lie beyond the list after removals. For example, with 3 rows and
    // index 2, one erase leaves 2 rows, and a second erase is rejected because 2 ≥ 2.
    if (m_SelIndex < 0 || m_SelIndex >= lstBausteine->count()) {
        return;
    }
    // Blocks itemSelectionChanged so lstBausteine_Click does not run while the row is taken out
    // and the selection is cleared.
    const QSignalBlocker still(lstBausteine);
    delete lstBausteine->takeItem(m_SelIndex);
    lstBausteine->clearSelection();
    lstBausteine->setCurrentRow(-1);
}

void frmVorlage::p_UP_Click() { Verschieben(-1); }

void frmVorlage::p_DOWN_Click() { Verschieben(+1); }

void frmVorlage::Verschieben(int richtung)
{
    // Moving up from row 0 gives −1, and moving down from the last row gives count; both are
    // rejected.
    const int ziel = m_SelIndex + richtung;
    if (m_SelIndex < 0 || m_SelIndex >= lstBausteine->count() || ziel < 0 || ziel >= lstBausteine->count()) {
        return;
    }
    // The row keeps its text and its identifier exactly; the remembered
    // index stays, so a second move acts on the row now standing there.
    const QSignalBlocker still(lstBausteine);
    QListWidgetItem *zeile = lstBausteine->takeItem(m_SelIndex);
    lstBausteine->insertItem(ziel, zeile);
    lstBausteine->clearSelection();
    lstBausteine->setCurrentRow(-1);
}

// ---------------------------------------------------------------- save

void frmVorlage::VorDemSichern()
{
    // The list is rebuilt from scratch, and each module is placed at its row's index i. A DbError
    // from OpenId is not caught here and leaves this method.
    objectdb::DbList &liste = m_Object->Liste(QStringLiteral("Baustein"));
    liste.Clear();
    for (int i = 0; i < lstBausteine->count(); ++i) {
        const qint64 id = editoren::BausteinKennung(lstBausteine->item(i));
        if (id <= 0) {
            continue; // its position stays free
        }
        objectdb::DbObjectPtr baustein = Factory()->OpenId(kBausteine, QString::number(id));
        liste.SetAt(baustein, i);
        cacheapi::ObjektSchliessen(baustein);
    }
}

// The list shows what was stored, with the identifiers read back.
void frmVorlage::NachDemSichern()
{
    // Syncing sets txtVorlage, whose textChanged calls Aendern, so the changed flag is cleared
    // only afterwards.
    SyncObjectToScreen();
    setGeaendert(false);
}

// ---------------------------------------------------------------- editor operations

void frmVorlage::EnableFields(bool flag)
{
    KopfSperren();
    // Only the name and the Find button follow the flag here; RahmenaktionenFreigeben handles the
    // frame actions.
    for (QWidget *w : std::initializer_list<QWidget *>{lblVorlage, txtVorlage, cmd__FindBaustein}) {
        w->setEnabled(flag);
    }
    RahmenaktionenFreigeben(flag);
}

void frmVorlage::ClearFields() { txtVorlage->clear(); }

void frmVorlage::SyncObjectToScreen()
{
    KopfZeigen();
    txtVorlage->setText(m_Object->Get(QStringLiteral("Vorlage")).toString());
    // Rows are rebuilt from the object, so no remembered row stays valid, and the preview is
    // emptied before texts are appended.
    m_SelIndex = -1;
    txtText->setText(QString());
    try {
        // The module texts follow one another at the preview's caret.
        editoren::VorlagenBausteineLesen(*m_Object, lstBausteine, [this](objectdb::DbObject &baustein) {
            editoren::RtfEinfuegen(txtText, baustein.Get(QStringLiteral("Text")).toString());
        });
        // If reading fails, CacheFehler reports it and the rows and texts read so far remain.
        txtText->Refresh();
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, QStringLiteral("Vorlage BausteineLesen SyncObjectToScreen"));
    }
}

void frmVorlage::SyncScreenToObject()
{
    // The module list is not written here; VorDemSichern writes it.
    KopfUebernehmen();
    m_Object->Set(QStringLiteral("Vorlage"), txtVorlage->text());
}
