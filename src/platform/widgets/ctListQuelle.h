#pragma once
// The rows a report list (ctList) shows, in the order they were given:
// rows from 0, columns from 1. A list of many rows implements it over its
// own typed rows, so the list asks for the texts of the rows on the screen
// only and sorts on numbers without making texts.

#include <QString>

#include <qglobal.h>

namespace widgets {

// A row's sort key: a number, or a text compared as the locale orders it.
struct Sortschluessel {
    QString text;
    double wert = 0;
    bool zahl = false;
};

// The key of a text: a number when it reads as one (a decimal comma too).
Sortschluessel SortschluesselAus(const QString &text);

class ctListQuelle
{
public:
    // Pictures of the list's strip, numbered as the forms name them.
    static constexpr int BildAnzahl = 6;

    virtual ~ctListQuelle() = default;

    virtual int Anzahl() const = 0;
    virtual QString Text(int zeile, int spalte) const = 0;
    virtual qint64 Daten(int zeile) const
    {
        Q_UNUSED(zeile);
        return 0;
    }
    // The sort key as text; "" when the row has none.
    virtual QString Schluessel(int zeile) const
    {
        Q_UNUSED(zeile);
        return {};
    }
    // What the row is sorted by: its key, the text of the sort column when
    // it has none.
    virtual Sortschluessel SortSchluessel(int zeile, int spalte) const
    {
        const QString s = Schluessel(zeile);
        return SortschluesselAus(s.isEmpty() ? Text(zeile, spalte) : s);
    }
    // 0 none, 1 normal, 2 emphasised.
    virtual int Stil(int zeile) const
    {
        Q_UNUSED(zeile);
        return 0;
    }
    // Picture 1..BildAnzahl of the strip, 0 none.
    virtual int Bild(int zeile, int spalte) const
    {
        Q_UNUSED(zeile);
        Q_UNUSED(spalte);
        return 0;
    }
};

} // namespace widgets
