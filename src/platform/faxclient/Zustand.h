#pragma once
// Shared state behind the handle objects (internal). Handles copy like the
// object references of the original library: copies see the same message.

#include "faxclient/FaxSpool.h"
#include "faxclient/Sammlung.h"

#include <memory>

namespace faxclient::detail {

struct Verbindung {
    Spool spool;
    QString server;
    QString benutzer;
    bool angemeldet = true;

    void pruefe() const;
};

struct NachrichtZustand {
    std::shared_ptr<Verbindung> verbindung;
    NachrichtDaten daten;
    bool gesendet = false;
    QList<QByteArray> neueAnhaenge; // contents of the attachments of an unsent message

    void pruefeAenderbar() const;
    QString verzeichnis() const;
};

// Copies a document of the store to a path the caller chose.
void dokumentKopieren(const QString &quelle, const QString &ziel);

} // namespace faxclient::detail
