#pragma once
// Zip archives on libzip. An archive is written to a temporary file beside
// its final name and renamed into place when it is complete, so a failed or
// interrupted run leaves the previous archive (or none) under that name,
// never a broken one.

#include "runtime/Ergebnis.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ziparchiv {

// Writes a new archive at zipDatei (an existing one is replaced) holding each
// file under its name without directory, deflated at stufe (1..9). A failure
// carries libzip's error code (ZIP_ER_*, or ZIP_ER_READ when a file to pack
// cannot be read) as its number, libzip's text with the file it concerns as
// its description, and "Zip" as its source.
runtime::Ergebnis<void> Packen(const QString &zipDatei, const QStringList &dateien, int stufe = 9);

// The names of the archive's entries, in their order; empty when it cannot
// be read.
QStringList Eintraege(const QString &zipDatei);
// The unpacked content of one entry; a null array when it cannot be read.
QByteArray Eintrag(const QString &zipDatei, const QString &name);

} // namespace ziparchiv
