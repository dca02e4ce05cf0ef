#pragma once
// Internal: splits RTF bytes into tokens. Shared by the reader and the blob
// loader so that both agree byte for byte on where groups begin and end
// (\bin data, escaped braces). Every token consumes at least one byte and
// numbers saturate, so no input makes it loop or overflow.

#include <QByteArrayView>

namespace textcontrol::intern {

struct Token {
    enum Art { Auf, Zu, Wort, Symbol, Hex, Text, Binaer, Ende, Unvollstaendig };
    Art art = Ende;
    QByteArrayView text; // Wort: name; Text: the bytes; Binaer: the data
    bool hatParam = false;
    int param = 0;              // Wort: parameter; Hex: byte value
    char symbol = 0;            // Symbol
    bool abgeschnitten = false; // \bin or \'x cut short by the end of input
};

class RtfZerleger
{
public:
    // `eingabeEnde`: the data is all there is. Otherwise a token that
    // reaches the end of the data gives Unvollstaendig and is not consumed.
    explicit RtfZerleger(QByteArrayView daten, qsizetype pos = 0, bool eingabeEnde = true)
        : m_d(daten)
        , m_pos(pos)
        , m_ende(eingabeEnde)
    {}

    Token naechstes();
    qsizetype position() const { return m_pos; }

    static constexpr int MaxWortLaenge = 32;

private:
    QByteArrayView m_d;
    qsizetype m_pos;
    bool m_ende;
};

} // namespace textcontrol::intern
