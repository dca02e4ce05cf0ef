#pragma once
// The registry class: reads, writes, enumerates and deletes keys and values
// addressed by one path text "ROOT\key\path\value" (a key path ends with
// "\"). Errors are thrown as ObjektFehler with the class's numbers.

#include "registry/Registry.h"
#include "runtime/Laufzeitfehler.h"

#include <QString>
#include <QStringList>

// First number of an object's own errors, as the original platform counted
// them (0x80040000 as a signed 32-bit number). The class adds 514 ... 527.
inline constexpr qint32 ObjektFehlerBasis = -2147221504;

// An error of the registry class and of the file start (number, source,
// description).
class ObjektFehler : public runtime::Laufzeitfehler
{
public:
    ObjektFehler(qint32 nummer, QString quelle, QString beschreibung)
        : Laufzeitfehler(nummer, std::move(beschreibung), std::move(quelle))
    {}
};

class clsRegistry
{
public:
    // The registry of this process's user and machine.
    clsRegistry();
    // For tests and tools: another set of store files.
    explicit clsRegistry(const registry::Registry &registry);

    // The failure carries the registry's code (registry::CodeVon).
    runtime::Ergebnis<void> delKey();
    QStringList regEnum();
    QString getValue();
    bool setValue(const QString &strStore, long regType);

    QString Key() const { return m_key; }
    void setKey(const QString &key);
    bool autoCreate() const { return m_autoCreate; }
    void setAutoCreate(bool wert) { m_autoCreate = wert; }
    bool KeyExists();
    // Assigning the read-only property raises +519.
    [[noreturn]] void setKeyExists(bool);

private:
    registry::Wurzel getRoot(const QString &name) const;
    struct OffenerSchluessel {
        registry::Wurzel wurzel;
        QString pfad; // below the root
    };
    OffenerSchluessel OpenKey(const QString &pfad);
    [[noreturn]] static void fehler(int nummer, const QString &quelle, const QString &beschreibung);

    registry::Registry m_registry;
    QString m_key;
    bool m_autoCreate = true;
    bool m_keyExists = false;
};
