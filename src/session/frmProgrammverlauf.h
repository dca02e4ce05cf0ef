#pragma once
// Window "Programmverlauf": the report list Verlauf with the columns
// "Programmteil", "Text" and "Parameter". Closing it by the user only hides it.

#include <QStringList>
#include <QWidget>

class QTreeWidget;

class frmProgrammverlauf : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxZeilen = 100;

    explicit frmProgrammverlauf(QWidget *parent = nullptr);

    // Inserts a line at the top and drops the 101st.
    void ZeileEinfuegen(const QString &programmteil, const QString &text, const QString &parameter);

    int Anzahl() const;
    // Cells of row i (0 = newest).
    QStringList Zeile(int i) const;

    QTreeWidget *Verlauf() const { return m_verlauf; }

    // Lets the next close really close (program end).
    void Entladen();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QTreeWidget *m_verlauf = nullptr;
    bool m_entladen = false;
};
