// Tables: rows defined by \trowd ... \cellx, paragraphs marked \intbl, cells
// ended by \cell and rows by \row, read into QTextTables (see TextInhalt.h
// for the grid). Merged cells (\clmgf/\clmrg, \clvmgf/\clvmrg) become spans
// when the table is complete.

#include "textengine/RtfLeser.h"

#include <QTextTableCell>

#include <algorithm>

namespace textcontrol::intern {

namespace {

// Tables larger than this are damage; further columns share the last one,
// further rows begin a new table.
constexpr int MaxSpalten = 63;
constexpr int MaxZeilen = 32767;
// Edges this close are one (word processors round cell widths apart).
constexpr int KantenToleranz = 20;
// Width of a cell the row does not define (\cell without \cellx).
constexpr int StandardZellBreite = 1440;

void zellFormat(QTextTableCellFormat &f, const ZellDef &z, const QList<QColor> &farben, int abstand)
{
    const auto farbe = [&](int i) {
        return i > 0 && i < farben.size() && farben.at(i).isValid() ? farben.at(i) : QColor(Qt::black);
    };
    if (z.schattierung > 0 && z.schattierung < farben.size() && farben.at(z.schattierung).isValid())
        f.setBackground(farben.at(z.schattierung));
    if (z.vertikal == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (z.vertikal == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignBottom);
    // The row's gap is left and right of the text only, as in word
    // processors; a cell may have its own padding.
    const auto innen = [&](int seite, int sonst) {
        return twipsZuEinheit(z.innen[seite] >= 0 ? z.innen[seite] : sonst);
    };
    f.setTopPadding(innen(0, 0));
    f.setLeftPadding(innen(1, abstand));
    f.setBottomPadding(innen(2, 0));
    f.setRightPadding(innen(3, abstand));
    const auto stil = [](int w) {
        return w ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    };
    f.setTopBorder(twipsZuEinheit(z.rahmen[0]));
    f.setLeftBorder(twipsZuEinheit(z.rahmen[1]));
    f.setBottomBorder(twipsZuEinheit(z.rahmen[2]));
    f.setRightBorder(twipsZuEinheit(z.rahmen[3]));
    f.setTopBorderStyle(stil(z.rahmen[0]));
    f.setLeftBorderStyle(stil(z.rahmen[1]));
    f.setBottomBorderStyle(stil(z.rahmen[2]));
    f.setRightBorderStyle(stil(z.rahmen[3]));
    f.setTopBorderBrush(farbe(z.rahmenFarbe[0]));
    f.setLeftBorderBrush(farbe(z.rahmenFarbe[1]));
    f.setBottomBorderBrush(farbe(z.rahmenFarbe[2]));
    f.setRightBorderBrush(farbe(z.rahmenFarbe[3]));
}

} // namespace

// Before text, a picture or a paragraph end: into the table when the
// paragraph is a cell's, out of it when not.
void Leser::tabelleVorbereiten(Ausgabe &a)
{
    if (m_z.fussnote)
        return;
    if (a.tab.tabelle && (a.tab.zelleNeu || !m_z.a.intbl))
        blockOeffnen(a, m_z.a, m_z.z); // a paragraph mark left in the cell before
    if (m_z.a.intbl) {
        if (!a.tab.zeileOffen)
            zeileBeginnen(a);
        else if (a.tab.zelleNeu)
            zelleBetreten(a);
    } else if (a.tab.tabelle) {
        tabelleVerlassen(a);
    }
}

// The grid column whose right edge is `kante`; a new edge splits the column
// it falls into (cells of earlier rows then span both halves) or adds one.
int Leser::gitterSpalte(Ausgabe &a, int kante)
{
    LeseTabelle &tab = a.tab;
    const auto it = std::lower_bound(tab.kanten.begin(), tab.kanten.end(), kante - KantenToleranz);
    const int k = int(it - tab.kanten.begin());
    if (k < tab.kanten.size() && tab.kanten.at(k) <= kante + KantenToleranz)
        return k;
    if (tab.kanten.size() >= MaxSpalten)
        return qMin(k, int(tab.kanten.size()) - 1);
    tab.kanten.insert(k, kante);
    if (!tab.tabelle)
        return k;
    if (k == tab.kanten.size() - 1) {
        tab.tabelle->appendColumns(1);
        return k;
    }
    // Column k is split at the new edge: its left part stays column k.
    tab.tabelle->insertColumns(k + 1, 1);
    for (auto &zeile : tab.zeilen) {
        for (LeseZelle &z : zeile) {
            if (z.spalte > k)
                ++z.spalte;
            else if (z.spalte + z.spanne > k)
                ++z.spanne;
        }
    }
    return k;
}

void Leser::zeileBeginnen(Ausgabe &a)
{
    ausgeben(a);
    LeseTabelle &tab = a.tab;
    if (tab.tabelle && tab.tabelle->rows() >= MaxZeilen)
        tabelleVerlassen(a);
    const bool neu = !tab.tabelle;
    if (neu) {
        tab.links = m_zeilenDef.links;
        tab.kanten.clear();
        tab.zeilen.clear();
        tab.kopfZeilen = 0;
    }
    // The row's cells on the grid; edges that do not grow are damage and
    // take the least room.
    std::vector<LeseZelle> zellen;
    int letzte = tab.links;
    for (const ZellDef &d : std::as_const(m_zeilenDef.zellen)) {
        letzte = qMax(d.rechts, letzte + KantenToleranz + 1);
        const int anfang = zellen.empty() ? 0 : zellen.back().spalte + zellen.back().spanne;
        const int ende = gitterSpalte(a, letzte);
        if (ende < anfang)
            break; // no more columns
        LeseZelle z;
        z.spalte = anfang;
        z.spanne = qMax(1, ende - z.spalte + 1);
        z.waagrecht = d.waagrecht;
        z.senkrecht = d.senkrecht;
        zellen.push_back(z);
    }
    if (tab.kanten.isEmpty())
        tab.kanten.append(tab.links + StandardZellBreite);
    if (zellen.empty())
        zellen.push_back(LeseZelle()); // no definition: cells come as they are ended
    if (neu) {
        QTextTableFormat tf;
        tf.setBorderCollapse(true);
        tf.setBorder(0);
        tf.setCellSpacing(0);
        tf.setCellPadding(twipsZuEinheit(begrenzt(m_zeilenDef.abstand, 0, 1440)));
        tf.setAlignment(m_zeilenDef.ausrichtung == 1       ? Qt::AlignRight
                            : m_zeilenDef.ausrichtung == 2 ? Qt::AlignHCenter
                                                           : Qt::AlignLeft);
        tf.setProperty(TabellenLinksEigenschaft, tab.links);
        if (tab.links > 0)
            tf.setLeftMargin(twipsZuEinheit(tab.links));
        // Qt keeps a paragraph before a table: the one the last \par began
        // would stay empty, so the table goes in its place.
        const QTextBlock block = a.cursor.block();
        if (a.blockOffen) {
            a.blockOffen = false;
        } else if (block.length() == 1 && a.cursor.atBlockStart() && block.previous().isValid()
                   && QTextCursor(block.previous()).currentFrame() == a.cursor.currentFrame()
                   && a.cursor.position() > a.anfang) {
            a.cursor.deletePreviousChar();
        }
        tab.tabelle = a.cursor.insertTable(1, int(tab.kanten.size()), tf);
    } else {
        tab.tabelle->appendRows(1);
    }
    const int r = tab.tabelle->rows() - 1;
    if (m_zeilenDef.kopf && tab.kopfZeilen == r)
        tab.kopfZeilen = r + 1;
    const int abstand = begrenzt(m_zeilenDef.abstand, 0, 1440);
    for (size_t i = 0; i < zellen.size() && qsizetype(i) < m_zeilenDef.zellen.size(); ++i) {
        QTextTableCell zelle = tab.tabelle->cellAt(r, zellen[i].spalte);
        QTextTableCellFormat f = zelle.format().toTableCellFormat();
        zellFormat(f, m_zeilenDef.zellen.at(qsizetype(i)), m_farben, abstand);
        zelle.setFormat(f);
    }
    tab.zeilen.push_back(std::move(zellen));
    tab.zelle = 0;
    tab.zeileOffen = true;
    tab.zelleNeu = false;
    const int erste = tab.zeilen.back().empty() ? 0 : tab.zeilen.back().front().spalte;
    a.cursor = tab.tabelle->cellAt(r, erste).lastCursorPosition();
    a.blockAbsatz.reset();
    a.blockZeichen.reset();
}

// The character format of a cell's first paragraph mark is the cell's
// format too (Qt keeps both in one place): the cell's part is kept.
void Leser::blockZeichenSetzen(Ausgabe &a, const QTextCharFormat &f)
{
    if (a.tab.tabelle) {
        const QTextTableCell zelle = a.tab.tabelle->cellAt(a.cursor);
        if (zelle.isValid() && zelle.firstPosition() == a.cursor.block().position()) {
            QTextCharFormat g = zelle.format();
            g.merge(f);
            a.cursor.setBlockCharFormat(g);
            return;
        }
    }
    a.cursor.setBlockCharFormat(f);
}

// The paragraph that ends with the cell takes its format.
void Leser::absatzFormatSetzen(Ausgabe &a)
{
    ausgeben(a);
    blockOeffnen(a, m_z.a, m_z.z);
    if (!a.blockAbsatz || !gleichesFormat(*a.blockAbsatz, m_z.a))
        a.cursor.setBlockFormat(absatzFormat(m_z.a, false));
    if (!a.blockZeichen || !(*a.blockZeichen == m_z.z))
        blockZeichenSetzen(a, zeichenFormat(m_z.z));
}

void Leser::zelleEnde()
{
    Ausgabe *a = aus();
    if (!a || m_z.fussnote)
        return;
    m_z.a.intbl = true; // \cell ends a cell even without \intbl
    tabelleVorbereiten(*a);
    absatzFormatSetzen(*a);
    // The next cell is entered when something comes for it.
    ++a->tab.zelle;
    a->tab.zelleNeu = true;
}

void Leser::zelleBetreten(Ausgabe &a)
{
    LeseTabelle &tab = a.tab;
    tab.zelleNeu = false;
    std::vector<LeseZelle> &zellen = tab.zeilen.back();
    const int r = tab.tabelle->rows() - 1;
    if (tab.zelle >= int(zellen.size())) {
        const int anfang = zellen.empty() ? 0 : zellen.back().spalte + zellen.back().spanne;
        if (!m_zeilenDef.zellen.isEmpty() || tab.kanten.size() >= MaxSpalten
            || (anfang >= tab.kanten.size() && tab.kanten.size() + 1 > MaxSpalten)) {
            // more cells than the row defines: they go into the last one
            tab.zelle = int(zellen.size()) - 1;
            if (tab.zelle < 0) {
                zellen.push_back(LeseZelle());
                tab.zelle = 0;
            }
            a.cursor = tab.tabelle->cellAt(r, zellen[size_t(tab.zelle)].spalte).lastCursorPosition();
            a.cursor.insertText(QStringLiteral(" "));
            return;
        }
        // a row without a definition: each cell one more column
        if (anfang >= tab.kanten.size())
            gitterSpalte(a, tab.kanten.last() + StandardZellBreite);
        LeseZelle z;
        z.spalte = anfang;
        zellen.push_back(z);
    }
    a.cursor = tab.tabelle->cellAt(r, zellen[size_t(tab.zelle)].spalte).lastCursorPosition();
    a.blockAbsatz.reset();
    a.blockZeichen.reset();
}

void Leser::zeileEnde()
{
    Ausgabe *a = aus();
    if (!a || m_z.fussnote)
        return;
    if (!a->tab.zeileOffen) {
        if (m_zeilenDef.zellen.isEmpty())
            return;
        m_z.a.intbl = true;
        zeileBeginnen(*a); // a row without any text
    }
    ausgeben(*a);
    a->tab.zeileOffen = false;
    a->tab.zelleNeu = false;
}

// The finished table: column widths from the grid, cells outside their
// row marked, merges made (across first, then down).
void Leser::tabelleFertig(Ausgabe &a)
{
    LeseTabelle &tab = a.tab;
    QTextTable *t = tab.tabelle;
    QTextTableFormat tf = t->format();
    QList<QTextLength> breiten;
    int links = tab.links;
    for (int k : std::as_const(tab.kanten)) {
        breiten.append(QTextLength(QTextLength::FixedLength, twipsZuEinheit(qMax(0, k - links))));
        links = k;
    }
    tf.setColumnWidthConstraints(breiten);
    tf.setHeaderRowCount(tab.kopfZeilen);
    t->setFormat(tf);
    const int spalten = t->columns();
    for (int r = 0; r < int(tab.zeilen.size()) && r < t->rows(); ++r) {
        const auto &zellen = tab.zeilen[size_t(r)];
        const int ende = zellen.empty() ? 0 : zellen.back().spalte + zellen.back().spanne;
        for (int c = ende; c < spalten; ++c) {
            QTextTableCell zelle = t->cellAt(r, c);
            QTextTableCellFormat f = zelle.format().toTableCellFormat();
            f.setProperty(KeineZelleEigenschaft, true);
            zelle.setFormat(f);
        }
    }
    // Merging empty cells into a cell, Qt may keep their paragraph marks
    // instead of the cell's own or a neighbour's: every cell's first
    // paragraph and a merged cell's last one keep their formats.
    std::vector<QTextBlockFormat> erste(size_t(t->rows()) * size_t(spalten));
    {
        QTextCursor c(t->document());
        for (int r = 0; r < t->rows(); ++r) {
            for (int k = 0; k < spalten; ++k) {
                c.setPosition(t->cellAt(r, k).firstPosition());
                erste[size_t(r) * size_t(spalten) + size_t(k)] = c.blockFormat();
            }
        }
    }
    const auto verbinden = [t](int r, int c, int zeilen, int spaltenZahl) {
        bool leer = true;
        for (int i = r; i < r + zeilen && leer; ++i) {
            for (int j = c; j < c + spaltenZahl && leer; ++j) {
                const QTextTableCell z = t->cellAt(i, j);
                if ((i != r || j != c) && z.row() == i && z.column() == j)
                    leer = z.firstPosition() == z.lastPosition();
            }
        }
        QTextCursor erster(t->document());
        erster.setPosition(t->cellAt(r, c).firstPosition());
        QTextCursor letzter(t->document());
        letzter.setPosition(t->cellAt(r, c).lastPosition());
        const QTextBlockFormat letzterFormat = letzter.blockFormat();
        const QTextCharFormat letzteMarke = letzter.blockCharFormat();
        const bool einer = erster.block() == letzter.block();
        t->mergeCells(r, c, zeilen, spaltenZahl);
        const QTextTableCell zelle = t->cellAt(r, c);
        erster.setPosition(zelle.firstPosition());
        if (!leer || einer)
            return;
        letzter.setPosition(zelle.lastPosition());
        if (letzter.block() == erster.block())
            return;
        if (letzter.blockFormat() != letzterFormat)
            letzter.setBlockFormat(letzterFormat);
        if (letzter.blockCharFormat() != letzteMarke)
            letzter.setBlockCharFormat(letzteMarke);
    };
    // Across: a cell's own columns, and the cells merged into it.
    std::vector<std::vector<LeseZelle>> gruppen(tab.zeilen.size());
    for (size_t r = 0; r < tab.zeilen.size(); ++r) {
        for (const LeseZelle &z : tab.zeilen[r]) {
            if (z.waagrecht == 2 && !gruppen[r].empty())
                gruppen[r].back().spanne = z.spalte + z.spanne - gruppen[r].back().spalte;
            else
                gruppen[r].push_back(z);
        }
        for (const LeseZelle &g : gruppen[r]) {
            if (g.spanne > 1 && g.spalte + g.spanne <= spalten)
                verbinden(int(r), g.spalte, 1, g.spanne);
        }
    }
    // Down: a cell merged into the one above with the same columns.
    for (size_t r = 1; r < gruppen.size(); ++r) {
        for (const LeseZelle &g : gruppen[r]) {
            if (g.senkrecht != 2)
                continue;
            const QTextTableCell oben = t->cellAt(int(r) - 1, g.spalte);
            const QTextTableCell hier = t->cellAt(int(r), g.spalte);
            if (oben.isValid() && oben.column() == g.spalte && hier.column() == g.spalte
                && oben.columnSpan() == hier.columnSpan() && !oben.format().boolProperty(KeineZelleEigenschaft))
                verbinden(oben.row(), g.spalte, int(r) - oben.row() + 1, hier.columnSpan());
        }
    }
    QTextCursor c(t->document());
    for (int r = 0; r < t->rows(); ++r) {
        for (int k = 0; k < spalten; ++k) {
            const QTextTableCell zelle = t->cellAt(r, k);
            if (zelle.row() != r || zelle.column() != k)
                continue;
            c.setPosition(zelle.firstPosition());
            const QTextBlockFormat &f = erste[size_t(r) * size_t(spalten) + size_t(k)];
            if (c.blockFormat() != f)
                c.setBlockFormat(f);
        }
    }
    tab.zeilen.clear();
    tab.kanten.clear();
}

void Leser::tabelleVerlassen(Ausgabe &a)
{
    ausgeben(a);
    tabelleFertig(a);
    QTextTable *t = a.tab.tabelle;
    a.tab.tabelle = nullptr;
    a.tab.zeileOffen = false;
    a.tab.zelleNeu = false;
    // The block after the table; Qt always keeps one.
    a.cursor.setPosition(t->lastPosition() + 1);
    a.blockAbsatz.reset();
    a.blockZeichen.reset();
}

} // namespace textcontrol::intern
