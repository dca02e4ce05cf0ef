/*
 * Looks up a telephone parameter of group "TAPI". The per-user setting becomes the default, and
 * without it a fixed value for the keys Vorwahl, Nummer and FaxGW (other keys get an empty one). A
 * database parameter overrides that default.
 */
#include "korrespondenz/Telefonparameter.h"

#include "session/DBHilfen.h"
#include "settings/Einstellungen.h"

QString TapiParameter(const QString &schluessel)
{
    QString eigene;
    if (schluessel == QLatin1String("Vorwahl")) {
        eigene = QStringLiteral("5121");
    } else if (schluessel == QLatin1String("Nummer")) {
        eigene = QStringLiteral("8830");
    } else if (schluessel == QLatin1String("FaxGW")) {
        eigene = QStringLiteral("88");
    }
    const QString vorgabe =
        settings::GetSetting(QStringLiteral("Velmarisk"), QStringLiteral("TAPI"), schluessel, eigene);
    return cacheapi::LeseParameter(QStringLiteral("TAPI"), schluessel, false, vorgabe).toString();
}
