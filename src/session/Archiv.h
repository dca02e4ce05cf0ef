#pragma once
// Archive registration (module globalVelmarisk): every document that leaves
// the program is registered with the archive through AR.Dokumente's class
// method SetDokument, which takes eight texts built from 21 named values.
// A registration whose call fails is kept in the user's archive outbox and
// sent again later (ArchivAusgang.h).

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace globalVelmarisk {

// The values the archive's status and yes/no fields take.
namespace archivwert {
inline constexpr QLatin1String Versendet{"1"};    // Dokumentstatus: sent or printed
inline constexpr QLatin1String FaxFehler{"3"};    // Dokumentstatus: fax failed
inline constexpr QLatin1String FaxEmpfangen{"5"}; // Dokumentstatus: fax received
inline constexpr QLatin1String Ja{"J"};           // DateiVorhanden, Hauptdokument, Zusatzkennzeichen
inline constexpr QLatin1String Nein{"N"};
} // namespace archivwert

// The 21 texts of a registration, in the order of SetDokument's arguments.
struct ArchivDokument {
    QString BelegArt; // "FX", "BR", "EM"
    QString BelegNummer;
    QString Dokumentdatum;
    QString KKR; // "K" or "L"
    QString Konto;
    QString Dokumentstatus; // "1" sent/printed, "3" fax failed, "5" fax received
    QString Dokumentzeit;
    QString Suchbegriff;
    QString DateiVorhanden; // "J" when Dateiname names an image file
    QString Dateiname;
    QString LinkBelArt;
    QString LinkBelNr;
    QString Betreff;
    QString LinkBelDat;
    QString PERSONAL;
    QString Dateityp;      // "tif"
    QString Hauptdokument; // "J" main document, "N" further attachment
    QString Baust;
    QString Archivdatei;
    QString Doctype; // "NTF" or ""
    QString Zusatzkennzeichen;
};

// The eight parameters of AR.Dokumente.SetDokument, pieces joined by "|":
//   1 Firma|KKR|Konto|PERSONAL|Baust   2 BelegArt|BelegNummer|Dokumentstatus
//   3 Suchbegriff|Betreff               4 DateiVorhanden|Dateiname|Dateityp|Hauptdokument
//   5 LinkBelArt|LinkBelNr|LinkBelDat|  6 Archivdatei|Doctype|Zusatzkennzeichen
//   7 Dokumentdatum                     8 Dokumentzeit
// A "|" inside a value would shift the archive's fields: it becomes "/",
// and ersetzt (when given) receives the names of the values it changed.
QStringList ArchivParameter(const QString &firma, const ArchivDokument &d, QStringList *ersetzt = nullptr);

// Registers the document for the session's company. A failing SetDokument
// call shows the database error box with the step "SetDokument"; the
// registration is then kept in the outbox. An error while taking the class
// object passes to the caller (after the registration was kept too). After
// a successful call the outbox is sent.
void SetDokument(const ArchivDokument &dokument);
void SetDokument(const QString &BelegArt, const QString &BelegNummer, const QString &Dokumentdatum, const QString &KKR,
                 const QString &Konto, const QString &Dokumentstatus, const QString &Dokumentzeit,
                 const QString &Suchbegriff, const QString &DateiVorhanden, const QString &Dateiname,
                 const QString &LinkBelArt, const QString &LinkBelNr, const QString &Betreff, const QString &LinkBelDat,
                 const QString &PERSONAL, const QString &Dateityp, const QString &Hauptdokument, const QString &Baust,
                 const QString &Archivdatei, const QString &Doctype, const QString &Zusatzkennzeichen);

// Sends the registrations kept in the outbox for the session's database,
// oldest first, each removed once the archive took it; stops at the first
// failure (logged, no box). Returns how many were delivered. The program
// calls it after the log-in.
int ArchivAusgangSenden();

} // namespace globalVelmarisk
