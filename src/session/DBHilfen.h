#pragma once
// Database helpers every window uses (module cacheapi): the database error
// box, closing stored objects, the server gateway calls and the application
// parameters of TL.ParAnwPar.

#include "objectdb/DbError.h"
#include "runtime/Ergebnis.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace cacheapi {

// Box "Caché Zugriffsfehler" naming the step, the error's number and
// description, and a log line ("cacheapi.CacheFehler", step, "Fehler <n>:
// <description>"); then closes the access bracket with the cursor reset.
void CacheFehler(const objectdb::DbError &fehler, const QString &vorgang);
void CacheFehler(int nummer, const QString &beschreibung, const QString &vorgang);

// Logs an error of closing an object (the close itself goes on).
void ObjektSchliessenFehler(const objectdb::DbError &fehler);

// Closes the object (errors logged, never passed on) and releases the
// caller's reference.
template<typename T>
void ObjektSchliessen(std::shared_ptr<T> &objekt)
{
    if (objekt) {
        try {
            objekt->SYS_Close();
        } catch (const objectdb::DbError &e) {
            // Already closed or connection gone: nothing left to release on
            // the server; the caller goes on.
            ObjektSchliessenFehler(e);
        }
    }
    objekt.reset();
}

// Runs a server command on TL.Windows: its reply, or the database error
// (already shown in the error box).
runtime::Ergebnis<QString> DBCall(const QString &befehl);
// Evaluates a server expression on GUI.db: its value, or the database error
// (already shown in the error box).
runtime::Ergebnis<QString> DBGet(const QString &ausdruck);
// Runs the command and splits the reply at trenner into feld(1), feld(2), ...;
// element 0 stays empty, the list grows by ten entries at a time, empty
// pieces count except a last one. Returns the count; on an error the error
// (already shown in the error box) and the list untouched.
runtime::Ergebnis<int> DBCallD(const QString &befehl, QChar trenner, QStringList &feld);
// The splitting of DBCallD on its own.
int DBCallDZerlegen(const QString &antwort, QChar trenner, QStringList &feld);

// The application parameter group/key of the session's company: the display
// form of Parameter, or the raw value (roh), or the display form of
// Beschreibung (beschreibung). On an error the error box, then vorgabe.
QVariant LeseParameter(const QString &gruppe, const QString &schluessel, bool beschreibung = false,
                       const QVariant &vorgabe = QVariant(), bool roh = false);

} // namespace cacheapi
