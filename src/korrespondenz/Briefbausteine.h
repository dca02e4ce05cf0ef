#pragma once
// The RTF texts the main window builds for a letter: the letter head, the
// salutation and the signatures, the header/footer distances and the dial
// form of a fax number. Pure text work; the window fills in the values.

#include <QDate>
#include <QString>

#include <optional>

namespace Briefbausteine {

// The common start of every built RTF text (ends with one blank).
inline constexpr char RtfKopf[] =
    "{\\rtf1{\\fonttbl{\\f2\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1031\\pard\\plain\\f2\\fs24 ";

// A text from a box or the database as RTF that keeps the RTF around it
// well-formed. The result is plain ASCII:
//   - "\" followed by ASCII letters stays a control word ("\par", "\b"),
//     except "\bin", whose byte count would swallow the text after it;
//   - every other "\" becomes "\\", "{" and "}" become "\{" and "\}";
//   - characters of Windows-1252 above 127 become \'xx, all others \uN?
//     (N the signed 16-bit UTF-16 unit).
QString RtfText(const QString &text);

// A distance in centimetres ("H_Top", "F_Bottom") in twips: the text read as
// a German number, rounded to a whole number (halves to even), times 567.
// No value for text that is no number, a negative number or one from 58 up
// (the twips no longer fit 16 bits).
std::optional<int> AbstandTwips(const QString &zentimeter);

// The contact line of the head: only for the supplier circle "L" the
// second ":"-piece of the contact box's text (its whole text when that
// piece is empty); "" and "  " stand alone, anything else after "z.Hd. ".
QString KontaktZeile(const QString &kontoKreis, const QString &kontaktText);

struct Kopfdaten {
    QString kurzAnrede, name, kontaktZeile, strasse, plz, ort;
    QDate datum;
    QString kontoKreis, kontoNr, betreff;
};
// The letter head; the box texts pass through RtfText.
QString KopfRtf(const Kopfdaten &k);

// The salutation at the start of a text.
QString AnredeRtf(const QString &anrede);

struct Signaturdaten {
    QString personalName, abteilung, durchwahl, faxDurchwahl, eMailName;
    QString domain; // with its leading "@"
    QString vorwahl, nummer, faxGW, firmaName;
};
// The signature of the kind (0 fax, 1 letter, 2 mail); "" for another kind.
QString SignaturRtf(int art, const Signaturdaten &s);

// The dial form of a number already reduced to digits (KTWStandard::
// ZahlBereinigen): "0" gives the placeholder "FaxNummer"; a leading "0"
// followed by the own area code is removed. An empty area code removes
// nothing.
QString FaxnummerWaehlform(const QString &bereinigt, const QString &vorwahl);
inline constexpr char FaxnummerPlatzhalter[] = "FaxNummer";

} // namespace Briefbausteine
