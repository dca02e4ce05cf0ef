#pragma once
// The columns of the search dialogs, counted from 1 as the result sets and
// the lists count them: what the server's queries deliver, and where the
// lists show it.

namespace suchspalten {

// TL.Windows "KkrSuche": number, short name, name, postcode, street.
inline constexpr int KkrNr = 1;
inline constexpr int KkrKBez = 2;
inline constexpr int KkrName = 3;
inline constexpr int KkrPLZ = 4;
inline constexpr int KkrStrasse = 5;

// The filter queries ("SaKontoBez", "Gruppen"): code, then its name.
inline constexpr int FilterCode = 1;
inline constexpr int FilterName = 2;

// The account list: number, short name, name, postcode, street; the row
// colour runs one column further, over the part past the last one.
inline constexpr int KontoNr = 1;
inline constexpr int KontoKBez = 2;
inline constexpr int KontoName = 3;
inline constexpr int KontoPLZ = 4;
inline constexpr int KontoStrasse = 5;
inline constexpr int KontoFarbspalten = 6;

// The article list: number, description, department; the row colour as
// above.
inline constexpr int ArtikelNr = 1;
inline constexpr int ArtikelBezeichnung = 2;
inline constexpr int ArtikelAbtNr = 3;
inline constexpr int ArtikelFarbspalten = 4;

} // namespace suchspalten
