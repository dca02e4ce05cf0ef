/*
 * Implements the window-free steps of the fax checks: reading a user's open fax records from the
 * database, tying records to server messages by number, and judging whether a sent message is
 * done, under way or failed. It also formats times and sort keys, saves a message's documents to
 * the work directory, and builds the question text and the archive or resend records from a record
 * row. The functions keep no state of their own; they read the session, database, clock or fax
 * library as needed.
 */
#include "fax_mail/FaxPruefung.h"

#include "fax_mail/FacSysParameter.h"
#include "faxclient/FaxError.h"
#include "runtime/Deutsch.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace FaxPruefung {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

QList<FaxZeile> OffeneFaxeLesen(const QString &firma, const QString &personalcode)
{
    QList<FaxZeile> zeilen;
    // Errors pass to the caller, with the bracket closed.
    const cacheapi::DBKlammer klammer;
    auto rs =
        cacheapi::Sitzungsdaten().CacheFactory->ResultSet(QStringLiteral("FTL.Faxe"), QStringLiteral("OffeneFaxe"));
    // The query takes the company and the personnel code as its two parameters, in that order.
    rs->Execute({firma, personalcode});
    while (rs->Next()) {
        // A value as in the row before shares that row's string: the user,
        // the account circle and empty links repeat, and a table of tens of
        // thousands of rows then holds (and frees) few strings besides the
        // identifiers.
        const FaxZeile vorige = zeilen.isEmpty() ? FaxZeile() : zeilen.constLast();
        const auto spalte = [&rs](int i, const QString &vorher) {
            const QString wert = rs->GetData(i).toString();
            return wert == vorher ? vorher : wert;
        };
        // vorige was copied before this append; after it, constLast would be the new, still empty
        // row.
        FaxZeile &z = zeilen.emplaceBack();
        // Columns are read by their position in the query result, so the query's column order must
        // stay as used here.
        z.id = spalte(1, vorige.id);
        // The identifier is cut at its first dot, so nothing from the dot on reaches faxid; an
        // identifier without a dot is kept whole.
        const QString faxid = spalte(2, vorige.faxid);
        const qsizetype punkt = faxid.indexOf(QLatin1Char('.'));
        z.faxid = punkt < 0 ? faxid : faxid.left(punkt);
        z.Suchbegriff = spalte(3, vorige.Suchbegriff);
        z.KKR = spalte(4, vorige.KKR);
        z.Konto = spalte(5, vorige.Konto);
        z.Text = spalte(6, vorige.Text);
        z.pers = spalte(7, vorige.pers);
        z.LinkBelArt = spalte(8, vorige.LinkBelArt);
        z.LinkBelNr = spalte(9, vorige.LinkBelNr);
        z.LinkBelDat = spalte(10, vorige.LinkBelDat);
        z.Baust = spalte(12, vorige.Baust);
    }
    rs->Close();
    return zeilen;
}

std::optional<qint64> NachrichtenNummer(const QString &faxid)
{
    // Fewer than eight characters leave no room for the prefix, so no number is read; exactly
    // eight characters give an empty rest and thus 0.
    if (faxid.size() < 8) {
        return std::nullopt;
    }
    const QStringView rest = QStringView(faxid).mid(8).trimmed();
    qint64 nummer = 0;
    for (const QChar c : rest) {
        // Digits are read until the first non-digit, and reading also stops before a step that
        // could overflow qint64. For example, "xxxxxxxx12a4" gives 12, and an overly long run of
        // digits keeps the value read so far.
        if (!c.isDigit() || nummer > (std::numeric_limits<qint64>::max() - 9) / 10) {
            break;
        }
        nummer = nummer * 10 + c.digitValue();
    }
    return nummer;
}

QHash<qint64, int> NachrichtenIndex(const faxclient::FaxMessages &nachrichten)
{
    QHash<qint64, int> index;
    // Positions are stored from 1, as the fax library's collections count, so they can be passed
    // straight back to Item.
    index.reserve(nachrichten.Count());
    for (int i = 1; i <= nachrichten.Count(); ++i) {
        // Numbers are unique on the server; should one repeat, the first counts.
        index.insert(nachrichten.Item(i).Id(), i);
    }
    return index;
}

bool AuftragAbgeschlossen(int status)
{
    using namespace FacSysParameter;
    // States 0 (sending), 4 (waiting), 5 (awaiting send permission) and 7 (waiting for the remote
    // side) are not final and return false.
    return status == AuftragErledigt || status == AuftragBenutzerabbruch || status == AuftragFehler
        || status == AuftragVerweigert;
}

Befund Pruefen(const faxclient::FaxMessage &nachricht)
{
    if (nachricht.RecipientCount() < 1) {
        return Befund::Unterwegs;
    }
    // Only the first recipient is judged; later recipients of the same message do not change the
    // outcome.
    if (nachricht.Recipients().Item(1).TransmissionStatus() == FacSysParameter::ErgebnisErledigt) {
        return Befund::Erledigt;
    }
    // Whatever the recipient still reads ("Senden", "Warten", …): once the
    // job is finished nothing more comes, so it failed.
    return AuftragAbgeschlossen(nachricht.Status()) ? Befund::Gescheitert : Befund::Unterwegs;
}

QString ZeitText(const QDateTime &zeit) { return zeit.isValid() ? runtime::DatumZeitText(zeit) : QString(); }

DatumZeit Aufteilen(const QString &zeitText)
{
    // Only the first blank splits: "d t x" gives date "d" and time "t x", and a text without a
    // blank becomes the date with an empty time.
    const qsizetype blank = zeitText.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        return {zeitText, QString()};
    }
    return {zeitText.left(blank), zeitText.mid(blank + 1)};
}

namespace {
double serienwert(const QDateTime &zeit)
{
    static const QDate basis(1899, 12, 30);
    // Whole days plus the time of day as a fraction of 86,400,000 ms: one day after the base at
    // 06:00 gives 1.25.
    return double(basis.daysTo(zeit.date())) + zeit.time().msecsSinceStartOfDay() / 86400000.0;
}
} // namespace

QString Seriennummer(const QDateTime &zeit)
{
    if (!zeit.isValid()) {
        return QStringLiteral("0");
    }
    // Fixed notation with eight decimals, so 1.25 becomes "1.25000000".
    return QString::number(serienwert(zeit), 'f', 8);
}

double SeriennummerWert(const QDateTime &zeit)
{
    // Rounding to eight decimals makes this value equal to the number Seriennummer writes, so both
    // forms hold the same key.
    return zeit.isValid() ? std::round(serienwert(zeit) * 1e8) / 1e8 : 0.0;
}

QString Arbeitsverzeichnis()
{
    QString pfad =
        cacheapi::LeseParameter(QStringLiteral("FTL"), QStringLiteral("PFAD_PDF"), false, QVariant(), true).toString();
    // The "@" replacement happens before the emptiness test, and the test ignores surrounding
    // blanks, so a parameter of only blanks also falls back to the temporary directory.
    pfad.replace(QLatin1Char('@'), QLatin1Char('_'));
    // Without the parameter the files go to the temporary directory, not
    // into whatever directory the program was started in.
    return pfad.trimmed().isEmpty() ? runtime::TempVerzeichnis() : runtime::WindowsPfadAbbilden(pfad);
}

QStringList DateienLoeschen(const QString &verzeichnis, const QString &anfang)
{
    return runtime::EigeneDateienLoeschen(verzeichnis, anfang);
}

QString FehlerText(const runtime::Laufzeitfehler &fehler)
{
    return QString::number(fehler.Nummer()) + QStringLiteral(" ") + fehler.Beschreibung();
}

Gespeichert AnhaengeSpeichern(const faxclient::FaxMessage &nachricht, const QString &verzeichnis, const QString &basis,
                              bool eingang)
{
    const QString pfadBasis = runtime::PfadVerbinden(verzeichnis, basis);
    const faxclient::FaxAttachments anhaenge = nachricht.Attachments();
    // A received fax saves at most its first attachment; one without attachments saves nothing and
    // returns an empty list.
    const int anzahl = eingang ? std::min(anhaenge.Count(), 1) : anhaenge.Count();
    Gespeichert ergebnis;
    // A document that cannot be written is left out and named; it is not
    // counted, so nothing refers to a file that is not there.
    const auto speichern = [&](const QString &pfad, const std::function<void()> &schreiben) {
        try {
            schreiben();
            return true;
        } catch (const faxclient::FaxError &e) {
            globalVelmarisk::Protokoll(QStringLiteral("frmFaxHintergrund.AnhaengeSpeichern"),
                                       QStringLiteral("Dokument nicht gespeichert"),
                                       pfad + QStringLiteral(": ") + FehlerText(e));
            ergebnis.fehler << pfad + QStringLiteral(": ") + e.Beschreibung();
            return false;
        }
    };
    for (int k = 1; k <= anzahl; ++k) {
        // For example, basis "F" for a sent fax with two attachments writes F_1 and F_2, while a
        // received fax writes F itself with no suffix.
        const QString pfad = eingang ? pfadBasis : pfadBasis + QStringLiteral("_") + QString::number(k);
        if (speichern(pfad, [&] { anhaenge.Item(k).SaveToFile(pfad); })) {
            ergebnis.anhaenge << k;
        }
    }
    // The cover page is saved only for a sent fax that has a recipient and whose document count
    // differs from its attachment count; three documents against two attachments also writes F_C.
    if (!eingang && nachricht.DocumentCount() != anhaenge.Count() && nachricht.RecipientCount() >= 1) {
        const QString pfad = pfadBasis + QStringLiteral("_C");
        ergebnis.deckblatt = speichern(pfad, [&] { nachricht.Recipients().Item(1).SaveCoverPage(pfad); });
    }
    return ergebnis;
}

QString FehlerFrage(const FaxZeile &zeile, qint64 nachricht)
{
    // The reported error number is always the telephone-error result, whatever the recipient
    // returned; the message number and the row's subject, account circle, account and search term
    // fill the rest.
    const int status = FacSysParameter::ErgebnisTelefonFehler;
    return QStringLiteral("Fehler bei der Faxübermittlung!") + CRLF + QStringLiteral("Fehler #")
        + QString::number(status) + CRLF + QStringLiteral("Beschreibung : ") + FacSysParameter::ErgebnisText(status)
        + CRLF + QStringLiteral("Nachricht Nr.: ") + QString::number(nachricht) + CRLF + QStringLiteral("Betreff : ")
        + zeile.Text + QLatin1Char(' ') + zeile.KKR + zeile.Konto + CRLF + QStringLiteral("Suchbegriff : ")
        + zeile.Suchbegriff + CRLF + CRLF + QStringLiteral("Wollen Sie das Fax erneut senden?");
}

globalVelmarisk::ArchivDokument GescheitertesDokument(const FaxZeile &zeile, qint64 nachricht, const DatumZeit &wann,
                                                      const QString &dateiname, bool deckblatt, bool hauptdokument)
{
    globalVelmarisk::ArchivDokument d;
    d.BelegArt = QStringLiteral("FX");
    // The voucher number is the first eight characters of the old identifier followed by the
    // message number, so "xxxxxxxx" and 42 give "xxxxxxxx42".
    d.BelegNummer = zeile.faxid.left(8) + QString::number(nachricht);
    d.Dokumentdatum = wann.datum;
    d.Dokumentzeit = wann.zeit;
    d.KKR = zeile.KKR;
    d.Konto = zeile.Konto;
    d.Suchbegriff = zeile.Suchbegriff;
    d.Betreff = zeile.Text;
    d.PERSONAL = zeile.pers;
    d.Baust = zeile.Baust;
    d.Dokumentstatus = globalVelmarisk::archivwert::FaxFehler;
    d.DateiVorhanden = globalVelmarisk::archivwert::Ja;
    d.Dateiname = dateiname;
    // With a cover page, the link type and number hold a single blank instead of staying empty.
    d.LinkBelArt = deckblatt ? QStringLiteral(" ") : QString();
    d.LinkBelNr = deckblatt ? QStringLiteral(" ") : QString();
    d.LinkBelDat = QStringLiteral("0");
    d.Dateityp = QStringLiteral("tif");
    d.Hauptdokument = hauptdokument ? globalVelmarisk::archivwert::Ja : globalVelmarisk::archivwert::Nein;
    return d;
}

versand::Faxsatz NeuerFaxsatz(const FaxZeile &zeile, const QString &neueFaxid)
{
    versand::Faxsatz s;
    s.faxid = neueFaxid;
    // The company comes from the current session, not from the row.
    s.beleg.Firma = cacheapi::Sitzungsdaten().Firma;
    s.beleg.PERSONAL = zeile.pers;
    s.beleg.KKR = zeile.KKR;
    s.beleg.Konto = zeile.Konto;
    s.beleg.Suchbegriff = zeile.Suchbegriff;
    s.beleg.Betreff = zeile.Text;
    s.beleg.LinkBelArt = zeile.LinkBelArt;
    s.beleg.LinkBelNr = zeile.LinkBelNr;
    s.beleg.LinkBelDat = zeile.LinkBelDat;
    s.beleg.Baust = zeile.Baust;
    return s;
}

globalVelmarisk::ArchivDokument NeuGesendetesDokument(const FaxZeile &zeile, const QString &neueFaxid)
{
    globalVelmarisk::ArchivDokument d;
    d.BelegArt = QStringLiteral("FX");
    d.BelegNummer = neueFaxid;
    d.Dokumentdatum = runtime::KurzesDatum(runtime::Heute());
    d.Dokumentzeit = runtime::Uhrzeit(runtime::Zeit());
    d.Dokumentstatus = globalVelmarisk::archivwert::Versendet;
    d.DateiVorhanden = globalVelmarisk::archivwert::Nein;
    d.LinkBelArt = QStringLiteral("FX");
    // The new registration links back to the failed fax through its old identifier.
    d.LinkBelNr = zeile.faxid;
    d.Dateityp = QStringLiteral("tif");
    d.Hauptdokument = globalVelmarisk::archivwert::Ja;
    d.KKR = zeile.KKR;
    d.Konto = zeile.Konto;
    d.Suchbegriff = zeile.Suchbegriff;
    d.Betreff = zeile.Text;
    d.PERSONAL = zeile.pers;
    d.Baust = zeile.Baust;
    return d;
}

globalVelmarisk::ArchivDokument EmpfangenesDokument(qint64 nachricht, const DatumZeit &wann, const QString &status,
                                                    const QString &dateiname, const Belegverknuepfung &link)
{
    globalVelmarisk::ArchivDokument d;
    d.BelegArt = QStringLiteral("FX");
    // The voucher number uses today's date, not the transmission date passed in wann, followed by
    // the message number.
    d.BelegNummer = runtime::Heute().toString(QStringLiteral("yyyyMMdd")) + QString::number(nachricht);
    d.Dokumentdatum = wann.datum;
    d.Dokumentzeit = wann.zeit;
    d.KKR = link.KKR;
    d.Konto = link.Konto;
    d.Dokumentstatus = status;
    d.Suchbegriff = link.Suchbegriff;
    d.DateiVorhanden = globalVelmarisk::archivwert::Ja;
    d.Dateiname = dateiname;
    d.LinkBelArt = link.LinkBelArt;
    d.LinkBelNr = link.LinkBelNr;
    d.LinkBelDat = link.LinkBelDat;
    d.PERSONAL = link.PERSONAL;
    d.Dateityp = QStringLiteral("tif");
    d.Hauptdokument = globalVelmarisk::archivwert::Ja;
    d.Baust = link.Baust;
    return d;
}

} // namespace FaxPruefung
