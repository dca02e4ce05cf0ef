#pragma once
// The class-method object of a class: TL.Windows (Xecute), GUI.db (dbGet) and
// AR.Dokumente (SetDokument). A method the class does not have raises
// UnbekanntesMitglied.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace objectdb {

class DbClassObject
{
public:
    virtual ~DbClassObject() = default;

    // TL.Windows: one of the server commands the program sends; returns the
    // command's reply text ("" for commands without one). Any other text
    // raises UnbekannterBefehl.
    virtual QString Xecute(const QString &befehl) = 0;
    // GUI.db: the server expression $$ANF^WIQKURZA("K",4711).
    virtual QString dbGet(const QString &ausdruck) = 0;
    // AR.Dokumente: stores the eight texts with the time of the call.
    virtual void SetDokument(const QString &p1, const QString &p2, const QString &p3, const QString &p4,
                             const QString &p5, const QString &p6, const QString &p7, const QString &p8) = 0;

    virtual void SYS_Close() = 0;

    // Late-bound call by member name, any letter case.
    virtual QVariant Aufruf(const QString &mitglied, const QVariantList &argumente = {}) = 0;
};

using DbClassObjectPtr = std::shared_ptr<DbClassObject>;

} // namespace objectdb
