#pragma once
// Text and date conversions for Tolvar data (module cacheapi). None of them
// touches the database.

#include <QDate>
#include <QString>
#include <QVariant>

namespace cacheapi {

// The n-th piece (from 1) of text at a one-character delimiter; an empty
// piece gives the default. A longer delimiter never matches.
QString Piece(const QString &text, const QString &trenner, int nummer, const QString &vorgabe = QString());

// Replaces every occurrence of suche by ersatz. Unless ganzeTexte is set,
// only the first character of each is used.
QString Ersetzen(const QString &quelle, const QString &suche, const QString &ersatz, bool ganzeTexte = false);

// Modes "RTF", "TOLVARSUCHE", "TOLVAR", "GUITOLVAR"; any other mode only
// applies the upper case.
QString Umwandeln(const QString &text, const QString &modus, bool grossSchrift = true);

// Tolvar date text (e.g. "1030415") to a date; null date when it denotes none.
QDate DatumAusZahl(const QString &tolvarDatum);
// Date value (QDate, QDateTime, text "dd.mm.yyyy", serial number) to the
// Tolvar date text; "" for no date.
QString DatumZuZahl(const QVariant &datum);

// The older scramble of stored passwords; applying it twice gives the text back.
QString PasswortCodieren(const QString &text);

} // namespace cacheapi
