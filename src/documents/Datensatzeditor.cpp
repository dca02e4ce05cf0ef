// The record editor frame: load, the six actions, the wait pointer, the
// owner option and the scrolling frame.
#include "documents/Datensatzeditor.h"

#include "documents/Editorhilfen.h"
#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"
#include "runtime/Deutsch.h"
#include "runtime/Twips.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "textcontrol/TextControl.h"
#include "widgets/Steuerelement.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>
#include <limits>
#include <tuple>

using widgets::Steuerelement;

namespace {

constexpr int kBalken = 255; // width of the vertical, height of the horizontal bar (twips)
constexpr int kSchritt = 15; // twips per scroll step

// Copies the position and/or size that RahmenRollen computed for a bar onto the widget in twips,
// then shows or hides it by b.sichtbar. raise keeps a visible bar above fra_Main, which shares the
// parent Flaeche.
void Platzieren(QWidget *w, const editoren::Balken &b, bool lage, bool groesse)
{
    runtime::TwipsRect r = runtime::twipsGeometrie(w);
    if (lage) {
        r.Left = b.left;
        r.Top = b.top;
    }
    if (groesse) {
        r.Width = b.width;
        r.Height = b.height;
    }
    runtime::setzeTwipsGeometrie(w, r);
    w->setVisible(b.sichtbar);
    if (b.sichtbar) {
        w->raise();
    }
}

} // namespace

Datensatzeditor::Datensatzeditor(EditorEinstellungen einstellungen, const runtime::TwipsRect &rahmen, QWidget *parent)
    : QMainWindow(parent)
    , m_einstellungen(std::move(einstellungen))
{
    setObjectName(m_einstellungen.fenster);
    setWindowTitle(m_einstellungen.caption);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);

    Flaeche = new QWidget(this);
    Flaeche->setObjectName(QStringLiteral("Flaeche"));
    setCentralWidget(Flaeche);
    Flaeche->installEventFilter(this);

    // fra_Main gets the design size rahmen; Rollen later compares this size with the visible area
    // Flaeche to decide whether the bars are needed.
    fra_Main = Steuerelement<QFrame>(Flaeche, QStringLiteral("fra_Main"), rahmen);

    const editoren::Bausteinauswahl auswahl =
        editoren::BausteinauswahlAnlegen(fra_Main, QStringLiteral("frPersonal"), {120, 60, 3375, 615}, 0);
    frPersonal = auswahl.rahmen;
    O_BausteinAuswahl = {auswahl.allgemein, auswahl.eigene};
    lblFirma =
        Steuerelement<QLabel>(fra_Main, QStringLiteral("lblFirma"), {3720, 180, 615, 255}, QStringLiteral("Firma"));
    txtFirma = Steuerelement<QLineEdit>(fra_Main, QStringLiteral("txtFirma"), {4380, 150, 735, 315});
    lblPersonal = Steuerelement<QLabel>(fra_Main, QStringLiteral("lblPersonal"), {5280, 180, 855, 255},
                                        QStringLiteral("Personal"));
    txtPersonal = Steuerelement<QLineEdit>(fra_Main, QStringLiteral("txtPersonal"), {6180, 150, 1095, 315});
    // Company and owner stay disabled for the window's whole life; only the program writes them.
    KopfSperren();

    // The buttons sit 495 twips above the frame's bottom edge and 1260 twips apart, so button 3
    // (Delete) starts at 120 + 3 * 1260 = 3900 twips.
    const int knopfTop = rahmen.Height - 495;
    auto knopf = [&](const char *name, int nr, const char *text) {
        return Steuerelement<QPushButton>(fra_Main, QString::fromUtf8(name), {120 + nr * 1260, knopfTop, 1155, 375},
                                          QString::fromUtf8(text));
    };
    cmd__New = knopf("cmd__New", 0, "&Neu");
    cmd__Find = knopf("cmd__Find", 1, "&Finden...");
    cmd__Save = knopf("cmd__Save", 2, "&Sichern");
    cmd__Delete = knopf("cmd__Delete", 3, "&Löschen");
    cmd__Close = knopf("cmd__Close", 4, "Sch&ließen");
    cmd__Exit = knopf("cmd__Exit", 5, "B&eenden");

    txtText = new textcontrol::TextControl(fra_Main);
    txtText->setObjectName(QStringLiteral("txtText"));

    HSCroll = new QScrollBar(Qt::Horizontal, Flaeche);
    HSCroll->setObjectName(QStringLiteral("HSCroll"));
    runtime::setzeTwipsGeometrie(HSCroll, {0, 0, 1000, kBalken});
    VSCroll = new QScrollBar(Qt::Vertical, Flaeche);
    VSCroll->setObjectName(QStringLiteral("VSCroll"));
    runtime::setzeTwipsGeometrie(VSCroll, {0, 0, kBalken, 1000});
    picPatch = Steuerelement<QWidget>(Flaeche, QStringLiteral("picPatch"), {0, 0, kBalken, kBalken});
    picPatch->setAutoFillBackground(true);
    for (QWidget *w : std::initializer_list<QWidget *>{HSCroll, VSCroll, picPatch}) {
        w->hide();
    }
    // Scrolling moves the whole frame rather than its contents: a horizontal value of 10 puts
    // fra_Main's left edge at -150 twips (10 * kSchritt).
    connect(HSCroll, &QScrollBar::valueChanged, this,
            [this](int wert) { runtime::setzeLeft(fra_Main, -wert * kSchritt); });
    connect(VSCroll, &QScrollBar::valueChanged, this,
            [this](int wert) { runtime::setzeTop(fra_Main, -wert * kSchritt); });

    CacheQuery1.Title = m_einstellungen.suchTitel;
    CacheQuery1.Query = m_einstellungen.suchAbfrage;
    CacheQuery1.HideId = true;
    CacheQuery1.AutoResize = true;
    // With both switched off, FindId runs the fixed class query at once and shows its list without
    // a query picker.
    CacheQuery1.WaitForUserInput = false;
    CacheQuery1.QuerySelection = false;

    // This must run before the button/menu pairing below, because the mnu__ pointers are still
    // null until the menu exists.
    MenueAufbauen();

    // Each button and the menu item of the same name run the same action.
    const std::array<std::tuple<QPushButton *, QAction *, std::function<void()>>, 6> paare{{
        {cmd__New, mnu__New, [this] { actionNew(); }},
        {cmd__Find, mnu__Find, [this] { actionFind(); }},
        {cmd__Save, mnu__Save, [this] { actionSave(); }},
        {cmd__Delete, mnu__Delete, [this] { actionDelete(); }},
        {cmd__Close, mnu__Close, [this] { actionClose(); }},
        {cmd__Exit, mnu__Exit, [this] { actionExit(); }},
    }};
    // Each pair gets the same std::function, so a button click and its menu item behave
    // identically, including any return value being ignored.
    for (const auto &[schaltflaeche, menue, aktion] : paare) {
        connect(schaltflaeche, &QPushButton::clicked, this, aktion);
        connect(menue, &QAction::triggered, this, aktion);
    }
    for (int i = 0; i < 2; ++i) {
        connect(O_BausteinAuswahl[i], &QRadioButton::clicked, this, [this, i] { O_BausteinAuswahl_Click(i); });
    }
    // Every change of the two fields marks the object changed, also when the
    // program writes them.
    connect(txtFirma, &QLineEdit::textChanged, this, [this] { Aendern(); });
    connect(txtPersonal, &QLineEdit::textChanged, this, [this] { Aendern(); });

    // The window is sized to the frame's pixel size plus the menu bar height, with 2 pixels extra
    // in each direction.
    resize(runtime::twipsZuPixel(rahmen.Width, runtime::dpiVon(this)) + 2,
           runtime::twipsZuPixel(rahmen.Height, runtime::dpiVon(this)) + menuBar()->sizeHint().height() + 2);
}

Datensatzeditor::~Datensatzeditor()
{
    // setOverrideCursor was called only once, on the first BeginWait, so a single restore balances
    // any nesting depth still open when the window goes.
    if (m_WaitCount > 0) {
        QGuiApplication::restoreOverrideCursor();
    }
    // The object goes with the window, without SYS_Close; the connection
    // of the window's own factory ends here.
    m_Object.reset();
    // Only the window's own factory is disconnected; other windows hold their own connections.
    if (m_Factory && m_Factory->IsConnected()) {
        m_Factory->Disconnect();
    }
}

void Datensatzeditor::MenueAufbauen()
{
    mnuObject = menuBar()->addMenu(QStringLiteral("&Object"));
    mnuObject->setObjectName(QStringLiteral("mnuObject"));
    auto eintrag = [this](const char *name, const QString &text) {
        QAction *a = mnuObject->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    mnu__New = eintrag("mnu__New", QStringLiteral("&Neu"));
    mnu__Find = eintrag("mnu__Find", QStringLiteral("&Finden..."));
    mnuObject->addSeparator();
    mnu__Save = eintrag("mnu__Save", QStringLiteral("&Sichern"));
    mnu__Delete = eintrag("mnu__Delete", QStringLiteral("&Löschen"));
    mnu__Close = eintrag("mnu__Close", m_einstellungen.menueSchliessen);
    mnuObject->addSeparator();
    mnu__Exit = eintrag("mnu__Exit", QStringLiteral("B&eenden"));
}

void Datensatzeditor::Form_Load()
{
    // This clears and disables the fields before anything is connected. There is no object yet, so
    // no save question is asked and the factory is not used.
    actionClose();
    m_Factory = std::make_shared<objectdb::Factory>();
    const auto &sitzung = cacheapi::Sitzungsdaten();
    if (sitzung.Verbindung.isEmpty()) {
        // Nothing to read without a server: the program ends, this window
        // with it.
        cacheapi::ProgrammBeenden();
        return;
    }
    // The result is not examined: a failed connect shows with the first action.
    m_Factory->Connect(sitzung.Verbindung);
    // setChecked does not emit clicked, so O_BausteinAuswahl_Click does not run here; the global
    // filter is set directly instead.
    globalVelmarisk::Werte().PersonalFilter =
        m_einstellungen.eigeneBeimLaden ? sitzung.Personalcode : QStringLiteral("ALLE");
    O_BausteinAuswahl[m_einstellungen.eigeneBeimLaden ? 1 : 0]->setChecked(true);
    SeiteEinrichten();
    EditorLaden();
}

void Datensatzeditor::SeiteEinrichten()
{
    // Each page value is read in centimetres from parameter group FTL, written with a decimal
    // comma. If the stored text is not a number, the given default is parsed instead; for example,
    // an unreadable Page_W falls back to "21" cm before conversion to twips.
    auto twips = [](const char *schluessel, const char *vorgabe) {
        const QString v = QString::fromUtf8(vorgabe);
        bool ok = false;
        double cm = runtime::ZahlAusText(
            cacheapi::LeseParameter(QStringLiteral("FTL"), QString::fromUtf8(schluessel), false, v).toString(), &ok);
        if (!ok) {
            cm = runtime::ZahlAusText(v);
        }
        return cm * runtime::TwipsProCm;
    };
    txtText->setPageHeight(twips("Page_H", "29,7"));
    txtText->setPageWidth(twips("Page_W", "21"));
    txtText->setPageMarginT(twips("M_Top", "2,5"));
    txtText->setPageMarginB(twips("M_Bottom", "2,5"));
    txtText->setPageMarginL(twips("M_Left", "2,5"));
    txtText->setPageMarginR(twips("M_Right", "1,5"));
}

void Datensatzeditor::RahmenaktionenFreigeben(bool flag)
{
    // New, Find and Exit are never touched here and stay available with or without an open object.
    for (QPushButton *k : {cmd__Save, cmd__Close, cmd__Delete}) {
        k->setEnabled(flag);
    }
    for (QAction *a : {mnu__Save, mnu__Close, mnu__Delete}) {
        a->setEnabled(flag);
    }
}

void Datensatzeditor::Datenbankfehler(const objectdb::DbError &fehler, const QString &schritt)
{
    cacheapi::CacheFehler(fehler, m_einstellungen.fenster + QLatin1Char(' ') + schritt);
}

bool Datensatzeditor::FelderUebernehmen()
{
    try {
        SyncScreenToObject();
        return true;
    } catch (const objectdb::DbError &e) {
        Datenbankfehler(e, QStringLiteral("SyncScreenToObject"));
        return false;
    }
}

void Datensatzeditor::KopfSperren()
{
    for (QWidget *w : std::initializer_list<QWidget *>{lblFirma, txtFirma, lblPersonal, txtPersonal}) {
        w->setEnabled(false);
    }
}

// Both Kopf methods dereference m_Object, so they may run only while an object is open. Setting
// the fields fires textChanged and so marks the object changed.
void Datensatzeditor::KopfZeigen()
{
    txtFirma->setText(m_Object->Get(QStringLiteral("FIRMA")).toString());
    txtPersonal->setText(m_Object->Get(QStringLiteral("PERSONAL")).toString());
}

void Datensatzeditor::KopfUebernehmen()
{
    m_Object->Set(QStringLiteral("FIRMA"), txtFirma->text());
    m_Object->Set(QStringLiteral("PERSONAL"), txtPersonal->text());
}

bool Datensatzeditor::GeloeschtMelden()
{
    runtime::MsgBox(QStringLiteral("Der Eintrag wurde gelöscht; die Änderungen werden nicht mehr gesichert."),
                    runtime::vbOKOnly | runtime::vbInformation);
    return true;
}

void Datensatzeditor::Zeigen(const QString &firma, const QString &personal)
{
    txtFirma->setText(firma);
    txtPersonal->setText(personal);
    runtime::ImBesitzZeigen(this, parentWidget());
}

// ---------------------------------------------------------------- actions

void Datensatzeditor::actionNew()
{
    // If the user's save fails or the old object cannot be closed, the old object stays open and
    // nothing new is created.
    if (!actionClose()) {
        return;
    }
    try {
        m_Object = m_Factory->New(m_einstellungen.klasse);
    } catch (const objectdb::DbError &e) {
        m_Object.reset();
        Datenbankfehler(e, QStringLiteral("actionNew"));
        return;
    }
    if (!ObjektZeigen(m_einstellungen.meldungNeu, QStringLiteral("actionNew"))) {
        return;
    }
    // A new object counts as changed at once, so closing it even untouched asks whether to save.
    // Delete is disabled because the object has no id yet. The two setText calls mark it changed
    // too.
    m_Dirty = true;
    cmd__Delete->setEnabled(false);
    mnu__Delete->setEnabled(false);
    txtFirma->setText(cacheapi::Sitzungsdaten().Firma);
    txtPersonal->setText(globalVelmarisk::Werte().PersonalFilter);
}

void Datensatzeditor::actionFind()
{
    if (!actionClose()) {
        return;
    }
    const auto &sitzung = cacheapi::Sitzungsdaten();
    CacheQuery1.Factory = m_Factory;
    CacheQuery1.ClassName = m_einstellungen.klasse;
    // Parameter 1 is the company and 2 the owner filter; suchParameter is applied afterwards, so
    // an entry for 1 or 2 overrides them, and numbers outside 1 to 10 are ignored by SetParam.
    CacheQuery1.SetParam(1, sitzung.Firma);
    CacheQuery1.SetParam(2, globalVelmarisk::Werte().PersonalFilter);
    for (const auto &[n, wert] : m_einstellungen.suchParameter) {
        CacheQuery1.SetParam(n, wert);
    }
    QString id;
    try {
        id = CacheQuery1.FindId();
    } catch (const objectdb::DbError &e) {
        Datenbankfehler(e, QStringLiteral("actionFind"));
        return;
    }
    m_Id = id;
    // An empty id, from a cancelled or empty look-up, leaves the window closed and empty.
    if (m_Id.isEmpty()) {
        return;
    }
    try {
        m_Object = m_Factory->OpenId(m_einstellungen.klasse, m_Id);
    } catch (const objectdb::DbError &e) {
        m_Object.reset();
        // For NichtGefunden, m_Object is null but the id is kept; ObjektZeigen then shows
        // meldungOeffnen and closes, which clears the id. Any other error clears the id and shows
        // the error box.
        if (e.Nummer() != static_cast<int>(objectdb::Fehlernummer::NichtGefunden)) {
            m_Id.clear();
            Datenbankfehler(e, QStringLiteral("actionFind"));
            return;
        }
    }
    if (!ObjektZeigen(m_einstellungen.meldungOeffnen, QStringLiteral("actionFind"))) {
        return;
    }
    // SyncObjectToScreen writes the fields, and their textChanged sets m_Dirty; clearing it here
    // makes a just-opened record count as unchanged.
    m_Dirty = false;
}

// If SyncObjectToScreen throws, the error box appears but the object stays open with its fields
// enabled, and the result is still true.
bool Datensatzeditor::ObjektZeigen(const QString &meldung, const QString &schritt)
{
    if (!m_Object) {
        runtime::MsgBox(meldung, runtime::vbOKOnly);
        actionClose();
        return false;
    }
    EnableFields(true);
    try {
        SyncObjectToScreen();
    } catch (const objectdb::DbError &e) {
        Datenbankfehler(e, schritt);
    }
    return true;
}

// With no object there is nothing to store, so the result is true and closing can proceed. The
// wait pointer opened by BeginWait is ended on each of the three paths that follow, and m_Dirty is
// cleared only after a successful store.
bool Datensatzeditor::actionSave()
{
    if (!m_Object) {
        return true;
    }
    if (m_geloescht) {
        // GeloeschtMelden returns true, so a close that asks to save a deleted record still
        // continues.
        return GeloeschtMelden();
    }
    if (!FelderUebernehmen()) {
        return false;
    }
    BeginWait();
    try {
        VorDemSichern();
    } catch (const objectdb::DbError &e) {
        EndWait();
        cacheapi::CacheFehler(e, m_einstellungen.vorgangVorDemSichern);
        return false;
    }
    try {
        m_Object->sys_Save();
    } catch (const objectdb::DbError &e) {
        EndWait();
        globalVelmarisk::Protokoll(m_einstellungen.fenster + QStringLiteral(".actionSave"),
                                   QStringLiteral("Speichern fehlgeschlagen"), e.Beschreibung());
        runtime::MsgBox(e.Beschreibung(), runtime::vbOKOnly);
        return false;
    }
    EndWait();
    m_Dirty = false;
    NachDemSichern();
    return true;
}

void Datensatzeditor::actionDelete()
{
    if (m_Id.isEmpty()) {
        runtime::MsgBox(m_einstellungen.meldungOhneId, runtime::vbOKOnly | runtime::vbInformation);
        return;
    }
    if (runtime::MsgBox(m_einstellungen.frageLoeschen, runtime::vbYesNo) != runtime::vbYes) {
        return;
    }
    // The fields are taken into the object before the delete; if that fails, nothing is deleted.
    if (!FelderUebernehmen()) {
        return;
    }
    BeginWait();
    try {
        m_Object->sys_DeleteId(m_Id);
    } catch (const objectdb::DbError &e) {
        EndWait();
        globalVelmarisk::Protokoll(m_einstellungen.fenster + QStringLiteral(".actionDelete"),
                                   QStringLiteral("Löschen fehlgeschlagen"), e.Beschreibung());
        runtime::MsgBox(e.Beschreibung(), runtime::vbOKOnly);
        return;
    }
    // m_geloescht is set before actionClose, so a save question during closing only reports the
    // deletion. If closing then fails, the object stays open and marked deleted. EndWait comes
    // after closing, so the wait pointer covers it.
    m_geloescht = true;
    actionClose();
    EndWait();
    m_Dirty = false;
}

bool Datensatzeditor::actionClose()
{
    // Answering No discards the changes; answering Yes and failing to save keeps the object open
    // and returns false.
    if (m_Object && m_Dirty) {
        if (runtime::MsgBox(m_einstellungen.frageSichern, runtime::vbYesNo) == runtime::vbYes) {
            // Nothing typed is lost: a save that failed keeps the object open.
            if (!actionSave()) {
                return false;
            }
        }
    }
    if (m_Object) {
        try {
            m_Object->SYS_Close();
        } catch (const objectdb::DbError &e) {
            Datenbankfehler(e, QStringLiteral("actionClose"));
            // A failed SYS_Close keeps the object, its id and its fields as they are.
            return false;
        }
        m_Object.reset();
    }
    m_geloescht = false;
    EnableFields(false);
    ClearFields();
    m_Id.clear();
    m_Dirty = false;
    return true;
}

void Datensatzeditor::actionExit()
{
    if (!actionClose()) {
        return;
    }
    // Hiding first lets the owner window take the activation. close() then deletes the window
    // through WA_DeleteOnClose without another question, because closeEvent accepts and
    // actionClose has already run.
    hide();
    if (QWidget *haupt = parentWidget()) {
        haupt->activateWindow();
    }
    close();
}

// ---------------------------------------------------------------- wait pointer

void Datensatzeditor::BeginWait()
{
    // The calls nest: the cursor is set only on the step from 0 to 1. The counter stops at the
    // qint16 maximum instead of overflowing. For example, two BeginWait calls and one EndWait call
    // keep the wait cursor.
    if (m_WaitCount == 0) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (m_WaitCount < std::numeric_limits<qint16>::max()) {
        ++m_WaitCount;
    }
}

void Datensatzeditor::EndWait()
{
    // An EndWait without a matching BeginWait is ignored, so the counter never goes negative and
    // never restores a cursor this window did not set.
    if (m_WaitCount <= 0) {
        return;
    }
    --m_WaitCount;
    if (m_WaitCount == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void Datensatzeditor::O_BausteinAuswahl_Click(int Index)
{
    // Index 0 is the first option of the selection (auswahl.allgemein) and 1 the second
    // (auswahl.eigene). The result of PersonalFilterSetzen goes into txtPersonal, which marks any
    // open object changed.
    txtPersonal->setText(editoren::PersonalFilterSetzen(Index != 0));
}

// ---------------------------------------------------------------- scrolling frame

void Datensatzeditor::Form_Resize() { Rollen(); }

// Runs on every resize of Flaeche through eventFilter, and from Form_Resize. It measures the area
// and the frame in twips and lets RahmenRollen decide the bars' placement, visibility and range.
void Datensatzeditor::Rollen()
{
    const double dpi = runtime::dpiVon(Flaeche);
    const runtime::TwipsRect rahmen = runtime::twipsGeometrie(fra_Main);
    editoren::Rahmenmasse m;
    m.W = runtime::pixelZuTwips(Flaeche->width(), dpi);
    m.H = runtime::pixelZuTwips(Flaeche->height(), dpi);
    m.FW = rahmen.Width;
    m.FH = rahmen.Height;
    m.vw = kBalken;
    m.hh = kBalken;
    // The horizontal bar's current width is passed in; the other bar measures are fixed at
    // kBalken.
    m_h.width = runtime::twipsGeometrie(HSCroll).Width;
    m_h.height = kBalken;
    m_v.width = kBalken;
    m_patch.width = kBalken;
    m_patch.height = kBalken;
    editoren::RahmenRollen(m, m_h, m_v, m_patch);
    // The ranges are set before the bars are placed and shown, so a newly visible bar already has
    // its limit.
    HSCroll->setMaximum(m_h.max);
    VSCroll->setMaximum(m_v.max);
    Platzieren(HSCroll, m_h, true, true);
    Platzieren(VSCroll, m_v, true, true);
    Platzieren(picPatch, m_patch, true, true);
}

bool Datensatzeditor::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (objekt == Flaeche && ereignis->type() == QEvent::Resize) {
        Rollen();
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

// Accepting lets WA_DeleteOnClose delete the window; the destructor then drops any open object and
// disconnects the window's factory.
void Datensatzeditor::closeEvent(QCloseEvent *ereignis)
{
    // The system close box unloads without the save question.
    ereignis->accept();
}
