/*
 * Builds the RTF pieces of a letter, fax or mail header, salutation and signature, plus the dial
 * form of fax numbers. RtfText escapes plain text for RTF but lets control words through; KopfRtf,
 * AnredeRtf and SignaturRtf place such texts after RtfKopf and end with a closing brace.
 * AbstandTwips converts a centimetre text to twips, and FaxnummerWaehlform strips the own area
 * code.
 */
#include "korrespondenz/Briefbausteine.h"

#include "runtime/Deutsch.h"
#include "runtime/Windows1252.h"

#include <cmath>

namespace Briefbausteine {

namespace {

// ASCII letters only, since RTF control words consist of these.
bool istBuchstabe(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

QString RtfText(const QString &text)
{
    QString aus;
    aus.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash followed by letters starts a control word: "\par" is copied as is and the
        // loop resumes after the word, where a following space or digit is copied as ordinary
        // text.
        if (c == QLatin1Char('\\')) {
            qsizetype ende = i + 1;
            while (ende < text.size() && istBuchstabe(text.at(ende))) {
                ++ende;
            }
            const QStringView wort = QStringView(text).mid(i + 1, ende - i - 1);
            // The word "bin" would make an RTF reader take the following bytes as binary data. So
            // "\bin", like a backslash with no letters after it such as "\5", gets an escaped
            // backslash, and the letters are then copied as text.
            if (!wort.isEmpty() && wort != QLatin1String("bin")) {
                aus += QLatin1Char('\\');
                aus += wort;
                i = ende - 1;
            } else {
                aus += QLatin1String("\\\\");
            }
        } else if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
            aus += QLatin1Char('\\');
            aus += c;
        } else if (c.unicode() < 0x80) {
            aus += c;
        } else if (const int b = runtime::nachWindows1252(c.unicode()); b >= 0) {
            aus += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
        } else {
            aus += QStringLiteral("\\u%1?").arg(static_cast<qint16>(c.unicode()));
        }
    }
    return aus;
}

std::optional<int> AbstandTwips(const QString &zentimeter)
{
    bool ok = false;
    // Text that is not a finite number gives no result.
    const double wert = runtime::ZahlAusText(zentimeter.trimmed(), &ok);
    if (!ok || !std::isfinite(wert)) {
        return std::nullopt;
    }
    // Whole numbers as the platform rounds them: halves to the even number.
    const double ganz =
        wert - std::floor(wert) == 0.5 && std::fmod(std::floor(wert), 2.0) == 0.0 ? std::floor(wert) : std::round(wert);
    // Negative values and anything above 57 cm give no result, since 57 × 567 = 32319 fits within
    // 32767 but 58 × 567 does not.
    if (ganz < 0 || ganz * 567 > 32767) {
        return std::nullopt;
    }
    return static_cast<int>(ganz) * 567;
}

QString KontaktZeile(const QString &kontoKreis, const QString &kontaktText)
{
    // Only accounts in circle "L" get a contact line.
    if (kontoKreis != QLatin1String("L")) {
        return QString();
    }
    // Field 1 of an entry "A : B : fax" is the contact name, spaces included; text without such a
    // field is taken whole.
    QString kontakt = kontaktText.section(QLatin1Char(':'), 1, 1);
    if (kontakt.isEmpty()) {
        kontakt = kontaktText;
    }
    // Empty text or two spaces are returned without the prefix, so the line stays blank.
    if (kontakt.isEmpty() || kontakt == QLatin1String("  ")) {
        return kontakt;
    }
    return QStringLiteral("z.Hd. ") + kontakt;
}

QString KopfRtf(const Kopfdaten &k)
{
    QString rtf = QLatin1String(RtfKopf);
    rtf += RtfText(k.kurzAnrede) + QLatin1String("\\par ");
    rtf += RtfText(k.name) + QLatin1String("\\par ");
    rtf += RtfText(k.kontaktZeile) + QLatin1String("\\par ");
    rtf += RtfText(k.strasse) + QLatin1String("\\par ");
    // Postcode and town share one line; a right-aligned tab stop at 9355 twips then puts the long
    // date at the right edge.
    rtf += RtfText(k.plz) + QLatin1String("  ") + RtfText(k.ort);
    rtf += QLatin1String("\\tqr\\tx9355\\tab ") + RtfText(runtime::LangesDatum(k.datum)) + QLatin1String("\\par ");
    // Account circle and number are set in smaller type (\fs18, 9 pt), then the size returns to 12
    // pt.
    rtf += QLatin1String("\\tab\\fs18 (") + RtfText(k.kontoKreis) + RtfText(k.kontoNr)
        + QLatin1String(")\\fs24\\par\\par\\par");
    // The subject is bold inside its own group, so the bold ends with it.
    rtf += QLatin1String("{\\b\\fs24 ") + RtfText(k.betreff) + QLatin1String("\\par\\par\\par\\par}");
    rtf += QLatin1String(" }");
    return rtf;
}

QString AnredeRtf(const QString &anrede)
{
    return QLatin1String(RtfKopf) + RtfText(anrede) + QLatin1String(" \\par\\par\\par }");
}

QString SignaturRtf(int art, const Signaturdaten &s)
{
    // Example: vorwahl "561", nummer "12345" and durchwahl "20" give "Tel.: 0561/12345-20"; the
    // fax number puts faxGW and faxDurchwahl straight after the dash.
    const QString t = QLatin1Char('0') + s.vorwahl + QLatin1Char('/') + s.nummer;
    const QString kontakt = QLatin1String("Tel.: ") + RtfText(t) + QLatin1Char('-') + RtfText(s.durchwahl)
        + QLatin1String("  Fax.: ") + RtfText(t) + QLatin1Char('-') + RtfText(s.faxGW) + RtfText(s.faxDurchwahl)
        + QLatin1String(" \\par E-Mail: ") + RtfText(s.eMailName) + RtfText(s.domain);
    const QString name = RtfText(s.personalName);
    const QString abteilung = RtfText(s.abteilung);
    switch (art) {
    case 0:
        return QLatin1String(RtfKopf) + QLatin1String("\\par ") + name + QLatin1String(" (") + abteilung
            + QLatin1String(")\\par") + QLatin1String("(Keine Unterschrift da elektronisch erstellt)}");
    case 1:
        return QLatin1String(RtfKopf) + QLatin1String("\\par\\par\\par\\par ") + name + QLatin1String("\\par")
            + QLatin1Char('(') + abteilung + QLatin1String(")\\par\\fs20 ") + kontakt + QLatin1String(" }");
    case 2:
        return QLatin1String(RtfKopf) + QLatin1String(" \\par ") + name + QLatin1String(" (") + abteilung
            + QLatin1String(") \\par ") + QLatin1String("-- \\par ") + RtfText(s.firmaName)
            + QLatin1String(" \\par\\fs24 ") + kontakt + QLatin1String(" Internet: www.") + RtfText(s.domain.mid(1))
            + QLatin1String(" }");
    // Any other art gives an empty string.
    default:
        return QString();
    }
}

QString FaxnummerWaehlform(const QString &bereinigt, const QString &vorwahl)
{
    if (bereinigt == QLatin1String("0")) {
        return QLatin1String(FaxnummerPlatzhalter);
    }
    const QString eigene = QLatin1Char('0') + vorwahl;
    // An empty area code strips nothing. Otherwise "0" plus the code is removed from the start:
    // with "561", "0561123456" becomes "123456" and "030123" stays as it is.
    if (!vorwahl.isEmpty() && bereinigt.startsWith(eigene)) {
        return bereinigt.mid(eigene.size());
    }
    return bereinigt;
}

} // namespace Briefbausteine
