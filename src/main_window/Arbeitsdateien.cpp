#include "main_window/Arbeitsdateien.h"

#include "runtime/Pfade.h"

namespace Arbeitsdateien {

namespace {

// Prefix match on the plain name: the personnel code is taken literally,
// so "*", "?" or "[" in it match nothing but themselves.
void LoeschenMitAnfang(const QString &verzeichnis, const QString &anfang, QStringList &geloescht)
{
    geloescht += runtime::EigeneDateienLoeschen(verzeichnis, anfang);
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
