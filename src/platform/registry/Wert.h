#pragma once
// Values and result codes of the registry store. The codes are the numbers
// the original system reported, so callers can show them unchanged.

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

// Result codes of every store operation (0 is success).
namespace Code {
inline constexpr long Erfolg = 0;
inline constexpr long NichtGefunden = 2;     // key or value does not exist
inline constexpr long ZugriffVerweigert = 5; // read-only root or file, key with sub-keys
inline constexpr long UngueltigerParameter = 87;
inline constexpr long KeineWeiteren = 259;   // enumeration past the last item
inline constexpr long SpeicherDefekt = 1009; // store file could not be written
} // namespace Code

} // namespace registry
