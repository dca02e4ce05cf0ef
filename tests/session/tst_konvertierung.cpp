/*
 * Table-driven checks of the text helpers the session code uses: field extraction by separator,
 * search-and-replace, the character conversions named by a mode string, seven-digit date numbers,
 * self-inverse password scrambling, text selection in a line edit, number clean-up and the tail
 * after a last separator. Each _data slot lists rows of input and expected output, and the
 * matching slot fetches one row and compares a single call against it. The password scrambling is
 * checked twice: as a round trip on Unicode text, and through the system's Windows-1252 codec as a
 * fixed operation on bytes.
 */
#include "TestMain.h"
#include "session/KTWStandard.h"
#include "session/Konvertierung.h"
#include "session_forms/Textmarkierung.h"

#include <QLineEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace cacheapi;

class TstKonvertierung : public QObject
{
    Q_OBJECT
private slots:
    // Field numbers count from 1. The default is returned when the field is empty, lies past the
    // end or the number is 0; for example "a..c" split on "." gives "leer" for field 2 but "c" for
    // field 3.
    void piece_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("vorgabe");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("code") << "10|Baustoffe"
                              << "|" << 1 << ""
                              << "10";
        QTest::newRow("name") << "10|Baustoffe"
                              << "|" << 2 << ""
                              << "Baustoffe";
        QTest::newRow("dahinter leer") << "10|Baustoffe"
                                       << "|" << 3 << ""
                                       << "";
        QTest::newRow("dahinter vorgabe") << "10|Baustoffe"
                                          << "|" << 3 << "x"
                                          << "x";
        QTest::newRow("leeres stueck") << "a..c"
                                       << "." << 2 << "leer"
                                       << "leer";
        QTest::newRow("nach leerem") << "a..c"
                                     << "." << 3 << ""
                                     << "c";
        QTest::newRow("kommandozeile") << "1 2 MUE geheim srv 1972 TOLVAR"
                                       << " " << 4 << ""
                                       << "geheim";
        // With the two-character separator the text comes back whole as field 1.
        QTest::newRow("trenner zu lang") << "a||b"
                                         << "||" << 1 << ""
                                         << "a||b";
        QTest::newRow("nummer 0") << "a|b"
                                  << "|" << 0 << "v"
                                  << "v";
        // A number far past the field count yields the empty default instead of failing.
        QTest::newRow("weit hinten") << "a|b"
                                     << "|" << 100000 << ""
                                     << "";
        QTest::newRow("gravis") << "20030415`17"
                                << "`" << 2 << ""
                                << "17";
    }
    void piece()
    {
        QFETCH(QString, text);
        QFETCH(QString, trenner);
        QFETCH(int, nummer);
        QFETCH(QString, vorgabe);
        QFETCH(QString, erwartet);
        QCOMPARE(Piece(text, trenner, nummer, vorgabe), erwartet);
    }

    // Without ganz only the first characters of suche and ersatz count, so every a in "abcabc"
    // becomes x. With ganz, whole matches are replaced left to right without overlap, so "aaa"
    // with "aa" gives "ba".
    void ersetzen_data()
    {
        QTest::addColumn<QString>("quelle");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QString>("ersatz");
        QTest::addColumn<bool>("ganz");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("zwei @") << "fax@srv@01"
                                << "@"
                                << "_" << false << "fax_srv_01";
        QTest::newRow("nur erstes zeichen") << "abcabc"
                                            << "abc"
                                            << "xyz" << false << "xbcxbc";
        QTest::newRow("ganze texte") << "abcabc"
                                     << "abc"
                                     << "xyz" << true << "xyzxyz";
        QTest::newRow("ersatz leer") << "a-b"
                                     << "-"
                                     << "" << false << "ab";
        // Replaced text is not searched again: each a becomes aa once, and the loop ends.
        QTest::newRow("ganz verlaengernd") << "aaa"
                                           << "a"
                                           << "aa" << true << "aaaaaa";
        // An empty search string leaves the source unchanged.
        QTest::newRow("suche leer") << "abc"
                                    << ""
                                    << "x" << false << "abc";
        QTest::newRow("ueberlappend") << "aaa"
                                      << "aa"
                                      << "b" << true << "ba";
    }
    void ersetzen()
    {
        QFETCH(QString, quelle);
        QFETCH(QString, suche);
        QFETCH(QString, ersatz);
        QFETCH(bool, ganz);
        QFETCH(QString, erwartet);
        QCOMPARE(Ersetzen(quelle, suche, ersatz, ganz), erwartet);
    }

    // The mode picks a character table and gross upper-cases the result; an unknown mode applies
    // only gross.
    void umwandeln_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<bool>("gross");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("tolvar anzeige") << "M}ller Bauma~ GmbH"
                                        << "TOLVAR" << false << "Müller Baumaß GmbH";
        QTest::newRow("tolvar alle") << "[\\]{|}~õ"
                                     << "TOLVAR" << false << "ÄÖÜäöüß§";
        // TOLVARSUCHE spells umlauts and ß out as two letters before upper-casing, so ä becomes AE
        // and ß becomes SS.
        QTest::newRow("suche") << "Gärtner straße"
                               << "TOLVARSUCHE" << true << "GAERTNER STRASSE";
        QTest::newRow("suche ohne gross") << "Öl"
                                          << "TOLVARSUCHE" << false << "OEl";
        // GUITOLVAR maps in the direction opposite to TOLVAR, as ü to } and § to õ in this row.
        QTest::newRow("guitolvar") << "Müller § 3"
                                   << "GUITOLVAR" << false << "M}ller õ 3";
        // RTF writes each umlaut as backslash, apostrophe and two hex digits; the rows fix the
        // exact digits, including their case.
        QTest::newRow("rtf") << "äöüßÄÖÜ"
                             << "RTF" << false << "\\'e4\\'f6\\'fc\\'df\\'C4\\'d6\\'dc";
        QTest::newRow("rtf gross") << "ä"
                                   << "RTF" << true << "\\'C4";
        QTest::newRow("unbekannt") << "abc"
                                   << "XYZ" << true << "ABC";
        // With no mode and gross set, ß is kept and not widened to SS.
        QTest::newRow("ss bleibt") << "ß"
                                   << "" << true << "ß";
    }
    void umwandeln()
    {
        QFETCH(QString, text);
        QFETCH(QString, modus);
        QFETCH(bool, gross);
        QFETCH(QString, erwartet);
        QCOMPARE(Umwandeln(text, modus, gross), erwartet);
    }

    void tolvarDatum()
    {
        // The number is the year minus 1900 followed by month and day. 2003 gives 103, so
        // 15.04.2003 becomes 1030415, while 1999 gives 99 and only six digits.
        QCOMPARE(DatumZuZahl(QDate(2003, 4, 15)), QStringLiteral("1030415"));
        QCOMPARE(DatumZuZahl(QDate(1999, 1, 5)), QStringLiteral("990105"));
        QCOMPARE(DatumZuZahl(QStringLiteral("15.04.2003")), QStringLiteral("1030415"));
        QCOMPARE(DatumZuZahl(QDateTime(QDate(2026, 12, 16), QTime(10, 0))), QStringLiteral("1261216"));
        QCOMPARE(DatumAusZahl(QStringLiteral("1030415")), QDate(2003, 4, 15));
        QCOMPARE(DatumAusZahl(QStringLiteral("990105")), QDate(1999, 1, 5));
        // Leading spaces and trailing non-digits are ignored when a number is read back.
        QCOMPARE(DatumAusZahl(QStringLiteral(" 1030415xyz")), QDate(2003, 4, 15));
        // Each of these counts as no date and gives an empty string, including the numbers 1 and
        // -1, the day 31.12.1899 and the empty mask text.
        for (const QVariant &leer : {QVariant(QStringLiteral("  .  .")), QVariant(-1), QVariant(1), QVariant(1.0),
                                     QVariant(QDate(1899, 12, 31)), QVariant(), QVariant(QStringLiteral(""))}) {
            QCOMPARE(DatumZuZahl(leer), QString());
        }
        QCOMPARE(DatumZuZahl(QVariant(37726.0)), QStringLiteral("1030415")); // serial of 15.04.2003
        // not a calendar date, garbage, overflow: no date, no crash
        for (const char *t : {"1031345", "", "abc", "-1030415", "99999999999999999999"}) {
            // Month 13, empty text, a sign and a value too large to convert all give a null date.
            QVERIFY(DatumAusZahl(QString::fromLatin1(t)).isNull());
        }
        // Stepping 97 days at a time walks through varied days and months across two centuries;
        // every date must survive the trip to a number and back.
        for (QDate d = QDate(1910, 1, 1); d < QDate(2100, 1, 1); d = d.addDays(97)) {
            QCOMPARE(DatumAusZahl(DatumZuZahl(d)), d);
        }
    }

    void passwortCodieren()
    {
        const QStringList texte{QStringLiteral("geheim"), QStringLiteral("Päßwört€1!"), QString(),
                                QString(300, QLatin1Char('x'))};
        for (const QString &t : texte) {
            const QString c = PasswortCodieren(t);
            // The scrambled text keeps its length, and scrambling it again restores the input, so
            // one function both encodes and decodes.
            QCOMPARE(c.size(), t.size());
            QCOMPARE(PasswortCodieren(c), t);
            if (!t.isEmpty()) {
                // Non-empty text must come out changed.
                QVERIFY(c != t);
            }
        }
        // every 8-bit value survives the round trip
        QString alle;
        // Code 0 is left out. Each of 1 to 255 is scrambled on its own and the pieces joined, then
        // all are unscrambled in one call.
        for (int b = 1; b < 256; ++b) {
            alle += PasswortCodieren(QString(QChar(b)));
        }
        QCOMPARE(PasswortCodieren(alle).size(), 255);
        QString erwartet;
        for (int b = 1; b < 256; ++b) {
            erwartet += QChar(b);
        }
        QCOMPARE(PasswortCodieren(alle), erwartet);
    }

    // Values the old program stored: each code page character becomes the
    // character of its byte combined with one fixed key. Checked against the
    // system's own Windows-1252 (ICU), not the program's table.
    void passwortCodierenUeberDieCodepage()
    {
        QStringDecoder dekodierer("windows-1252");
        QStringEncoder kodierer("windows-1252");
        QVERIFY2(dekodierer.isValid() && kodierer.isValid(), "Windows-1252 fehlt im System");
        QByteArray bytes;
        for (int b = 1; b < 256; ++b) {
            bytes.append(char(b));
        }
        const QString seite = dekodierer.decode(bytes);
        QCOMPARE(seite.size(), 255);
        QCOMPARE(seite.at(0x80 - 1), QChar(0x20AC)); // the euro sign, not U+0080

        const QString verwuerfelt = PasswortCodieren(seite);
        const QByteArray alsBytes = kodierer.encode(verwuerfelt);
        QVERIFY(!kodierer.hasError()); // scrambled text stays on the code page
        QCOMPARE(alsBytes.size(), 255);
        // Byte 1 scrambles to 1 combined with the key, so combining the first output byte with 1
        // recovers the key; every other byte is then checked against it.
        const int schluessel = quint8(alsBytes.at(0)) ^ 1;
        QVERIFY(schluessel != 0);
        for (int b = 1; b < 256; ++b) {
            QCOMPARE(int(quint8(alsBytes.at(b - 1))), b ^ schluessel);
        }
        QCOMPARE(PasswortCodieren(verwuerfelt), seite);

        // Characters the code page lacks survive as well.
        for (const QString &t : {QStringLiteral("Łódź Ω ć"), QStringLiteral("a\u0080b\u009Fc\u0096"),
                                 QString::fromUtf8("Zeichen \xF0\x9F\x94\x91 1")}) {
            QCOMPARE(PasswortCodieren(PasswortCodieren(t)), t);
        }
    }

    void textMarkieren()
    {
        QLineEdit feld(QStringLiteral("12345"));
        feld.setCursorPosition(2);
        // Marking selects the whole text from position 0, whatever the cursor held before; a null
        // field must be accepted too.
        TextMarkieren(&feld, true);
        QCOMPARE(feld.selectionStart(), 0);
        QCOMPARE(feld.selectedText(), QStringLiteral("12345"));
        TextMarkieren(nullptr);
    }

    // Digits are kept together with a leading minus, the first comma and a trailing percent sign,
    // and all else is dropped; for example "-12,3,4%" gives "-12,34%". Empty input gives "0", but
    // input with nothing to keep gives an empty string.
    void zahlBereinigen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("faxnummer") << "+49 (0711) 123/45-67"
                                   << "4907111234567";
        QTest::newRow("betrag") << "-12,3,4%"
                                << "-12,34%";
        QTest::newRow("leer") << ""
                              << "0";
        QTest::newRow("nichts behalten") << "abc"
                                         << "";
        QTest::newRow("minus innen") << "1-2"
                                     << "12";
        QTest::newRow("prozent innen") << "1%2"
                                       << "12";
        QTest::newRow("datum") << "15.04.2003"
                               << "15042003";
    }
    void zahlBereinigen()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(KTWStandard::ZahlBereinigen(text), erwartet);
    }

    // LetzterTeil returns the text after the last separator, spaces included. With no separator,
    // or with one at the end, the result is empty. The 40000-character row checks long input.
    void letzterTeil()
    {
        using KTWStandard::LetzterTeil;
        QCOMPARE(LetzterTeil(QStringLiteral("Posteingang - Thunderbird - Mail"), QStringLiteral("-")),
                 QStringLiteral(" Mail"));
        QCOMPARE(LetzterTeil(QStringLiteral("ohne"), QStringLiteral("-")), QString());
        QCOMPARE(LetzterTeil(QStringLiteral("am ende-"), QStringLiteral("-")), QString());
        QCOMPARE(LetzterTeil(QString(40000, QLatin1Char('a')) + QStringLiteral("-z"), QStringLiteral("-")),
                 QStringLiteral("z"));
    }
};

VELMARISK_TEST_MAIN(TstKonvertierung)
#include "tst_konvertierung.moc"
