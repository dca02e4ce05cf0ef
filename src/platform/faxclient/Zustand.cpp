#include "Zustand.h"
#include "faxclient/FaxError.h"

#include "runtime/Pfade.h"

#include <QFile>

namespace faxclient::detail {

void Verbindung::pruefe() const
{
    if (!angemeldet) {
        throw FaxError(Fehler::NichtAngemeldet, QStringLiteral("Die Sitzung ist nicht am Faxserver angemeldet."));
    }
}

void NachrichtZustand::pruefeAenderbar() const
{
    if (gesendet) {
        throw FaxError(Fehler::BereitsGesendet,
                       QStringLiteral("Die Nachricht Nr. %1 ist bereits gesendet und kann nicht geändert werden.").arg(daten.id));
    }
}

QString NachrichtZustand::verzeichnis() const
{
    return verbindung->spool.nachrichtVerzeichnis(daten.owner, daten.ordner, daten.id);
}

void pruefeIndex(int index, qsizetype anzahl)
{
    if (index < 1 || index > anzahl) {
        throw FaxError(Fehler::IndexUngueltig, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    }
}

void dokumentKopieren(const QString &quelle, const QString &ziel)
{
    QFile f(quelle);
    if (!f.open(QIODevice::ReadOnly)) {
        throw FaxError(Fehler::DateiFehler,
                       QStringLiteral("Das Dokument %1 kann nicht gelesen werden: %2").arg(quelle, f.errorString()));
    }
    Spool::dateiSchreiben(ziel, f.readAll());
}

} // namespace faxclient::detail
