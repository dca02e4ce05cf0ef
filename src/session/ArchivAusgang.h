#pragma once
// The archive outbox: registrations whose SetDokument call failed, kept per
// user in one file (a JsonListe.h list) until they are delivered.

#include "runtime/Ergebnis.h"
#include "session/JsonListe.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace globalVelmarisk {

struct ArchivAusgangEintrag {
    QString id;            // unique, to remove exactly this entry
    QDateTime zeit;        // when the registration failed (UTC)
    QString verbindung;    // the database it belongs to (connect string)
    QStringList parameter; // the eight texts
};

class ArchivAusgang
{
public:
    // The user's outbox: <data folder>/archiv-ausgang.json.
    ArchivAusgang();
    explicit ArchivAusgang(QString datei);

    QString datei() const { return m_liste.datei(); }

    // Appends an entry (id and time are set here); fails when the file
    // cannot be written (number 75, source "Archivausgang").
    runtime::Ergebnis<void> ablegen(const QString &verbindung, const QStringList &parameter);
    // The entries, oldest first; those of one database only when given.
    QList<ArchivAusgangEintrag> eintraege(const QString &verbindung = QString()) const;
    // Removes the entry; fails when the file cannot be written.
    runtime::Ergebnis<void> entfernen(const QString &id);

private:
    JsonListe m_liste;
};

} // namespace globalVelmarisk
