/*
 * Supplies the look-up's code tables and the cell conversions that need no database. Eintraege
 * gives the fixed choice lists, and DatenbanklisteVon names the class query for kinds 5 and 8,
 * whose fixed lists are empty. The remaining functions reformat single cells.
 */
#include "lookups/Codetabellen.h"

#include "session/Konvertierung.h"

#include <QLocale>
#include <QRegularExpression>

namespace Codetabellen {

QStringList Eintraege(int art)
{
    // Converts UTF-8 literals, so entries with umlauts come out right.
    const auto L = [](std::initializer_list<const char *> l) {
        QStringList s;
        for (const char *t : l)
            s << QString::fromUtf8(t);
        return s;
    };
    switch (art) {
    case 0:
        return L({"0 generiert", "1 erfasst", "2 gedruckt", "3 geändert", "3 übergeleitet"});
    case 1:
        return L({"1 offen", "2 erledigt"});
    case 2:
        return L({"1 erfasst", "2 kontrolliert", "3 gedruckt", "4 bezahlt", "5 belastet"});
    case 3:
        return L({"1 erfasst", "2 gedruckt", "3 freigegeben", "4 fakturiert", "5 gedruckt"});
    case 4:
        return L({"AU Auftrag", "RE Rechnung"});
    case 6:
        return L({"1 OP", "8 Bankeinzug", "9 Sperre"});
    case 7:
        return L({"1 Verrechnungsscheck", "2 Überweisung", "3 Wechsel", "4 Bankeinzug", "5 Zession",
                  "7 DGD-Bank Baumarkt", "8 DGD-Bank Baustoff", "9 Sperre"});
    case 9:
        return L({"1 erfasst", "2 bestellt", "3 überfällig", "4 urgiert", "5 teiloffen", "6 erledigt"});
    default:
        return {};
    }
}

bool DatenbanklisteVon(int art, Datenbankliste &liste)
{
    if (art == 5) {
        // Departments have their code in column 1 and their text in column 2; currencies use
        // columns 2 and 3. Other kinds leave liste as it was.
        liste = {QStringLiteral("TL.ParABTNR"), QStringLiteral("ABTNR"),
                 QStringLiteral("Lookup Abteilungsnahmen ermitteln"), 1, 2};
        return true;
    }
    if (art == 8) {
        liste = {QStringLiteral("TL.WC"), QStringLiteral("WC"), QStringLiteral("Lookup Währungscode ermitteln"), 2, 3};
        return true;
    }
    return false;
}

QString Code(const QString &eintrag) { return cacheapi::Piece(eintrag, QStringLiteral(" "), 1); }

// A text shorter than four characters comes back whole.
QString LetzteVier(const QString &text) { return text.right(4); }

QString Betrag(const QString &text)
{
    // Stored amounts come with a decimal comma or point; a point before a
    // comma groups thousands.
    QString t = text.trimmed();
    // E.g. "1.234,50" loses its point and gets a decimal point, giving "1234.50" and then 1234.5.
    // Without a comma the text is read as it is, so "12.5" stays 12.5.
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return text;
    return QLocale().toString(wert, 'f', 2);
}

bool Kontonummer(const QString &text, qint64 &nummer)
{
    // At most 18 digits, so the value always fits in qint64; blanks around them are allowed. On
    // false, nummer is left untouched.
    static const QRegularExpression re(QStringLiteral("^\\s*[0-9]{1,18}\\s*$"));
    if (!re.match(text).hasMatch())
        return false;
    nummer = text.trimmed().toLongLong();
    return true;
}

} // namespace Codetabellen
