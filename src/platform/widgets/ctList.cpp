#include "widgets/ctList.h"

#include "forms/TwipsGeometrie.h"
#include "runtime/Twips.h"
#include "widgets/Listenhilfen.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace widgets {

namespace {
constexpr int RolleDaten = Qt::UserRole;
constexpr int RolleSchluessel = Qt::UserRole + 1;
constexpr int RolleStil = Qt::UserRole + 2;
constexpr int RolleBild = Qt::UserRole + 3;

// The strip: 1, 3 and 5 a page, 2, 4 and 6 a stack of pages; 3 and 4 on a
// grey ground for odd rows, 5 and 6 on white for even rows.
QIcon stripBild(int bild)
{
    QPixmap p(16, 16);
    p.fill(bild == 3 || bild == 4 ? QColor(0xe8, 0xe8, 0xe8) : QColor(Qt::white));
    QPainter m(&p);
    m.setPen(Qt::black);
    const bool stapel = bild % 2 == 0;
    if (stapel) {
        m.drawRect(5, 1, 9, 11);
    }
    m.fillRect(2, 4, 9, 11, Qt::white);
    m.drawRect(2, 4, 9, 11);
    for (int y = 7; y < 14; y += 2) {
        m.drawLine(4, y, 9, y);
    }
    return QIcon(p);
}

// The strip is drawn once; a list of thousands of rows shares its pictures.
const QIcon &strip(int bild)
{
    static const std::array<QIcon, ctList::BildAnzahl> bilder = [] {
        std::array<QIcon, ctList::BildAnzahl> b;
        for (int i = 0; i < ctList::BildAnzahl; ++i) {
            b[i] = stripBild(i + 1);
        }
        return b;
    }();
    return bilder[bild - 1];
}

bool zahl(const QString &text, double &wert)
{
    bool ok = false;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    wert = t.toDouble(&ok);
    return ok;
}
} // namespace

ctList::ctList(QWidget *parent)
    : QTreeWidget(parent)
{
    ListeEinrichten(this);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int i) { emit ColumnClick(i + 1); });
}

void ctList::setColumns(int spalten) { setColumnCount(spalten); }

void ctList::setColumnTitle(int spalte, const QString &titel)
{
    if (spalte >= 1 && spalte <= columnCount()) {
        headerItem()->setText(spalte - 1, titel);
    }
}

QString ctList::ColumnTitle(int spalte) const { return headerItem()->text(spalte - 1); }

void ctList::setColumnWidthTwips(int spalte, int twips)
{
    if (spalte >= 1 && spalte <= columnCount()) {
        setColumnWidth(spalte - 1, runtime::twipsZuPixel(twips, runtime::dpiVon(this)));
    }
}

int ctList::AddItem(const QStringList &zellen)
{
    auto *item = new QTreeWidgetItem(zellen);
    addTopLevelItem(item);
    return topLevelItemCount() - 1;
}

void ctList::Clear() { clear(); }

QTreeWidgetItem *ctList::zeileItem(int zeile) const { return topLevelItem(zeile); }

QString ctList::CellText(int zeile, int spalte) const
{
    const QTreeWidgetItem *item = zeileItem(zeile);
    return item ? item->text(spalte - 1) : QString();
}

void ctList::setItemData(int zeile, qint64 wert)
{
    if (QTreeWidgetItem *item = zeileItem(zeile)) {
        item->setData(0, RolleDaten, wert);
    }
}

qint64 ctList::ItemData(int zeile) const
{
    const QTreeWidgetItem *item = zeileItem(zeile);
    return item ? item->data(0, RolleDaten).toLongLong() : 0;
}

void ctList::setItemSortKey(int zeile, const QString &schluessel)
{
    if (QTreeWidgetItem *item = zeileItem(zeile)) {
        item->setData(0, RolleSchluessel, schluessel);
    }
}

QString ctList::ItemSortKey(int zeile) const
{
    const QTreeWidgetItem *item = zeileItem(zeile);
    return item ? item->data(0, RolleSchluessel).toString() : QString();
}

void ctList::setItemStyle(int zeile, int stil)
{
    QTreeWidgetItem *item = zeileItem(zeile);
    if (!item) {
        return;
    }
    item->setData(0, RolleStil, stil);
    QFont f = font();
    f.setBold(stil == 2);
    for (int s = 0; s < columnCount(); ++s) {
        item->setFont(s, f);
    }
}

int ctList::ItemStyle(int zeile) const
{
    const QTreeWidgetItem *item = zeileItem(zeile);
    return item ? item->data(0, RolleStil).toInt() : 0;
}

void ctList::setCellPicture(int zeile, int spalte, int bild)
{
    QTreeWidgetItem *item = zeileItem(zeile);
    if (!item || spalte < 1 || spalte > columnCount()) {
        return;
    }
    item->setData(spalte - 1, RolleBild, bild);
    item->setIcon(spalte - 1, bild >= 1 && bild <= BildAnzahl ? strip(bild) : QIcon());
}

int ctList::CellPicture(int zeile, int spalte) const
{
    const QTreeWidgetItem *item = zeileItem(zeile);
    return item ? item->data(spalte - 1, RolleBild).toInt() : 0;
}

void ctList::Sort()
{
    if (!m_sortiert || m_sortOrdnung == 0 || topLevelItemCount() < 2) {
        return;
    }
    const int spalte = m_sortSpalte - 1;
    struct Eintrag {
        QTreeWidgetItem *item;
        QString text;
        double wert;
        bool istZahl;
    };
    QList<Eintrag> eintraege;
    eintraege.reserve(topLevelItemCount());
    // All rows out at once: taking them one by one from the top moves the
    // rest every time.
    const QList<QTreeWidgetItem *> alle = invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem *item : alle) {
        QString schluessel = item->data(0, RolleSchluessel).toString();
        if (schluessel.isEmpty()) {
            schluessel = item->text(spalte);
        }
        Eintrag e{item, schluessel, 0, false};
        e.istZahl = zahl(schluessel, e.wert);
        eintraege.append(e);
    }
    const bool absteigend = m_sortOrdnung == 2;
    std::stable_sort(eintraege.begin(), eintraege.end(), [absteigend](const Eintrag &a, const Eintrag &b) {
        const Eintrag &l = absteigend ? b : a;
        const Eintrag &r = absteigend ? a : b;
        if (l.istZahl && r.istZahl) {
            return l.wert < r.wert;
        }
        return QString::localeAwareCompare(l.text, r.text) < 0;
    });
    QList<QTreeWidgetItem *> items;
    items.reserve(eintraege.size());
    for (const Eintrag &e : eintraege) {
        items.append(e.item);
    }
    addTopLevelItems(items);
}

void ctList::Resort(int art)
{
    if (art == -2) {
        m_sortOrdnung = m_sortOrdnung == 1 ? 2 : 1;
    }
    Sort();
}

void ctList::mousePressEvent(QMouseEvent *ereignis)
{
    QTreeWidget::mousePressEvent(ereignis);
    const QPoint pos = ereignis->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (ereignis->button() == Qt::RightButton) {
        emit RightClick();
        return;
    }
    if (ereignis->button() == Qt::LeftButton) {
        const int spalte = index.isValid() ? index.column() + 1 : header()->logicalIndexAt(pos.x()) + 1;
        emit CellClick(index.isValid() ? index.row() : -1, spalte);
    }
}

void ctList::mouseDoubleClickEvent(QMouseEvent *ereignis)
{
    QTreeWidget::mouseDoubleClickEvent(ereignis);
    const QModelIndex index = indexAt(ereignis->position().toPoint());
    if (ereignis->button() == Qt::LeftButton && index.isValid()) {
        emit DblClick(index.row());
    }
}

} // namespace widgets
