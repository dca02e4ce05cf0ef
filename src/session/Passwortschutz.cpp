/*
 * Turns a stored password setting into clear text and back: protected values are decrypted, and
 * any other value is unscrambled.
 */
#include "session/Passwortschutz.h"

#include "session/Konvertierung.h"
#include "settings/Datenschutz.h"

namespace cacheapi {

QString PasswortAusEinstellung(const QString &gespeichert)
{
    // An empty setting means no stored password.
    if (gespeichert.isEmpty()) {
        return {};
    }
    if (settings::IstGeschuetzt(gespeichert)) {
        return settings::Entschuetzen(gespeichert);
    }
    return PasswortCodieren(gespeichert);
}

QString PasswortFuerEinstellung(const QString &klartext) { return settings::Schuetzen(klartext); }

} // namespace cacheapi
