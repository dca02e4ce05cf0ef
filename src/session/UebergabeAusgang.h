#pragma once
// The archive outbox's held-back hand-overs: a piece whose zip file could
// not be written keeps its document file here, together with the rendering
// job and the archive registration it was to get, until the zip file can be
// written. Kept per user beside the registrations of ArchivAusgang.h: the
// entries in one file (rewritten atomically under a lock file), each
// document file in a folder of its own named after the entry, under the
// name it has in the zip file.

#include "runtime/Ergebnis.h"
#include "session/Archiv.h"
#include "session/JsonListe.h"
#include "session/Versand.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace globalVelmarisk {

struct ZurueckgestellteUebergabe {
    QString id;         // unique; also the folder of the document file
    QDateTime zeit;     // when packing failed (UTC)
    QString verbindung; // the database it belongs to (connect string)
    QString firma;      // company and user of the session that made it
    QString personalcode;
    QString dokument;                             // the kept document file
    QString zipDatei;                             // where its zip file is to be written
    std::optional<versand::Druckauftrag> auftrag; // the rendering job, when the piece gets one
    std::optional<ArchivDokument> registrierung;  // when the piece has a document number
};

class UebergabeAusgang
{
public:
    // The user's: <data folder>/archiv-ausgang-uebergaben.json and the
    // folder <data folder>/archiv-ausgang/.
    UebergabeAusgang();
    UebergabeAusgang(QString datei, QString ordner);

    QString datei() const { return m_liste.datei(); }
    QString ordner() const { return m_ordner; }

    // Moves the document file into a folder of its own and appends the
    // entry (id, time and the kept file's path are set here). Fails (number
    // 75, source "Archivausgang") when either fails; the document file is
    // then where it was, unless it cannot be moved back: then it stays in
    // its folder and the failure names both faults. uebergabe.dokument
    // always names where the document file is.
    runtime::Ergebnis<void> ablegen(ZurueckgestellteUebergabe &uebergabe, const QString &dokumentdatei);
    // The entries of one database, company and user, oldest first.
    QList<ZurueckgestellteUebergabe> eintraege(const QString &verbindung, const QString &firma,
                                               const QString &personalcode) const;
    // Removes the entry and its kept document file; fails when the file of
    // entries cannot be written.
    runtime::Ergebnis<void> entfernen(const ZurueckgestellteUebergabe &uebergabe);

private:
    JsonListe m_liste;
    QString m_ordner;
};

} // namespace globalVelmarisk
