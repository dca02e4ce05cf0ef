/*
 * Runs the article search dialog: the constructor lays out the controls in twips, and Form_Load
 * fills the filter boxes from server commands. A search resets TolvarSu's shared article count and
 * calls ListeLaden. That first call sends the start command with all seven filters, later calls
 * send the continuation command, and each answer carries up to four records that go into
 * TolvarSu::ArtikelZeilen. The list asks for rows through ARTSULI_GetRow, and a row past the
 * loaded count pulls the next batch. Choosing a loaded row stores its article number in
 * TolvarSu::ArtikelNrAuswahl and accepts the dialog.
 */
#include "lookups/FMArtsu.h"

#include "lookups/Suchdialog.h"
#include "lookups/Suchspalten.h"
#include "lookups/TolvarSu.h"
#include "session/DBHilfen.h"
#include "session/Konvertierung.h"
#include "widgets/MaskEdit.h"
#include "widgets/Steuerelement.h"
#include "widgets/ctVList.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using widgets::Steuerelement;

namespace {

// Separates the records of a server answer; kFeld separates the fields of one record.
const QChar kSatz(0xff);
const QString kFeld = QStringLiteral("`");
// Records per server answer; a shorter answer means the search has no more hits.
constexpr int kStapel = 4;

// One slot, holding the dialog constructed last; a later dialog overwrites it, and each destructor
// clears it only when it still points at itself.
FMArtsu *&offenerDialog()
{
    static FMArtsu *d = nullptr;
    return d;
}

// Text before the first blank, e.g. "12 Werkzeug" gives "12"; an empty text gives an empty code.
QString ersterTeil(const QString &text) { return text.section(QLatin1Char(' '), 0, 0); }

// A value as a server string literal: quotes doubled inside.
QString literal(const QString &wert)
{
    QString w = wert;
    w.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // E.g. a"b becomes "a""b".
    return QLatin1Char('"') + w + QLatin1Char('"');
}

// Guards the supplier number before it goes unquoted into a server command; an empty text does not
// match.
bool nurZiffern(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(t).hasMatch();
}

} // namespace

FMArtsu::FMArtsu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FMArtsu"));
    setWindowTitle(QStringLiteral("Suche nach Artikel"));
    // Geometry in twips, the unit of every control below.
    runtime::setzeTwipsGeometrie(this, {0, 0, 7700, 8040});
    const auto label = [this](const char *name, const runtime::TwipsRect &r, const char *text) {
        auto *l = Steuerelement<QLabel>(this, QString::fromLatin1(name), r, QString::fromUtf8(text));
        widgets::TextEinpassen(l, l->text());
    };
    label("lblSKBEZ", {60, 270, 1480, 255}, "Kurzbezeichnung::");
    m_skbez = Steuerelement<widgets::GTMaskText>(this, QStringLiteral("SKBEZ"), {1560, 240, 2295, 315});
    m_skbez->setMask(QStringLiteral(">CCCCCCCCCCCCCCCCCC"));
    label("lblSAKTIV", {4080, 270, 800, 255}, "Aktiv:");
    m_saktiv = Steuerelement<QComboBox>(this, QStringLiteral("SAKTIV"), {4920, 240, 615, 315});
    label("lblSGEL", {5580, 270, 760, 255}, "Gelistet:");
    m_sgel = Steuerelement<QComboBox>(this, QStringLiteral("SGEL"), {6360, 240, 615, 315});
    label("lblSLNR", {120, 870, 1400, 255}, "Lieferant:");
    m_slnr = Steuerelement<widgets::GTMaskText>(this, QStringLiteral("SLNR"), {1560, 840, 855, 315});
    m_slnr->setMask(QStringLiteral("999999"));
    m_suchen = Steuerelement<QPushButton>(this, QStringLiteral("Suchen"), {2400, 840, 360, 315}, QStringLiteral("..."));
    // Focusing it does not make it the default button in place of BUSuch.
    m_suchen->setAutoDefault(false);
    m_lbez = Steuerelement<widgets::GTMaskText>(this, QStringLiteral("LBEZ"), {2760, 840, 2295, 315});
    m_lbez->setMask(QStringLiteral(">"));
    label("lblSHGRP", {120, 1350, 1400, 255}, "Hauptgruppe:");
    m_shgrp = Steuerelement<QComboBox>(this, QStringLiteral("SHGRP"), {1560, 1320, 3495, 315});
    label("lblSUGRP", {120, 1830, 1400, 255}, "Untergruppe:");
    m_sugrp = Steuerelement<QComboBox>(this, QStringLiteral("SUGRP"), {1560, 1800, 3495, 315});
    label("lblSABTNR", {120, 2310, 1400, 255}, "Abteilung:");
    m_sabtnr = Steuerelement<QComboBox>(this, QStringLiteral("SABTNR"), {1560, 2280, 3495, 315});
    m_busuch =
        Steuerelement<QPushButton>(this, QStringLiteral("BUSuch"), {6120, 2160, 1335, 375}, QStringLiteral("Suchen"));
    m_busuch->setDefault(true);
    m_liste = Steuerelement<widgets::ctVList>(this, QStringLiteral("ARTSULI"), {120, 2760, 7455, 4815});
    m_status = Steuerelement<QLabel>(this, QStringLiteral("Statuszeile"), {120, 7680, 7455, 255});

    // Key handling of the term and supplier fields goes through eventFilter.
    m_skbez->installEventFilter(this);
    m_slnr->installEventFilter(this);
    connect(m_shgrp, &QComboBox::activated, this, &FMArtsu::SHGRP_Click);
    connect(m_busuch, &QPushButton::clicked, this, &FMArtsu::BUSuch_Click);
    connect(m_suchen, &QPushButton::clicked, this, &FMArtsu::Suchen_Click);
    connect(m_liste, &widgets::ctVList::GetRow, this, &FMArtsu::ARTSULI_GetRow);
    connect(m_liste, &widgets::ctVList::Select, this, &FMArtsu::ARTSULI_Select);
    // Makes this dialog the one offen() returns.
    offenerDialog() = this;
    Form_Load();
}

FMArtsu::~FMArtsu()
{
    if (offenerDialog() == this)
        offenerDialog() = nullptr;
}

FMArtsu *FMArtsu::offen() { return offenerDialog(); }

void FMArtsu::listeFuellen(QComboBox *liste, const QString &befehl)
{
    QStringList feld;
    // The records land in feld and the count comes back; on failure the count is 0 and only the
    // blank entry stays.
    const int n = cacheapi::DBCallD(befehl, kSatz, feld).wertOder(0);
    liste->clear();
    // The blank first entry stands for no filter: ersterTeil gives an empty code for it.
    liste->addItem(QString());
    // feld[0] is skipped; the size check keeps a count larger than the records received from
    // reading past the end.
    for (int i = 1; i <= n && i < feld.size(); ++i)
        liste->addItem(cacheapi::Piece(feld.at(i), kFeld, 1) + QLatin1Char(' ')
                       + cacheapi::Piece(feld.at(i), kFeld, 2));
}

void FMArtsu::Form_Load()
{
    listeFuellen(m_shgrp, QStringLiteral("d HGRP^TLCLSU"));
    listeFuellen(m_sabtnr, QStringLiteral("d ABTNR^TLCLSU"));
    m_saktiv->clear();
    m_saktiv->addItems({QString(), QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("Z")});
    // Active preselects "J"; the listed filter starts blank.
    m_saktiv->setCurrentIndex(1);
    m_sgel->clear();
    m_sgel->addItems({QString(), QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("B"),
                      QStringLiteral("C")});
    m_sgel->setCurrentIndex(0);
    m_liste->setColumnCount(3);
    m_liste->setColumnTitle(1, QStringLiteral("Art.-Nr."));
    m_liste->setColumnWidth(1, 45);
    m_liste->setColumnTitle(2, QStringLiteral("Bezeichnung"));
    m_liste->setColumnWidth(2, 350);
    m_liste->setColumnTitle(3, QStringLiteral("Abt.-Nr."));
    m_liste->setColumnWidth(3, 45);
    // A count of 0 marks the next ListeLaden as a new search.
    TolvarSu::ArtikelAnzahl() = 0;
}

void FMArtsu::SHGRP_Click()
{
    const QString code = ersterTeil(m_shgrp->currentText());
    // A cleared main group empties the subgroups, so no stale subgroup goes into the search.
    if (code.isEmpty()) {
        m_sugrp->clear();
        return;
    }
    // Codes come from the server's own list; one that is not a plain word
    // still goes as a literal, so it cannot change the command.
    static const QRegularExpression wort(QStringLiteral("^[A-Za-z0-9]+$"));
    // E.g. "A1" goes bare, giving d UGRP^TLCLSU(A1), while "A-1" goes quoted.
    const QString arg = wort.match(code).hasMatch() ? code : literal(code);
    listeFuellen(m_sugrp, QStringLiteral("d UGRP^TLCLSU(") + arg + QLatin1Char(')'));
}

void FMArtsu::SKBEZ_LostFocus() { Suchdialog::Suchform(m_skbez); }

bool FMArtsu::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (objekt == m_skbez) {
        // The term field's key and focus handling is shared with the other search dialogs; a
        // handled event stops here.
        if (Suchdialog::SuchbegriffEreignis(m_skbez, ereignis, m_busuch))
            return true;
    } else if (objekt == m_slnr) {
        if (ereignis->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(ereignis)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                SLNR_KeyUp(13); // Enter looks up the supplier's name, it starts no search
                return true;
            }
        } else if (ereignis->type() == QEvent::KeyRelease
                   && static_cast<QKeyEvent *>(ereignis)->key() == Qt::Key_Home) {
            // Home is handled on release and not consumed, so the field still gets it.
            SLNR_KeyUp(36);
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void FMArtsu::BUSuch_Click()
{
    // Resetting the count makes ListeLaden start over with the start command.
    TolvarSu::ArtikelAnzahl() = 0;
    ListeLaden();
}

QString FMArtsu::startBefehl() const
{
    // The order is term, main group, subgroup, supplier, department, active, listed; codes are cut
    // at the first blank, and every value goes quoted.
    const QStringList werte{m_skbez->text(),
                            ersterTeil(m_shgrp->currentText()),
                            ersterTeil(m_sugrp->currentText()),
                            ersterTeil(m_slnr->text()),
                            ersterTeil(m_sabtnr->currentText()),
                            m_saktiv->currentText(),
                            m_sgel->currentText()};
    QStringList args;
    for (const QString &w : werte)
        args << literal(w);
    return QStringLiteral("D GETARF^TLCLSU(") + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

void FMArtsu::ListeLaden()
{
    if (m_laedt)
        return; // one batch at a time
    m_laedt = true;
    // A reference: each hit stored raises TolvarSu's shared count directly.
    qint16 &anzahl = TolvarSu::ArtikelAnzahl();
    if (anzahl == 0) {
        // A new search: the list forgets every row the previous one showed,
        // or those rows would stand for the new hits and ask for no batch.
        m_fertig = false;
        m_status->clear();
        m_liste->setRowCount(0);
        m_liste->Refresh();
    }
    // A finished search asks the server nothing more, however often rows are painted.
    if (m_fertig) {
        m_laedt = false;
        return;
    }
    QString antwort;
    {
        // The hourglass covers only this fetch.
        widgets::Sanduhr sanduhr;
        // Only a count of 0 sends the start command with the filters; afterwards the server
        // continues the running search. A failed call gives an empty answer, which ends the search
        // below.
        antwort = cacheapi::DBCall(anzahl != 0 ? QStringLiteral("D GETARN^TLCLSU") : startBefehl()).wertOder({});
    }
    // Counts every server fetch, including those that bring no record.
    ++m_stapel;
    bool voll = true;
    // Stops at the first empty record. E.g. an answer with three records after 4 loaded fills rows
    // 5 to 7 and marks the search as done.
    for (int k = 1; k <= kStapel; ++k) {
        const QString satz = cacheapi::Piece(antwort, QString(kSatz), k);
        if (satz.isEmpty()) {
            voll = false;
            break;
        }
        // Checked before storing, so rows only fill indices 1 to MaxArtikelZeilen.
        if (anzahl >= TolvarSu::MaxArtikelZeilen) {
            // The table ends here: keep what is loaded and say so.
            voll = false;
            m_status->setText(QStringLiteral("Mehr als %1 Artikel gefunden. Bitte grenzen Sie die Suche weiter ein.")
                                  .arg(TolvarSu::MaxArtikelZeilen));
            break;
        }
        ++anzahl;
        TolvarSu::ArtikelZeilen()[anzahl] = TolvarSu::ArtikelSatzLesen(satz);
    }
    if (voll && anzahl >= TolvarSu::MaxArtikelZeilen) {
        // The table is full: one more look tells whether hits are left out.
        if (!cacheapi::Piece(cacheapi::DBCall(QStringLiteral("D GETARN^TLCLSU")).wertOder({}), QString(kSatz), 1)
                 .isEmpty())
            m_status->setText(QStringLiteral("Mehr als %1 Artikel gefunden. Bitte grenzen Sie die Suche weiter ein.")
                                  .arg(TolvarSu::MaxArtikelZeilen));
        voll = false;
    }
    if (voll) {
        // Offers half again as many rows as loaded, capped at the table: after 4 hits 6 rows,
        // after 8 hits 12. The rows past the count are the ones that pull the next batch.
        m_liste->setRowCount(std::min(int(anzahl) * 3 / 2, int(TolvarSu::MaxArtikelZeilen)));
        // No refresh here: it would repaint every visible row, and scrolling
        // brings a batch with nearly every screen. A row shown empty asks
        // for one (see ARTSULI_GetRow).
    } else {
        // Done: the list gets exactly the loaded rows and moves to the last one.
        m_fertig = true;
        m_liste->setRowCount(anzahl);
        m_liste->Refresh();
        m_liste->setCurrentRow(anzahl);
        m_liste->Refresh();
    }
    // Cleared on every path that took the guard, so the next batch is not blocked.
    m_laedt = false;
}

void FMArtsu::ARTSULI_GetRow(int zeile)
{
    // A row past the loaded count loads the next batch first. E.g. with 4 loaded and 6 offered,
    // painting row 5 loads rows 5 to 8.
    if (zeile > TolvarSu::ArtikelAnzahl())
        ListeLaden();
    // Coloured before the range check, so empty rows get the row colours too.
    Suchdialog::ZeileFaerben(m_liste, zeile, suchspalten::ArtikelFarbspalten);
    if (zeile < 1 || zeile > TolvarSu::ArtikelAnzahl()) {
        // Not loaded yet: asked for again (and the next batch loaded) after
        // this paint.
        if (!m_fertig)
            m_liste->Refresh();
        return;
    }
    const TolvarSu::ArtikelZeile &z = TolvarSu::ArtikelZeilen()[zeile];
    m_liste->setCellText(suchspalten::ArtikelNr, z.ArtNr);
    m_liste->setCellText(suchspalten::ArtikelBezeichnung, z.Bezeichnung);
    m_liste->setCellText(suchspalten::ArtikelAbtNr, z.AbtNr);
}

void FMArtsu::ARTSULI_Select()
{
    const int r = m_liste->CurrentRow();
    // Only loaded rows can be chosen; a click on an empty row does nothing.
    if (r < 1 || r > TolvarSu::ArtikelAnzahl())
        return;
    TolvarSu::ArtikelNrAuswahl() = TolvarSu::ArtikelZeilen()[r].ArtNr;
    accept();
}

void FMArtsu::SLNR_KeyUp(int taste)
{
    // 36 (Home, as eventFilter passes it) first runs the supplier search and puts the result in
    // SLNR, then goes on as Enter (13).
    if (taste == 36) {
        m_slnr->setzeText(TolvarSu::LieferantenSuche());
        taste = 13;
    }
    // Other keys, and an empty supplier field, do nothing.
    if (taste != 13 || m_slnr->text().isEmpty())
        return;
    const QString nr = m_slnr->text();
    // Only digits reach the server command below; anything else leaves LBEZ as it is.
    if (!nurZiffern(nr))
        return;
    // The supplier's name lands in LBEZ; a failed call writes an empty text.
    m_lbez->setzeText(cacheapi::DBCall(QStringLiteral("S P0=$$ASCIANSI^%UML($P(^TLKTO(FIRMA,\"L\",") + nr
                                       + QStringLiteral(",1),%,2)) W:$ZV[\"MSM\" P0"))
                          .wertOder({}));
}

// The "..." button acts as Home in the supplier field.
void FMArtsu::Suchen_Click() { SLNR_KeyUp(36); }
