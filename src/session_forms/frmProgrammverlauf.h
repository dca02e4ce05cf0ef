#pragma once
// Window "Programmverlauf": the program log in the report list Verlauf with
// the columns "Programmteil", "Text" and "Parameter". Closing it by the user
// only hides it. The main window owns it.

#include <QStringList>
#include <QWidget>

class QTreeWidget;

namespace globalVelmarisk {
class Programmprotokoll;
}

class frmProgrammverlauf : public QWidget
{
    Q_OBJECT
public:
    explicit frmProgrammverlauf(globalVelmarisk::Programmprotokoll &protokoll, QWidget *parent = nullptr);

    int Anzahl() const;
    // Cells of row i (0 = newest).
    QStringList Zeile(int i) const;

    QTreeWidget *Verlauf() const { return m_verlauf; }

    // Lets the next close really close (program end).
    void Entladen();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ZeileEinfuegen(const QStringList &zeile);
    void Fuellen();

    globalVelmarisk::Programmprotokoll &m_protokoll;
    QTreeWidget *m_verlauf = nullptr;
    bool m_entladen = false;
};
