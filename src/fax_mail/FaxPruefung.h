#pragma once
// What the fax checks decide without a window: the open fax records as the
// send check reads them, which message belongs to a record and whether its
// transmission failed, the texts and archive registrations the checks build,
// and their work files.

#include "faxclient/FaxMessage.h"
#include "runtime/Laufzeitfehler.h"
#include "session/Archiv.h"
#include "session/Versand.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace FaxPruefung {

// One open fax record (a row of the send check's table).
struct FaxZeile {
    QString id;    // object identifier
    QString faxid; // send date YYYYMMDD and message number
    QString Suchbegriff;
    QString KKR;
    QString Konto;
    QString Text; // subject
    QString pers;
    QString LinkBelArt;
    QString LinkBelNr;
    QString LinkBelDat;
    QString Baust;
};
} // namespace FaxPruefung
// A table of tens of thousands of rows grows by moving its memory.
Q_DECLARE_TYPEINFO(FaxPruefung::FaxZeile, Q_RELOCATABLE_TYPE);
namespace FaxPruefung {

// Reads the user's open fax records (class query OffeneFaxe of FTL.Faxe) in
// the order of the result, inside a database access. Errors of the query
// pass to the caller, with the access closed.
QList<FaxZeile> OffeneFaxeLesen(const QString &firma, const QString &personalcode);

// The message number in a fax identifier: what follows its first eight
// characters, read as a number up to the first character that is no digit
// (0 when there is none). Nothing when the identifier is shorter than eight.
std::optional<qint64> NachrichtenNummer(const QString &faxid);

// Positions (from 1) of the messages by number: built once per check, so the
// matching of n records against m messages takes n + m steps.
QHash<qint64, int> NachrichtenIndex(const faxclient::FaxMessages &nachrichten);

enum class Befund {
    Erledigt,    // first recipient done (result 1)
    Unterwegs,   // job not finished yet
    Gescheitert, // job finished and the first recipient not done
};
// A job state that will not change any more (done, done after a cancel or an
// error, consent refused).
bool AuftragAbgeschlossen(int status);
// The state of a sent message by its job and its first recipient. A message
// without recipients counts as under way. A result that reads "still to
// come" (sending, waiting) counts only while the job is not finished.
Befund Pruefen(const faxclient::FaxMessage &nachricht);

// A transmission time as the lists show it (short date, a blank, the time;
// the time is left out at midnight; "" for a message not transmitted).
QString ZeitText(const QDateTime &zeit);
// The text split at its first blank into date and time.
struct DatumZeit {
    QString datum;
    QString zeit;
};
DatumZeit Aufteilen(const QString &zeitText);
// The date serial number (days since 30.12.1899, the time as the fraction)
// as decimal text: the lists' sort key. "0" for no time.
QString Seriennummer(const QDateTime &zeit);
// The same number to eight decimals, as the lists sort by it.
double SeriennummerWert(const QDateTime &zeit);

// The fax work directory: the application parameter "PFAD_PDF" of group
// "FTL" read raw, every "@" replaced by "_", mapped onto this machine; the
// temporary directory when the parameter is empty.
QString Arbeitsverzeichnis();
// Deletes the regular files of this process's user directly in the
// directory whose names begin with anfang (taken literally); errors are
// skipped. Returns the files deleted.
QStringList DateienLoeschen(const QString &verzeichnis, const QString &anfang);

// A failed step for the log: error number, a blank, the description.
QString FehlerText(const runtime::Laufzeitfehler &fehler);

// What AnhaengeSpeichern could write.
struct Gespeichert {
    QList<int> anhaenge; // numbers (from 1) of the attachments saved
    bool deckblatt = false;
    QStringList fehler; // "path: description" of each document not saved
};
// Saves a message's documents in the directory under the name basis: a
// received fax (eingang) its first attachment as basis, a sent one every
// attachment k as basis + "_" + k and, when its document count differs from
// its attachment count, the first recipient's cover page as basis + "_C".
// A document that cannot be written is logged and left out.
Gespeichert AnhaengeSpeichern(const faxclient::FaxMessage &nachricht, const QString &verzeichnis, const QString &basis,
                              bool eingang);

// The question after a failed transmission.
QString FehlerFrage(const FaxZeile &zeile, qint64 nachricht);

// The archive registration of one document of a failed fax.
globalVelmarisk::ArchivDokument GescheitertesDokument(const FaxZeile &zeile, qint64 nachricht, const DatumZeit &wann,
                                                      const QString &dateiname, bool deckblatt, bool hauptdokument);
// The fax record of a re-sent fax: the row's values under the new
// identifier, for the Session's company.
versand::Faxsatz NeuerFaxsatz(const FaxZeile &zeile, const QString &neueFaxid);

// The archive registration of a re-sent fax (today, now).
globalVelmarisk::ArchivDokument NeuGesendetesDokument(const FaxZeile &zeile, const QString &neueFaxid);

// What the voucher-link dialog gave for a received fax.
struct Belegverknuepfung {
    QString KKR;
    QString Konto;
    QString Suchbegriff;
    QString LinkBelArt;
    QString LinkBelNr;
    QString LinkBelDat;
    QString PERSONAL;
    QString Baust;
};
// The archive registration of a received fax.
globalVelmarisk::ArchivDokument EmpfangenesDokument(qint64 nachricht, const DatumZeit &wann, const QString &status,
                                                    const QString &dateiname, const Belegverknuepfung &link);

} // namespace FaxPruefung
