#pragma once
// Selecting the text of an edit control (module cacheapi).

class QWidget;

namespace cacheapi {

// Selects the whole text of an edit control and, unless ohneFokus, focuses it.
void TextMarkieren(QWidget *control, bool ohneFokus = false);

} // namespace cacheapi
