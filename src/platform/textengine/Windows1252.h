#pragma once
// Internal: the Windows-1252 code page, both ways.

#include <QChar>

namespace textcontrol::intern {

char16_t ausWindows1252Hoch(unsigned char b);
inline char16_t ausWindows1252(unsigned char b)
{
    return b < 0x80 ? b : ausWindows1252Hoch(b);
}
// The byte for the character, or -1 when Windows-1252 has none.
int nachWindows1252(char16_t c);

} // namespace textcontrol::intern
