#pragma once
// Small number and text helpers (module KTWStandard).

#include <QString>

namespace KTWStandard {

// Keeps digits, the first comma, a leading minus and a trailing percent sign.
// "" -> "0"; a text with nothing kept -> "".
QString ZahlBereinigen(const QString &text);

// The text after the last occurrence of trenner; "" when there is none.
QString LetzterTeil(const QString &text, const QString &trenner);

} // namespace KTWStandard
