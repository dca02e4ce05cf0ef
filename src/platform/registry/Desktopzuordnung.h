#pragma once
// The desktop's own answer to "which file type is .ext, and what opens it":
// the shared MIME database (through QMimeDatabase) and the default
// applications of the XDG mimeapps.list files and desktop entries.

#include <QString>
#include <QStringList>

namespace registry {

// The MIME type that a file with this extension (without the dot) has;
// "" when the database knows no glob for it.
QString mimeTypFuerEndung(const QString &endung);

// True when the MIME database knows the type.
bool mimeTypBekannt(const QString &mimeTyp);

// The open command of the desktop's default application for the type (or,
// when it has none, for its nearest ancestor) in the registry's form:
// program and fixed arguments, then "%1" in quotes for the file. "" when no
// application is associated.
QString oeffnenBefehlFuerMimeTyp(const QString &mimeTyp);

// The arguments of a desktop entry's Exec value after its quoting rules;
// field codes stay as they are. Empty for a malformed value.
QStringList execArgumente(const QString &exec);

} // namespace registry
