#pragma once
// Report list (a list view in report view): column headers with widths in
// twips and an alignment, rows of a main text and sub-items, one selected
// row, a double-click signal. Rows and columns are numbered from 1; sub-item
// k of a row is the text of column k + 1.

#include <QTreeWidget>

namespace widgets {

class ListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    // Column headers.
    void ColumnHeadersClear();
    int ColumnHeadersAdd(const QString &text, int breiteTwips); // returns the new column's number
    int ColumnHeadersCount() const;
    QString ColumnHeaderText(int spalte) const;
    void setColumnHeaderWidth(int spalte, int breiteTwips);
    int ColumnHeaderWidth(int spalte) const; // twips as set
    void setColumnHeaderAlignment(int spalte, Qt::Alignment ausrichtung);
    Qt::Alignment ColumnHeaderAlignment(int spalte) const;

    // Rows.
    void ListItemsClear();
    int ListItemsAdd(const QString &text); // returns the new row's number
    int ListItemsCount() const;
    QString ItemText(int zeile) const;
    void setSubItem(int zeile, int unterpunkt, const QString &text);
    QString SubItem(int zeile, int unterpunkt) const;

    // The selected row, 0 when none.
    int SelectedIndex() const;
    void setSelectedIndex(int zeile);

    // Width of a text in the list's font, in whole twips.
    int TextBreiteTwips(const QString &text) const;

signals:
    void DblClick();

private:
    QList<int> m_breiten; // twips per column
};

} // namespace widgets
