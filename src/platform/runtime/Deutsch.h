#pragma once
// German formatting and parsing as the original platform produced it with
// German regional settings.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace runtime {

QLocale deutsch();

QString KurzesDatum(const QDate &d); // "15.04.2003"
QString Uhrzeit(const QTime &t);     // "14:05:09"
QString LangesDatum(const QDate &d); // "Dienstag, 15. April 2003"
// Date and time as the toolkit turned a date value into text: the time is
// left out at exactly midnight.
QString DatumZeitText(const QDateTime &dt); // "15.04.2003 14:05:09"

// Decimal comma, no grouping, as many decimals as needed ("2,5", "-3", "0,125").
QString Zahl(double wert);
// Fixed number of decimals ("29,70").
QString Zahl(double wert, int nachkommastellen);

// Parses "29,7" (also "29.7"); ok is false for text that is no number.
double ZahlAusText(const QString &text, bool *ok = nullptr);
// Parses "15.04.2003" (also "15.4.03"); null date when it is none.
QDate DatumAusText(const QString &text);

} // namespace runtime
