#pragma once
// The content of one store file: keys addressed by paths whose pieces are
// joined with "\" ("" is the top), each with named typed values. Names of
// keys and values compare without regard to case and keep the case they
// were created with, as the original registry did.

#include "registry/Wert.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace registry {

class Baum
{
public:
    Baum();

    // Drops one trailing "\"; false for a path with an empty piece ("a\\b", "\a").
    static bool normalisieren(QString &pfad);

    bool hatSchluessel(const QString &pfad) const;
    // Creates the key and every missing parent.
    void schluesselAnlegen(const QString &pfad);
    // Fails with NichtGefunden, or ZugriffVerweigert while it has sub-keys
    // (or for the top).
    runtime::Ergebnis<void> schluesselLoeschen(const QString &pfad);
    QStringList unterschluessel(const QString &pfad) const;
    QStringList wertNamen(const QString &pfad) const;
    const Wert *wert(const QString &pfad, const QString &name) const;
    // The key must exist.
    void setzeWert(const QString &pfad, const QString &name, const Wert &wert);
    runtime::Ergebnis<void> wertLoeschen(const QString &pfad, const QString &name);

    bool operator==(const Baum &) const = default;

    // The file form; see docs/registry-settings.md.
    QByteArray speichern() const;
    // Reads every complete, well-formed record; bericht names what was not
    // (empty when the file was whole).
    static Baum laden(const QByteArray &daten, QString *bericht = nullptr);

private:
    struct Benannt {
        QString name;
        Wert wert;
        bool operator==(const Benannt &) const = default;
    };
    struct Eintrag {
        QString pfad;
        QMap<QString, Benannt> werte; // lower-case name
        bool operator==(const Eintrag &) const = default;
    };
    static QString schluesselVon(const QString &pfad) { return pfad.toLower(); }

    QMap<QString, Eintrag> m_schluessel; // lower-case path; "" always there
};

} // namespace registry
