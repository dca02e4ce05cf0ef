/*
 * Uses a QTreeWidget as a flat report list whose 1-based rows and columns map to Qt's 0-based
 * indexes. Column widths are kept in twips in m_breiten, whose size is also the column count, and
 * are turned into pixels at the widget's dpi. Header alignments are copied into each row when it
 * is added, so rows follow their column's alignment.
 */
#include "widgets/ListView.h"

#include "forms/TwipsGeometrie.h"
#include "widgets/Listenhilfen.h"

#include <QHeaderView>

#include <cmath>

namespace widgets {

ListView::ListView(QWidget *parent)
    : QTreeWidget(parent)
{
    ListeEinrichten(this);
    // Starting with no columns keeps the widget's column count equal to the size of the empty
    // m_breiten; ColumnHeadersAdd grows both together.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // The lambda drops the item and column, so DblClick carries no arguments.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void ListView::ColumnHeadersClear()
{
    clear();
    setColumnCount(0);
    m_breiten.clear();
}

int ListView::ColumnHeadersAdd(const QString &text, int breiteTwips)
{
    // m_breiten's size is the current column count, so n is the new column's 1-based number: with
    // two columns, n = 3 and the Qt index is 2.
    const int n = int(m_breiten.size()) + 1;
    setColumnCount(n);
    // The placeholder must come before setColumnHeaderWidth, whose range check against
    // m_breiten.size() would otherwise reject column n.
    m_breiten.append(0);
    headerItem()->setText(n - 1, text);
    setColumnHeaderWidth(n, breiteTwips);
    return n;
}

int ListView::ColumnHeadersCount() const { return int(m_breiten.size()); }
QString ListView::ColumnHeaderText(int spalte) const { return headerItem()->text(spalte - 1); }

void ListView::setColumnHeaderWidth(int spalte, int breiteTwips)
{
    if (spalte < 1 || spalte > m_breiten.size())
        return;
    // The twips are stored as given, so ColumnHeaderWidth returns the exact value and not a pixel
    // width rounded back.
    m_breiten[spalte - 1] = breiteTwips;
    setColumnWidth(spalte - 1, runtime::twipsZuPixel(breiteTwips, runtime::dpiVon(this)));
}

// QList::value gives 0 for a column number out of range.
int ListView::ColumnHeaderWidth(int spalte) const { return m_breiten.value(spalte - 1); }

void ListView::setColumnHeaderAlignment(int spalte, Qt::Alignment ausrichtung)
{
    if (spalte < 1 || spalte > m_breiten.size())
        return;
    // AlignVCenter is always added. Rows already present are updated here, and rows added later
    // copy the header's alignment in ListItemsAdd.
    headerItem()->setTextAlignment(spalte - 1, ausrichtung | Qt::AlignVCenter);
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setTextAlignment(spalte - 1, ausrichtung | Qt::AlignVCenter);
}

Qt::Alignment ListView::ColumnHeaderAlignment(int spalte) const
{
    // Only the horizontal bits are returned, dropping the AlignVCenter that the setter adds.
    return Qt::Alignment(headerItem()->textAlignment(spalte - 1)) & Qt::AlignHorizontal_Mask;
}

void ListView::ListItemsClear() { QTreeWidget::clear(); }

int ListView::ListItemsAdd(const QString &text)
{
    // An item built with the widget as parent is appended as the last top-level row, so the new
    // count is its 1-based number.
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, text);
    for (int s = 0; s < columnCount(); ++s)
        item->setTextAlignment(s, Qt::Alignment(headerItem()->textAlignment(s)));
    return topLevelItemCount();
}

int ListView::ListItemsCount() const { return topLevelItemCount(); }

QString ListView::ItemText(int zeile) const
{
    const QTreeWidgetItem *i = topLevelItem(zeile - 1);
    return i ? i->text(0) : QString();
}

void ListView::setSubItem(int zeile, int unterpunkt, const QString &text)
{
    // Sub-item k goes to Qt column k. Sub-item 0, the main text, and columns past the count are
    // ignored.
    if (QTreeWidgetItem *i = topLevelItem(zeile - 1); i && unterpunkt >= 1 && unterpunkt < columnCount())
        i->setText(unterpunkt, text);
}

QString ListView::SubItem(int zeile, int unterpunkt) const
{
    const QTreeWidgetItem *i = topLevelItem(zeile - 1);
    return i ? i->text(unterpunkt) : QString();
}

int ListView::SelectedIndex() const
{
    const auto gewaehlt = selectedItems();
    // ListeEinrichten sets single selection, so the first selected item is the only one.
    return gewaehlt.isEmpty() ? 0 : indexOfTopLevelItem(gewaehlt.first()) + 1;
}

void ListView::setSelectedIndex(int zeile)
{
    // The selection is cleared first, so a row number out of range leaves no row selected.
    clearSelection();
    if (QTreeWidgetItem *i = topLevelItem(zeile - 1)) {
        i->setSelected(true);
        setCurrentItem(i);
    }
}

int ListView::TextBreiteTwips(const QString &text) const
{
    const double px = fontMetrics().horizontalAdvance(text);
    // The pixel width is scaled by TwipsProZoll / dpi and rounded; 48 px at 96 dpi gives the twips
    // of half an inch.
    return int(std::lround(px * runtime::TwipsProZoll / runtime::dpiVon(this)));
}

} // namespace widgets
