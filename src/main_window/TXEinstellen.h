#pragma once
// Setting an editor of the main window up for text work or for image pages,
// with or without header and footer, and binding the shared bars.

#include <optional>

class FMStart;
namespace textcontrol {
class TextControl;
}

namespace globalVelmarisk {

// Sets up the editor (RTXT when none is given). bildBearbeiten: page
// background for floating boxes (no margins, locked background, bars on box
// 1); otherwise text work with the page margins, the page view for letters.
// kopfUndFuss switches header and footer on. ausblenden, when given, hides
// (or shows) box 1 and sets the focus redirect in image mode. Box 1, the
// focus redirect and the bars are the shown page's: only RTXT's set-up
// changes them, the off-screen editor's (DummyTxt) leaves them. A value the
// control refuses is skipped; the rest is still set. The editor gets the focus.
void TXEinstellen(FMStart &fenster, bool bildBearbeiten, bool kopfUndFuss, textcontrol::TextControl *editor = nullptr,
                  std::optional<bool> ausblenden = std::nullopt);

// Binds button bar, ruler and status bar to RTXT (index -1) or to box
// TXTEdit(index); false when there is no such box.
bool TXLeistenZuordnen(FMStart &fenster, int index);

} // namespace globalVelmarisk
