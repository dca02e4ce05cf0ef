/*
 * Converts text between the 7-bit Tolvar form and umlauts by swapping characters one for one, and
 * builds the upper-case search keys and prefix bounds that search code uses for index range
 * queries on suchkey.
 */
#include "objectdb/Tolvar.h"

namespace objectdb::tolvar {

namespace {
const QString kSieben = QStringLiteral("{|}~[\\]\u00f5");
const QString kUmlaut = QStringLiteral("\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc\u00a7");

QString tausche(const QString &text, const QString &von, const QString &nach)
{
    QString r = text;
    for (auto &c : r) {
        // Each character found in von is replaced by the character at the same index in nach, so
        // both tables must stay the same length and in matching order.
        const auto i = von.indexOf(c);
        if (i >= 0)
            c = nach.at(i);
    }
    return r;
}
} // namespace

QString Anzeigeform(const QString &text) { return tausche(text, kSieben, kUmlaut); }

QString Siebenbit(const QString &text) { return tausche(text, kUmlaut, kSieben); }

QString Suchform(const QString &text)
{
    QString r;
    for (const QChar c : Anzeigeform(text)) {
        switch (c.unicode()) {
        case 0x00df:
            r += QStringLiteral("SS");
            break;
        case 0x00e4:
        case 0x00c4:
            r += QStringLiteral("AE");
            break;
        case 0x00f6:
        case 0x00d6:
            r += QStringLiteral("OE");
            break;
        case 0x00fc:
        case 0x00dc:
            r += QStringLiteral("UE");
            break;
        default:
            r += c.toUpper();
        }
    }
    // The cut to 18 happens after folding, so each umlaut counts as two characters; for example
    // "Müller" becomes "MUELLER".
    return r.left(18);
}

QString PrefixObergrenze(const QString &prefix)
{
    if (prefix.isEmpty())
        return QString();
    QString r = prefix;
    // Example: "MUE" gives "MUF", so suchkey >= "MUE" AND suchkey < "MUF" takes exactly the keys
    // that start with "MUE".
    r[r.size() - 1] = QChar(r.at(r.size() - 1).unicode() + 1);
    return r;
}

} // namespace objectdb::tolvar
