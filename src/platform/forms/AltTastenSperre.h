#pragma once
// Alt chords never type. An Alt chord (Alt without Ctrl) that no menu,
// button or label took as its mnemonic or shortcut reaches the focus widget
// as a plain key press, and a line edit, combo box or text editor would
// insert its letter (or pick an entry by it). Installed on the application,
// this filter drops such presses for every widget that takes text; shortcuts
// and mnemonics have been matched before a key press is delivered, so they
// keep working, and so do the letter keys of an open menu.
//
// AltGr keeps typing. On X11 it is ISO_Level3_Shift (Qt's Key_AltGr, mostly
// without a modifier bit of its own, but with Alt's where a keymap puts it on
// Alt's modifier) or Mode_switch (GroupSwitchModifier): presses with the
// group switch, and every press while AltGr is held, pass. Ctrl+Alt passes
// too: Windows keyboards type AltGr's characters with it.

#include <QObject>

namespace runtime {

class AltTastenSperre : public QObject
{
public:
    explicit AltTastenSperre(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    bool m_altGr = false;
};

} // namespace runtime
