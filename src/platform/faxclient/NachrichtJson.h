#pragma once
// message.json: the record of one message (internal to the store).

#include "faxclient/FaxSpool.h"

#include <QJsonObject>

namespace faxclient::json {

QJsonObject ausNachricht(const NachrichtDaten &n);
// Returns nothing and sets fehler when the record is not a valid message.
std::optional<NachrichtDaten> zuNachricht(const QJsonObject &o, QString &fehler);

QString zeitText(const QDateTime &t);
QDateTime zeitAusText(const QString &t);

} // namespace faxclient::json
