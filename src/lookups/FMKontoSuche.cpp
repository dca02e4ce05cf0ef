/*
 * Provides the account search dialog shared by the supplier (FMLnrsu) and customer (FMKnrsu)
 * searches. They differ only in their Merkmale: form and list names, labels, the account circle
 * "L" or "K", error texts and whether the filter starts blank. Form_Load fills the filter from a
 * class query. BUSuch_Click runs the KkrSuche query, takes its hit count as the list's rows and
 * keeps the result set. Rows are then read in chunks into the table the subclass passes as the
 * list paints them, and choosing a row writes its number into the given selection string and
 * accepts. All living dialogs are listed, so offen can find one by form name.
 */
#include "lookups/FMKontoSuche.h"

#include "forms/MessageBox.h"
#include "lookups/Suchdialog.h"
#include "lookups/Suchspalten.h"
#include "objectdb/DbError.h"
#include "objectdb/Factory.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Konvertierung.h"
#include "session/Sitzung.h"
#include "widgets/MaskEdit.h"
#include "widgets/Steuerelement.h"
#include "widgets/ctVList.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using widgets::Steuerelement;

namespace {

// List width in twips; the column widths are shares of it.
constexpr int kListenBreite = 7455;
// Rows read at least when the list asks for one not read yet.
constexpr int kNachladen = 32;

struct Spalte {
    double anteil;
    const char *titel;
};
// The shares add up to 110 %: the last column runs past the list's edge.
constexpr Spalte kSpalten[] = {
    {0.08, nullptr}, {0.20, "K Bezeichnung"}, {0.30, "Name"}, {0.08, "PLZ"}, {0.44, "Straße"}};

// Every living dialog: the constructor appends and the destructor removes, so offen never returns
// a destroyed one.
QList<FMKontoSuche *> &offeneDialoge()
{
    static QList<FMKontoSuche *> l;
    return l;
}

} // namespace

FMKontoSuche::FMKontoSuche(const Merkmale &m, TolvarSu::KontoTabelle &zeilen, QString &auswahl, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
    , m_zeilen(zeilen)
    , m_auswahl(auswahl)
{
    setObjectName(m.formName);
    setWindowTitle(m.caption);
    runtime::setzeTwipsGeometrie(this, {0, 0, 7800, 5900});
    auto *lbl = Steuerelement<QLabel>(this, QStringLiteral("lblSKBEZ"), {60, 150, 1480, 255}, m.termLabel);
    widgets::TextEinpassen(lbl, m.termLabel);
    m_skbez = Steuerelement<widgets::GTMaskText>(this, QStringLiteral("SKBEZ"), {1560, 120, 2175, 315});
    m_skbez->setMask(QStringLiteral(">CCCCCCCCCCCCCCCCCC"));
    Steuerelement<QLabel>(this, QStringLiteral("lblFilter"), {3840, 150, 840, 255}, m.filterLabel);
    m_filter = Steuerelement<QComboBox>(this, m.filterName, {4680, 120, 1695, 315});
    m_busuch =
        Steuerelement<QPushButton>(this, QStringLiteral("BUSuch"), {6480, 120, 1095, 315}, QStringLiteral("Suchen"));
    m_busuch->setDefault(true);
    m_busuch->setAutoDefault(true);
    m_liste = Steuerelement<widgets::ctVList>(this, m.listName, {120, 600, kListenBreite, 5055});

    m_skbez->installEventFilter(this);
    connect(m_busuch, &QPushButton::clicked, this, &FMKontoSuche::BUSuch_Click);
    connect(m_liste, &widgets::ctVList::GetRow, this, &FMKontoSuche::Liste_GetRow);
    connect(m_liste, &widgets::ctVList::Select, this, &FMKontoSuche::Liste_Select);
    offeneDialoge().append(this);
    Form_Load();
}

FMKontoSuche::~FMKontoSuche() { offeneDialoge().removeAll(this); }

FMKontoSuche *FMKontoSuche::offen(const QString &formName)
{
    // The first match wins; the two subclasses have different form names.
    for (FMKontoSuche *d : offeneDialoge())
        if (d->objectName() == formName)
            return d;
    return nullptr;
}

void FMKontoSuche::Form_Load()
{
    m_liste->setColumnCount(5);
    // Twips per pixel at this widget's resolution, to turn the twips shares into the pixel widths
    // the list takes.
    const double twipsProPixel = runtime::TwipsProZoll / runtime::dpiVon(this);
    for (int i = 0; i < 5; ++i) {
        // Column 1 has no fixed title and takes the subclass's spalte1.
        m_liste->setColumnTitle(i + 1, kSpalten[i].titel ? QString::fromUtf8(kSpalten[i].titel) : m_m.spalte1);
        // E.g. where a pixel is 15 twips, the first column is 0.08 × 7455 = 596.4 twips, or 39.76
        // px, rounded to 40.
        m_liste->setColumnWidth(i + 1, int(std::lround(kSpalten[i].anteil * kListenBreite / twipsProPixel)));
    }

    m_filter->clear();
    if (m_m.filterLeerVorne)
        m_filter->addItem(QString());
    auto &s = cacheapi::Sitzungsdaten();
    try {
        cacheapi::DBKlammer klammer;
        objectdb::DbResultSetPtr rs;
        // Suppliers ("L") list the collective accounts of their circle; every other circle lists
        // the customer groups with the flag "J".
        if (m_m.kontokreis == QLatin1String("L")) {
            rs = klammer.halten(
                s.CacheFactory->ResultSet(QStringLiteral("TL.KontoSammelKontoKreis"), QStringLiteral("SaKontoBez")));
            rs->Execute({s.Firma, QStringLiteral("L"), QString(), QString()});
        } else {
            rs = klammer.halten(
                s.CacheFactory->ResultSet(QStringLiteral("TL.ParKundenGruppen"), QStringLiteral("Gruppen")));
            rs->Execute({s.Firma, QString(), QStringLiteral("J")});
        }
        // Each entry is "code | name", the form FilterCode takes apart; the name goes through the
        // TOLVAR conversion.
        while (rs->Next())
            m_filter->addItem(rs->GetData(suchspalten::FilterCode).toString() + QStringLiteral(" | ")
                              + cacheapi::Umwandeln(rs->GetData(suchspalten::FilterName).toString(),
                                                    QStringLiteral("TOLVAR"), false));
    } catch (const objectdb::DbError &e) {
        // The filter keeps the entries read before the error.
        cacheapi::CacheFehler(e, m_m.filterFehler);
    }
    // -1 leaves the box with no entry chosen, so its text is empty; otherwise the first entry is
    // preselected.
    m_filter->setCurrentIndex(m_m.filterLeerVorne ? -1 : 0);
}

// The focus goes into the term field whenever the dialog comes up as a
// whole (shown, or active again after another window covered it), not on
// every repaint of a control: that would take the focus from a button
// being pressed (and cancel its click), from the list and from Tab.
void FMKontoSuche::Form_Paint() { m_skbez->setFocus(); }

void FMKontoSuche::showEvent(QShowEvent *ereignis)
{
    QDialog::showEvent(ereignis);
    // Runs whenever the dialog is shown as a whole; see Form_Paint.
    Form_Paint();
}

void FMKontoSuche::changeEvent(QEvent *ereignis)
{
    QDialog::changeEvent(ereignis);
    // Only the change to active counts, not the loss of activation.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Paint();
}

bool FMKontoSuche::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (objekt == m_skbez && Suchdialog::SuchbegriffEreignis(m_skbez, ereignis, m_busuch))
        return true;
    return QDialog::eventFilter(objekt, ereignis);
}

void FMKontoSuche::SKBEZ_KeyUp(int taste)
{
    // Only Enter (13) tidies the term.
    if (taste == 13)
        Suchdialog::Suchform(m_skbez);
}

void FMKontoSuche::SKBEZ_LostFocus() { Suchdialog::Suchform(m_skbez); }

void FMKontoSuche::BUSuch_Click()
{
    // An empty term never reaches the server.
    if (m_skbez->text().isEmpty()) {
        runtime::MsgBox(QStringLiteral("Der Suchbegriff muss mindestens 1 Zeichen Lang sein"), runtime::vbOKOnly,
                        QStringLiteral("Fehler: Suchbegriffseingabe"));
        return;
    }
    widgets::Sanduhr sanduhr;
    ListeLaden();
}

bool FMKontoSuche::FilterCode(QString &code) const
{
    const QString text = m_filter->currentText();
    if (m_m.kontokreis == QLatin1String("K")) {
        // Customer groups use the first two characters, e.g. "01 | Handel" gives "01". This never
        // fails, and an empty filter gives an empty code.
        code = text.left(2);
        return true;
    }
    bool ok = false;
    // Other circles use the number before "|", trimmed; e.g. " 12 | Bau" gives "12" and "007 | X"
    // gives "7". A text that is no number returns false with code "0".
    const int n = cacheapi::Piece(text, QStringLiteral("|"), 1, QStringLiteral("1")).trimmed().toInt(&ok);
    code = QString::number(n);
    return ok;
}

void FMKontoSuche::ListeLaden()
{
    auto &s = cacheapi::Sitzungsdaten();
    try {
        QString code;
        // Thrown so that a missing number takes the same error box as a failed query.
        if (!FilterCode(code))
            throw objectdb::DbError(objectdb::Fehlernummer::FalscheArgumente,
                                    QStringLiteral("Der Filter \"%1\" hat keine Nummer.").arg(m_filter->currentText()));
        cacheapi::DBKlammer klammer;
        // Not held by the bracket: the result set stays for the rows the
        // list asks for later (it keeps nothing open on the connection).
        const QVariantList parameter{s.Firma, m_m.kontokreis, m_skbez->text(), code};
        auto rs = s.CacheFactory->ResultSet(QStringLiteral("TL.Windows"), QStringLiteral("KkrSuche"));
        rs->Execute(parameter);
        // The hits are counted on the index; the rows come as they are shown.
        const int n = std::min(rs->Trefferzahl(), TolvarSu::MaxKontoZeilen);
        // The search state changes only after the query and the count succeeded; on an error the
        // previous search stays readable.
        m_factory = s.CacheFactory;
        m_rs = std::move(rs);
        m_parameter = parameter;
        m_treffer = n;
        // Rows are read again from the first, whatever the table held from an earlier search.
        m_geladen = 0;
        // Ends the bracket before the list asks for rows, since each later read opens its own.
        klammer.ende();
        m_liste->setRowCount(n);
        m_liste->Refresh();
    } catch (const objectdb::DbError &e) {
        cacheapi::CacheFehler(e, m_m.sucheFehler);
    }
}

void FMKontoSuche::zeilenLesen(int bis)
{
    // Does nothing when no search is kept (none run, ended early or failed) or the row is read
    // already.
    if (!m_rs || m_geladen >= bis)
        return;
    // A screen's worth at a time, so that a scrolled screen costs one call.
    bis = std::min(std::max(bis, m_geladen + kNachladen), m_treffer);
    try {
        cacheapi::DBKlammer klammer;
        // The factory pointer tells whether the session connected again since the search ran.
        if (cacheapi::Sitzungsdaten().CacheFactory != m_factory) {
            // Connected again meanwhile: the search runs on the new connection
            // and steps over the rows already read.
            m_factory = cacheapi::Sitzungsdaten().CacheFactory;
            m_rs = m_factory->ResultSet(QStringLiteral("TL.Windows"), QStringLiteral("KkrSuche"));
            m_rs->Execute(m_parameter);
            // Skipping stops early if the new run yields fewer rows.
            for (int i = 0; i < m_geladen; ++i)
                if (!m_rs->Next())
                    break;
        }
        while (m_geladen < bis && m_rs->Next()) {
            // Rows are stored from index 1 on, in the order the query delivers them.
            const int n = ++m_geladen;
            const auto tolvar = [this](int spalte) {
                return cacheapi::Umwandeln(m_rs->GetData(spalte).toString(), QStringLiteral("TOLVAR"), false);
            };
            m_zeilen[n] = TolvarSu::LieferantSatzBilden(
                m_rs->GetData(suchspalten::KkrNr).toString(), m_rs->GetData(suchspalten::KkrKBez).toString(),
                tolvar(suchspalten::KkrName), m_rs->GetData(suchspalten::KkrPLZ).toString(),
                tolvar(suchspalten::KkrStrasse));
        }
        if (m_geladen < bis)
            m_rs.reset(); // fewer rows now than counted: the rest stays empty
    } catch (const objectdb::DbError &e) {
        // The search ends; rows not read stay empty until a new search.
        m_rs.reset();
        cacheapi::CacheFehler(e, m_m.sucheFehler);
    }
}

void FMKontoSuche::Liste_GetRow(int zeile)
{
    Suchdialog::ZeileFaerben(m_liste, zeile, suchspalten::KontoFarbspalten);
    // Rows past the table are coloured but never read.
    if (zeile < 1 || zeile > TolvarSu::MaxKontoZeilen)
        return;
    // Reading can fall short (fewer rows or an error); then the row stays empty.
    if (zeile > m_geladen) {
        zeilenLesen(zeile);
        if (zeile > m_geladen)
            return;
    }
    const TolvarSu::KontoZeile &z = m_zeilen[zeile];
    m_liste->setCellText(suchspalten::KontoNr, z.Nr);
    m_liste->setCellText(suchspalten::KontoKBez, z.KBez);
    m_liste->setCellText(suchspalten::KontoName, z.Name);
    m_liste->setCellText(suchspalten::KontoPLZ, z.PLZ);
    m_liste->setCellText(suchspalten::KontoStrasse, z.Strasse);
}

void FMKontoSuche::Liste_Select()
{
    const int r = m_liste->CurrentRow();
    if (r < 1 || r > TolvarSu::MaxKontoZeilen)
        return;
    // Reads up to the chosen row when it was never painted; returns at once when it was.
    zeilenLesen(r);
    // A row that could not be read selects nothing.
    if (r > m_geladen)
        return;
    m_auswahl = m_zeilen[r].Nr;
    accept();
}

FMLnrsu::FMLnrsu(QWidget *parent)
    : FMKontoSuche(merkmale(), TolvarSu::LieferantenZeilen(), TolvarSu::LieferantNrAuswahl(), parent)
{}

const FMKontoSuche::Merkmale &FMLnrsu::merkmale()
{
    // Supplier search: circle "L" and a filter that starts on its first entry.
    static const Merkmale m{QStringLiteral("FMLnrsu"),
                            QStringLiteral("Suche nach Lieferant"),
                            QStringLiteral("LNRSULI"),
                            QStringLiteral("Kurzbezeichnung:"),
                            QStringLiteral("SSKTOK"),
                            QStringLiteral("SAKonto:"),
                            QStringLiteral("Lieferant.Nr."),
                            QStringLiteral("L"),
                            QStringLiteral("Lieferantensuche: Lieferantenarten"),
                            QStringLiteral("Suche Lieferantennummer"),
                            false};
    return m;
}

FMKnrsu::FMKnrsu(QWidget *parent)
    : FMKontoSuche(merkmale(), TolvarSu::KundenZeilen(), TolvarSu::KundenNrAuswahl(), parent)
{}

const FMKontoSuche::Merkmale &FMKnrsu::merkmale()
{
    // Customer search: circle "K" and a filter that starts with no choice, so FilterCode gives an
    // empty code unless a group is picked.
    static const Merkmale m{QStringLiteral("FMKnrsu"),
                            QStringLiteral("Suche nach Kunden"),
                            QStringLiteral("KNRSULI"),
                            QStringLiteral("Kurzbezeichnung::"),
                            QStringLiteral("SKGRP"),
                            QStringLiteral("K Gruppe:"),
                            QStringLiteral("KundenNr."),
                            QStringLiteral("K"),
                            QStringLiteral("Kundengruppen für Kundensuche"),
                            QStringLiteral("Kundennummer Suche"),
                            true};
    return m;
}
