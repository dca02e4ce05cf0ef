#include "widgets/Listenhilfen.h"

#include <QTreeWidget>

namespace widgets {

void ListeEinrichten(QTreeWidget *liste)
{
    liste->setRootIsDecorated(false);
    liste->setUniformRowHeights(true);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace widgets
