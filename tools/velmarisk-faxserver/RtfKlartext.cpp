#include "RtfKlartext.h"

#include <QList>
#include <QSet>

namespace faxserver {

namespace {
// Windows-1252 code points 0x80..0x9F; the rest of the page is Latin-1.
const char16_t Cp1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Bytes 0x80 to 0x9F go through the table; every other value maps to the code point of the same
// number, so 0xE4 becomes U+00E4.
QChar ausCp1252(int b)
{
    return (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252[b - 0x80]) : QChar(b);
}

// Control words that open a destination whose content is not body text; meeting one marks the
// current group skipped.
bool istZielGruppe(const QString &wort)
{
    static const QSet<QString> ziele{
        QStringLiteral("fonttbl"),  QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),     QStringLiteral("pict"),      QStringLiteral("header"),
        QStringLiteral("footer"),   QStringLiteral("object"),    QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("themedata"), QStringLiteral("xmlnstbl"),
        QStringLiteral("rsidtbl"),  QStringLiteral("generator"), QStringLiteral("latentstyles"),
    };
    return ziele.contains(wort);
}

// State of one brace level; auslassen suppresses output for this group and for every group opened
// inside it.
struct Gruppe {
    bool auslassen = false;
    int uc = 1; // characters that stand in for a \u character
};

// Returns the value of one hexadecimal digit in either letter case, or -1 for anything else.
int hexWert(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}
} // namespace

QString RtfAlsKlartext(const QString &rtf)
{
    // Leading whitespace is ignored when recognising RTF.
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        return rtf;
    }
    QString text;
    // The bottom entry stands for text outside any brace and is never popped, so stapel.last()
    // stays valid even when there are surplus closing braces.
    QList<Gruppe> stapel{Gruppe{}};
    int ersatzUeberspringen = 0;
    const auto ausgeben = [&](QChar c) {
        if (ersatzUeberspringen > 0) {
            --ersatzUeberspringen;
            return;
        }
        if (!stapel.last().auslassen) {
            text += c;
        }
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            // A new group inherits its parent's state, and pending fallback characters end at any
            // group boundary.
            stapel.append(stapel.last());
            ersatzUeberspringen = 0;
        } else if (c == QLatin1Char('}')) {
            if (stapel.size() > 1) {
                stapel.removeLast();
            }
            ersatzUeberspringen = 0;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Raw line breaks in RTF source are not text, and they do not use up fallback
            // characters; only \par and \line produce a line break.
            continue;
        } else if (c != QLatin1Char('\\')) {
            ausgeben(c);
        } else if (i + 1 < n) {
            const QChar s = rtf.at(++i);
            if (s == QLatin1Char('\\') || s == QLatin1Char('{') || s == QLatin1Char('}')) {
                ausgeben(s);
            } else if (s == QLatin1Char('\'')) {
                // Needs two hex digits after \'. If either is missing or is not hex, nothing is
                // emitted and the following characters are read as ordinary text.
                const int hi = i + 1 < n ? hexWert(rtf.at(i + 1)) : -1;
                const int lo = i + 2 < n ? hexWert(rtf.at(i + 2)) : -1;
                if (hi >= 0 && lo >= 0) {
                    ausgeben(ausCp1252(hi * 16 + lo));
                    i += 2;
                }
            } else if (s == QLatin1Char('*')) {
                // \* marks an ignorable destination, so the rest of the current group is dropped.
                stapel.last().auslassen = true;
            } else if (s == QLatin1Char('~')) {
                ausgeben(QChar(0x00A0));
            } else if (s == QLatin1Char('_')) {
                ausgeben(QLatin1Char('-'));
            } else if (s.isLetter()) {
                qsizetype j = i;
                // Control word names consist of ASCII letters only and end at the first other
                // character.
                while (j < n && rtf.at(j).isLetter() && rtf.at(j).unicode() < 128) {
                    ++j;
                }
                const QString wort = rtf.mid(i, j - i);
                qsizetype k = j;
                // An optional minus sign and digits form the parameter. Example: "\fs24 " gives
                // wort "fs" and zahl 24, and the space after it is consumed.
                if (k < n && rtf.at(k) == QLatin1Char('-')) {
                    ++k;
                }
                while (k < n && rtf.at(k).isDigit()) {
                    ++k;
                }
                const bool hatZahl = k > j;
                const int zahl = hatZahl ? rtf.mid(j, k - j).toInt() : 0;
                if (k < n && rtf.at(k) == QLatin1Char(' ')) {
                    ++k; // the delimiter belongs to the control word
                }
                // Minus one because the for loop's ++i then lands on k.
                i = k - 1;
                // Control words not named below, such as font or size changes, fall through and
                // produce nothing.
                if (istZielGruppe(wort)) {
                    stapel.last().auslassen = true;
                } else if (wort == QLatin1String("par") || wort == QLatin1String("line")) {
                    ausgeben(QLatin1Char('\n'));
                } else if (wort == QLatin1String("tab")) {
                    ausgeben(QLatin1Char('\t'));
                } else if (wort == QLatin1String("uc") && hatZahl) {
                    stapel.last().uc = zahl;
                } else if (wort == QLatin1String("u") && hatZahl) {
                    ausgeben(QChar(char16_t(zahl < 0 ? zahl + 65536 : zahl)));
                    ersatzUeberspringen = stapel.last().uc;
                }
            }
        }
    }
    return text;
}

} // namespace faxserver
