#pragma once
// Stored objects over the class table (internal).

#include "objectdb/DbObject.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace objectdb {

class Verbindung;
struct Klasse;

// Loads the object with that identifier; throws NichtGefunden.
DbObjectPtr ObjektOeffnen(const std::shared_ptr<Verbindung> &v, const Klasse &k, const QString &id);
// Loads the objects with those identifiers, a few statements for all;
// identifiers without a record are left out.
QHash<QString, DbObjectPtr> ObjekteOeffnen(const std::shared_ptr<Verbindung> &v, const Klasse &k,
                                           const QStringList &ids);
// A new, unsaved object of a correspondence class.
DbObjectPtr ObjektNeu(const std::shared_ptr<Verbindung> &v, const Klasse &k);

// Shared by the late-bound dispatchers: the n-th argument as text ("" when missing).
QString ArgText(const QVariantList &argumente, int n);
// Throws UnbekanntesMitglied for member of what.
[[noreturn]] void UnbekanntesMitgliedWerfen(const QString &mitglied, const QString &was);

} // namespace objectdb
