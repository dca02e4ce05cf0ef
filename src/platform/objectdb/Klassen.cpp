/*
 * Holds the fixed catalogue of object classes that the factory looks up by name. Each Klasse gives
 * its name, its table, its key columns, a flag that is true only for the FTL.* classes, an
 * identifier bound, and its properties, each with a name, a column and an Art. alleKlassen builds
 * the catalogue, and KlasseFinden keeps it in a function-local static with an index by case-folded
 * name. Properties are found by a case-insensitive scan in list order.
 */
#include "objectdb/Klassen.h"

#include <QHash>

namespace objectdb {

namespace {

// Text modules and templates travel through signed 16-bit list data in the
// program, so their identifiers must stay at or below this.
constexpr qint64 kKurzGrenze = 32767;

// Builds the whole catalogue in one pass; KlasseFinden calls it once and keeps the result.
QList<Klasse> alleKlassen()
{
    // Short aliases for the two text kinds used in nearly every property list below.
    const auto T = Art::Text;
    const auto V = Art::Tolvar;
    // Address properties shared by TL.KontoStamm and TL.LiefLager1, which list them ahead of their
    // own properties.
    const QList<Eigenschaft> adresse = {
        {QStringLiteral("Name"), QStringLiteral("name"), V},
        {QStringLiteral("Titel"), QStringLiteral("titel"), V},
        {QStringLiteral("Strasse"), QStringLiteral("strasse"), V},
        {QStringLiteral("PLZ"), QStringLiteral("plz"), T},
        {QStringLiteral("Ort"), QStringLiteral("ort"), V},
        {QStringLiteral("email"), QStringLiteral("email"), T},
        {QStringLiteral("Fax"), QStringLiteral("fax"), T},
    };
    QList<Klasse> k;
    // The stored PASSWORT has its own Art::Passwort; the key is firma plus pcode.
    k.append({QStringLiteral("TL.ParPersEdv"),
              QStringLiteral("tl_parpersedv"),
              {QStringLiteral("firma"), QStringLiteral("pcode")},
              false,
              0,
              {{QStringLiteral("PASSWORT"), QStringLiteral("passwort"), Art::Passwort},
               {QStringLiteral("AKTIV"), QStringLiteral("aktiv"), T},
               {QStringLiteral("PNAME"), QStringLiteral("pname"), V},
               {QStringLiteral("ABTNR"), QStringLiteral("abtnr"), T},
               {QStringLiteral("DW"), QStringLiteral("dw"), T},
               {QStringLiteral("PNR"), QStringLiteral("pnr"), T}}});
    k.append({QStringLiteral("TL.ParPersAbt"),
              QStringLiteral("tl_parpersabt"),
              {QStringLiteral("firma"), QStringLiteral("abtnr")},
              false,
              0,
              {{QStringLiteral("ABTNR"), QStringLiteral("abtnr"), T},
               {QStringLiteral("abtbez"), QStringLiteral("abtbez"), V}}});
    k.append({QStringLiteral("TL.PersBasis"),
              QStringLiteral("tl_persbasis"),
              {QStringLiteral("firma"), QStringLiteral("pnr")},
              false,
              0,
              {{QStringLiteral("PNR"), QStringLiteral("pnr"), T},
               {QStringLiteral("Fax"), QStringLiteral("fax"), T},
               {QStringLiteral("email"), QStringLiteral("email"), V}}});
    k.append({QStringLiteral("TL.ParAnwPar"),
              QStringLiteral("tl_paranwpar"),
              {QStringLiteral("firma"), QStringLiteral("gruppe"), QStringLiteral("schluessel")},
              false,
              0,
              {{QStringLiteral("Parameter"), QStringLiteral("parameter"), V},
               {QStringLiteral("Beschreibung"), QStringLiteral("beschreibung"), V}}});
    // The key is three columns; the properties are the seven address fields plus Nr and KBez.
    k.append({QStringLiteral("TL.KontoStamm"),
              QStringLiteral("tl_kontostamm"),
              {QStringLiteral("firma"), QStringLiteral("kkr"), QStringLiteral("nr")},
              false,
              0,
              adresse
                  + QList<Eigenschaft>{{QStringLiteral("Nr"), QStringLiteral("nr"), T},
                                       {QStringLiteral("KBez"), QStringLiteral("kbez"), T}}});
    // The class name ends in 1, but the table does not.
    k.append({QStringLiteral("TL.LiefLager1"),
              QStringLiteral("tl_lieflager"),
              {QStringLiteral("firma"), QStringLiteral("kkr"), QStringLiteral("lief"), QStringLiteral("lager")},
              false,
              0,
              adresse + QList<Eigenschaft>{{QStringLiteral("Lager"), QStringLiteral("lager"), T}}});
    k.append({QStringLiteral("TL.KundBau"),
              QStringLiteral("tl_kundbau"),
              {QStringLiteral("firma"), QStringLiteral("kunde"), QStringLiteral("bau")},
              false,
              0,
              {{QStringLiteral("BAUKBEZ"), QStringLiteral("baukbez"), V},
               {QStringLiteral("Bau"), QStringLiteral("bau"), T},
               {QStringLiteral("Strasse"), QStringLiteral("strasse"), V},
               {QStringLiteral("Ort"), QStringLiteral("ort"), V}}});
    k.append({QStringLiteral("TL.WC"),
              QStringLiteral("tl_wc"),
              {QStringLiteral("firma"), QStringLiteral("wc")},
              false,
              0,
              {{QStringLiteral("WCKBEZ"), QStringLiteral("wckbez"), T},
               {QStringLiteral("Text"), QStringLiteral("text"), V}}});
    // Query-only classes and gateways: no stored objects.
    for (const char *n :
         {"TL.KontoKontakte", "TL.KontoSammelKontoKreis", "TL.ParKundenGruppen", "TL.Windows", "GUI.db", "AR.Dokumente",
          "TL.ParABTNR", "TL.AuftrMaKundeBeleg", "TL.BestHaupt", "TL.EinReHaupt", "TL.OffertHaupt"})
        k.append({QString::fromLatin1(n), QString(), {}, false, 0, {}});

    // FTL.* classes use the single key column id and are the only ones with the flag set. The
    // bound kKurzGrenze (32767) is given only here and to FTL.Vorlage, to keep their identifiers
    // within signed 16 bits.
    k.append({QStringLiteral("FTL.Bausteine"),
              QStringLiteral("ftl_bausteine"),
              {QStringLiteral("id")},
              true,
              kKurzGrenze,
              {{QStringLiteral("FIRMA"), QStringLiteral("firma"), T},
               {QStringLiteral("PERSONAL"), QStringLiteral("personal"), T},
               {QStringLiteral("Art"), QStringLiteral("art"), T},
               {QStringLiteral("stelle"), QStringLiteral("stelle"), T},
               {QStringLiteral("StelleBez"), QStringLiteral("stellebez"), T},
               {QStringLiteral("Text"), QStringLiteral("text"), T}}});
    // Baustein has no column and Art::Liste, so it is not kept in a column of ftl_vorlage.
    k.append({QStringLiteral("FTL.Vorlage"),
              QStringLiteral("ftl_vorlage"),
              {QStringLiteral("id")},
              true,
              kKurzGrenze,
              {{QStringLiteral("FIRMA"), QStringLiteral("firma"), T},
               {QStringLiteral("PERSONAL"), QStringLiteral("personal"), T},
               {QStringLiteral("Vorlage"), QStringLiteral("vorlage"), T},
               {QStringLiteral("Baustein"), QString(), Art::Liste}}});
    // Same key and flag as the other FTL.* classes, but with the bound 0 instead of kKurzGrenze.
    k.append({QStringLiteral("FTL.Faxe"),
              QStringLiteral("ftl_faxe"),
              {QStringLiteral("id")},
              true,
              0,
              {{QStringLiteral("faxid"), QStringLiteral("faxid"), T},
               {QStringLiteral("FIRMA"), QStringLiteral("firma"), T},
               {QStringLiteral("pers"), QStringLiteral("pers"), T},
               {QStringLiteral("KKR"), QStringLiteral("kkr"), T},
               {QStringLiteral("Konto"), QStringLiteral("konto"), T},
               {QStringLiteral("Suchbegriff"), QStringLiteral("suchbegriff"), T},
               {QStringLiteral("Text"), QStringLiteral("text"), T},
               {QStringLiteral("LinkBelArt"), QStringLiteral("linkbelart"), T},
               {QStringLiteral("LinkBelNr"), QStringLiteral("linkbelnr"), T},
               {QStringLiteral("LinkBelDat"), QStringLiteral("linkbeldat"), T},
               {QStringLiteral("Baust"), QStringLiteral("baust"), T}}});
    // The only class with a whole-number property (Seiten, Art::Zahl) and a stream property (Text,
    // Art::Stream). The names with ä map to ASCII columns such as empfaenger_name.
    k.append({QStringLiteral("FTL.RTFDrucken"),
              QStringLiteral("ftl_rtfdrucken"),
              {QStringLiteral("id")},
              true,
              0,
              {{QStringLiteral("BelegArt"), QStringLiteral("belegart"), T},
               {QStringLiteral("BelegNummer"), QStringLiteral("belegnummer"), T},
               {QStringLiteral("FIRMA"), QStringLiteral("firma"), T},
               {QStringLiteral("PERSONAL"), QStringLiteral("personal"), T},
               {QStringLiteral("KKR"), QStringLiteral("kkr"), T},
               {QStringLiteral("Konto"), QStringLiteral("konto"), T},
               {QStringLiteral("Suchbegriff"), QStringLiteral("suchbegriff"), T},
               {QStringLiteral("Betreff"), QStringLiteral("betreff"), T},
               {QStringLiteral("LinkBelArt"), QStringLiteral("linkbelart"), T},
               {QStringLiteral("LinkBelNr"), QStringLiteral("linkbelnr"), T},
               {QStringLiteral("LinkBelDat"), QStringLiteral("linkbeldat"), T},
               {QStringLiteral("Empf\u00e4ngerName"), QStringLiteral("empfaenger_name"), T},
               {QStringLiteral("Empf\u00e4ngerFirma"), QStringLiteral("empfaenger_firma"), T},
               {QStringLiteral("Empf\u00e4ngerNummer"), QStringLiteral("empfaenger_nummer"), T},
               {QStringLiteral("Doctype"), QStringLiteral("doctype"), T},
               {QStringLiteral("Seiten"), QStringLiteral("seiten"), Art::Zahl},
               {QStringLiteral("Text"), QStringLiteral("text"), Art::Stream}}});
    return k;
}

// Stored names and looked-up names both pass through case folding, so "tl.wc" finds TL.WC.
QString schluesselVon(const QString &name) { return name.toCaseFolded(); }

} // namespace

// Linear scan in list order that returns the first case-insensitive match, or -1 when there is
// none.
int Klasse::index(const QString &eigenschaftName) const
{
    for (int i = 0; i < eigenschaften.size(); ++i)
        if (eigenschaften.at(i).name.compare(eigenschaftName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const Eigenschaft *Klasse::eigenschaft(const QString &eigenschaftName) const
{
    const int i = index(eigenschaftName);
    // The pointer points into the class's own list. For classes from KlasseFinden, that list lives
    // as long as the program.
    return i < 0 ? nullptr : &eigenschaften.at(i);
}

const Klasse *KlasseFinden(const QString &name)
{
    // The list is never changed after it is built, so pointers to its elements stay valid for the
    // hash and for callers. The local static is initialised once, even with concurrent first
    // calls.
    static const QList<Klasse> klassen = alleKlassen();
    static const QHash<QString, const Klasse *> nachName = [] {
        QHash<QString, const Klasse *> h;
        for (const Klasse &k : klassen)
            h.insert(schluesselVon(k.name), &k);
        return h;
    }();
    // Surrounding spaces are ignored. Unknown and empty names give nullptr, and the factory then
    // throws UnbekannteKlasse.
    return nachName.value(schluesselVon(name.trimmed()), nullptr);
}

} // namespace objectdb
