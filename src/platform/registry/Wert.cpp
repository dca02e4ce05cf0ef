/*
 * Turns a registry result code into a runtime::Fehlschlag with a German text and the source
 * "Registry"; codes without a text of their own still keep their number.
 */
#include "registry/Wert.h"

namespace registry {

runtime::Fehlschlag Fehler(long code)
{
    QString text;
    switch (code) {
    case Code::NichtGefunden:
        text = QStringLiteral("Schlüssel oder Wert nicht vorhanden");
        break;
    case Code::ZugriffVerweigert:
        text = QStringLiteral("Zugriff verweigert");
        break;
    case Code::UngueltigerParameter:
        text = QStringLiteral("Ungültiger Parameter");
        break;
    case Code::KeineWeiteren:
        text = QStringLiteral("Keine weiteren Einträge");
        break;
    case Code::SpeicherDefekt:
        text = QStringLiteral("Die Registry-Datei kann nicht geschrieben werden");
        break;
    default:
        text = QStringLiteral("Registry-Fehler");
        break;
    }
    // The number stays the code itself, so CodeVon gives it back unchanged.
    return runtime::Fehlschlag(qint32(code), text, QStringLiteral("Registry"));
}

} // namespace registry
