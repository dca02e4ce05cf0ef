/*
 * Formats and parses dates, times and numbers the German way, through a German locale or fixed
 * patterns; invalid input gives an empty string or an invalid date.
 */
#include "runtime/Deutsch.h"

namespace runtime {

QLocale deutsch()
{
    QLocale l(QLocale::German, QLocale::Germany);
    // Without group separators, 1234.5 shows as "1234,5" instead of "1.234,5".
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString KurzesDatum(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString Uhrzeit(const QTime &t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }

QString LangesDatum(const QDate &d)
{
    return d.isValid() ? deutsch().toString(d, QStringLiteral("dddd, d. MMMM yyyy")) : QString();
}

QString DatumZeitText(const QDateTime &dt)
{
    if (!dt.isValid()) {
        return QString();
    }
    // A time of exactly midnight is taken as date only, so just the date is shown.
    if (dt.time() == QTime(0, 0)) {
        return KurzesDatum(dt.date());
    }
    return KurzesDatum(dt.date()) + QLatin1Char(' ') + Uhrzeit(dt.time());
}

// The 'g' format with 15 significant digits drops trailing zeros: 2.5 shows as "2,5".
QString Zahl(double wert) { return deutsch().toString(wert, 'g', 15); }

QString Zahl(double wert, int nachkommastellen) { return deutsch().toString(wert, 'f', nachkommastellen); }

double ZahlAusText(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool gut = false;
    double v = deutsch().toDouble(t, &gut);
    if (!gut) {
        // Text the German locale rejects gets a second try in C-locale notation.
        v = QLocale::c().toDouble(t, &gut);
    }
    if (ok) {
        *ok = gut;
    }
    return gut ? v : 0.0;
}

QDate DatumAusText(const QString &text)
{
    const QString t = text.trimmed();
    // Four-digit-year patterns come first; the day and month patterns without leading zeros accept
    // one-digit parts such as "3.4.2025".
    for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "d.M.yy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            if (QString::fromLatin1(f).endsWith(QLatin1String(".yy")) && d.year() < 1930) {
                // A two-digit year read below 1930, such as 1925, moves forward a century to 2025.
                d = d.addYears(100); // two-digit years as the toolkit read them (1930..2029)
            }
            return d;
        }
    }
    return QDate();
}

} // namespace runtime
