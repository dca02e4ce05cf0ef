#pragma once
// Internal: a font name as it can stand in an RTF font table: without the
// characters that end or open an entry there, without control characters,
// trimmed. Reader and writer both apply it, so a name reads back as written.

#include <QString>

namespace textcontrol::intern {

inline QString schriftnameBereinigt(const QString &name)
{
    QString s;
    s.reserve(name.size());
    for (QChar c : name) {
        if (c == u'{' || c == u'}' || c == u'\\' || c == u';' || c.unicode() < 0x20 || c.unicode() == 0xFFFE
            || c.unicode() == 0xFFFF)
            continue;
        s += c;
    }
    return s.simplified();
}

} // namespace textcontrol::intern
