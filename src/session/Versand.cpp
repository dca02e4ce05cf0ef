/*
 * Turns the main window's hand-over values into document numbers, work file names and database
 * records. The text helpers work only on a personnel code, a time or a box's text. belegSetzen and
 * faxsatzSetzen copy a Beleg onto an object's fields, and speichern creates, fills and saves one
 * object inside a DBKlammer, closing it on both paths. DruckauftragSchreiben and the two
 * FaxsatzSchreiben differ only in the class, the filler and the texts of the error box and log
 * line. Archivdaten only builds the archive registration in memory.
 */
#include "session/Versand.h"

#include "runtime/Deutsch.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/KTWStandard.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

namespace versand {

QString Belegnummer(const QString &personalcode, const QDateTime &zeitpunkt)
{
    // HH is the 24-hour clock, so personnel code "AB" gives "AB" followed by exactly 14 digits: 8
    // of the date, then 6 of the time.
    return personalcode + zeitpunkt.date().toString(QStringLiteral("yyyyMMdd"))
        + zeitpunkt.time().toString(QStringLiteral("HHmmss"));
}

QString BelegArt(int versandart)
{
    switch (versandart) {
    case 0:
        return QStringLiteral("FX");
    case 1:
        return QStringLiteral("BR");
    case 2:
        return QStringLiteral("EM");
    // Any other versandart gives the null text, which t() later stores as the empty text.
    default:
        return QString();
    }
}

QString Kontaktname(const QString &kontaktText)
{
    // section(':', 1, 1) is the text between the first and second colon: "X:Meier:Y" gives
    // "Meier". "Meier" has no colon and "X:" has an empty second piece, so both fall through to
    // the whole text.
    const QString teil = kontaktText.section(QLatin1Char(':'), 1, 1);
    if (!teil.isEmpty()) {
        return teil;
    }
    if (!kontaktText.isEmpty()) {
        return kontaktText;
    }
    return QStringLiteral("pers\u00f6nlich");
}

QString BelegDatumZiffern(const QString &datumText)
{
    const QString z = KTWStandard::ZahlBereinigen(datumText);
    // An empty result becomes "0", the form LinkBelDat uses for no date.
    return z.isEmpty() ? QStringLiteral("0") : z;
}

QString Faxziffern(const QString &text) { return KTWStandard::ZahlBereinigen(text); }

bool FaxnummerFehlt(const QString &ziffern) { return ziffern.isEmpty() || ziffern == QLatin1String("0"); }

QString Dokumentdatei(const QString &verzeichnis, const QString &personalcode)
{
    // No separator is added here: directory "dir" and code "AB" give "dirAB.ntf", so the directory
    // must end with its separator.
    return verzeichnis + personalcode + QStringLiteral(".ntf");
}

QString Zipdatei(const QString &verzeichnis, const QString &personalcode)
{
    return verzeichnis + personalcode + QStringLiteral(".zip");
}

namespace {

// The store takes no null text: an unset field is the empty text.
QString t(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

// Writes only these fields. Baust is not set on a rendering job, unlike the fax record.
void belegSetzen(objectdb::DbObject &o, const Beleg &b)
{
    o.Set(QStringLiteral("BelegArt"), t(b.BelegArt));
    o.Set(QStringLiteral("BelegNummer"), t(b.BelegNummer));
    o.Set(QStringLiteral("FIRMA"), t(b.Firma));
    o.Set(QStringLiteral("PERSONAL"), t(b.PERSONAL));
    o.Set(QStringLiteral("KKR"), t(b.KKR));
    o.Set(QStringLiteral("Konto"), t(b.Konto));
    o.Set(QStringLiteral("Suchbegriff"), t(b.Suchbegriff));
    o.Set(QStringLiteral("Betreff"), t(b.Betreff));
    o.Set(QStringLiteral("LinkBelArt"), t(b.LinkBelArt));
    o.Set(QStringLiteral("LinkBelNr"), t(b.LinkBelNr));
    o.Set(QStringLiteral("LinkBelDat"), t(b.LinkBelDat));
}

// New object of the class, filled and saved inside a bracket; on a database
// error the error box with vorgang and the log line, false.
template<typename Fuellen>
bool speichern(const QString &klasse, Fuellen fuellen, const QString &vorgang, const QString &tag,
               const QString &fehlerText, bool erstProtokoll = false)
{
    // Declared outside the try so the catch can close an object that New returned before filling
    // or saving threw.
    objectdb::DbObjectPtr o;
    try {
        // The bracket lives only inside the try, so it has already ended when the catch shows the
        // box and logs.
        cacheapi::DBKlammer klammer;
        o = cacheapi::Sitzungsdaten().CacheFactory->New(klasse);
        fuellen(*o);
        o->sys_Save();
    } catch (const objectdb::DbError &e) {
        cacheapi::ObjektSchliessen(o);
        // erstProtokoll only moves the log line before the error box (true) or after it (false);
        // both are always written on a database error.
        if (erstProtokoll) {
            globalVelmarisk::Protokoll(tag, fehlerText, e.Beschreibung());
        }
        cacheapi::CacheFehler(e, vorgang);
        if (!erstProtokoll) {
            globalVelmarisk::Protokoll(tag, fehlerText, e.Beschreibung());
        }
        return false;
    }
    // The success path closes the object too, after the bracket has ended.
    cacheapi::ObjektSchliessen(o);
    return true;
}

} // namespace

bool DruckauftragSchreiben(const Druckauftrag &a, const QString &tag)
{
    return speichern(
        QStringLiteral("FTL.RTFDrucken"),
        [&a](objectdb::DbObject &o) {
            belegSetzen(o, a.beleg);
            o.Set(QStringLiteral("Empf\u00e4ngerName"), t(a.EmpfaengerName));
            // An unset company (a letter) leaves the field untouched instead of writing an empty
            // text.
            if (a.EmpfaengerFirma) {
                o.Set(QStringLiteral("Empf\u00e4ngerFirma"), t(*a.EmpfaengerFirma));
            }
            o.Set(QStringLiteral("Empf\u00e4ngerNummer"), t(a.EmpfaengerNummer));
            o.Set(QStringLiteral("Doctype"), QStringLiteral("NTF"));
            o.Set(QStringLiteral("Seiten"), a.Seiten);
            // The Text stream is filled from the file at a.zipDatei, so the zip file has to exist
            // when this runs.
            o.Stream(QStringLiteral("Text")).FileRead(a.zipDatei);
        },
        QStringLiteral("Zwischenspeicher in DB f\u00fcr Briefdruck erstellen"), tag,
        QStringLiteral("\u00dcbergabe zum Archivsystem Fehler"));
}

// Date and time both come from the one zeitpunkt. Passing the same time as Belegnummer keeps the
// registration in step with the number. Firma of the Beleg is not copied.
globalVelmarisk::ArchivDokument Archivdaten(const Beleg &b, const QString &zipName, const QDateTime &zeitpunkt)
{
    globalVelmarisk::ArchivDokument d;
    d.BelegArt = b.BelegArt;
    d.BelegNummer = b.BelegNummer;
    d.Dokumentdatum = runtime::KurzesDatum(zeitpunkt.date());
    d.KKR = b.KKR;
    d.Konto = b.Konto;
    d.Dokumentstatus = globalVelmarisk::archivwert::Versendet;
    d.Dokumentzeit = runtime::Uhrzeit(zeitpunkt.time());
    d.Suchbegriff = b.Suchbegriff;
    d.DateiVorhanden = globalVelmarisk::archivwert::Nein;
    // The empty text, not a null one, for the same reason t() exists.
    d.Dateiname = QStringLiteral("");
    d.LinkBelArt = b.LinkBelArt;
    d.LinkBelNr = b.LinkBelNr;
    d.Betreff = b.Betreff;
    d.LinkBelDat = b.LinkBelDat;
    d.PERSONAL = b.PERSONAL;
    d.Dateityp = QStringLiteral("tif");
    d.Hauptdokument = globalVelmarisk::archivwert::Ja;
    d.Baust = b.Baust;
    d.Archivdatei = zipName;
    d.Doctype = QStringLiteral("NTF");
    d.Zusatzkennzeichen = globalVelmarisk::archivwert::Nein;
    return d;
}

namespace {
// Unlike belegSetzen, this writes the personnel code under "pers" and Betreff under "Text", adds
// Baust, and leaves out BelegArt and BelegNummer.
void faxsatzSetzen(objectdb::DbObject &o, const Faxsatz &s)
{
    const Beleg &b = s.beleg;
    o.Set(QStringLiteral("faxid"), t(s.faxid));
    o.Set(QStringLiteral("FIRMA"), t(b.Firma));
    o.Set(QStringLiteral("pers"), t(b.PERSONAL));
    o.Set(QStringLiteral("KKR"), t(b.KKR));
    o.Set(QStringLiteral("Konto"), t(b.Konto));
    o.Set(QStringLiteral("Suchbegriff"), t(b.Suchbegriff));
    o.Set(QStringLiteral("Text"), t(b.Betreff));
    o.Set(QStringLiteral("LinkBelArt"), t(b.LinkBelArt));
    o.Set(QStringLiteral("LinkBelNr"), t(b.LinkBelNr));
    o.Set(QStringLiteral("LinkBelDat"), t(b.LinkBelDat));
    o.Set(QStringLiteral("Baust"), t(b.Baust));
}
} // namespace

// Fixed step, tag and text. The log line goes in after the error box.
bool FaxsatzSchreiben(const Faxsatz &s)
{
    return speichern(
        QStringLiteral("FTL.Faxe"), [&s](objectdb::DbObject &o) { faxsatzSetzen(o, s); },
        QStringLiteral("Sende\u00fcberpr\u00fcfung Fax an Server \u00fcbergeben"), QStringLiteral("fmstart.faxsenden"),
        QStringLiteral("\u00fcbergabe nach FTL.Faxe Fehler"));
}

// Passes erstProtokoll true, so the log line is written before the error box.
bool FaxsatzSchreiben(const Faxsatz &s, const QString &vorgang, const QString &tag, const QString &fehlerText)
{
    return speichern(
        QStringLiteral("FTL.Faxe"), [&s](objectdb::DbObject &o) { faxsatzSetzen(o, s); }, vorgang, tag, fehlerText,
        true);
}

} // namespace versand
