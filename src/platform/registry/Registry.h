#pragma once
// The registry: six roots over the store files.
//
//   current user          <KonfigVerzeichnis>/registry, written by the program
//   local machine         a system-wide file the administrator fills
//                         ($VELMARISK_REGISTRY_MASCHINE, default
//                         /etc/velmarisk/registry); read-only when the
//                         process cannot write it
//   users, dynamic data,  empty and read-only: nothing of ours lives there
//   current configuration
//   classes root          a merged view: entries below "Software\Classes" of
//                         the current user, then of the local machine, then
//                         the desktop's MIME types and default applications;
//                         writes go to the current user's "Software\Classes"
//
// Paths below a root are key names joined with "\"; a trailing "\" is
// ignored, an empty piece is invalid (UngueltigerParameter). The value name
// "" is the key's default value. Every call returns a Code.

#include "registry/Speicher.h"
#include "registry/Wert.h"

#include <QString>
#include <QStringList>

namespace registry {

enum class Wurzel {
    AktuellerBenutzer,
    LokaleMaschine,
    Benutzer,
    DynamischeDaten,
    AktuelleKonfiguration,
    Klassen,
};

class Registry
{
public:
    // The files of this process's user and machine (read from the environment
    // at construction).
    Registry();
    Registry(QString benutzerDatei, QString maschinenDatei);

    static QString standardBenutzerDatei();
    static QString standardMaschinenDatei();

    long schluesselPruefen(Wurzel w, const QString &pfad) const;
    long schluesselAnlegen(Wurzel w, const QString &pfad);
    // The key must have no sub-keys.
    long schluesselLoeschen(Wurzel w, const QString &pfad);
    long unterschluessel(Wurzel w, const QString &pfad, QStringList &namen) const;
    long wertNamen(Wurzel w, const QString &pfad, QStringList &namen) const;
    long wertLesen(Wurzel w, const QString &pfad, const QString &name, Wert &wert) const;
    // The key must exist.
    long wertSchreiben(Wurzel w, const QString &pfad, const QString &name, const Wert &wert);
    long wertLoeschen(Wurzel w, const QString &pfad, const QString &name);

    // Several values of one key in one locked rewrite; the key is created.
    long werteSchreiben(Wurzel w, const QString &pfad, const QList<QPair<QString, Wert>> &werte);
    // Deletes the key and everything below it.
    long baumLoeschen(Wurzel w, const QString &pfad);

    Speicher &benutzer() { return m_benutzer; }
    Speicher &maschine() { return m_maschine; }

private:
    Speicher *speicherVon(Wurzel w, QString &pfad);
    const Speicher *speicherVon(Wurzel w, QString &pfad) const;

    Speicher m_benutzer;
    Speicher m_maschine;
};

} // namespace registry
