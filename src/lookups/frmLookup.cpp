/*
 * A generic lookup window. Lookup runs a server query with up to nine parameters, fills a list
 * page by page and returns the ID column of the chosen row. Form_Load places the parameter fields
 * (plain fields, date controls, choice lists and search buttons placed by the options), builds the
 * columns and reads the first page. EintraegeLaden leaves one look-ahead row current, so
 * cmdMore_Click can go on from it. Enter in a parameter field runs the query again, and
 * zugriffBeginnen reopens the query when the session's connection has changed. FensterAnordnen
 * recomputes the whole layout after each load and on every resize.
 */
#include "lookups/frmLookup.h"

#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "runtime/Deutsch.h"
#include "session/DBHilfen.h"
#include "session/DBZugriff.h"
#include "session/Konvertierung.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "widgets/ListView.h"
#include "widgets/MaskEdit.h"
#include "widgets/Steuerelement.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using runtime::twipsGeometrie;
using widgets::Element;
using widgets::Steuerelement;

namespace {

constexpr int kRand = 120;     // frame left and top
constexpr int kStreifen = 495; // height of the button strip
// The parameter grid in twips: parameter i sits in column i % 3 and row i / 3. For example,
// parameter 4 gets left 2520, label top 840 and field top 1080.
constexpr int kSpaltenLinks[] = {120, 2520, 4920};
constexpr int kLabelTop[] = {240, 840, 1440};
constexpr int kFeldTop[] = {480, 1080, 1680};
// Column widths measured from the contents are kept within 250 … 1500 twips. Once a column reaches
// 1500 it is not measured any more.
constexpr int kMinBreite = 250;
constexpr int kMaxBreite = 1500;
// Texts whose measured width is kept (a deep result has a new number per row).
constexpr int kGemesseneTexte = 4096;

bool istEnter(int taste) { return taste == Qt::Key_Return || taste == Qt::Key_Enter; }

void zeige(QWidget *w, bool sichtbar) { w->setVisible(sichtbar); }

QVariantList alsWerte(const QStringList &l)
{
    QVariantList v;
    for (const QString &s : l)
        v << s;
    return v;
}

} // namespace

// Builds every control once, in twips. Which ones are shown, and where, is decided later by
// ParameterfelderAnordnen and FensterAnordnen.
frmLookup::frmLookup()
    : QDialog(QApplication::activeWindow())
{
    setObjectName(QStringLiteral("frmLookup"));
    setWindowTitle(QStringLiteral("Lookup"));
    runtime::setzeTwipsGeometrie(this, {0, 0, 7680, 6600});
    m_frame = Steuerelement<QGroupBox>(this, QStringLiteral("Frame1"), {kRand, kRand, 7440, 5760});
    // Nine label/field pairs, one for each possible query parameter. eventFilter catches Enter in
    // each field.
    for (int i = 0; i < 9; ++i) {
        const int links = kSpaltenLinks[i % 3];
        m_label[i] = Steuerelement<QLabel>(m_frame, Element("Label", i), {links, kLabelTop[i / 3], 2175, 255});
        m_txt[i] = Steuerelement<QLineEdit>(m_frame, Element("txtParam", i), {links, kFeldTop[i / 3], 2295, 285});
        m_txt[i]->installEventFilter(this);
    }
    // Special controls lie outside the grid until a setting places them.
    for (int k = 0; k < 3; ++k) {
        m_datum[k] =
            Steuerelement<widgets::GTMaskDate>(m_frame, Element("cmbDatum", k), {120 + k * 2400, 6000, 2295, 285});
        m_datum[k]->hide();
        m_datum[k]->installEventFilter(this);
        m_cmb[k] = Steuerelement<QComboBox>(m_frame, Element("cmbParam", k), {120 + k * 2400, 6400, 2295, 285});
        // Editable, so a value not in the list can be typed; NoInsert keeps typed values out of
        // the item list.
        m_cmb[k]->setEditable(true);
        m_cmb[k]->setInsertPolicy(QComboBox::NoInsert);
        m_cmb[k]->hide();
        m_cmb[k]->installEventFilter(this);
    }
    const auto suchknopf = [this](const char *name, int links) {
        auto *b = Steuerelement<QPushButton>(m_frame, QString::fromLatin1(name), {links, 6800, 360, 360},
                                             QStringLiteral("Suche"));
        // Without auto-default, a focused search button does not become the dialog's default
        // button.
        b->setAutoDefault(false);
        b->hide();
        return b;
    };
    m_knr = suchknopf("b_KNRSuche", 120);
    m_lnr = suchknopf("b_LNRSuche", 600);
    m_anr = suchknopf("b_ANRSuche", 1080);
    m_liste = Steuerelement<widgets::ListView>(m_frame, QStringLiteral("ListView1"), {120, 2160, 7200, 3000});
    // Placeholder text until AnzahlZeigen writes the real count.
    m_records = Steuerelement<QLabel>(m_frame, QStringLiteral("lblRecords"), {2220, 5300, 3000, 255},
                                      QStringLiteral("nnnn Einträge gefunden."));
    m_records->setAlignment(Qt::AlignCenter);
    m_picture = Steuerelement<QWidget>(this, QStringLiteral("Picture1"), {0, 6105, 7680, kStreifen});
    m_select = Steuerelement<QPushButton>(m_picture, QStringLiteral("cmdSelect"), {600, 60, 1095, 375},
                                          QStringLiteral("Auswahl"));
    m_more = Steuerelement<QPushButton>(m_picture, QStringLiteral("cmdMore"), {3200, 60, 1095, 375},
                                        QStringLiteral("Weitere"));
    m_cancel = Steuerelement<QPushButton>(m_picture, QStringLiteral("cmdCancel"), {5800, 60, 1095, 375},
                                          QStringLiteral("Cancel"));
    for (QPushButton *b : {m_select, m_more, m_cancel})
        b->setAutoDefault(false);

    connect(m_select, &QPushButton::clicked, this, &frmLookup::cmdSelect_Click);
    connect(m_more, &QPushButton::clicked, this, &frmLookup::cmdMore_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmLookup::cmdCancel_Click);
    connect(m_liste, &widgets::ListView::DblClick, this, &frmLookup::ListView1_DblClick);
    connect(m_knr, &QPushButton::clicked, this, &frmLookup::b_KNRSuche_Click);
    connect(m_lnr, &QPushButton::clicked, this, &frmLookup::b_LNRSuche_Click);
    connect(m_anr, &QPushButton::clicked, this, &frmLookup::b_ANRSuche_Click);
}

frmLookup::~frmLookup() = default;

QString frmLookup::Lookup(const std::shared_ptr<objectdb::Factory> &Factory, const QString &Class, const QString &Query,
                          const QString &Title, int Maxitems, bool MoreButton, bool AutoSelect, int MsgBoxIfNone,
                          const QStringList &P, const LookupOptionen &optionen)
{
    // The page size must fit a signed 16-bit count. 0 selects the default page of 100 rows.
    if (Maxitems < 0 || Maxitems > 32767)
        throw objectdb::DbError(objectdb::Fehlernummer::FalscheArgumente,
                                QStringLiteral("Ungültige Seitengröße %1.").arg(Maxitems));
    frmLookup f;
    f.m_ergebnis.clear();
    f.m_factory = Factory;
    // Only a query on the session's own factory handles reconnects in zugriffBeginnen and gets the
    // connection back after the window closes.
    f.m_sitzung = Factory && Factory == cacheapi::Sitzungsdaten().CacheFactory;
    f.m_class = Class;
    f.m_query = Query;
    f.m_title = Title;
    f.m_seite = Maxitems == 0 ? 100 : Maxitems;
    f.m_moreButton = MoreButton;
    f.m_autoSelect = AutoSelect;
    f.m_opt = optionen;
    f.m_kapazitaet = 0;
    // Exactly nine parameter texts: extra ones are dropped and missing ones become empty, so
    // m_p[i] exists for every field.
    f.m_p = P.mid(0, 9);
    while (f.m_p.size() < 9)
        f.m_p << QString();

    // Date parameters reach the query as Tolvar dates; the fields show them as given.
    QStringList werte = f.m_p;
    for (int k = 1; k <= 3; ++k) {
        const int i = f.datumParameter(k);
        // Option values outside 0 … 8 leave all parameters unchanged.
        if (i >= 0 && i < 9)
            werte[i] = cacheapi::DatumZuZahl(QVariant(werte[i]));
    }
    // The query is opened and executed before Form_Load, which needs its parameter count, column
    // count and first rows.
    f.m_rs = Factory->ResultSet(Class, Query);
    f.ausfuehren(werte);
    f.Form_Load();

    // A single row with AutoSelect returns that row's ID (m_ids counts from 1) without showing the
    // window. With no rows, MsgBoxIfNone 1 shows a message, 2 shows the empty window and any other
    // value shows nothing.
    const int n = f.m_liste->ListItemsCount();
    if (n > 0) {
        if (n == 1 && AutoSelect) {
            f.m_ergebnis = f.m_ids.value(1);
        } else {
            f.Form_Activate();
            runtime::ZeigeModal(f);
        }
    } else if (MsgBoxIfNone == 1) {
        runtime::MsgBox(QStringLiteral("Es wurde kein Eingrag gefunden!"), runtime::vbOKOnly);
    } else if (MsgBoxIfNone == 2) {
        f.Form_Activate();
        runtime::ZeigeModal(f);
    }

    f.m_factory.reset();
    try {
        f.m_rs->Close();
    } catch (const objectdb::DbError &e) {
        // The rows are read; a failing close changes nothing for the caller.
        globalVelmarisk::Protokoll(QStringLiteral("frmLookup.Lookup"), QStringLiteral("Abfrage nicht geschlossen"),
                                   e.Beschreibung());
    }
    f.m_rs.reset();
    f.close();
    // The caller's access goes on after the window: the caller's bracket is
    // still open and is closed by the caller; a caller that opened none (or
    // a bracket ended by an error box inside the window) needs the
    // connection back.
    if (f.m_sitzung)
        cacheapi::DBBeginn(false);
    return f.m_ergebnis;
}

// Opens a DBKlammer in the caller's optional, so it lasts until the caller's block ends; this
// happens only for session queries. Returns true only when the session's factory has changed. In
// that case a new result set is created, and the caller must execute it before reading. False
// means the current result set is still the one to use.
bool frmLookup::zugriffBeginnen(std::optional<cacheapi::DBKlammer> &klammer)
{
    if (!m_sitzung)
        return false;
    klammer.emplace();
    const auto &aktuell = cacheapi::Sitzungsdaten().CacheFactory;
    if (aktuell == m_factory)
        return false;
    // Reconnected: the query of the old connection is gone with it.
    m_factory = aktuell;
    m_rs = m_factory->ResultSet(m_class, m_query);
    return true;
}

// The values are kept so that cmdMore_Click can run the same query again after a reconnect.
void frmLookup::ausfuehren(const QStringList &werte)
{
    m_werte = werte;
    m_rs->Execute(alsWerte(werte));
}

// While m_laden is true, txtParam_KeyUp ignores Enter and FensterAnordnen writes the single
// field's given text again.
void frmLookup::Form_Load()
{
    if (!m_title.isEmpty())
        setWindowTitle(m_title);
    m_laden = true;
    ParameterfelderAnordnen();
    SpaltenAufbauen();
    EintraegeLaden();
    FensterAnordnen();
    m_laden = false;
}

void frmLookup::ParameterfelderAnordnen()
{
    // Clamped to 0 … 9 because there are only nine label/field pairs.
    m_parameter = std::clamp(m_rs->GetParamCount(), 0, 9);
    // Fields a date control or a choice list stands for stay hidden.
    std::array<bool, 9> ersetzt{};
    for (int k = 1; k <= 3; ++k) {
        for (int i : {datumParameter(k), cmbParameter(k)})
            if (i >= 0 && i < 9)
                ersetzt[i] = true;
    }
    for (int i = 0; i < 9; ++i) {
        // Labels show for each parameter the query has. Fields show only when no special control
        // stands for them; for example, with 4 parameters, indexes 0 … 3 are shown.
        const bool da = i < m_parameter;
        zeige(m_label[i], da);
        zeige(m_txt[i], da && !ersetzt[i]);
        if (da) {
            m_label[i]->setText(m_rs->GetParamName(i + 1));
            m_txt[i]->setText(m_p[i]);
            m_txt[i]->setCursorPosition(int(m_p[i].size()));
        }
        const runtime::TwipsRect feld = twipsGeometrie(m_txt[i]);
        for (int k = 1; k <= 3; ++k) {
            QWidget *sonder = nullptr;
            if (datumParameter(k) == i) {
                sonder = m_datum[k - 1];
                if (da)
                    m_datum[k - 1]->setDateText(m_p[i]);
            } else if (cmbParameter(k) == i) {
                sonder = m_cmb[k - 1];
                if (da) {
                    m_cmb[k - 1]->setEditText(m_p[i]);
                    m_cmb[k - 1]->lineEdit()->setCursorPosition(int(m_p[i].size()));
                }
            }
            // A special control takes the field's top-left corner but keeps its own width and
            // height.
            if (sonder) {
                zeige(sonder, da);
                runtime::setzeTwipsGeometrie(
                    sonder, {feld.Left, feld.Top, twipsGeometrie(sonder).Width, twipsGeometrie(sonder).Height});
            }
        }
        const std::pair<int, QPushButton *> knoepfe[] = {
            {m_opt.KNRParameter, m_knr}, {m_opt.LNRParameter, m_lnr}, {m_opt.ANRParameter, m_anr}};
        for (const auto &[feldNr, knopf] : knoepfe) {
            if (feldNr != i)
                continue;
            // The search button takes the last 360 twips of the field. A 2295-wide field shrinks
            // to 1935, and the 360-square button starts at Left + 1935.
            runtime::TwipsRect r = twipsGeometrie(m_txt[i]);
            r.Width -= 360;
            runtime::setzeTwipsGeometrie(m_txt[i], r);
            runtime::setzeTwipsGeometrie(knopf, {r.Left + r.Width, r.Top, 360, 360});
            knopf->show();
        }
    }
    // Rows of three fields: 1 to 3 parameters give one row, 4 gives (4 + 2) / 3 = 2, and 9 gives
    // 3.
    m_parameterZeilen = m_parameter == 0 ? 0 : (m_parameter + 2) / 3;
}

// Any ID column (ContainsID's column number, 0 when there is none) gets no list column. Visible
// columns are counted by v from 1, and m_breiten, indexed by v, starts at each header's text
// width.
void frmLookup::SpaltenAufbauen()
{
    m_liste->ColumnHeadersClear();
    const int spalten = m_rs->GetColumnCount();
    m_breiten = QList<int>(spalten + 1, 0);
    m_textbreiten.clear();
    m_idSpalte = m_rs->ContainsID();
    int v = 0;
    for (int c = 1; c <= spalten; ++c) {
        if (c == m_idSpalte)
            continue;
        ++v;
        const QString titel = m_rs->GetColumnName(c);
        m_breiten[v] = m_liste->TextBreiteTwips(titel);
        m_liste->ColumnHeadersAdd(titel, m_breiten[v]);
        if (v >= 2)
            m_liste->setColumnHeaderAlignment(v, Qt::AlignLeft);
    }
}

// Reads one page. The first call (m_kapazitaet 0) clears the list and reads up to m_seite rows.
// Later calls grow the capacity by one page, begin with the look-ahead row left current by the
// previous call, and read up to m_seite - 1 more. With m_seite 100, page one holds 100 rows; if
// the extra Next succeeds, that row becomes the first of page two.
void frmLookup::EintraegeLaden()
{
    widgets::Sanduhr sanduhr;
    // The page's rows are read first, so that the objects their converted
    // columns need come in a few statements, not one per row.
    QList<QStringList> seite;
    const auto zeileMerken = [&] {
        QStringList z;
        for (int c = 1; c <= m_rs->GetColumnCount(); ++c)
            z << m_rs->GetData(c).toString();
        seite << z;
    };
    int erster = 1;
    if (m_kapazitaet == 0) {
        m_liste->ListItemsClear();
        m_kapazitaet = m_seite;
        // One slot per possible row plus slot 0, which stays unused because list rows count from
        // 1.
        m_ids = QStringList(m_kapazitaet + 1);
    } else {
        m_kapazitaet += m_seite;
        m_ids.resize(m_kapazitaet + 1);
        zeileMerken(); // the look-ahead row of the previous page
        erster = 2;
    }
    // m_mehr is cleared when the page ends early or when the look-ahead Next finds no row.
    m_mehr = true;
    for (int durchgang = erster; durchgang <= m_seite; ++durchgang) {
        if (!m_rs->Next()) {
            m_mehr = false;
            break;
        }
        zeileMerken();
    }
    // One row of look-ahead: it stays current and opens the next page.
    if (!m_rs->Next())
        m_mehr = false;
    KontenVorladen(seite);
    for (const QStringList &z : std::as_const(seite))
        EintragHinzufuegen(z);
    // Cleared after the page, so each page preloads only for its own rows.
    m_vorgeladen.clear();
    AnzahlZeigen();
}

void frmLookup::AnzahlZeigen()
{
    const int n = m_liste->ListItemsCount();
    if (m_mehr)
        m_records->setText(QStringLiteral("Mehr als %1 Einträge gefunden").arg(n));
    else if (n == 0)
        m_records->setText(QStringLiteral("No records found"));
    else if (n == 1)
        m_records->setText(QStringLiteral("1 record found"));
    else
        m_records->setText(QStringLiteral("%1 Einträge gefunden").arg(n));
    // Index 0 selects no row; cmdSelect_Click answers that with a beep.
    m_liste->setSelectedIndex(0);
    // Weitere is shown only when rows remain and the caller allowed the button.
    m_more->setVisible(m_mehr && m_moreButton);
    // Without an ID column there is nothing to return, so Auswahl is hidden and Cancel reads OK.
    if (m_idSpalte == 0) {
        m_select->hide();
        m_cancel->setText(QStringLiteral("OK"));
    } else {
        m_select->show();
        m_cancel->setText(QStringLiteral("Cancel"));
    }
}

// Adds one row. The ID goes into m_ids under the list's row number. The other columns are
// converted from TOLVAR form, the date and conversion settings are applied by visible column
// number, and the column widens to the widest text measured so far.
void frmLookup::EintragHinzufuegen(const QStringList &werte)
{
    const int zeile = m_liste->ListItemsAdd(QString());
    // Rows past the capacity keep no ID.
    if (m_idSpalte > 0 && zeile < m_ids.size())
        m_ids[zeile] = werte.value(m_idSpalte - 1);
    const int spalten = int(werte.size());
    int v = 0;
    for (int c = 1; c <= spalten; ++c) {
        if (c == m_idSpalte)
            continue;
        ++v;
        QString text = cacheapi::Umwandeln(werte.at(c - 1), QStringLiteral("TOLVAR"), false);
        QString probe = text;
        bool datumSpalte = false;
        QString datum;
        for (int k = 1; k <= 3; ++k) {
            // Date and conversion settings count visible columns from 1, whereas the parameter
            // settings count field indexes from 0.
            if (datumFeld(k) != v)
                continue;
            // An empty value or one that is no Tolvar date shows an empty cell.
            const QDate d = cacheapi::DatumAusZahl(text);
            datum = d.isValid() ? runtime::KurzesDatum(d) : QString();
            datumSpalte = true;
            // The suffix makes a date column measure a little wider than its date.
            probe = datum + QStringLiteral("99");
        }
        for (int k = 1; k <= 3; ++k) {
            if (umwandlungsFeld(k) != v)
                continue;
            const int art = umwandlungsTyp(k);
            // Type 14 right-aligns the header; type 10 also gets m_letztesKonto as its first
            // argument; -1 keeps the text unchanged.
            if (art == 14)
                m_liste->setColumnHeaderAlignment(v, Qt::AlignRight);
            if (art == 10)
                text = FeldUmwandeln(art, {QString::number(m_letztesKonto), text});
            else if (art != -1)
                text = FeldUmwandeln(art, {text});
            probe = text;
        }
        // Measuring a text lays it out: a column at its widest is not measured
        // any more, and a text measured before is not measured again.
        if (v < m_breiten.size() && m_breiten[v] < kMaxBreite) {
            // The suffix adds the same margin to every measured width.
            const QString messtext = probe + QStringLiteral("xX");
            auto gemessen = m_textbreiten.constFind(messtext);
            if (gemessen == m_textbreiten.constEnd()) {
                // When the cache is full it is emptied rather than trimmed, which bounds its size
                // at the cost of measuring some texts again.
                if (m_textbreiten.size() >= kGemesseneTexte)
                    m_textbreiten.clear();
                gemessen = m_textbreiten.insert(messtext, m_liste->TextBreiteTwips(messtext));
            }
            // For example, a measured 2000 becomes 1500 and a measured 100 becomes 250. The header
            // only ever widens.
            const int w = std::clamp(gemessen.value(), kMinBreite, kMaxBreite);
            if (m_breiten[v] < w) {
                m_breiten[v] = w;
                m_liste->setColumnHeaderWidth(v, w);
            }
        }
        const QString zelle = datumSpalte ? datum : text;
        // The first visible column is the item's own text (item zeile - 1, since list rows count
        // from 1); later columns are sub-items.
        if (v == 1)
            m_liste->topLevelItem(zeile - 1)->setText(0, zelle);
        else
            m_liste->setSubItem(zeile, v - 1, zelle);
    }
}

void frmLookup::txtParam_KeyUp(int, int taste)
{
    // Only Enter (13) counts, and not while the window is loading. The field index is not used:
    // every Enter runs the whole query with all fields.
    if (taste != 13 || m_laden)
        return;
    // A capacity of 0 makes EintraegeLaden start a new list.
    m_kapazitaet = 0;
    QStringList werte;
    for (int i = 0; i < 9; ++i)
        werte << m_txt[i]->text();
    // A date parameter sends the date control's value as a Tolvar number, or an empty variant when
    // the date is invalid. A choice list sends its text up to the first space.
    for (int k = 1; k <= 3; ++k) {
        if (const int i = datumParameter(k); i >= 0 && i < 9)
            werte[i] = cacheapi::DatumZuZahl(m_datum[k - 1]->Value().isValid() ? QVariant(m_datum[k - 1]->Value())
                                                                               : QVariant());
        if (const int i = cmbParameter(k); i >= 0 && i < 9)
            werte[i] = cacheapi::Piece(m_cmb[k - 1]->currentText(), QStringLiteral(" "), 1);
    }
    try {
        std::optional<cacheapi::DBKlammer> klammer;
        // Without a reconnect, the old result set is closed before it is executed again. After a
        // reconnect, the new result set is used as it is.
        if (!zugriffBeginnen(klammer))
            m_rs->Close();
        ausfuehren(werte);
        EintraegeLaden();
    } catch (const objectdb::DbError &e) {
        // The window stays open; the user may change the parameters and try again.
        cacheapi::CacheFehler(e, QStringLiteral("Lookup ") + m_class + QLatin1Char(' ') + m_query);
    }
    // Runs even after an error, so the count label and the list keep their places.
    FensterAnordnen();
}

void frmLookup::cmbDatum_KeyUp(int index, int taste)
{
    // Date controls count from 0 and their options from 1, so control k maps to the option k + 1.
    // A control without a parameter does nothing.
    const int feld = datumParameter(index + 1);
    if (feld >= 0)
        txtParam_KeyUp(feld, taste);
}

void frmLookup::cmdSelect_Click()
{
    const int gewaehlt = m_liste->SelectedIndex();
    if (gewaehlt == 0) {
        QApplication::beep();
        return;
    }
    // Without an ID column, accept returns an empty result.
    if (m_idSpalte > 0)
        m_ergebnis = m_ids.value(gewaehlt);
    accept();
}

// After a reconnect, the new result set is executed with the stored values and advanced over every
// shown row plus one to reach the look-ahead row again. With 100 rows shown, that is 101 Next
// calls. If any call fails, no further page is read.
void frmLookup::cmdMore_Click()
{
    try {
        std::optional<cacheapi::DBKlammer> klammer;
        bool weiter = true;
        if (zugriffBeginnen(klammer)) {
            // The new connection runs the query again up to the look-ahead row.
            ausfuehren(m_werte);
            for (int i = 0; i <= m_liste->ListItemsCount() && weiter; ++i)
                weiter = m_rs->Next();
        }
        if (weiter) {
            EintraegeLaden();
        } else {
            m_mehr = false; // the rows are fewer now than when the page was shown
            AnzahlZeigen();
        }
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, QStringLiteral("Lookup ") + m_class + QLatin1Char(' ') + m_query);
    }
    FensterAnordnen();
}

void frmLookup::cmdCancel_Click()
{
    // Cancel returns an empty result. Without an ID column this button reads OK, and its result is
    // empty too.
    m_ergebnis.clear();
    reject();
}

// Lays out the window in twips from the current client size: the button strip at the bottom, the
// frame above it, the parameter block, the list filling the rest, and the count label under the
// list.
void frmLookup::FensterAnordnen()
{
    const runtime::TwipsRect innen{0, 0, runtime::pixelZuTwips(width(), runtime::dpiVon(this)),
                                   runtime::pixelZuTwips(height(), runtime::dpiVon(this))};
    const runtime::TwipsRect label0 = twipsGeometrie(m_label[0]);
    const runtime::TwipsRect feld0 = twipsGeometrie(m_txt[0]);
    const int rahmenHoehe = innen.Height - 2 * kRand - kStreifen;
    // One label-plus-field height for each parameter row, plus a 100 gap. With heights 255 + 285
    // and two rows, the block is 1180.
    const int block = (feld0.Height + label0.Height) * m_parameterZeilen + (m_parameterZeilen > 0 ? 100 : 0);
    const int listenTop = label0.Top + block;
    const int lblHoehe = twipsGeometrie(m_records).Height;
    // Clamped at 0 so that a very small window gives an empty list rather than a negative height.
    const int listenHoehe = std::max(0, rahmenHoehe - label0.Top - block - 100 - lblHoehe - 100);
    const int lblTop = label0.Top + block + listenHoehe + 100;

    runtime::setzeTwipsGeometrie(m_picture, {0, innen.Height - kStreifen, innen.Width, kStreifen});
    // isHidden, not isVisible, so the test also works before the window is first shown.
    const bool weitere = !m_more->isHidden();
    const int breiteAuswahl = twipsGeometrie(m_select).Width, breiteCancel = twipsGeometrie(m_cancel).Width,
              breiteWeitere = twipsGeometrie(m_more).Width;
    const int b = breiteAuswahl + breiteCancel + (weitere ? breiteWeitere : 0);
    // The buttons get equal gaps: three gaps for two buttons, four for three. With width 7680 and
    // two 1095-wide buttons, each gap is (7680 - 2190) / 3 = 1830.
    const int luecke = int(std::lround(double(innen.Width - b) / (weitere ? 4 : 3)));
    runtime::setzeLeft(m_select, luecke);
    int rechts = luecke + breiteAuswahl;
    if (weitere) {
        runtime::setzeLeft(m_more, rechts + luecke);
        rechts += luecke + breiteWeitere;
    }
    runtime::setzeLeft(m_cancel, rechts + luecke);

    const int rahmenBreite = innen.Width - 2 * kRand;
    runtime::setzeTwipsGeometrie(m_frame, {kRand, kRand, rahmenBreite, std::max(0, rahmenHoehe)});
    const int listenBreite = rahmenBreite - 2 * feld0.Left;
    // A single parameter field spans the list's width.
    if (m_parameter == 1) {
        runtime::setzeWidth(m_txt[0], listenBreite);
        if (m_laden)
            m_txt[0]->setText(m_p[0]);
    }
    runtime::setzeTwipsGeometrie(m_liste, {feld0.Left, listenTop, listenBreite, listenHoehe});
    const runtime::TwipsRect lbl = twipsGeometrie(m_records);
    // The count label is centred in the frame, keeping its own size.
    runtime::setzeTwipsGeometrie(m_records, {(rahmenBreite - lbl.Width) / 2, lblTop, lbl.Width, lbl.Height});
}

void frmLookup::resizeEvent(QResizeEvent *ereignis)
{
    QDialog::resizeEvent(ereignis);
    FensterAnordnen();
}

void frmLookup::changeEvent(QEvent *ereignis)
{
    QDialog::changeEvent(ereignis);
    // Form_Activate runs each time the window becomes the active one.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

bool frmLookup::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::KeyPress || ereignis->type() == QEvent::KeyRelease) {
        const int taste = static_cast<QKeyEvent *>(ereignis)->key();
        // Enter press and release are both swallowed. Only the release runs the query, so one
        // keystroke runs it once.
        if (istEnter(taste)) {
            if (ereignis->type() == QEvent::KeyRelease) {
                for (int i = 0; i < 9; ++i)
                    if (objekt == m_txt[i])
                        txtParam_KeyUp(i, 13);
                for (int k = 0; k < 3; ++k)
                    if (objekt == m_datum[k])
                        cmbDatum_KeyUp(k, 13);
            }
            return true; // Enter runs the query, never a button
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// The k-th setting, for k 1 … 3; any other k reads the third. The same holds for the accessors
// below.
int frmLookup::datumParameter(int k) const
{
    return k == 1 ? m_opt.DatumParameter1 : k == 2 ? m_opt.DatumParameter2 : m_opt.DatumParameter3;
}
int frmLookup::datumFeld(int k) const
{
    return k == 1 ? m_opt.DatumFeld1 : k == 2 ? m_opt.DatumFeld2 : m_opt.DatumFeld3;
}
int frmLookup::cmbParameter(int k) const
{
    return k == 1 ? m_opt.CmbParam1 : k == 2 ? m_opt.CmbParam2 : m_opt.CmbParam3;
}
int frmLookup::cmbTyp(int k) const { return k == 1 ? m_opt.CmbType1 : k == 2 ? m_opt.CmbType2 : m_opt.CmbType3; }
int frmLookup::umwandlungsFeld(int k) const
{
    return k == 1 ? m_opt.FeldUmwandl1 : k == 2 ? m_opt.FeldUmwandl2 : m_opt.FeldUmwandl3;
}
int frmLookup::umwandlungsTyp(int k) const
{
    return k == 1 ? m_opt.FeldUmwandl1Type : k == 2 ? m_opt.FeldUmwandl2Type : m_opt.FeldUmwandl3Type;
}
