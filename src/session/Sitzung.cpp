/*
 * Keeps the single session record and an optional command line set by tests as function-local
 * statics. It also builds the connection text and finds the default server, first in the registry
 * and then in the embedded database.
 */
#include "session/Sitzung.h"

#include "objectdb/Datenbestand.h"
#include "registry/Registry.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

namespace cacheapi {

namespace {
std::optional<QString> &gesetzteBefehlszeile()
{
    static std::optional<QString> zeile;
    return zeile;
}
} // namespace

SitzungsdatenTyp &Sitzungsdaten()
{
    static SitzungsdatenTyp daten;
    return daten;
}

QString Verbindungstext(const QString &server, const QString &port)
{
    return QStringLiteral("cn_iptcp:") + server + QLatin1Char('[') + port + QStringLiteral("]:TOLVAR");
}

QString StandardServer()
{
    const auto gelesen = registry::Registry().wertLesen(
        registry::Wurzel::LokaleMaschine, QStringLiteral("Software\\Velmarisk"), QStringLiteral("StandardServer"));
    // Only a non-empty text value counts. A failed read, another value type or an empty text falls
    // back to the demo database.
    if (gelesen.ok() && gelesen.wert().typ == registry::Typ::Text && !gelesen.wert().text.isEmpty()) {
        return gelesen.wert().text;
    }
    return objectdb::StandardDatenbank();
}

QString Befehlszeile()
{
    // A line that was set wins even when it is empty, because the optional is then engaged.
    if (gesetzteBefehlszeile()) {
        return *gesetzteBefehlszeile();
    }
    // mid(1) drops the program name.
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void setzeBefehlszeile(const QString &zeile) { gesetzteBefehlszeile() = zeile; }

} // namespace cacheapi
