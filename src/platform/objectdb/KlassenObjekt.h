#pragma once
// Class-method objects and the server routines behind them (internal).

#include "objectdb/DbClassObject.h"

namespace objectdb {

class Verbindung;

DbClassObjectPtr KlassenObjektErzeugen(const std::shared_ptr<Verbindung> &v, const QString &klasse);

// The routines themselves, also used by tests.
QString ServerBefehl(Verbindung &v, const QString &befehl);
QString ServerAusdruck(Verbindung &v, const QString &ausdruck);
void ArchivEintragen(Verbindung &v, const QStringList &texte);

} // namespace objectdb
