#pragma once
// The Windows-1252 code page, the one table of the program: RTF's \'xx
// bytes, the Tolvar texts and the older password scramble all go through it.
// The five bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D) stand
// for the control characters of the same value, as Windows converts them.

#include <QByteArray>
#include <QString>

namespace runtime {

char16_t ausWindows1252Hoch(unsigned char b);
inline char16_t ausWindows1252(unsigned char b) { return b < 0x80 ? b : ausWindows1252Hoch(b); }
// The byte for the character, or -1 when Windows-1252 has none.
int nachWindows1252(char16_t c);

QString Windows1252Dekodieren(QByteArrayView bytes);
// Characters the code page cannot hold become ersatz.
QByteArray Windows1252Kodieren(QStringView text, char ersatz = '?');

} // namespace runtime
