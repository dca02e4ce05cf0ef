#pragma once
// A stored object of the Tolvar or correspondence classes.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace objectdb {

class DbObject;
using DbObjectPtr = std::shared_ptr<DbObject>;

// List property (FTL.Vorlage.Baustein): ordered references to stored objects.
class DbList
{
public:
    virtual ~DbList() = default;
    virtual void Clear() = 0;
    // Puts obj at position pos (from 0; gaps allowed; an existing entry at pos
    // is replaced). The object must have been saved (it needs its sys_Id).
    virtual void SetAt(const DbObjectPtr &obj, int pos) = 0;
    // Start with key ""; returns the next element in position order and sets
    // key to its (never empty) key. After the last element key becomes "" and
    // the returned pointer is null. References to deleted objects are skipped.
    virtual DbObjectPtr GetNext(QString &key) = 0;
    // Number of elements (not part of the original interface; for tests/tools).
    virtual int Count() const = 0;
};

// Stream property (FTL.RTFDrucken.Text): binary content loaded from a file.
class DbStream
{
public:
    virtual ~DbStream() = default;
    // Loads the whole file; throws DateiFehler when it cannot be read.
    virtual void FileRead(const QString &pfad) = 0;
    virtual QByteArray Inhalt() const = 0;
};

class DbObject
{
public:
    virtual ~DbObject() = default;

    // Property by name (any letter case). Texts come as QString, whole numbers
    // as int, streams as QByteArray. Unknown name: UnbekanntesMitglied.
    virtual QVariant Get(const QString &eigenschaft) const = 0;
    // Writing a property of a read-only (TL.*) class raises NurLesen.
    virtual void Set(const QString &eigenschaft, const QVariant &wert) = 0;

    // Display form of a value of property P (the method P"LogicalToODBC",
    // and for TL.KundBau.BAUKBEZ also "LogicalToDisplay"): Tolvar 7-bit
    // characters become umlauts for the TL.* texts; other values pass unchanged.
    virtual QString LogicalToODBC(const QString &eigenschaft, const QVariant &wert) const = 0;

    // Stores the object (insert the first time, update afterwards).
    virtual void sys_Save() = 0;
    // Releases the object; later calls on it still work as long as the
    // factory is connected (the program closes and forgets).
    virtual void SYS_Close() = 0;
    // Deletes the record with that identifier of this object's class.
    virtual void sys_DeleteId(const QString &id) = 0;
    // The identifier; "" for a new object not yet saved.
    virtual QString sys_Id() const = 0;

    virtual DbList &Liste(const QString &eigenschaft) = 0;
    virtual DbStream &Stream(const QString &eigenschaft) = 0;

    // TL.ParPersEdv only: True when the typed password matches the stored
    // hash. The stored PASSWORT is never the clear text.
    virtual bool PasswortPruefen(const QString &eingabe) const = 0;

    // Late-bound call by member name, any letter case: "sys_Save",
    // "SYS_Close", "sys_DeleteId"(id), "sys_Id", "<P>LogicalToODBC"(value),
    // "<P>LogicalToDisplay"(value), "PasswortPruefen"(text), or a property
    // name (no argument: read; one argument: write).
    virtual QVariant Aufruf(const QString &mitglied, const QVariantList &argumente = {}) = 0;

    virtual QString Klasse() const = 0;
};

} // namespace objectdb
