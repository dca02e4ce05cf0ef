/*
 * Converts between Windows-1252 bytes and UTF-16: code points below 0x80 and from 0xA0 to 0xFF
 * equal their byte, and only 0x80..0x9F go through the 32-entry table.
 */
#include "runtime/Windows1252.h"

namespace runtime {

namespace {
// 0x80..0x9F; the rest of the page is Latin-1.
constexpr char16_t hoch[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t ausWindows1252Hoch(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return hoch[b - 0x80];
    return b;
}

int nachWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // A linear search of the table; the index plus 0x80 is the byte.
    for (int i = 0; i < 32; ++i) {
        if (hoch[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QString Windows1252Dekodieren(QByteArrayView bytes)
{
    // One byte always gives one character, so the string is sized once and filled in place.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *z = out.data();
    for (const char b : bytes)
        *z++ = QChar(ausWindows1252(static_cast<unsigned char>(b)));
    return out;
}

QByteArray Windows1252Kodieren(QStringView text, char ersatz)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = nachWindows1252(c.unicode());
        // Each UTF-16 unit is looked up on its own, so a character outside the basic plane becomes
        // two ersatz bytes.
        out.append(b < 0 ? ersatz : static_cast<char>(b));
    }
    return out;
}

} // namespace runtime
