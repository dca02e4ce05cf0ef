#pragma once
// The user's work files that the program leaves behind while it runs and
// removes when it ends: document and zip files in the document directory
// that begin with the user's personnel code, and the page and picture files
// "dummy*" and "ImageEditDocSeite*" in the temporary directory.

#include <QString>
#include <QStringList>

namespace Arbeitsdateien {

// Deletes the matching regular files directly in the two directories that
// belong to the process's user, and nothing else: no sub-directory, nothing
// outside the two directories, nothing of another user. An empty document
// directory or personnel code deletes nothing there. The document directory
// may be given as stored ("i:\ftl\pdf\"); it is mapped onto this machine.
// Returns the files deleted; failures are skipped.
QStringList Loeschen(const QString &dokumentVerzeichnis, const QString &personalcode, const QString &tempVerzeichnis);

} // namespace Arbeitsdateien
