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

#include <QTreeWidget>

namespace widgets {

class ctList : public QTreeWidget
{
    Q_OBJECT
public:
    // Pictures of the list's strip, numbered as the forms name them.
    static constexpr int BildAnzahl = 6;

    explicit ctList(QWidget *parent = nullptr);

    void setColumns(int spalten);
    int Columns() const { return columnCount(); }
    void setColumnTitle(int spalte, const QString &titel);
    QString ColumnTitle(int spalte) const;
    void setColumnWidthTwips(int spalte, int twips);

    // Adds a row at the end, cells from column 1 on; returns its index.
    int AddItem(const QStringList &zellen);
    int ListCount() const { return topLevelItemCount(); }
    void Clear();
    QString CellText(int zeile, int spalte) const;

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
    QTreeWidgetItem *zeileItem(int zeile) const;

    int m_sortSpalte = 1;
    int m_sortOrdnung = 0;
    bool m_sortiert = false;
};

} // namespace widgets
