#pragma once
// What the report lists (ListView, ctList) share.

class QTreeView;

namespace widgets {

// A flat list of rows: no tree decoration, rows of one height, whole rows
// selected one at a time, nothing edited in place.
void ListeEinrichten(QTreeView *liste);

} // namespace widgets
