#pragma once
// The error every failing database call raises: a number and a text, which
// the program's database error box shows.

#include "runtime/Laufzeitfehler.h"

namespace objectdb {

// Error numbers of this layer. They stay stable; the program shows them.
namespace Fehlernummer {
enum : int {
    KeineVerbindung = 1001,        // factory not connected, or the connection broke
    VerbindungUnterbrochen = 1002, // the server dropped the connection during the call
    UnbekannteKlasse = 2001,
    UnbekannteAbfrage = 2002,
    UnbekanntesMitglied = 2003, // property or method the class does not have
    NichtGefunden = 2004,       // OpenId with an identifier that has no record
    FalscheArgumente = 2005,
    NurLesen = 2006,          // writing a property of a read-only Tolvar class
    NichtErlaubt = 2007,      // e.g. New on a class that cannot be created
    UnbekannterBefehl = 3001, // Xecute/dbGet text that is not one of the known forms
    BefehlFehler = 3002,      // a known command failed (e.g. GETARN without GETARF)
    KeineFreieNummer = 4001,  // no identifier left (text modules: at most 32767)
    Datenbankfehler = 5001,   // the SQL layer failed
    DateiFehler = 5002,       // FileRead could not read the file
    SchemaFehler = 5003,      // schema missing or of another version
};
}

class DbError : public runtime::Laufzeitfehler
{
public:
    DbError(int nummer, const QString &beschreibung);
};

} // namespace objectdb
