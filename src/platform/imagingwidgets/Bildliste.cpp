/*
 * A vertical, non-wrapping icon list of page thumbnails with single selection. Insert has
 * Vorschaubilder build the thumbnails at Vorschaugroesse and appends one item per picture. Clicks
 * and key moves are forwarded as Gewaehlt with the row. setItemSelected blocks the list's signals
 * while it changes the selection.
 */
#include "imagingwidgets/Bildliste.h"

#include "imaging/Bilddatei.h"

#include <QKeyEvent>
#include <QScopeGuard>

namespace imaging {

Bildliste::Bildliste(QWidget *parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(Vorschaugroesse());
    setSpacing(4);
    setUniformItemSizes(true);
    // A click reports the row of the clicked item.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { emit Gewaehlt(row(item)); });
}

QSize Bildliste::Vorschaugroesse() { return QSize(96, 128); }

void Bildliste::Clear() { clear(); }

int Bildliste::Insert(const QString &datei, int ersteSeite, int anzahl, QString *fehler)
{
    // The previous pointer is restored by the scope guard on every way out, including an exception
    // from Vorschaubilder.
    const int vorher = m_zeiger;
    setMousePointer(ZeigerBeschaeftigt);
    const auto zurueck = qScopeGuard([this, vorher] { setMousePointer(vorher); });
    // May deliver fewer pictures than asked for; v.fehler then says why.
    const Vorschau v = Vorschaubilder(datei, ersteSeite, anzahl, Vorschaugroesse());
    for (const QImage &bild : v.bilder) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(bild)), QString(), this);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    // Written whenever a target is given, as an empty text when all went well.
    if (fehler)
        *fehler = v.fehler;
    return int(v.bilder.size());
}

QString Bildliste::ItemText(int index) const
{
    const QListWidgetItem *i = item(index);
    return i ? i->text() : QString();
}

void Bildliste::setItemText(int index, const QString &text)
{
    if (QListWidgetItem *i = item(index))
        i->setText(text);
}

bool Bildliste::ItemSelected(int index) const
{
    const QListWidgetItem *i = item(index);
    return i && i->isSelected();
}

void Bildliste::setItemSelected(int index, bool ausgewaehlt)
{
    if (QListWidgetItem *i = item(index)) {
        const QSignalBlocker still(this);
        i->setSelected(ausgewaehlt);
        // NoUpdate moves the current item without touching the selection, so key navigation
        // continues from the selected page.
        if (ausgewaehlt)
            setCurrentItem(i, QItemSelectionModel::NoUpdate);
        viewport()->update();
    }
}

void Bildliste::setMousePointer(int zeiger)
{
    m_zeiger = zeiger;
    // Only 11 shows the wait cursor; any other value is stored and restores the default cursor.
    if (zeiger == ZeigerBeschaeftigt)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Bildliste::keyPressEvent(QKeyEvent *e)
{
    const int vorher = currentRow();
    QListWidget::keyPressEvent(e);
    // Reports only when the key actually moved the current row to a valid one.
    if (currentRow() != vorher && currentRow() >= 0)
        emit Gewaehlt(currentRow());
}

} // namespace imaging
