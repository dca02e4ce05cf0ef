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

// A message's data are shared, unchanged, with the spool's kept records and
// copied on the first change: a folder of tens of thousands of messages
// hands out a pointer each, not a copy of every string.
struct NachrichtZustand {
    std::shared_ptr<Verbindung> verbindung;
    bool gesendet = false;
    QList<QByteArray> neueAnhaenge; // contents of the attachments of an unsent message

    const NachrichtDaten &daten() const { return *m_daten; }
    NachrichtDaten &aendern();
    void setzen(std::shared_ptr<const NachrichtDaten> daten);

    void pruefeAenderbar() const;
    QString verzeichnis() const;

private:
    std::shared_ptr<const NachrichtDaten> m_daten; // set (setzen) by whoever makes the state
    NachrichtDaten *m_eigen = nullptr;             // m_daten's object once this state has its own
};

// Copies a document of the store to a path the caller chose.
void dokumentKopieren(const QString &quelle, const QString &ziel);

} // namespace faxclient::detail
