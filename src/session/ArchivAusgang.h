#pragma once
// The archive outbox: registrations whose SetDokument call failed, kept per
// user in one file until they are delivered. Every change rewrites the file
// atomically (temporary file, then rename) under a lock file, so a crash or
// a second program instance of the same user never loses or halves an entry.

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

    QString datei() const { return m_datei; }

    // Appends an entry (id and time are set here); false when the file
    // cannot be written.
    bool ablegen(const QString &verbindung, const QStringList &parameter, QString *fehler = nullptr);
    // The entries, oldest first; those of one database only when given.
    QList<ArchivAusgangEintrag> eintraege(const QString &verbindung = QString()) const;
    // Removes the entry; false when the file cannot be written.
    bool entfernen(const QString &id, QString *fehler = nullptr);

private:
    QString m_datei;
};

} // namespace globalVelmarisk
