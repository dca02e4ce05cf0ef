/*
 * Turns the byte view into one token per call of naechstes and moves m_pos past the bytes that
 * token covers. Tokens are braces, runs of plain text, control words with an optional signed
 * number, control symbols, \' hex escapes and \bin data. When the constructor was told more input
 * may follow, a token that touches the end of the data comes back as Unvollstaendig and m_pos
 * stays put, so the caller can append bytes and call again. Text and Binaer tokens are views into
 * the input, so the input must outlive them.
 */
#include "textengine/RtfZerleger.h"

#include <limits>

namespace textcontrol::intern {

namespace {
// Only ASCII letters count, so a control-word name never takes in bytes above 0x7F.
inline bool istBuchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool istZiffer(char c) { return c >= '0' && c <= '9'; }
// Gives -1 for any non-hex byte, which is what stops the \' digit loop.
inline int hexWert(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

Token RtfZerleger::naechstes()
{
    Token t;
    const qsizetype n = m_d.size();
    // At the end, Ende only when the input is known to be complete; otherwise the caller is asked
    // to supply more.
    if (m_pos >= n) {
        t.art = m_ende ? Token::Ende : Token::Unvollstaendig;
        return t;
    }
    const char *d = m_d.data();
    const char c = d[m_pos];
    if (c == '{') {
        ++m_pos;
        t.art = Token::Auf;
        return t;
    }
    if (c == '}') {
        ++m_pos;
        t.art = Token::Zu;
        return t;
    }
    // A text run starts one byte past m_pos, so even a single byte is consumed, and stops before
    // the next backslash or brace; newlines and other bytes stay in it unchanged.
    if (c != '\\') {
        qsizetype e = m_pos + 1;
        while (e < n && d[e] != '\\' && d[e] != '{' && d[e] != '}')
            ++e;
        t.art = Token::Text;
        t.text = m_d.sliced(m_pos, e - m_pos);
        m_pos = e;
        return t;
    }
    // Backslash
    qsizetype p = m_pos + 1;
    // A lone backslash as the very last byte is skipped and the input ends there.
    if (p >= n) {
        if (!m_ende) {
            t.art = Token::Unvollstaendig;
            return t;
        }
        m_pos = p;
        t.art = Token::Ende;
        return t;
    }
    if (!istBuchstabe(d[p])) {
        if (d[p] == '\'') {
            // Up to two hex digits; anything else is left for the next token.
            qsizetype q = p + 1;
            int wert = 0, ziffern = 0;
            // Example: "\'e9x" gives 233 and leaves "x" for the next token; "\'zz" reads no digit,
            // gives 0 with abgeschnitten set, and consumes only the backslash and quote.
            while (q < n && ziffern < 2 && hexWert(d[q]) >= 0) {
                wert = wert * 16 + hexWert(d[q]);
                ++q;
                ++ziffern;
            }
            // With fewer than two digits at the end of partial input, another hex digit could
            // still arrive.
            if (ziffern < 2 && q >= n && !m_ende) {
                t.art = Token::Unvollstaendig;
                return t;
            }
            m_pos = q;
            t.art = Token::Hex;
            t.param = wert;
            t.abgeschnitten = ziffern < 2;
            return t;
        }
        // Any other non-letter after the backslash, such as "{" or "~", is a two-byte control
        // symbol.
        m_pos = p + 1;
        t.art = Token::Symbol;
        t.symbol = d[p];
        return t;
    }
    qsizetype q = p;
    while (q < n && istBuchstabe(d[q]))
        ++q;
    const qsizetype nameEnde = q;
    bool negativ = false;
    // A minus counts only when a digit follows; in "\li-x" the "-" is left as text.
    if (q < n && d[q] == '-' && q + 1 < n && istZiffer(d[q + 1])) {
        negativ = true;
        ++q;
    }
    qint64 wert = 0;
    bool ziffern = false;
    while (q < n && istZiffer(d[q])) {
        ziffern = true;
        // Digits stop adding once the value reaches INT_MAX, so the int64 cannot overflow; the
        // excess is clamped below.
        if (wert < std::numeric_limits<int>::max())
            wert = wert * 10 + (d[q] - '0');
        ++q;
    }
    // Without the next byte we cannot know that the word or number is over.
    if (q >= n && !m_ende) {
        t.art = Token::Unvollstaendig;
        return t;
    }
    // One space after a control word is its delimiter and belongs to the word.
    if (q < n && d[q] == ' ')
        ++q;
    if (wert > std::numeric_limits<int>::max())
        wert = std::numeric_limits<int>::max();
    t.art = Token::Wort;
    // The name is cut to 32 bytes, but q is already past the whole name, so the rest is not read
    // as text.
    t.text = m_d.sliced(p, qMin<qsizetype>(nameEnde - p, MaxWortLaenge));
    t.hatParam = ziffern;
    t.param = int(negativ ? -wert : wert);
    // The next param bytes are raw data, braces included. A negative length counts as 0. Example:
    // "\bin3 a}b" consumes the space, then returns "a}b" as data, not as a closing brace.
    if (t.text == "bin" && ziffern) {
        const qint64 laenge = qMax<qint64>(0, t.param);
        if (n - q < laenge) {
            if (!m_ende) {
                t.art = Token::Unvollstaendig;
                return t;
            }
            t.abgeschnitten = true;
        }
        // On complete input that is too short, the data is what remains, and abgeschnitten marks
        // it.
        const qsizetype l = qsizetype(qMin<qint64>(laenge, n - q));
        t.art = Token::Binaer;
        t.text = m_d.sliced(q, l);
        q += l;
    }
    m_pos = q;
    return t;
}

} // namespace textcontrol::intern
