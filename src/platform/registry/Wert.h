#pragma once
// Values and result codes of the registry store. The codes are the numbers
// the original system reported, so callers can show them unchanged.

#include "runtime/Ergebnis.h"

#include <QByteArray>
#include <QString>

namespace registry {

enum class Typ : int {
    Text = 1,              // REG_SZ
    ErweiterbarerText = 2, // REG_EXPAND_SZ (stored, never expanded)
    Binaer = 3,            // REG_BINARY
    DoppelWort = 4,        // REG_DWORD
};

struct Wert {
    Typ typ = Typ::Text;
    QString text;      // Text, ErweiterbarerText
    QByteArray binaer; // Binaer
    quint32 dword = 0; // DoppelWort

    static Wert alsText(const QString &t) { return {Typ::Text, t, {}, 0}; }
    static Wert alsBinaer(const QByteArray &b) { return {Typ::Binaer, {}, b, 0}; }
    static Wert alsDoppelWort(quint32 d) { return {Typ::DoppelWort, {}, {}, d}; }
    bool operator==(const Wert &) const = default;
};

// Result codes of the store operations (0 is success). Every operation
// returns a runtime::Ergebnis whose failure carries its code as the number
// (source "Registry"); CodeVon gives the code back for callers that compare
// or show it.
namespace Code {
inline constexpr long Erfolg = 0;
inline constexpr long NichtGefunden = 2;     // key or value does not exist
inline constexpr long ZugriffVerweigert = 5; // read-only root or file, key with sub-keys
inline constexpr long UngueltigerParameter = 87;
inline constexpr long KeineWeiteren = 259;   // enumeration past the last item
inline constexpr long SpeicherDefekt = 1009; // store file could not be written
} // namespace Code

// The failure with the code (not Erfolg) and its text.
runtime::Fehlschlag Fehler(long code);

// Erfolg, or the code of the failure.
template<typename T>
long CodeVon(const runtime::Ergebnis<T> &ergebnis)
{
    return ergebnis.ok() ? Code::Erfolg : long(ergebnis.fehler().Nummer());
}

} // namespace registry
