#include "session/Konvertierung.h"

#include "runtime/Windows1252.h"

#include <QDateTime>

#include <cmath>
#include <string_view>

namespace cacheapi {

QString Piece(const QString &text, const QString &trenner, int nummer, const QString &vorgabe)
{
    QString ergebnis;
    if (nummer >= 1) {
        const bool trennt = trenner.size() == 1;
        const QChar t = trennt ? trenner.at(0) : QChar();
        int zaehler = 1;
        for (const QChar c : text) {
            if (trennt && c == t) {
                if (++zaehler > nummer) {
                    break;
                }
            } else if (zaehler == nummer) {
                ergebnis += c;
            }
        }
    }
    return ergebnis.isEmpty() ? vorgabe : ergebnis;
}

QString Ersetzen(const QString &quelle, const QString &suche, const QString &ersatz, bool ganzeTexte)
{
    const QString s = ganzeTexte ? suche : suche.left(1);
    const QString e = ganzeTexte ? ersatz : ersatz.left(1);
    if (s.isEmpty()) {
        return quelle; // nothing to look for; the walk would never advance
    }
    QString out;
    out.reserve(quelle.size());
    qsizetype i = 0;
    const qsizetype n = quelle.size();
    while (i < n) {
        if (QStringView(quelle).mid(i, s.size()) == s) {
            out += e;
            i += s.size();
        } else {
            out += quelle.at(i);
            ++i;
        }
    }
    return out;
}

namespace {

struct Paar {
    const char16_t *von;
    const char16_t *nach;
};

QString ersetzeAlle(QString text, std::initializer_list<Paar> paare)
{
    for (const Paar &p : paare) {
        text.replace(QString::fromUtf16(p.von), QString::fromUtf16(p.nach));
    }
    return text;
}

// Tolvar's 7-bit form: the characters of national ISO 646 stand for the
// umlauts; zuGui reads it, otherwise the text is written into it. One pass,
// character for character (no character the table writes is one it reads),
// and a text without any of them is handed back as it is: most are.
QString siebenbitTabelle(const QString &text, bool zuGui)
{
    static constexpr char16_t kSieben[] = u"{|}~[\\]\u00f5";
    static constexpr char16_t kGui[] = u"\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc\u00a7";
    const std::u16string_view von = zuGui ? kSieben : kGui;
    const std::u16string_view nach = zuGui ? kGui : kSieben;
    const auto *anfang = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype i = 0;
    while (i < text.size() && von.find(anfang[i]) == std::u16string_view::npos)
        ++i;
    if (i == text.size())
        return text;
    QString out = text;
    for (QChar &c : out) {
        const auto k = von.find(c.unicode());
        if (k != std::u16string_view::npos)
            c = QChar(nach[k]);
    }
    return out;
}

// Upper case letter by letter: ß has no single upper-case letter and stays.
QString gross(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c != QChar(0x00DF)) {
            c = c.toUpper();
        }
    }
    return out;
}

} // namespace

QString Umwandeln(const QString &text, const QString &modus, bool grossSchrift)
{
    const QString t = grossSchrift ? gross(text) : text;
    if (modus == QLatin1String("RTF")) {
        return ersetzeAlle(t,
                           {{u"ä", u"\\'e4"},
                            {u"ö", u"\\'f6"},
                            {u"ü", u"\\'fc"},
                            {u"ß", u"\\'df"},
                            {u"Ä", u"\\'C4"},
                            {u"Ö", u"\\'d6"},
                            {u"Ü", u"\\'dc"}});
    }
    if (modus == QLatin1String("TOLVARSUCHE")) {
        return ersetzeAlle(t, {{u"ß", u"SS"}, {u"Ä", u"AE"}, {u"Ö", u"OE"}, {u"Ü", u"UE"}});
    }
    if (modus == QLatin1String("TOLVAR")) {
        return siebenbitTabelle(t, true);
    }
    if (modus == QLatin1String("GUITOLVAR")) {
        return siebenbitTabelle(t, false);
    }
    return t;
}

QDate DatumAusZahl(const QString &tolvarDatum)
{
    // Leading number as the toolkit's numeric parsing read it: blanks skipped,
    // digits up to the first other character.
    qint64 n = 0;
    int ziffern = 0;
    bool negativ = false;
    qsizetype i = 0;
    const QString t = tolvarDatum;
    while (i < t.size() && t.at(i).isSpace()) {
        ++i;
    }
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negativ = t.at(i) == QLatin1Char('-');
        ++i;
    }
    for (; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i) {
        if (++ziffern > 9) {
            return QDate(); // far beyond any date
        }
        n = n * 10 + (t.at(i).unicode() - '0');
    }
    if (ziffern == 0 || negativ) {
        return QDate();
    }
    const int tag = static_cast<int>(n % 100);
    const int monat = static_cast<int>((n / 100) % 100);
    const int jahr = static_cast<int>(n / 10000) + 1900;
    return QDate(jahr, monat, tag); // null when it is no calendar date
}

QString DatumZuZahl(const QVariant &datum)
{
    if (!datum.isValid() || datum.isNull()) {
        return QString();
    }
    QDate d;
    switch (datum.typeId()) {
    case QMetaType::QDate:
        d = datum.toDate();
        break;
    case QMetaType::QDateTime:
        d = datum.toDateTime().date();
        break;
    case QMetaType::QString: {
        const QString t = datum.toString();
        if (t.trimmed().isEmpty() || t == QLatin1String("  .  .") || t.trimmed() == QLatin1String(".  .")) {
            return QString();
        }
        d = QDate::fromString(t.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid()) {
            d = QDate::fromString(t.trimmed(), QStringLiteral("d.M.yyyy"));
        }
        break;
    }
    default: {
        // A date serial number: day 0 is 30.12.1899.
        bool ok = false;
        const double v = datum.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v == -1.0 || std::fabs(v) > 3.0e6) {
            return QString();
        }
        d = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(v)));
        break;
    }
    }
    if (!d.isValid() || d == QDate(1899, 12, 31) || d.year() < 1900) {
        return QString();
    }
    return QString::number(d.year() - 1900)
        + QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

namespace {

// Legacy obfuscation only (not a secret): new passwords are stored protected.
constexpr unsigned char kScrambleKey = 0x5A;

} // namespace

QString PasswortCodieren(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // A character the code page cannot hold stays as it is: the scrambled
        // characters always can, so applying the scramble twice still gives
        // the text back (the C1 controls U+0080..U+009F included).
        const int b = runtime::nachWindows1252(c.unicode());
        out += b < 0 ? c : QChar(runtime::ausWindows1252(static_cast<unsigned char>(b ^ kScrambleKey)));
    }
    return out;
}

} // namespace cacheapi
