#include "session/KTWStandard.h"

namespace KTWStandard {

QString ZahlBereinigen(const QString &text)
{
    if (text.isEmpty()) {
        return QStringLiteral("0");
    }
    QString out;
    bool kommaGesehen = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += c;
        } else if (c == QLatin1Char(',')) {
            if (!kommaGesehen) {
                out += c;
                kommaGesehen = true;
            }
        } else if (c == QLatin1Char('-')) {
            if (i == 0) {
                out += c;
            }
        } else if (c == QLatin1Char('%')) {
            if (i == n - 1) {
                out += c;
            }
        }
    }
    return out;
}

QString LetzterTeil(const QString &text, const QString &trenner)
{
    if (trenner.size() != 1) {
        return QString();
    }
    const qsizetype pos = text.lastIndexOf(trenner.at(0));
    if (pos < 0) {
        return QString();
    }
    return text.mid(pos + 1);
}

} // namespace KTWStandard
