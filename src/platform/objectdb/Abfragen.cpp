/*
 * Holds the fixed table of named queries and the SQL helpers that page and count them.
 * alleAbfragen builds each query as an AbfrageDef whose bauen lambda turns the parameter texts
 * into a SqlText through Bedingungen, and AbfrageFinden finds it by its trimmed, case-folded class
 * and name. Queries listed in SchluesselVon build SQL that ends with its WHERE conditions.
 * Abschnitt then appends the key columns, a row-value continuation, ORDER BY and LIMIT, and
 * Zaehlung wraps the same SQL in a COUNT. Both edit the text at its first " FROM ", so select
 * lists must hold neither that text nor any placeholder.
 */
#include "objectdb/Abfragen.h"

#include "objectdb/Tolvar.h"

#include <QHash>
#include <QRegularExpression>

namespace objectdb {

namespace {

// Collects WHERE conditions from fixed SQL pieces and their bound values.
class Bedingungen
{
public:
    // Appends the piece and all of its values in one step, so the bound values stay in the order
    // of their placeholders however und and wenn are mixed. A piece without "?" passes no values,
    // as the fixed kkr = 'L' does.
    Bedingungen &und(const QString &stueck, const QVariantList &werte = {})
    {
        m_teile << stueck;
        m_werte << werte;
        return *this;
    }
    // Adds the condition only when the value is given.
    Bedingungen &wenn(const QString &wert, const QString &stueck)
    {
        // An empty text skips the condition, so an empty parameter means no filter. Otherwise the
        // text itself becomes the one bound value, which is why callers pass it already trimmed or
        // mapped through konto or ohneFuehrendeNullen.
        if (!wert.isEmpty())
            und(stueck, {wert});
        return *this;
    }
    SqlText text(const QString &select, const QString &rest) const
    {
        // Every shown query starts with a firma condition, so the WHERE is never empty. With rest
        // empty the text ends in a blank after the last condition, and Abschnitt appends its AND
        // right there; this is why the key-paged queries pass no rest.
        return {select + QLatin1String(" WHERE ") + m_teile.join(QLatin1String(" AND ")) + QLatin1Char(' ') + rest,
                m_werte};
    }

private:
    QStringList m_teile;
    QVariantList m_werte;
};

// "Key || Key": SQL concatenation, the same in SQLite and PostgreSQL.
QString id(std::initializer_list<const char *> teile)
{
    // Example: {"firma", "wc"} gives "firma || '||' || wc", so a row with firma 01 and wc X gets
    // the identifier "01||X".
    QStringList s;
    for (const char *t : teile)
        s << QString::fromLatin1(t);
    return s.join(QLatin1String(" || '||' || "));
}

bool nurZiffern(const QString &t)
{
    // Static, so the pattern is compiled once. It is anchored at both ends: "007" passes, while
    // the empty string and "12a" fail.
    static const QRegularExpression re(QStringLiteral("^\\d+$"));
    return re.match(t).hasMatch();
}

// Account numbers typed or passed as "0" mean "no account".
QString konto(const QString &p) { return p.trimmed() == QLatin1String("0") ? QString() : p.trimmed(); }

// A Tolvar date parameter; anything that is not one means "no date".
QVariant datum(const QString &p)
{
    // Only digit strings of at most eight characters count, which keeps toInt within int range.
    // "123" becomes 123, while "123456789" or "12.3" give an invalid QVariant that callers test
    // with isValid.
    const QString t = p.trimmed();
    return nurZiffern(t) && t.size() <= 8 ? QVariant(t.toInt()) : QVariant();
}

// Prefix match on a user text: the LIKE pattern's own characters escaped.
QString praefixMuster(const QString &t)
{
    QString r;
    for (const QChar c : t) {
        // Each '!', '%' or '_' gets a '!' in front, to match ESCAPE '!' in the callers' LIKE, and
        // a '%' is appended. For example, "10_A" becomes "10!_A%", which matches values that start
        // with the literal text "10_A".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('!');
        r += c;
    }
    return r + QLatin1Char('%');
}

// Digit strings go through a number and back, so "0042" becomes "42" and "0000" becomes "0".
// Anything else, the empty string included, comes back unchanged.
QString ohneFuehrendeNullen(const QString &t) { return nurZiffern(t) ? QString::number(t.toLongLong()) : t; }

QList<AbfrageDef> alleAbfragen()
{
    QList<AbfrageDef> a;
    // Labels and headers are UTF-8 literals, hence fromUtf8 here, unlike the Latin-1 column names
    // in id and SchluesselVon.
    const auto L = [](std::initializer_list<const char *> l) {
        QStringList s;
        for (const char *t : l)
            s << QString::fromUtf8(t);
        return s;
    };

    // Owner filter: the owner's modules; P3 "ALLE" adds the general ones.
    const auto eigentuemer = [](Bedingungen &b, const QString &personal, const QString &alle) {
        // No owner means no owner filter at all, and P3 is then ignored. In the "ALLE" form the
        // owner is still bound only once.
        if (personal.isEmpty())
            return;
        if (alle.compare(QLatin1String("ALLE"), Qt::CaseInsensitive) == 0)
            b.und(QStringLiteral("(personal = ? OR personal = 'ALLE')"), {personal});
        else
            b.und(QStringLiteral("personal = ?"), {personal});
    };

    // Each entry gives the class, name, parameter labels, column headers, identifier column, SQL
    // builder and an optional row post-processing. The lambdas index p directly and rely on p
    // having nine entries. Arten and Stellen order themselves in their rest and have no entry in
    // SchluesselVon.
    a.append({QStringLiteral("FTL.Bausteine"),
              QStringLiteral("Arten"),
              L({"Firma", "Personal"}),
              L({"Art"}),
              0,
              [](const QStringList &p) {
                  Bedingungen b;
                  // Firma is always bound, even when empty; Personal narrows the result only when
                  // given.
                  b.und(QStringLiteral("firma = ?"), {p[0]}).wenn(p[1], QStringLiteral("personal = ?"));
                  return b.text(QStringLiteral("SELECT DISTINCT art FROM ftl_bausteine"),
                                QStringLiteral("ORDER BY art"));
              },
              {}});
    a.append({QStringLiteral("FTL.Bausteine"),
              QStringLiteral("Stellen"),
              L({"Firma", "Personal", "Art"}),
              L({"Stelle"}),
              0,
              [](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .wenn(p[1], QStringLiteral("personal = ?"))
                      .wenn(p[2], QStringLiteral("art = ?"));
                  return b.text(QStringLiteral("SELECT DISTINCT stelle FROM ftl_bausteine"),
                                QStringLiteral("ORDER BY stelle"));
              },
              {}});
    a.append({QStringLiteral("FTL.Bausteine"),
              QStringLiteral("Baustein"),
              L({"Firma", "Personal", "Allgemeine", "Art", "Stelle von", "Stelle bis"}),
              L({"ID", "Art", "Stelle", "Bezeichnung", "Personal"}),
              1,
              [eigentuemer](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]});
                  eigentuemer(b, p[1], p[2]);
                  // Stelle von and Stelle bis compare the values as typed, and either end may be
                  // left open. There is no ORDER BY: the rows come in the order of the keys art,
                  // stelle, stellebez, id from SchluesselVon.
                  b.wenn(p[3], QStringLiteral("art = ?"))
                      .wenn(p[4], QStringLiteral("stelle >= ?"))
                      .wenn(p[5], QStringLiteral("stelle <= ?"));
                  return b.text(QStringLiteral("SELECT CAST(id AS TEXT), art, stelle, stellebez, personal "
                                               "FROM ftl_bausteine"),
                                QString());
              },
              {}});
    a.append({QStringLiteral("FTL.Vorlage"),
              QStringLiteral("Vorlagen"),
              L({"Firma", "Personal", "Allgemeine"}),
              L({"ID", "Vorlage", "Personal"}),
              1,
              [eigentuemer](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]});
                  eigentuemer(b, p[1], p[2]);
                  return b.text(QStringLiteral("SELECT CAST(id AS TEXT), vorlage, personal FROM ftl_vorlage"),
                                QString());
              },
              {}});
    // The post-processing cuts column 1 (FaxID) at its first dot: "17.0" becomes "17", and a value
    // without a dot stays whole.
    a.append({QStringLiteral("FTL.Faxe"), QStringLiteral("OffeneFaxe"), L({"Firma", "Personal"}),
              L({"ID", "FaxID", "Suchbegriff", "KKR", "Konto", "Text", "Personal", "LinkBelArt", "LinkBelNr",
                 "LinkBelDat", "Firma", "Baust"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  // Both values are bound unconditionally, so an empty Personal matches only rows
                  // whose pers is empty.
                  b.und(QStringLiteral("firma = ?"), {p[0]}).und(QStringLiteral("pers = ?"), {p[1]});
                  return b.text(QStringLiteral("SELECT CAST(id AS TEXT), faxid, suchbegriff, kkr, konto, text, pers, "
                                               "linkbelart, linkbelnr, linkbeldat, firma, baust FROM ftl_faxe"),
                                QString());
              },
              [](QStringList &z) { z[1] = z[1].section(QLatin1Char('.'), 0, 0); }});
    a.append({QStringLiteral("TL.KontoKontakte"),
              QStringLiteral("Kontakte"),
              L({"Firma", "Kontokreis", "Konto"}),
              L({"Lfd", "Konto", "Funktion", "Name", "Telefon", "E-Mail", "Fax"}),
              0,
              [](const QStringList &p) {
                  Bedingungen b;
                  // All three values are bound unconditionally: an empty Kontokreis or Konto
                  // matches only rows that hold empty text there.
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .und(QStringLiteral("kkr = ?"), {p[1]})
                      .und(QStringLiteral("nr = ?"), {p[2]});
                  return b.text(QStringLiteral("SELECT CAST(lfd AS TEXT), nr, funktion, name, telefon, email, fax "
                                               "FROM tl_kontokontakte"),
                                QString());
              },
              {}});
    // The header literal is split after the escape because \x consumes every following hex digit
    // and would swallow the 'e'.
    a.append({QStringLiteral("TL.LiefLager1"),
              QStringLiteral("LagerAdresse"),
              L({"Firma", "Lieferant"}),
              L({"ID", "Lager", "Name",
                 "Stra\xc3\x9f"
                 "e",
                 "PLZ", "Ort", "Fax"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  // kkr is fixed to 'L' inside the SQL text with no bound value. A Lieferant of
                  // "0" or blanks drops the lief filter.
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .und(QStringLiteral("kkr = 'L'"))
                      .wenn(konto(p[1]), QStringLiteral("lief = ?"));
                  return b.text(QStringLiteral("SELECT ") + id({"firma", "kkr", "lief", "lager"})
                                    + QStringLiteral(", lager, name, strasse, plz, ort, fax FROM tl_lieflager"),
                                QString());
              },
              {}});
    a.append({QStringLiteral("TL.KontoSammelKontoKreis"),
              QStringLiteral("SaKontoBez"),
              L({"Firma", "Kontokreis", "Auswahl", "Zusatz"}),
              L({"Code", "Bezeichnung"}),
              0,
              [](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]}).und(QStringLiteral("kkr = ?"), {p[1]});
                  return b.text(QStringLiteral("SELECT CAST(code AS TEXT), text FROM tl_kontosammelkontokreis"),
                                QStringLiteral("ORDER BY code"));
              },
              {}});
    a.append({QStringLiteral("TL.ParKundenGruppen"),
              QStringLiteral("Gruppen"),
              L({"Firma", "Gruppe", "Aktiv"}),
              L({"Code", "Bezeichnung"}),
              0,
              [](const QStringList &p) {
                  Bedingungen b;
                  // Gruppe and Aktiv are trimmed first, so a value of blanks adds no condition.
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .wenn(p[1].trimmed(), QStringLiteral("code = ?"))
                      .wenn(p[2].trimmed(), QStringLiteral("aktiv = ?"));
                  return b.text(QStringLiteral("SELECT code, text FROM tl_parkundengruppen"),
                                QStringLiteral("ORDER BY code"));
              },
              {}});
    a.append({QStringLiteral("TL.Windows"),
              QStringLiteral("KkrSuche"),
              L({"Firma", "Kontokreis", "Suchbegriff", "Filter"}),
              L({"Nr", "KBez", "Name", "PLZ",
                 "Stra\xc3\x9f"
                 "e"}),
              0,
              [](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]}).und(QStringLiteral("kkr = ?"), {p[1]});
                  // For Kontokreis exactly "L" (case-sensitive), the filter is a Sammelkonto
                  // number bound as an int, and a filter that is not all digits adds no condition.
                  // For any other Kontokreis the filter is compared as text with gruppe.
                  const QString filter = p[3].trimmed();
                  if (!filter.isEmpty()) {
                      if (p[1] == QLatin1String("L")) {
                          if (nurZiffern(filter))
                              b.und(QStringLiteral("sammelkonto = ?"), {filter.toInt()});
                      } else {
                          b.und(QStringLiteral("gruppe = ?"), {filter});
                      }
                  }
                  // The term arrives folded; keys are folded the same way. A key
                  // range, so the index gives the rows already in order (the
                  // order and the limit of 500 come with the paging keys).
                  const QString term = tolvar::Suchform(p[2]);
                  if (!term.isEmpty())
                      b.und(QStringLiteral("suchkey >= ? AND suchkey < ?"), {term, tolvar::PrefixObergrenze(term)});
                  return b.text(QStringLiteral("SELECT nr, kbez, name, plz, strasse FROM tl_kontostamm"), QString());
              },
              {}});
    a.append({QStringLiteral("TL.ParABTNR"),
              QStringLiteral("ABTNR"),
              L({"Firma", "Abteilung"}),
              L({"Abteilung", "Bezeichnung"}),
              0,
              [](const QStringList &p) {
                  Bedingungen b;
                  // A blank Abteilung lists all departments of the firm, ordered by abtnr.
                  b.und(QStringLiteral("firma = ?"), {p[0]}).wenn(p[1].trimmed(), QStringLiteral("abtnr = ?"));
                  return b.text(QStringLiteral("SELECT abtnr, bez FROM tl_parabtnr"), QStringLiteral("ORDER BY abtnr"));
              },
              {}});
    a.append({QStringLiteral("TL.WC"),
              QStringLiteral("WC"),
              L({"Firma", "W\xc3\xa4hrung"}),
              L({"ID", "W\xc3\xa4hrung", "Bezeichnung"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  // The identifier joins firma and wc, e.g. "01||X" for currency X.
                  b.und(QStringLiteral("firma = ?"), {p[0]}).wenn(p[1].trimmed(), QStringLiteral("wc = ?"));
                  return b.text(QStringLiteral("SELECT ") + id({"firma", "wc"})
                                    + QStringLiteral(", wc, text FROM tl_wc"),
                                QString());
              },
              {}});
    a.append({QStringLiteral("TL.KundBau"),
              QStringLiteral("BaustellenAuswahl"),
              L({"Firma", "Kunde"}),
              L({"ID", "Baustelle", "Bezeichnung",
                 "Stra\xc3\x9f"
                 "e",
                 "Ort"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  // konto first turns "0" into no filter, then the leading zeros go: " 0042"
                  // becomes "0042" and then "42".
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .wenn(ohneFuehrendeNullen(konto(p[1])), QStringLiteral("kunde = ?"));
                  return b.text(QStringLiteral("SELECT ") + id({"firma", "kunde", "bau"})
                                    + QStringLiteral(", bau, baukbez, strasse, ort FROM tl_kundbau"),
                                QString());
              },
              {}});
    a.append({QStringLiteral("TL.AuftrMaKundeBeleg"),
              QStringLiteral("Beleg"),
              L({"Firma", "Filiale", "Kunde", "Status", "Datum ab", "Belegart"}),
              L({"ID", "Belegart", "Nummer", "Kunde", "Datum", "Status", "Text"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .wenn(p[1].trimmed(), QStringLiteral("fil = ?"))
                      .wenn(konto(p[2]), QStringLiteral("konto = ?"))
                      .wenn(p[3].trimmed(), QStringLiteral("status = ?"));
                  // A date that datum rejects drops the filter. An accepted date is bound as an
                  // integer, not as the typed text.
                  if (const QVariant d = datum(p[4]); d.isValid())
                      b.und(QStringLiteral("datum >= ?"), {d});
                  b.wenn(p[5].trimmed(), QStringLiteral("typ = ?"));
                  // The literal 'K' is the third part of every identifier here, giving
                  // firma||fil||K||konto||datum||typ||nr.
                  return b.text(QStringLiteral("SELECT ")
                                    + id({"firma", "fil", "'K'", "konto", "CAST(datum AS TEXT)", "typ", "nr"})
                                    + QStringLiteral(", typ, nr, konto, CAST(datum AS TEXT), status, text "
                                                     "FROM tl_auftrmakundebeleg"),
                                QString());
              },
              {}});
    a.append({QStringLiteral("TL.BestHaupt"),
              QStringLiteral("Bestellung"),
              L({"Firma", "Filiale", "Lieferant", "Abteilung", "Status"}),
              L({"ID", "Nummer", "Lieferant", "Abteilung", "Datum", "Referenz", "Termin"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .wenn(p[1].trimmed(), QStringLiteral("fil = ?"))
                      .wenn(konto(p[2]), QStringLiteral("lief = ?"))
                      .wenn(p[3].trimmed(), QStringLiteral("abtnr = ?"))
                      .wenn(p[4].trimmed(), QStringLiteral("status = ?"));
                  return b.text(QStringLiteral("SELECT ")
                                    + id({"firma", "fil", "'L'", "lief", "CAST(datum AS TEXT)", "nr"})
                                    + QStringLiteral(", nr, lief, abtnr, CAST(datum AS TEXT), referenz, "
                                                     "CAST(termin AS TEXT) FROM tl_besthaupt"),
                                QString());
              },
              {}});
    a.append({QStringLiteral("TL.EinReHaupt"),
              QStringLiteral("Rechnung"),
              L({"Firma", "Filiale", "Status", "Zahlungsart", "Lieferant", "Rechnungsnr.", "Datum ab", "Datum bis",
                 "F\xc3\xa4llig bis"}),
              L({"ID", "Nummer", "Datum", "Lieferant", "Rechnungsnr.", "Betrag", "W\xc3\xa4hrung", "F\xc3\xa4llig"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .wenn(p[1].trimmed(), QStringLiteral("fil = ?"))
                      .wenn(p[2].trimmed(), QStringLiteral("status = ?"))
                      .wenn(p[3].trimmed(), QStringLiteral("zahlart = ?"))
                      .wenn(konto(p[4]), QStringLiteral("lief = ?"));
                  // Rechnungsnr. is a prefix search: "R1" finds "R1", "R10" and "R1_X", and any
                  // '%', '_' or '!' the user typed is matched literally.
                  if (!p[5].trimmed().isEmpty())
                      b.und(QStringLiteral("rechnr LIKE ? ESCAPE '!'"), {praefixMuster(p[5].trimmed())});
                  // Datum ab and Datum bis bound the date inclusively at each end; the due-date
                  // parameter gives only an upper bound.
                  if (const QVariant d = datum(p[6]); d.isValid())
                      b.und(QStringLiteral("datum >= ?"), {d});
                  if (const QVariant d = datum(p[7]); d.isValid())
                      b.und(QStringLiteral("datum <= ?"), {d});
                  if (const QVariant d = datum(p[8]); d.isValid())
                      b.und(QStringLiteral("faellig <= ?"), {d});
                  return b.text(QStringLiteral("SELECT ") + id({"firma", "fil", "lief", "nr"})
                                    + QStringLiteral(", nr, CAST(datum AS TEXT), lief, rechnr, betrag, wc, "
                                                     "CAST(faellig AS TEXT) FROM tl_einrehaupt"),
                                QString());
              },
              {}});
    a.append({QStringLiteral("TL.OffertHaupt"),
              QStringLiteral("Angebote"),
              L({"Firma", "Filiale", "Kunde", "Text", "Status"}),
              L({"ID", "Nummer", "Datum", "Kunde", "Baustelle", "Status", "Text"}),
              1,
              [](const QStringList &p) {
                  Bedingungen b;
                  b.und(QStringLiteral("firma = ?"), {p[0]})
                      .wenn(p[1].trimmed(), QStringLiteral("fil = ?"))
                      .wenn(konto(p[2]), QStringLiteral("konto = ?"));
                  // The text is a prefix search built the same way as the invoice number, so
                  // "Dach" also finds "Dachrinne".
                  if (!p[3].trimmed().isEmpty())
                      b.und(QStringLiteral("text LIKE ? ESCAPE '!'"), {praefixMuster(p[3].trimmed())});
                  b.wenn(p[4].trimmed(), QStringLiteral("status = ?"));
                  return b.text(QStringLiteral("SELECT ") + id({"firma", "fil", "konto", "nr"})
                                    + QStringLiteral(", nr, CAST(datum AS TEXT), konto, bau, status, text "
                                                     "FROM tl_offerthaupt"),
                                QString());
              },
              {}});
    return a;
}

QString schluessel_(const QString &klasse, const QString &name)
{
    // Trims both parts and folds case, so " TL.WC " with "wc" gives "tl.wc\nwc". The keys in
    // SchluesselVon are written in this folded form; a key written any other way would never be
    // found.
    return (klasse.trimmed() + QLatin1Char('\n') + name.trimmed()).toCaseFolded();
}

} // namespace

const Seitenschluessel *SchluesselVon(const AbfrageDef &a)
{
    const auto L = [](std::initializer_list<const char *> l) {
        QStringList s;
        for (const char *t : l)
            s << QString::fromLatin1(t);
        return s;
    };
    // The look-up list's queries.
    static const QHash<QString, Seitenschluessel> schluessel{
        {QStringLiteral("ftl.bausteine\nbaustein"), {L({"art", "stelle", "stellebez", "id"}), false}},
        {QStringLiteral("ftl.vorlage\nvorlagen"), {L({"vorlage", "id"}), false}},
        {QStringLiteral("ftl.faxe\noffenefaxe"), {L({"id"}), false}},
        {QStringLiteral("tl.kontokontakte\nkontakte"), {L({"lfd"}), false}},
        {QStringLiteral("tl.lieflager1\nlageradresse"), {L({"lief", "lager"}), false}},
        {QStringLiteral("tl.wc\nwc"), {L({"wc"}), false}},
        {QStringLiteral("tl.kundbau\nbaustellenauswahl"), {L({"kunde", "bau"}), false}},
        // The account search: a first chunk for the first screen, the rest
        // as the list scrolls, in few statements (each one a round trip).
        {QStringLiteral("tl.windows\nkkrsuche"), {L({"suchkey", "nr"}), false, 500, 32, 4}},
        {QStringLiteral("tl.auftrmakundebeleg\nbeleg"), {L({"datum", "nr", "fil", "typ"}), true}},
        {QStringLiteral("tl.besthaupt\nbestellung"), {L({"datum", "nr", "fil"}), true}},
        {QStringLiteral("tl.einrehaupt\nrechnung"), {L({"datum", "nr", "fil"}), true}},
        {QStringLiteral("tl.offerthaupt\nangebote"), {L({"datum", "nr", "fil"}), true}},
    };
    // The table is built once, on the first call, and the returned pointer points into it for the
    // rest of the run; queries not listed get nullptr. The account search reads at most 500 rows,
    // with a first chunk of 32 and each further chunk 4 times the one before (32, 128, 512). The
    // four document queries page in descending order, so the largest datum comes first.
    const auto it = schluessel.constFind(schluessel_(a.klasse, a.name));
    return it == schluessel.constEnd() ? nullptr : &it.value();
}

SqlText Abschnitt(const Seitenschluessel &k, int gezeigteSpalten, const SqlText &basis, const QVariantList &nach,
                  int anzahl)
{
    const QString spalten = k.spalten.join(QLatin1String(", "));
    SqlText t = basis;
    // The keys go to the end of the select list, after the shown columns.
    const qsizetype von = t.sql.indexOf(QLatin1String(" FROM "));
    t.sql.insert(von, QLatin1String(", ") + spalten);
    // nach must hold one value per key column, in key order. Its values go after the query's own
    // values, matching the placeholders appended last. For Rechnung this appends " AND (datum, nr,
    // fil) < (?, ?, ?)".
    if (!nach.isEmpty()) {
        // A row-value comparison: one index range in SQLite and PostgreSQL.
        t.sql += QStringLiteral(" AND (%1) %2 (%3)")
                     .arg(spalten, k.absteigend ? QStringLiteral("<") : QStringLiteral(">"),
                          QStringList(k.spalten.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        t.werte << nach;
    }
    // By position: PostgreSQL names "CAST(datum AS TEXT)" datum as well.
    QStringList ordnung;
    // The keys start right after the shown columns. Rechnung shows 8 columns, so its keys sort as
    // "ORDER BY 9 DESC, 10 DESC, 11 DESC LIMIT n".
    const qsizetype erste = gezeigteSpalten + 1;
    for (qsizetype i = 0; i < k.spalten.size(); ++i)
        ordnung << QString::number(erste + i) + (k.absteigend ? QLatin1String(" DESC") : QLatin1String(""));
    t.sql += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(ordnung.join(QLatin1String(", ")), QString::number(anzahl));
    return t;
}

SqlText Zaehlung(const SqlText &basis, int grenze)
{
    SqlText t = basis;
    // Replaces the whole select list, up to the first " FROM ", with a constant. The values are
    // kept as they are, since select lists hold no placeholders. Any ORDER BY in the rest stays
    // inside the subquery.
    t.sql.replace(0, t.sql.indexOf(QLatin1String(" FROM ")), QLatin1String("SELECT 1"));
    // With grenze 500 the inner LIMIT caps the rows that COUNT(*) sees, so the count stops at 500;
    // zero or a negative grenze counts all rows.
    if (grenze > 0)
        t.sql += QStringLiteral(" LIMIT %1").arg(grenze);
    t.sql = QStringLiteral("SELECT COUNT(*) FROM (%1) AS treffer").arg(t.sql);
    return t;
}

const AbfrageDef *AbfrageFinden(const QString &klasse, const QString &name)
{
    // Function-local statics are built once, on the first call, and C++11 makes that
    // initialisation thread-safe. index holds pointers into abfragen, which is never changed
    // afterwards, so the pointers stay valid.
    static const QList<AbfrageDef> abfragen = alleAbfragen();
    static const QHash<QString, const AbfrageDef *> index = [] {
        QHash<QString, const AbfrageDef *> h;
        for (const auto &a : abfragen)
            h.insert(schluessel_(a.klasse, a.name), &a);
        return h;
    }();
    // An unknown class or name gives nullptr; surrounding blanks and letter case do not matter.
    return index.value(schluessel_(klasse, name), nullptr);
}

} // namespace objectdb
