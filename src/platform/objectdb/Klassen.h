#pragma once
// The stored classes (internal): which table holds a class, how its
// identifier splits into key columns, and which column holds each property.

#include <QList>
#include <QString>
#include <QStringList>

namespace objectdb {

enum class Art {
    Text,     // read and written as stored
    Tolvar,   // stored in the Tolvar 7-bit form; display method gives umlauts
    Zahl,     // whole number
    Stream,   // binary content (FileRead)
    Liste,    // list of references (FTL.Vorlage.Baustein)
    Passwort, // argon2id hash; never the clear text
};

struct Eigenschaft {
    QString name;
    QString spalte; // "" for a list property
    Art art;
};

struct Klasse {
    QString name;
    QString tabelle;            // "" for query-only and gateway classes
    QStringList schluessel;     // key columns in identifier order; FTL: {"id"}
    bool korrespondenz = false; // FTL.*: identifiers assigned here, New/Save/Delete allowed
    qint64 idGrenze = 0;        // highest identifier (0: none)
    QList<Eigenschaft> eigenschaften;

    const Eigenschaft *eigenschaft(const QString &eigenschaftName) const;
    int index(const QString &eigenschaftName) const; // -1 when unknown
    bool speicherbar() const { return !tabelle.isEmpty(); }
};

// The class of that name (any letter case), nullptr when unknown.
const Klasse *KlasseFinden(const QString &name);

} // namespace objectdb
