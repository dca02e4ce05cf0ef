/*
 * Keeps a newest-first log of program steps in a three-column list inside its own top-level
 * window, holding at most MaxZeilen rows. ZeileEinfuegen adds rows at the top, and Anzahl and
 * Zeile read them back. When the user closes the window it only hides, and its rows stay. A real
 * close happens only after Entladen has set the flag that closeEvent checks.
 */
#include "session/frmProgrammverlauf.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

frmProgrammverlauf::frmProgrammverlauf(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmProgrammverlauf"));
    setWindowTitle(QStringLiteral("Programmverlauf"));
    m_verlauf = new QTreeWidget(this);
    m_verlauf->setObjectName(QStringLiteral("Verlauf"));
    m_verlauf->setRootIsDecorated(false);
    m_verlauf->setUniformRowHeights(true);
    m_verlauf->setHeaderLabels({QStringLiteral("Programmteil"), QStringLiteral("Text"), QStringLiteral("Parameter")});
    m_verlauf->header()->setStretchLastSection(true);
    m_verlauf->setColumnWidth(0, 220);
    m_verlauf->setColumnWidth(1, 260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_verlauf);
    resize(720, 400);
}

void frmProgrammverlauf::ZeileEinfuegen(const QString &programmteil, const QString &text, const QString &parameter)
{
    // The three texts go into their own cells: a ";" inside a text must not
    // shift the columns.
    auto *item = new QTreeWidgetItem(QStringList{programmteil, text, parameter});
    // The new row goes to index 0, so Zeile(0) is always the latest. After the insert, any surplus
    // sits from index MaxZeilen on. With 100 rows the insert makes 101, and index 100 (the oldest)
    // is taken out.
    m_verlauf->insertTopLevelItem(0, item);
    while (m_verlauf->topLevelItemCount() > MaxZeilen) {
        // takeTopLevelItem hands the item back to the caller, so it must be deleted here or it
        // leaks.
        delete m_verlauf->takeTopLevelItem(MaxZeilen);
    }
}

int frmProgrammverlauf::Anzahl() const { return m_verlauf->topLevelItemCount(); }

QStringList frmProgrammverlauf::Zeile(int i) const
{
    const QTreeWidgetItem *item = m_verlauf->topLevelItem(i);
    // An index outside 0..Anzahl()-1 gives no item, and the caller gets an empty list instead of
    // three cells.
    if (!item) {
        return {};
    }
    return {item->text(0), item->text(1), item->text(2)};
}

void frmProgrammverlauf::Entladen()
{
    // The flag must be set before close(), because close() runs closeEvent at once and only
    // accepts when the flag is set.
    m_entladen = true;
    close();
}

void frmProgrammverlauf::closeEvent(QCloseEvent *event)
{
    if (m_entladen) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window and its rows alive; it is only hidden and can be shown
    // again.
    event->ignore();
    hide();
}
