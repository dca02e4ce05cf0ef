/*
 * Turns a fax job-state code or recipient-result code into its German text by using the code as an
 * index into one of two fixed tables. The code arrives as a QVariant, holding either a number or
 * its decimal text, and codeVon reduces it to a whole number. aus then looks that number up, and
 * anything outside the table yields "Unbekannter Code" followed by the raw value.
 */
#include "fax_mail/FacSysParameter.h"

#include <array>
#include <cmath>

namespace FacSysParameter {

namespace {

// Indexed by job state: entry n is the text of code n, in the same order as the Auftrag
// enumerators 0..7, so reordering entries changes what every state reads.
constexpr std::array<const char16_t *, 8> kStatus = {
    u"Senden", u"Erledigt",        u"Erledigt (Benutzerabbruch)", u"Erledigt (Fehler)",
    u"Warten", u"Sendeerlaubins?", u"Zustimmung Verweigert",      u"Warten auf Gegenstelle"};

// Indexed by recipient result 0..53. Entry 1 must stay the done text and entry 3 the
// telephone-error text, because ErgebnisErledigt and ErgebnisTelefonFehler point there.
constexpr std::array<const char16_t *, 54> kErgebnis = {u"Senden",
                                                        u"Erledigt",
                                                        u"Storniert",
                                                        u"Telefon Fehler",
                                                        u"Lokaler Fehler",
                                                        u"Entferntes Fax Fehler",
                                                        u"Inkompatibel",
                                                        u"Kein Fax",
                                                        u"File Fehler",
                                                        u"Belegt",
                                                        u"Zugriff Verweigert",
                                                        u"Unbekannt",
                                                        u"InvRemoteTX",
                                                        u"InvRemoteMsg",
                                                        u"Nicht Verbunden",
                                                        u"NoRemoteBFT",
                                                        u"Wiederholungsanzahl überschritten",
                                                        u"NoCommonBitRate",
                                                        u"Verbindungsabrruch nach der Seite",
                                                        u"Keine Rückantwort nach der Seite",
                                                        u"Gegenstelle Inkompatibel",
                                                        u"Kein Wählton",
                                                        u"InvRespnse",
                                                        u"Leitung belegt",
                                                        u"Leitung tot",
                                                        u"Kein Zweiter Wählton",
                                                        u"Timeout",
                                                        u"InvCmdAfterPage",
                                                        u"InvRemoteRX",
                                                        u"Missing Blocks",
                                                        u"ReceiveOverrun",
                                                        u"ReceiveUnderrun",
                                                        u"1stLineTimeout",
                                                        u"ScanLineTooLong",
                                                        u"Keine Antwort",
                                                        u"Abbruch",
                                                        u"SendTimeExpired",
                                                        u"Warten",
                                                        u"RouterSubmitted",
                                                        u"RouterPendingRemote",
                                                        u"RouterPendingCancel",
                                                        u"RouterPendingDelete",
                                                        u"InvFileFormat",
                                                        u"RendererNoAccess",
                                                        u"RendererFailure",
                                                        u"ImglibFailure",
                                                        u"Umwandlungsfehler",
                                                        u"Seiten Fehler",
                                                        u"EnvNoAccess",
                                                        u"Deckblattfehler",
                                                        u"Sendenerlaubnis?",
                                                        u"Zustimmung Verweigert",
                                                        u"BlackListed",
                                                        u"Last"};

// -1 when the value is no whole number.
qint64 codeVon(const QVariant &code)
{
    bool ok = false;
    qint64 n = -1;
    // Text codes are trimmed and parsed as a decimal integer: " 3 " gives 3, while "3.0" or "drei"
    // fail and give -1. A text like "-2" parses to -2, which aus then treats as out of range.
    if (code.typeId() == QMetaType::QString) {
        n = code.toString().trimmed().toLongLong(&ok);
    } else {
        const double d = code.toDouble(&ok);
        // Range first: converting a double outside qint64 is undefined.
        ok = ok && std::isfinite(d) && d >= 0 && d < 1e15 && d == std::trunc(d);
        // Only whole, non-negative values below 1e15 survive: 4.0 gives 4, while 4.5, -1 or
        // infinity give -1.
        n = ok ? static_cast<qint64>(d) : -1;
    }
    return ok ? n : -1;
}

// The table size N is deduced from the array, so both tables share this lookup and the bound check
// follows each table's length.
template<std::size_t N>
QString aus(const std::array<const char16_t *, N> &tabelle, const QVariant &code)
{
    const qint64 n = codeVon(code);
    // The bound check keeps n inside the table: with the 8-entry state table, code 7 is the last
    // text and 8 falls through to the fallback.
    if (n >= 0 && n < static_cast<qint64>(N)) {
        return QString::fromUtf16(tabelle[static_cast<std::size_t>(n)]);
    }
    // The fallback shows the code as given: result 60 reads "Unbekannter Code 60", and an empty or
    // invalid value reads "Unbekannter Code (leer)".
    const QString roh = code.toString().trimmed();
    return QStringLiteral("Unbekannter Code %1").arg(roh.isEmpty() ? QStringLiteral("(leer)") : roh);
}

} // namespace

QString StatusText(const QVariant &code) { return aus(kStatus, code); }
QString ErgebnisText(const QVariant &code) { return aus(kErgebnis, code); }

} // namespace FacSysParameter
