/*
 * Sets up a tree view as a flat, read-only list selecting one whole row at a time.
 */
#include "widgets/Listenhilfen.h"

#include <QTreeView>

namespace widgets {

void ListeEinrichten(QTreeView *liste)
{
    liste->setRootIsDecorated(false);
    liste->setUniformRowHeights(true);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace widgets
