#pragma once
// The code tables of the look-up's choice lists and the conversions of
// list cells that need no database (module Codetabellen).

#include <QString>
#include <QStringList>

namespace Codetabellen {

// Entries ("code text") of a fixed choice-list kind; empty for the kinds
// read from the database (5 departments, 8 currencies) and unknown kinds.
QStringList Eintraege(int art);

// Kinds whose entries come from a class query, with its class, query and
// the step text of its error box.
struct Datenbankliste {
    QString klasse, abfrage, schritt;
    int spalteCode = 1, spalteText = 2;
};
bool DatenbanklisteVon(int art, Datenbankliste &liste);

// The code part of a choice-list text: up to the first blank.
QString Code(const QString &eintrag);

// Kind 13: the last four characters.
QString LetzteVier(const QString &text);
// Kind 14: "##,###,##0.00" with the system's separators; a text that is no
// number stays as it is.
QString Betrag(const QString &text);
// Kinds 11/12: the account number as a whole number; false when the text is none.
bool Kontonummer(const QString &text, qint64 &nummer);

} // namespace Codetabellen
