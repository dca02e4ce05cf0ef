#include "main_window/Arbeitsdateien.h"

#include "runtime/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace Arbeitsdateien {

namespace {

// Prefix match on the plain name: the personnel code is taken literally,
// so "*", "?" or "[" in it match nothing but themselves.
void LoeschenMitAnfang(const QString &verzeichnis, const QString &anfang, QStringList &geloescht)
{
    if (verzeichnis.isEmpty() || anfang.isEmpty()) {
        return;
    }
    const QDir dir(verzeichnis);
    if (!dir.exists()) {
        return;
    }
    const auto eintraege = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : eintraege) {
        if (!fi.fileName().startsWith(anfang)) {
            continue;
        }
        // A link is removed itself, never what it points to; files of other
        // users in a shared directory stay.
        if (!fi.isSymLink() && (!fi.isFile() || fi.ownerId() != ::getuid())) {
            continue;
        }
        if (QFile::remove(fi.absoluteFilePath())) {
            geloescht.append(fi.absoluteFilePath());
        }
    }
}

} // namespace

QStringList Loeschen(const QString &dokumentVerzeichnis, const QString &personalcode, const QString &tempVerzeichnis)
{
    QStringList geloescht;
    const QString dok =
        dokumentVerzeichnis.trimmed().isEmpty() ? QString() : runtime::WindowsPfadAbbilden(dokumentVerzeichnis);
    LoeschenMitAnfang(dok, personalcode.trimmed().isEmpty() ? QString() : personalcode, geloescht);
    LoeschenMitAnfang(tempVerzeichnis, QStringLiteral("dummy"), geloescht);
    LoeschenMitAnfang(tempVerzeichnis, QStringLiteral("ImageEditDocSeite"), geloescht);
    return geloescht;
}

} // namespace Arbeitsdateien
