#pragma once
// Virtual list: a table that holds no data. It asks its owner for the cells
// of each row when the row is painted (signal GetRow, rows from 1); the
// owner answers with setCellText/setCellColor inside the handler.
//
// The owner may change RowCount, CurrentRow or call Refresh inside GetRow
// (a batch load that finds more rows): those changes are applied once the
// request has been answered, never while the view is painting. A request
// that comes while another one is being answered (a message box of the
// handler runs a nested event loop) is not passed on; the row is asked for
// again on the next paint.

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTableView>

namespace widgets {

class VListModell;

class ctVList : public QTableView
{
    Q_OBJECT
public:
    explicit ctVList(QWidget *parent = nullptr);
    ~ctVList() override;

    void setColumnCount(int spalten);
    int ColumnCount() const;
    // Columns from 1.
    void setColumnTitle(int spalte, const QString &titel);
    QString ColumnTitle(int spalte) const;
    void setColumnWidth(int spalte, int pixel);
    int ColumnWidth(int spalte) const;

    void setRowCount(int zeilen);
    int RowCount() const;
    // Forgets every answered row; visible rows are asked for again.
    void Refresh();

    // The chosen row from 1, 0 when none; setting it makes the row visible.
    int CurrentRow() const;
    void setCurrentRow(int zeile);

    // Answers for the row being asked for (only inside GetRow; columns
    // from 1, columns beyond the list are ignored).
    void setCellText(int spalte, const QString &text);
    void setCellColor(int spalte, const QColor &farbe);

    void doItemsLayout() override;

    // How often GetRow was raised (for tests and benchmarks).
    qint64 GetRowAufrufe() const;

    // The text and colour the list shows for a cell (asks for the row if needed).
    QString angezeigterText(int zeile, int spalte) const;
    QColor angezeigteFarbe(int zeile, int spalte) const;

signals:
    void GetRow(int zeile);
    // The user chose the current row (double click or Enter).
    void Select();

protected:
    void keyPressEvent(QKeyEvent *ereignis) override;
    // Draws the grid itself (the view's own grid style stays Qt::NoPen), as
    // the table view would, but a solid line as one fill instead of pixel by
    // pixel.
    void paintEvent(QPaintEvent *ereignis) override;

private:
    VListModell *m_modell;
};

} // namespace widgets
