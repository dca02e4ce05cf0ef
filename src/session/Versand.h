#pragma once
// What leaves the main window, without its widgets (module versand): the
// document number, the names of the user's document and zip file, the
// values of a rendering job and of a fax record and writing them.

#include "session/Archiv.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace versand {

// Personnel code, "YYYYMMDD" and "hhmmss" without separators.
QString Belegnummer(const QString &personalcode, const QDateTime &zeitpunkt);
// Kind of correspondence 0 fax, 1 letter, 2 mail -> "FX", "BR", "EM".
QString BelegArt(int versandart);
// The contact of a fax or job: the second ":"-piece of the contact box's
// text (blanks around it kept), else the whole text, else "persönlich".
QString Kontaktname(const QString &kontaktText);
// The voucher date's edited text reduced to its digits; "0" when none remain.
QString BelegDatumZiffern(const QString &datumText);
// A fax number box's text as it is dialled: ZahlBereinigen; "" and "0"
// mean that the user has to be asked.
QString Faxziffern(const QString &text);
bool FaxnummerFehlt(const QString &ziffern);

// The user's work files in the document directory (which ends with its
// separator): <dir><Personalcode>.ntf and <dir><Personalcode>.zip.
QString Dokumentdatei(const QString &verzeichnis, const QString &personalcode);
QString Zipdatei(const QString &verzeichnis, const QString &personalcode);

// The values every hand-over reads from the window and the voucher link.
struct Beleg {
    QString BelegArt;
    QString BelegNummer;
    QString Firma;
    QString PERSONAL;
    QString KKR;
    QString Konto;
    QString Suchbegriff;
    QString Betreff;
    QString LinkBelArt;
    QString LinkBelNr;
    QString LinkBelDat; // digits, "0" for none
    QString Baust;
};

// A rendering job FTL.RTFDrucken carrying the zip file's content.
struct Druckauftrag {
    Beleg beleg;
    QString EmpfaengerName;
    std::optional<QString> EmpfaengerFirma; // a letter leaves it unset
    QString EmpfaengerNummer;
    int Seiten = 1;
    QString zipDatei;
};

// Creates and saves the job inside an access bracket without hourglass. A
// database error shows the error box "Zwischenspeicher in DB für
// Briefdruck erstellen", logs it under tag and returns false.
bool DruckauftragSchreiben(const Druckauftrag &auftrag, const QString &tag);

// The registration of a hand-over: status "1", no image file, type "tif",
// main document, the zip file's name, "NTF".
globalVelmarisk::ArchivDokument Archivdaten(const Beleg &beleg, const QString &zipName, const QDateTime &zeitpunkt);

// The fax record FTL.Faxe of a fax the server took.
struct Faxsatz {
    QString faxid; // "YYYYMMDD" + the message number
    Beleg beleg;
};
// Creates and saves the record as DruckauftragSchreiben does; the error box
// says "Sendeüberprüfung Fax an Server übergeben".
bool FaxsatzSchreiben(const Faxsatz &satz);
// The one writer of fax records: the same with the caller's step for the
// error box, and its log line (tag, text, the error's description), which
// goes in before the box.
bool FaxsatzSchreiben(const Faxsatz &satz, const QString &vorgang, const QString &tag, const QString &fehlerText);

} // namespace versand
