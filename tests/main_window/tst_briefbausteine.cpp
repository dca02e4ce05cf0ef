// The texts the main window builds for a letter, without window or database:
// the RTF of boxes, the letter head, salutation and signatures, the
// header/footer distances and the dial form of fax numbers.
#include "TestMain.h"
#include "korrespondenz/Briefbausteine.h"
#include "session/KTWStandard.h"
#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Briefbausteine;

namespace {
// The start of every whole RTF text built here; each expected text below is H followed by the body
// and the closing brace.
const QString H = QLatin1String(RtfKopf);

// The plain text the editor's reader makes of an RTF text.
QString Klartext(const QString &rtf)
{
    // Reads the RTF with the editor's own reader into a fresh document. RTF the reader rejects
    // yields "<kein RTF>", which no expectation contains, so malformed output fails the checks
    // instead of passing.
    QTextDocument doc;
    QTextCursor c(&doc);
    const auto e = textcontrol::rtfEinfuegen(c, textcontrol::rtfBytes(rtf));
    return e.ok ? doc.toPlainText() : QStringLiteral("<kein RTF>");
}
} // namespace

class TstBriefbausteine : public QObject
{
    Q_OBJECT
private slots:
    void rtfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rtf");
        QTest::newRow("plain") << "Hauptstraße 12"
                               << "Hauptstra\\'dfe 12";
        QTest::newRow("umlauts") << "Müller Öl Ärger"
                                 << "M\\'fcller \\'d6l \\'c4rger";
        QTest::newRow("euro and quotes") << "\"Bau\" 5€"
                                         << "\"Bau\" 5\\'80";
        QTest::newRow("outside 1252") << QString::fromUtf8("Łódź") << "\\u321?\\'f3d\\u378?";
        QTest::newRow("braces") << "Firma {Neu}"
                                << "Firma \\{Neu\\}";
        QTest::newRow("control words kept") << "Betreff\\par \\par Zeile"
                                            << "Betreff\\par \\par Zeile";
        QTest::newRow("lone backslash") << "C:\\ 5\\"
                                        << "C:\\\\ 5\\\\";
        // An escaped brace in the input is not kept as a control symbol: its backslash is doubled
        // and the brace escaped again, giving three backslashes before each brace.
        QTest::newRow("control symbol escaped") << "a\\{b\\}"
                                                << "a\\\\\\{b\\\\\\}";
        // \bin is treated like a lone backslash, and the closing braces are escaped, so they
        // cannot close RTF groups.
        QTest::newRow("bin not kept") << "\\bin9 }}"
                                      << "\\\\bin9 \\}\\}";
    }
    void rtfText()
    {
        QFETCH(QString, text);
        QFETCH(QString, rtf);
        QCOMPARE(RtfText(text), rtf);
    }

    // Whatever a box holds, the head stays one well-formed document whose
    // text shows the box's characters.
    void kopfBleibtWohlgeformt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sichtbar");
        // Each name holds something raw RTF would misread: an unbalanced opening brace, closing
        // braces that would end the document early, or backslashes that would start control words.
        QTest::newRow("brace") << "Bau {GmbH"
                               << "Bau {GmbH";
        QTest::newRow("closing braces") << "}} Ende"
                                        << "}} Ende";
        QTest::newRow("backslash") << "A\\ B\\"
                                   << "A\\ B\\";
        QTest::newRow("umlauts") << "Weiß & Söhne"
                                 << "Weiß & Söhne";
    }
    // Besides the name, the subject and the German long date with weekday must survive the
    // reading, which shows the rest of the head was not swallowed.
    void kopfBleibtWohlgeformt()
    {
        QFETCH(QString, name);
        QFETCH(QString, sichtbar);
        Kopfdaten k;
        k.name = name;
        k.datum = QDate(2003, 5, 1);
        k.betreff = QStringLiteral("Angebot");
        const QString text = Klartext(KopfRtf(k));
        QVERIFY2(text.contains(sichtbar), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Angebot")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Donnerstag, 1. Mai 2003")), qPrintable(text));
    }

    // The expected head runs: short salutation, name, contact line, street, then postcode and town
    // with a right tab stop at 9355 twips for the date. After that come the account circle and
    // number at \fs18 (half points, so 9 pt), three empty lines and the subject in bold.
    void kopfRtf()
    {
        Kopfdaten k;
        k.kurzAnrede = QStringLiteral("Firma");
        k.name = QStringLiteral("Kalkwerk Süd AG");
        // For circle "L" and a contact of three pieces separated by " : ", the line is "z.Hd. "
        // followed by the middle piece with its surrounding blanks, hence the two blanks after
        // "z.Hd.".
        k.kontaktZeile = KontaktZeile(QStringLiteral("L"), QStringLiteral("Verkauf : Monika Süßmuth : 0538270129"));
        k.strasse = QStringLiteral("Steinbruchweg 1");
        k.plz = QStringLiteral("37581");
        k.ort = QStringLiteral("Bad Gandersheim");
        k.datum = QDate(2003, 5, 1);
        k.kontoKreis = QStringLiteral("L");
        k.kontoNr = QStringLiteral("70002");
        // The subject's own "\par" control words pass through unescaped.
        k.betreff = QStringLiteral("Ihr Angebot\\par \\par vom 30. April");
        QCOMPARE(KopfRtf(k),
                 H
                     + "Firma\\par Kalkwerk S\\'fcd AG\\par z.Hd.  Monika S\\'fc\\'dfmuth \\par Steinbruchweg 1\\par "
                       "37581  Bad Gandersheim\\tqr\\tx9355\\tab Donnerstag, 1. Mai 2003\\par \\tab\\fs18 (L70002)"
                       "\\fs24\\par\\par\\par{\\b\\fs24 Ihr Angebot\\par \\par vom 30. April\\par\\par\\par\\par} }");
        // A customer letter without contact, account or subject: the empty
        // contact line still leaves its line.
        Kopfdaten leer;
        // With only the date and the circle set, every empty field still yields its "\par", so the
        // date stays on the fifth line and the account part shrinks to "(K)".
        leer.datum = QDate(2026, 3, 3);
        leer.kontoKreis = QStringLiteral("K");
        QCOMPARE(KopfRtf(leer),
                 H
                     + "\\par \\par \\par \\par   \\tqr\\tx9355\\tab Dienstag, 3. M\\'e4rz 2026\\par "
                       "\\tab\\fs18 (K)\\fs24\\par\\par\\par{\\b\\fs24 \\par\\par\\par\\par} }");
        // Splitting the plain text at line ends shows that the escapes read back as the original
        // characters and that each \par becomes one line break.
        QCOMPARE(Klartext(KopfRtf(k)).split(QLatin1Char('\n')).mid(0, 4),
                 QStringList({"Firma", "Kalkwerk Süd AG", "z.Hd.  Monika Süßmuth ", "Steinbruchweg 1"}));
    }

    // Circle "K" never gets a contact line. For "L", an entry "x : y : z" gives "z.Hd. " plus " y
    // ", and any other text is prefixed with "z.Hd. ". An empty text and a text of blanks come
    // back unchanged.
    void kontaktZeile_data()
    {
        QTest::addColumn<QString>("kreis");
        QTest::addColumn<QString>("kontakt");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("customer") << "K"
                                  << "Herr : Hans Müller : 123456"
                                  << "";
        QTest::newRow("supplier entry") << "L"
                                        << "a : b : c"
                                        << "z.Hd.  b ";
        QTest::newRow("typed by hand") << "L"
                                       << "Frau Jäger"
                                       << "z.Hd. Frau Jäger";
        QTest::newRow("empty") << "L"
                               << ""
                               << "";
        QTest::newRow("two blanks") << "L"
                                    << "  "
                                    << "  ";
        // "a :" has no second separator, so it counts as typed by hand and is kept whole.
        QTest::newRow("empty second piece") << "L"
                                            << "a :"
                                            << "z.Hd. a :";
    }
    void kontaktZeile()
    {
        QFETCH(QString, kreis);
        QFETCH(QString, kontakt);
        QFETCH(QString, zeile);
        QCOMPARE(KontaktZeile(kreis, kontakt), zeile);
    }

    // AbstandTwips reads centimetres written with a decimal comma, rounds to whole centimetres
    // with halves going to the even number, and multiplies by 567. So "2,2" gives 2 × 567 = 1134,
    // "2,5" also rounds to 2, and "3,5" gives 4 × 567 = 2268.
    void abstand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("twips");
        QTest::newRow("5") << "5" << 2835;
        QTest::newRow("2,2") << "2,2" << 1134;
        QTest::newRow("2,5 to even") << "2,5" << 1134;
        QTest::newRow("3,5 to even") << "3,5" << 2268;
        // 57 × 567 = 32319 is accepted but 58 × 567 = 32886 is not, so "58" and "57,6", which
        // rounds to 58, give no value.
        QTest::newRow("57 fits") << "57" << 32319;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("abc") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("58 overflows") << "58" << -1;
        QTest::newRow("57,6 rounds to 58") << "57,6" << -1;
        // A negative value, text that is no number, an empty text and a value far beyond the limit
        // all give no value; value_or(-1) turns that into -1 for the comparison.
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("huge") << "1e300" << -1;
    }
    void abstand()
    {
        QFETCH(QString, text);
        QFETCH(int, twips);
        QCOMPARE(AbstandTwips(text).value_or(-1), twips);
    }

    // Separators such as blanks, "/", "-" and brackets vanish. A number that starts with "0" plus
    // the own area code loses both, e.g. "05121/123456" with area code 5121 becomes "123456";
    // other numbers keep their leading zero.
    void faxnummer_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("vorwahl");
        QTest::addColumn<QString>("waehlform");
        QTest::newRow("own area code") << "012 34-5"
                                       << "12"
                                       << "345";
        // "0043 1 23" does not start with "012", so nothing is stripped.
        QTest::newRow("foreign") << "0043 1 23"
                                 << "12"
                                 << "0043123";
        QTest::newRow("slash") << "05121/123456"
                               << "5121"
                               << "123456";
        QTest::newRow("brackets") << "(05121) 77 88 90"
                                  << "5121"
                                  << "778890";
        QTest::newRow("other area") << "0511 / 98 76 54"
                                    << "5121"
                                    << "0511987654";
        QTest::newRow("extension") << "05382/70-0"
                                   << "5121"
                                   << "05382700";
        // A bare "0" and an empty number give the text "FaxNummer", not an empty string. Text
        // without digits, and the placeholder text after a blank, both give an empty string.
        QTest::newRow("zero") << "0"
                              << "5121"
                              << "FaxNummer";
        QTest::newRow("empty") << ""
                               << "5121"
                               << "FaxNummer";
        QTest::newRow("no digits") << "abc"
                                   << "5121"
                                   << "";
        QTest::newRow("placeholder piece") << " FaxNummer"
                                           << "5121"
                                           << "";
        // With an empty area code the leading zero stays and nothing is stripped.
        QTest::newRow("empty area code strips nothing") << "0511/4711"
                                                        << ""
                                                        << "05114711";
    }
    void faxnummer()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, vorwahl);
        QFETCH(QString, waehlform);
        // The expectations hold for ZahlBereinigen followed by FaxnummerWaehlform, so a change to
        // either one shows here.
        QCOMPARE(FaxnummerWaehlform(KTWStandard::ZahlBereinigen(nummer), vorwahl), waehlform);
    }

    void anredeUndSignaturen()
    {
        // The salutation is followed by a blank and three "\par".
        QCOMPARE(AnredeRtf(QStringLiteral("Sehr geehrter Herr Müller,")),
                 H + "Sehr geehrter Herr M\\'fcller, \\par\\par\\par }");
        Signaturdaten s;
        s.personalName = QStringLiteral("Jörg Brandt");
        s.abteilung = QStringLiteral("Verkauf");
        s.durchwahl = QStringLiteral("231");
        s.faxDurchwahl = QStringLiteral("232");
        s.eMailName = QStringLiteral("j.brandt");
        s.domain = QStringLiteral("@uerma-baustoffe.de");
        s.vorwahl = QStringLiteral("5121");
        s.nummer = QStringLiteral("8830");
        s.faxGW = QStringLiteral("88");
        s.firmaName = QStringLiteral("--- ÜRMA - Brennholm ---");
        // Kind 0 is one line with the name and the department in brackets, then a note that there
        // is no handwritten signature.
        QCOMPARE(SignaturRtf(0, s),
                 H + "\\par J\\'f6rg Brandt (Verkauf)\\par(Keine Unterschrift da elektronisch erstellt)}");
        // Kind 1 sets the contact lines at \fs20. The phone is "0" + area code + "/" + number +
        // "-" + extension. The fax joins the fax base and the fax extension: "8830-" + "88" +
        // "232".
        QCOMPARE(SignaturRtf(1, s),
                 H
                     + "\\par\\par\\par\\par J\\'f6rg Brandt\\par(Verkauf)\\par\\fs20 Tel.: "
                       "05121/8830-231  Fax.: 05121/8830-88232 \\par E-Mail: "
                       "j.brandt@uerma-baustoffe.de }");
        QCOMPARE(SignaturRtf(2, s),
                 H
                     + " \\par J\\'f6rg Brandt (Verkauf) \\par -- \\par --- \\'dcRMA - Brennholm "
                       "--- \\par\\fs24 Tel.: 05121/8830-231  Fax.: 05121/8830-88232 \\par E-Mail: "
                       "j.brandt@uerma-baustoffe.de Internet: www.uerma-baustoffe.de }");
        s.domain.clear();
        QVERIFY(SignaturRtf(2, s).endsWith(QLatin1String("E-Mail: j.brandt Internet: www. }")));
        // Kind 3 yields an empty string.
        QCOMPARE(SignaturRtf(3, s), QString());
    }
};

VELMARISK_TEST_MAIN(TstBriefbausteine)
#include "tst_briefbausteine.moc"
