#pragma once
// The columns, counted from 1 as the result set counts them, of the class
// queries that fill the pick lists of the module and template editors, the
// template insertion and the main window's panel.

namespace abfragespalten {

// No identifier column: the rows carry no data.
inline constexpr int KeineId = 0;

// FTL.Bausteine "Arten" and "Stellen": the kind or the position.
inline constexpr int Wert = 1;

// FTL.Bausteine "Baustein": ID, Art, Stelle, Bezeichnung, Personal.
inline constexpr int BausteinId = 1;
inline constexpr int BausteinBezeichnung = 4;

// FTL.Vorlage "Vorlagen": ID, Vorlage, Personal.
inline constexpr int VorlageId = 1;
inline constexpr int VorlageName = 2;

} // namespace abfragespalten
