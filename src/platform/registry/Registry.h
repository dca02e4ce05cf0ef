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
// "" is the key's default value. Every call returns a runtime::Ergebnis
// whose failure carries a Code (registry::CodeVon).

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

    using Ergebnis = runtime::Ergebnis<void>;

    Ergebnis schluesselPruefen(Wurzel w, const QString &pfad) const;
    Ergebnis schluesselAnlegen(Wurzel w, const QString &pfad);
    // The key must have no sub-keys.
    Ergebnis schluesselLoeschen(Wurzel w, const QString &pfad);
    runtime::Ergebnis<QStringList> unterschluessel(Wurzel w, const QString &pfad) const;
    runtime::Ergebnis<QStringList> wertNamen(Wurzel w, const QString &pfad) const;
    runtime::Ergebnis<Wert> wertLesen(Wurzel w, const QString &pfad, const QString &name) const;
    // The key must exist.
    Ergebnis wertSchreiben(Wurzel w, const QString &pfad, const QString &name, const Wert &wert);
    Ergebnis wertLoeschen(Wurzel w, const QString &pfad, const QString &name);

    // Several values of one key in one locked rewrite; the key is created.
    Ergebnis werteSchreiben(Wurzel w, const QString &pfad, const QList<QPair<QString, Wert>> &werte);
    // Deletes the key and everything below it.
    Ergebnis baumLoeschen(Wurzel w, const QString &pfad);

    Speicher &benutzer() { return m_benutzer; }
    Speicher &maschine() { return m_maschine; }

private:
    Speicher *speicherVon(Wurzel w, QString &pfad);
    const Speicher *speicherVon(Wurzel w, QString &pfad) const;
    // Where a write to pfad goes: the store and the normalised path there, or
    // no store and the code to fail with (read-only roots refuse access,
    // others answer ohneSpeicher).
    struct Schreibziel {
        Speicher *speicher;
        QString pfad;
        long fehler;
    };
    Schreibziel schreibziel(Wurzel w, const QString &pfad, long ohneSpeicher);
    // Sub-key or value names of a key; the classes root merges the user's,
    // the machine's and the desktop's names.
    using NamenListe = QStringList (Baum::*)(const QString &) const;
    runtime::Ergebnis<QStringList> namenLesen(Wurzel w, const QString &pfad, NamenListe liste,
                                              QStringList (*desktop)(const QString &)) const;

    Speicher m_benutzer;
    Speicher m_maschine;
};

} // namespace registry
