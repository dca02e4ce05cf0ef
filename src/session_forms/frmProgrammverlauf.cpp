#include "session_forms/frmProgrammverlauf.h"

#include "session/Protokoll.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows as high as the font's marks and descenders reach: the style centres
// the text line in the row and clips at its edges, and the dots of capital
// umlauts stand above the font's ascent in many fonts.
class GanzeZeilen : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize groesse = QStyledItemDelegate::sizeHint(option, index);
        groesse.setHeight(std::max(groesse.height(), Zeilenhoehe(option.fontMetrics)));
        return groesse;
    }

    static int Zeilenhoehe(const QFontMetrics &fm)
    {
        const QRect tinte = fm.tightBoundingRect(QStringLiteral("ÄÖÜÅÂÉÏgjpqy|"));
        const int oben = std::max(0, -tinte.top() - fm.ascent());
        const int unten = std::max(0, tinte.bottom() + 1 - fm.descent());
        return fm.height() + 2 * (std::max(oben, unten) + 1);
    }
};

} // namespace

frmProgrammverlauf::frmProgrammverlauf(globalVelmarisk::Programmprotokoll &protokoll, QWidget *parent)
    // A window of the dialog kind: on X11 only such a window names its owner
    // to the window manager (WM_TRANSIENT_FOR), which then keeps it in front
    // of the main window; it still has the buttons of a normal window.
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_protokoll(protokoll)
{
    setObjectName(QStringLiteral("frmProgrammverlauf"));
    setWindowTitle(QStringLiteral("Programmverlauf"));
    m_verlauf = new QTreeWidget(this);
    m_verlauf->setObjectName(QStringLiteral("Verlauf"));
    m_verlauf->setRootIsDecorated(false);
    m_verlauf->setUniformRowHeights(true);
    m_verlauf->setItemDelegate(new GanzeZeilen(m_verlauf));
    m_verlauf->setHeaderLabels({QStringLiteral("Programmteil"), QStringLiteral("Text"), QStringLiteral("Parameter")});
    m_verlauf->header()->setStretchLastSection(true);
    m_verlauf->setColumnWidth(0, 220);
    m_verlauf->setColumnWidth(1, 260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_verlauf);
    resize(720, 400);
    Fuellen();
    connect(&m_protokoll, &globalVelmarisk::Programmprotokoll::zeileEingefuegt, this,
            &frmProgrammverlauf::ZeileEinfuegen);
    connect(&m_protokoll, &globalVelmarisk::Programmprotokoll::geleert, m_verlauf, &QTreeWidget::clear);
}

void frmProgrammverlauf::Fuellen()
{
    m_verlauf->clear();
    for (int i = m_protokoll.Anzahl() - 1; i >= 0; --i) {
        ZeileEinfuegen(m_protokoll.Zeile(i));
    }
}

void frmProgrammverlauf::ZeileEinfuegen(const QStringList &zeile)
{
    m_verlauf->insertTopLevelItem(0, new QTreeWidgetItem(zeile));
    while (m_verlauf->topLevelItemCount() > globalVelmarisk::Programmprotokoll::MaxZeilen) {
        delete m_verlauf->takeTopLevelItem(globalVelmarisk::Programmprotokoll::MaxZeilen);
    }
}

int frmProgrammverlauf::Anzahl() const { return m_verlauf->topLevelItemCount(); }

QStringList frmProgrammverlauf::Zeile(int i) const
{
    const QTreeWidgetItem *item = m_verlauf->topLevelItem(i);
    if (!item) {
        return {};
    }
    return {item->text(0), item->text(1), item->text(2)};
}

void frmProgrammverlauf::Entladen()
{
    m_entladen = true;
    close();
}

void frmProgrammverlauf::closeEvent(QCloseEvent *event)
{
    if (m_entladen) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}
