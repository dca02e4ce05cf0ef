#pragma once
// Where the program finds its temporary, data and configuration folders and
// the user's name, and how stored Windows-style paths map onto this machine.

#include <QString>

namespace runtime {

// The temporary directory (TMPDIR, else /tmp), without a trailing slash.
QString TempVerzeichnis();
// The log-in name of the process's user; VELMARISK_USERNAME overrides it
// (demo set-ups and tests).
QString Benutzername();
// Joins two path pieces with one "/" between them (a backslash at the seam
// counts as one), cleaned as QDir::cleanPath does; a trailing "/" of the
// second piece stays.
QString PfadVerbinden(const QString &a, const QString &b);
// $XDG_DATA_HOME/velmarisk (default ~/.local/share/velmarisk).
QString DatenVerzeichnis();
// $XDG_CONFIG_HOME/velmarisk (default ~/.config/velmarisk).
QString KonfigVerzeichnis();
// Maps a stored Windows path onto this machine:
//   "i:\gui\install"      -> <DatenVerzeichnis>/laufwerk-i/gui/install
//   "\\server\share\x"    -> <DatenVerzeichnis>/unc/server/share/x
//   other backslashes     -> "/"
// A POSIX path is returned unchanged. ".." pieces are dropped so that a
// stored path cannot climb out of its mapped folder.
QString WindowsPfadAbbilden(const QString &pfad);

// Deletes the files directly in verzeichnis whose names begin with anfang
// (taken literally: "*" or "?" match only themselves). Only this user's
// regular files go; a link is removed itself, never what it points to.
// Errors are skipped. Returns the files deleted.
QStringList EigeneDateienLoeschen(const QString &verzeichnis, const QString &anfang);

} // namespace runtime
