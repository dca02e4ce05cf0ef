#pragma once
// Supplier, customer and article search (module TolvarSu): the entry points
// that show the search dialogs modally and return the chosen number, the
// module-wide row tables and the loaders of the open dialog.

#include <QString>

#include <array>

namespace TolvarSu {

// One row of a supplier or customer search.
struct KontoZeile {
    QString Nr, KBez, Name, PLZ, Strasse;
    bool operator==(const KontoZeile &) const = default;
};

// One hit of the article search.
struct ArtikelZeile {
    QString ArtNr, Bezeichnung, AbtNr;
    bool operator==(const ArtikelZeile &) const = default;
};

constexpr int MaxKontoZeilen = 500;
constexpr int MaxArtikelZeilen = 10000;

// Row tables, indexed 0 … limit; a search fills from row 1, row 0 is unused.
using KontoTabelle = std::array<KontoZeile, MaxKontoZeilen + 1>;
using ArtikelTabelle = std::array<ArtikelZeile, MaxArtikelZeilen + 1>;
KontoTabelle &LieferantenZeilen();
KontoTabelle &KundenZeilen();
ArtikelTabelle &ArtikelZeilen();

// Hits loaded by the current article search; 0 before a search.
qint16 &ArtikelAnzahl();

// The numbers chosen in the dialogs; "" when nothing was chosen.
QString &LieferantNrAuswahl();
QString &KundenNrAuswahl();
QString &ArtikelNrAuswahl();

// Show the dialog modally; return the chosen number, "" without a choice.
QString LieferantenSuche();
QString KundenSuche();
QString ArtikelSuche();

// Run the search of the open dialog and show its rows (nothing when no
// such dialog is open).
void LieferantenListeLaden();
void KundenListeLaden();
// Loads the next batch of hits of the open article search (the first one
// when ArtikelAnzahl is 0) and sets the list's row count.
void ArtikelListeLaden();

KontoZeile LieferantSatzBilden(const QString &nr, const QString &kbez, const QString &name, const QString &plz,
                               const QString &strasse);
KontoZeile KundeSatzBilden(const QString &nr, const QString &kbez, const QString &name, const QString &plz,
                           const QString &strasse);
// Splits one server record at the back-quote into its three fields.
ArtikelZeile ArtikelSatzLesen(const QString &satz);

// The term in Tolvar search form, cut to 18 characters.
QString Suchform(const QString &begriff);

} // namespace TolvarSu
