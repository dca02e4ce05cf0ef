#pragma once
// Report list with per-row data, sort key, display style and cell pictures.
// A row is added with its cells as a list, each value in its own cell as it
// stands (a ";" in a subject or a sender stays in its cell). Rows are counted
// from 0 in the order shown, columns from 1. Sorting moves the rows, so a row
// index always means the row as it stands now.
//
// Sorting compares the rows' sort keys (the cell text of the sort column for
// a row without one), as numbers when both are numbers, else as texts.
// Sort order 1 is ascending, 2 descending, 0 leaves the order alone.
//
// The list is a view over one model for its whole life. Its rows come either
// from AddItem and the setters, or all at once from a ctListQuelle: a list of
// thousands of messages then costs one model reset, and only the rows on the
// screen are ever turned into texts.

#include "widgets/ctListQuelle.h"

#include <QTreeView>

#include <memory>

namespace widgets {

class ctListModell;

class ctList : public QTreeView
{
    Q_OBJECT
public:
    // Pictures of the list's strip, numbered as the forms name them.
    static constexpr int BildAnzahl = ctListQuelle::BildAnzahl;

    explicit ctList(QWidget *parent = nullptr);
    ~ctList() override;

    void setColumns(int spalten);
    int Columns() const;
    void setColumnTitle(int spalte, const QString &titel);
    QString ColumnTitle(int spalte) const;
    void setColumnWidthTwips(int spalte, int twips);

    // Adds a row at the end, cells from column 1 on; returns its index.
    int AddItem(const QStringList &zellen);
    // Shows the rows of quelle in its order, in place of every row before
    // (unsorted until Sort).
    void setQuelle(std::shared_ptr<const ctListQuelle> quelle);
    int ListCount() const;
    void Clear();
    QString CellText(int zeile, int spalte) const;

    // The setters act on rows added with AddItem.
    void setItemData(int zeile, qint64 wert);
    qint64 ItemData(int zeile) const;
    void setItemSortKey(int zeile, const QString &schluessel);
    QString ItemSortKey(int zeile) const;
    // 1 normal, 2 emphasised (bold).
    void setItemStyle(int zeile, int stil);
    int ItemStyle(int zeile) const;
    // Picture 1..BildAnzahl of the strip in a cell; 0 removes it.
    void setCellPicture(int zeile, int spalte, int bild);
    int CellPicture(int zeile, int spalte) const;

    void setSortColumn(int spalte) { m_sortSpalte = spalte; }
    int SortColumn() const { return m_sortSpalte; }
    void setSortOrder(int ordnung) { m_sortOrdnung = ordnung; }
    int SortOrder() const { return m_sortOrdnung; }
    void setSorted(bool an) { m_sortiert = an; }
    bool Sorted() const { return m_sortiert; }
    // Sorts by the sort column and order (nothing while sorting is off).
    void Sort();
    // -2 turns the order round and sorts again; any other value sorts in
    // the current order.
    void Resort(int art);

signals:
    // Rows from 0; -1 when the click hit no row. Columns from 1.
    void CellClick(int zeile, int spalte);
    void ColumnClick(int spalte);
    void RightClick();
    void DblClick(int zeile);

protected:
    void mousePressEvent(QMouseEvent *ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent *ereignis) override;

private:
    ctListModell *m_modell = nullptr;
    int m_sortSpalte = 1;
    int m_sortOrdnung = 0;
    bool m_sortiert = false;
};

} // namespace widgets
