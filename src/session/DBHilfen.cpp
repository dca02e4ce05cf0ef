/*
 * Wraps each database access in a DBKlammer bracket and turns database errors into a logged entry
 * plus an error box. The gateway calls (DBCall, DBGet, DBCallD) all go through gatewayAufruf,
 * which opens a class object, runs one method on it and returns either the reply or the error as a
 * runtime::Ergebnis. CacheFehler is the shared error path: it logs, shows the box unless the
 * program is ending, and then runs DBEnde(true). LeseParameter uses the same pattern to read a
 * stored object, but returns the caller's fallback value on failure.
 */
#include "session/DBHilfen.h"

#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Protokoll.h"
#include "session/Rueckfrage.h"
#include "session/Sitzung.h"

namespace cacheapi {

namespace {
// Prefix of every step text passed to CacheFehler by the gateway calls, so the box and the log
// start with the same notice.
const QString kUngueltig = QStringLiteral("Ungültige Anfrage! Kein Ergebnis gefunden\r\n\r\n");

// One call on a class-method object inside its own bracket.
template<typename Aufruf>
runtime::Ergebnis<QString> gatewayAufruf(const QString &klasse, Aufruf aufruf, const QString &vorgang)
{
    try {
        // Opening the bracket connects when needed, so a connect error (DbError) is caught below
        // as well; ProgrammEnde is not caught and passes on.
        DBKlammer klammer;
        auto objekt = klammer.halten(Sitzungsdaten().CacheFactory->ClassObject(klasse));
        return aufruf(*objekt);
    } catch (const objectdb::DbError &e) {
        // Locals of the try block are destroyed before a handler runs, so the bracket and the held
        // class object are already closed at this point.
        CacheFehler(e, vorgang);
        return runtime::Laufzeitfehler(e);
    }
}
} // namespace

void CacheFehler(const objectdb::DbError &fehler, const QString &vorgang)
{
    // The error's number and description go into the common overload, so both forms log and show
    // the same text.
    CacheFehler(fehler.Nummer(), fehler.Beschreibung(), vorgang);
}

void CacheFehler(int nummer, const QString &beschreibung, const QString &vorgang)
{
    // In the log as well: the box is gone once answered.
    globalVelmarisk::Protokoll(QStringLiteral("cacheapi.CacheFehler"), vorgang,
                               QStringLiteral("Fehler ") + QString::number(nummer) + QStringLiteral(": ")
                                   + beschreibung);
    // Once the program ends, its accesses fail without a box.
    if (!ProgrammEndet()) {
        rueckfrage().Melden(QStringLiteral("Vorgang: ") + vorgang + QStringLiteral(".\r\n\r\nFehler: ")
                                + QString::number(nummer) + QStringLiteral("\r\n") + beschreibung
                                + QStringLiteral("\r\n\r\n"),
                            Symbol::Ausrufezeichen, QStringLiteral("Caché Zugriffsfehler"));
    }
    // No guard: the box ends the failing step's bracket with the pointer
    // reset; the step's DBKlammer, ended on the way out, changes nothing more.
    DBEnde(true);
}

// Logs only, with no box and no DBEnde, so a failed close does not end the caller's bracket.
void ObjektSchliessenFehler(const objectdb::DbError &fehler)
{
    globalVelmarisk::Protokoll(QStringLiteral("cacheapi.ObjektSchliessen"), QStringLiteral("SYS_Close fehlgeschlagen"),
                               fehler.Beschreibung());
}

runtime::Ergebnis<QString> DBCall(const QString &befehl)
{
    return gatewayAufruf(
        QStringLiteral("TL.Windows"), [&](objectdb::DbClassObject &o) { return o.Xecute(befehl); },
        kUngueltig + QStringLiteral("DBCall Aufruf von TL.Windwos Xecute ") + befehl);
}

runtime::Ergebnis<QString> DBGet(const QString &ausdruck)
{
    return gatewayAufruf(
        QStringLiteral("GUI.db"), [&](objectdb::DbClassObject &o) { return o.dbGet(ausdruck); },
        kUngueltig + QStringLiteral("DBGet Aufruf von GUI.db dbGet ") + ausdruck);
}

runtime::Ergebnis<int> DBCallD(const QString &befehl, QChar trenner, QStringList &feld)
{
    const auto antwort = gatewayAufruf(
        QStringLiteral("TL.Windows"), [&](objectdb::DbClassObject &o) { return o.Xecute(befehl); },
        kUngueltig + QStringLiteral("DBCallD Aufruf von TL.Windwos Xecute ") + befehl);
    // On failure the error is passed on unchanged and feld is not touched.
    if (!antwort.ok()) {
        return antwort.fehler();
    }
    return DBCallDZerlegen(antwort.wert(), trenner, feld);
}

int DBCallDZerlegen(const QString &antwort, QChar trenner, QStringList &feld)
{
    // n counts the stored pieces and is also the index of the last one; index 0 is never written.
    int n = 0;
    QString stueck;
    const auto ablegen = [&](const QString &wert) {
        ++n;
        // The list grows when index n does not fit. Starting from an empty list, n=1 gives
        // obergrenze max(-1,0)=0 and a size of 11; n=11 gives obergrenze 10 and a size of 21.
        if (n > feld.size() - 1) {
            const qsizetype obergrenze = std::max<qsizetype>(feld.size() - 1, 0);
            feld.resize(obergrenze + 10 + 1);
        }
        // Entries beyond n that were left over from an earlier use of the list are not cleared.
        feld[n] = wert;
    };
    for (const QChar c : antwort) {
        if (c == trenner) {
            ablegen(stueck);
            stueck.clear();
        } else {
            stueck += c;
        }
    }
    // A trailing separator adds no empty last piece: "a,,b," and "a,,b" both give a, "", b and
    // return 3.
    if (!stueck.isEmpty()) {
        ablegen(stueck);
    }
    return n;
}

// The object id is company, group and key joined by "||"; for example Firma "01", gruppe "FAX",
// schluessel "Server" gives "01||FAX||Server".
QVariant LeseParameter(const QString &gruppe, const QString &schluessel, bool beschreibung, const QVariant &vorgabe,
                       bool roh)
{
    try {
        DBKlammer klammer;
        auto objekt = klammer.halten(Sitzungsdaten().CacheFactory->OpenId(
            QStringLiteral("TL.ParAnwPar"),
            Sitzungsdaten().Firma + QStringLiteral("||") + gruppe + QStringLiteral("||") + schluessel));
        QVariant ergebnis;
        // beschreibung takes precedence, so roh only matters when beschreibung is false.
        if (beschreibung) {
            ergebnis =
                objekt->LogicalToODBC(QStringLiteral("Beschreibung"), objekt->Get(QStringLiteral("Beschreibung")));
        } else if (roh) {
            ergebnis = objekt->Get(QStringLiteral("Parameter"));
        } else {
            ergebnis = objekt->LogicalToODBC(QStringLiteral("Parameter"), objekt->Get(QStringLiteral("Parameter")));
        }
        return ergebnis;
    } catch (const objectdb::DbError &e) {
        CacheFehler(e, QStringLiteral("Lese Parameter Gruppe ") + gruppe + QStringLiteral(" Objekt ") + schluessel);
        // vorgabe is returned only after the error box and DBEnde(true) have already run.
        return vorgabe;
    }
}

} // namespace cacheapi
