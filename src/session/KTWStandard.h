#pragma once
// Small number and text helpers (module KTWStandard).

#include <QString>

namespace KTWStandard {

// Keeps digits, the first comma, a leading minus and a trailing percent sign.
// "" -> "0"; a text with nothing kept -> "".
QString ZahlBereinigen(const QString &text);

// The text after the last occurrence of trenner; "" when there is none.
QString LetzterTeil(const QString &text, const QString &trenner);

// The program part of a registry open command: up to and including the first
// quote or percent sign after the first character; an unquoted part loses
// that last character, a quoted one stays whole (a lone quote and percent
// sign lose the percent sign). A command without either is taken whole.
QString ProgrammTeil(const QString &befehl);

// Opens the file with the program the classes root associates with the
// extension (the desktop's default application unless a store entry says
// otherwise). mitEndung: the path already ends with the extension; else
// "." and the extension are appended. Without an association: the box
// "Mit diesem Filetype ist keine Anwendung verbunden". Registry errors
// (ObjektFehler) and a failed start (ObjektFehler 53) pass to the caller.
void AnwendungAufrufen(const QString &dateiPfad, const QString &endung, bool mitEndung);

} // namespace KTWStandard
