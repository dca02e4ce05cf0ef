/*
 * Checks the RTF reader and writer against letter pieces, real word-processor output, damaged
 * input, pictures, selections and the clipboard. Most checks insert RTF through a cursor with
 * rtfEinfuegen, then inspect the result in three ways: the returned RtfErgebnis (ok, beschaedigt,
 * anfang, ende, fehler), the CRLF-joined text from klartext, and the character and block formats
 * found with the helpers below. Several checks write a document back with rtfDokument or
 * rtfAuswahl and read it again, expecting the same text and, on a second pass, byte-identical RTF.
 * The slots named with a _data suffix feed rows to their same-named test slot through QFETCH.
 */
#include "TestMain.h"
#include "TextTestHilfen.h"
#include "textengine/Bilder.h"
#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"
#include "textengine/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace textcontrol;
using namespace textcontrol::testhilfen;

namespace {

// The head every letter head, salutation and signature piece starts with.
const QString H = QStringLiteral(
    "{\\rtf1{\\fonttbl{\\f2\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1031\\pard\\plain\\f2\\fs24 ");

// Builds a letter-head RTF string from H: one paragraph per \par, a right tab at 9355 twips before
// the date, the reference in \fs18 (9 pt), then the subject in a bold group. The contact and
// subject arguments go in verbatim, so they may carry their own control words.
QString briefkopf(const QString &kontakt, const QString &betreff)
{
    // The closing " }" leaves one space after the last \par, so the result ends with a paragraph
    // holding just " ".
    return H + QStringLiteral("Firma") + QStringLiteral("\\par ") + QStringLiteral("Baustoffe Krüger GmbH")
        + QStringLiteral("\\par ") + kontakt + QStringLiteral("\\par ") + QStringLiteral("Hauptstraße 5")
        + QStringLiteral("\\par ") + QStringLiteral("12345") + QStringLiteral("  ") + QStringLiteral("Brennholm")
        + QStringLiteral("\\tqr\\tx9355\\tab ") + QStringLiteral("Donnerstag, 1. Mai 2003") + QStringLiteral("\\par ")
        + QStringLiteral("\\tab\\fs18 (") + QStringLiteral("L") + QStringLiteral("70123")
        + QStringLiteral(")\\fs24\\par\\par\\par") + QStringLiteral("{\\b\\fs24 ") + betreff
        + QStringLiteral("\\par\\par\\par\\par}") + QStringLiteral(" }");
}

// Lists the plain text of every block in document order; an empty paragraph gives an empty string.
QStringList absaetze(const QTextDocument &doc)
{
    QStringList l;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        l << b.text();
    return l;
}

// Character format at the first occurrence of `text` in the document.
QTextCharFormat formatBei(const QTextDocument &doc, const QString &text)
{
    // QTextDocument::find returns a null cursor when the text is absent; the caller then gets a
    // default, empty format.
    const QTextCursor c = doc.find(text);
    if (c.isNull())
        return {};
    // QTextCursor needs a non-const document pointer; the cursor here only reads a format.
    QTextCursor d(const_cast<QTextDocument *>(&doc));
    // A cursor's charFormat is that of the character before its position, so stepping one past the
    // match start yields the format of the match's first character.
    d.setPosition(c.selectionStart() + 1);
    return d.charFormat();
}

// Block format of the paragraph holding the first match of `text`.
QTextBlockFormat absatzMit(const QTextDocument &doc, const QString &text)
{
    return doc.find(text).block().blockFormat();
}

// First listed font family, or an empty string when the format sets none.
QString familie(const QTextCharFormat &f) { return f.fontFamilies().toStringList().value(0); }

// Reads RTF into a fresh document and returns only its klartext; the full result is copied out
// only when a target is given.
QString einlesen(const QByteArray &rtf, RtfErgebnis *ergebnis = nullptr)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const RtfErgebnis e = rtfEinfuegen(c, rtf);
    if (ergebnis)
        *ergebnis = e;
    return klartext(doc);
}

} // namespace

// Each private slot is one Qt Test case; a slot with a _data twin runs once per row added there.
class TstRtf : public QObject
{
    Q_OBJECT
private slots:
    // Pastes a letter head over a whole header that already has text, then checks paragraphs,
    // fonts, tabs and where the caret ends.
    void briefkopfErgibtDieErwarteteFormatierung()
    {
        TextInhalt inhalt;
        QTextCursor kopf(inhalt.kopfzeile());
        kopf.insertText(QStringLiteral("alter Kopf"));
        // As the letter head is put in: select the whole header, paste.
        kopf.select(QTextCursor::Document);
        // The selection covers all of "alter Kopf", so the insertion replaces it and none of it
        // survives in the expected paragraphs.
        const RtfErgebnis e = rtfEinfuegen(kopf,
                                           rtfBytes(briefkopf(QStringLiteral("z.Hd.  Frau Berg "),
                                                              QStringLiteral("Ihre Anfrage\\par \\par vom 3. März"))));
        QVERIFY(e.ok);
        QVERIFY(!e.beschaedigt);
        const QTextDocument &doc = *inhalt.kopfzeile();
        // Fifteen paragraphs: six head lines, two empty ones from the extra \par after the
        // reference, the subject's three lines from its inner "\par \par ", three empty ones from
        // the trailing \par run, and " " from the closing " }".
        QCOMPARE(absaetze(doc),
                 (QStringList{"Firma", "Baustoffe Krüger GmbH", "z.Hd.  Frau Berg ", "Hauptstraße 5",
                              "12345  Brennholm\tDonnerstag, 1. Mai 2003", "\t(L70123)", "", "", "Ihre Anfrage", "",
                              "vom 3. März", "", "", "", " "}));
        // The caret stays at the end of the insertion, and that end is the document's last cursor
        // position, characterCount() - 1.
        QCOMPARE(e.ende, kopf.position());
        QCOMPARE(e.ende, doc.characterCount() - 1);

        const QTextCharFormat adresse = formatBei(doc, QStringLiteral("Krüger"));
        // \f2 names a sans family in the font table; the reader is expected to give the mapped
        // family, not that name.
        QCOMPARE(familie(adresse), QStringLiteral("Liberation Sans"));
        // \fs counts half-points: \fs24 is 12 pt, and the \fs18 of the reference line is 9 pt.
        QCOMPARE(adresse.fontPointSize(), 12.0);
        QCOMPARE(adresse.fontWeight(), int(QFont::Normal));

        const QTextCharFormat referenz = formatBei(doc, QStringLiteral("L70123"));
        QCOMPARE(referenz.fontPointSize(), 9.0);
        QCOMPARE(familie(referenz), QStringLiteral("Liberation Sans"));

        // The subject group sets \b, so its text is bold even across the \par breaks inside the
        // group.
        const QTextCharFormat betreff = formatBei(doc, QStringLiteral("Anfrage"));
        QCOMPARE(betreff.fontWeight(), int(QFont::Bold));
        QCOMPARE(betreff.fontPointSize(), 12.0);
        QCOMPARE(formatBei(doc, QStringLiteral("März")).fontWeight(), int(QFont::Bold));

        // The right tab at 9355 twips holds for the town line and, since the
        // paragraph properties carry on, for the reference line.
        for (const QString &zeile : {QStringLiteral("Brennholm"), QStringLiteral("(L70123)")}) {
            // Exactly one tab, right-aligned, at 9355 twips after the unit round trip.
            const QList<QTextOption::Tab> tabs = absatzMit(doc, zeile).tabPositions();
            QCOMPARE(tabs.size(), 1);
            QCOMPARE(tabs.first().type, QTextOption::RightTab);
            QCOMPARE(qRound(einheitZuTwips(tabs.first().position)), 9355);
        }
        // The earlier address lines come before \tqr\tx9355, so they carry no tabs.
        QVERIFY(absatzMit(doc, QStringLiteral("Baustoffe")).tabPositions().isEmpty());
        // Empty lines after the reference take the 12 pt of their mark.
        QCOMPARE(doc.findBlockByNumber(6).charFormat().fontPointSize(), 12.0);
    }

    // Appends a signature, prepends a salutation, and reads two more signature variants on their
    // own.
    void signaturenUndAnrede()
    {
        const QString t = QStringLiteral("0421/55667");
        // \fs20 switches the phone and mail lines to 10 pt, while the name line keeps the 12 pt of
        // H.
        const QString brief = H + "\\par\\par\\par\\par " + "Erika Mustermann" + "\\par" + "(" + "Einkauf"
            + ")\\par\\fs20 " + "Tel.: " + t + "-" + "12" + "  Fax.: " + t + "-" + "9" + "12"
            + " \\par E-Mail: " + "e.mustermann" + "@urma.de" + " }";
        // Starts with \par, so the fax signature's text begins with an empty paragraph.
        const QString fax = H + "\\par " + "Erika Mustermann" + " (" + "Einkauf" + ")\\par"
            + "(Keine Unterschrift da elektronisch erstellt)}";
        const QString mail = H + " \\par " + "Erika Mustermann" + " (" + "Einkauf" + ") \\par " + "-- \\par "
            + "--- ÜRMA - Brennholm ---" + " \\par\\fs24 " + "Tel.: " + t + "-12" + "  Fax.: " + t + "-912"
            + " \\par E-Mail: " + "e.mustermann" + "@urma.de" + " Internet: www." + "urma.de" + " }";

        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("Sehr geehrte Frau Berg,"));
        // The letter signature goes to the end; the caret goes after it.
        c.movePosition(QTextCursor::End);
        // The cursor is at the end of the single paragraph, so the signature's leading \par run
        // follows the salutation's text.
        RtfErgebnis e = rtfEinfuegen(c, rtfBytes(brief));
        QVERIFY(e.ok);
        QCOMPARE(c.position(), doc.characterCount() - 1);
        // The last paragraph has no closing \par and so adds no trailing CRLF; the space before "
        // }" stays as text.
        QCOMPARE(klartext(doc),
                 QStringLiteral("Sehr geehrte Frau Berg,\r\n\r\n\r\n\r\nErika Mustermann\r\n(Einkauf)\r\n"
                                "Tel.: 0421/55667-12  Fax.: 0421/55667-912 \r\nE-Mail: e.mustermann@urma.de "));
        QCOMPARE(formatBei(doc, QStringLiteral("Tel.")).fontPointSize(), 10.0);
        QCOMPARE(formatBei(doc, QStringLiteral("E-Mail")).fontPointSize(), 10.0);
        QCOMPARE(formatBei(doc, QStringLiteral("Erika")).fontPointSize(), 12.0);

        // The salutation goes to the very start.
        c.setPosition(0);
        // Three \par marks end the salutation, then two empty paragraphs, and the last one leaves
        // the old text as a paragraph of its own.
        e = rtfEinfuegen(c, rtfBytes(H + QStringLiteral("Sehr geehrte Damen und Herren,") + " \\par\\par\\par }"));
        QVERIFY(e.ok);
        // An insertion at position 0 reports anfang 0 and moves the cursor to ende.
        QCOMPARE(e.anfang, 0);
        QCOMPARE(c.position(), e.ende);
        QVERIFY(klartext(doc).startsWith(
            QStringLiteral("Sehr geehrte Damen und Herren, \r\n\r\n\r\nSehr geehrte Frau Berg,")));
        // The caret ends at the very start of the old first paragraph, not inside the pasted text.
        QCOMPARE(c.block().text(), QStringLiteral("Sehr geehrte Frau Berg,"));
        QCOMPARE(c.positionInBlock(), 0);

        // Reading a piece on its own: the leading \par gives the leading CRLF.
        QCOMPARE(einlesen(rtfBytes(fax)),
                 QStringLiteral("\r\nErika Mustermann (Einkauf)\r\n(Keine Unterschrift da elektronisch erstellt)"));
        QCOMPARE(einlesen(rtfBytes(mail)),
                 QStringLiteral(" \r\nErika Mustermann (Einkauf) \r\n-- \r\n--- ÜRMA - Brennholm --- \r\n"
                                "Tel.: 0421/55667-12  Fax.: 0421/55667-912 \r\n"
                                "E-Mail: e.mustermann@urma.de Internet: www.urma.de "));
    }

    // Inline RTF in the middle of a paragraph, its undo, and replacing a selection with two
    // paragraphs.
    void einfuegenInDieMitteEinesAbsatzes()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextBlockFormat zentriert;
        zentriert.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(zentriert);
        c.insertText(QStringLiteral("AnfangEnde"));
        c.setPosition(6);
        // Inserted at offset 6 of "AnfangEnde"; "fett" is four characters, so anfang is 6 and ende
        // is 10.
        RtfErgebnis e = rtfEinfuegen(c, "{\\rtf1 {\\b fett}}");
        QCOMPARE(klartext(doc), QStringLiteral("AnfangfettEnde"));
        QCOMPARE(e.anfang, 6);
        QCOMPARE(e.ende, 10);
        QCOMPARE(c.position(), 10);
        // Without a paragraph of its own the text takes the paragraph's format.
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // One undo step takes the whole insertion back.
        doc.undo();
        QCOMPARE(klartext(doc), QStringLiteral("AnfangEnde"));

        // With a selection the selection is replaced.
        c.setPosition(0);
        c.setPosition(6, QTextCursor::KeepAnchor);
        // The selection covers "Anfang", offsets 0 to 6, which the pasted text replaces.
        e = rtfEinfuegen(c, "{\\rtf1 \\qr Eins\\par Zwei}");
        QCOMPARE(klartext(doc), QStringLiteral("Eins\r\nZweiEnde"));
        // "Eins" (4) plus one paragraph separator plus "Zwei" (4) puts the caret at 9, just before
        // "Ende".
        QCOMPARE(c.position(), 9);
        // The pasted paragraph brings its format; the old paragraph's tail
        // keeps the old one.
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // "Zwei" has no \par of its own, so it joins the old paragraph and keeps that paragraph's
        // centring.
        QCOMPARE(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // Each row gives RTF as a word processor writes it, the expected klartext, and a key naming
    // the extra format checks in wirklicheRtfTexte (empty for none).
    void wirklicheRtfTexte_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pruefung");

        // \f1 with \fs28 should give the mapped serif family at 14 pt; the \fs20 before it gives
        // 10 pt.
        QTest::newRow("WordPad") << QByteArray(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
            "{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n{\\*\\generator Msftedit 5.41.21.2510;}"
            "\\viewkind4\\uc1\\pard\\f0\\fs20 Gr\\'fc\\'dfe aus M\\'fcnchen\\par\r\n\\f1\\fs28 "
            "Zweite Zeile\\par\r\n}\r\n")
                                 << QStringLiteral("Grüße aus München\r\nZweite Zeile\r\n")
                                 << QStringLiteral("times14");
        QTest::newRow("Word") << QByteArray(
            "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0\\stshfhich0"
            "\\stshfbi0\\deflang1031\\deflangfe1031\\themelang1031{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0"
            "\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}{\\f1\\fbidi \\fswiss\\fcharset0\\fprq2"
            "{\\*\\panose 020b0604020202020204}Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0"
            "\\blue0;}{\\*\\defchp \\fs22\\lang1031}{\\stylesheet{\\ql \\li0\\ri0\\sa200\\sl276\\slmult1"
            "\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 \\rtlch\\fcs1 "
            "\\af0\\afs22\\alang1025 \\ltrch\\fcs0 \\f1\\fs22\\lang1031 \\snext0 \\sqformat \\spriority0 "
            "Normal;}}{\\*\\rsidtbl \\rsid1}{\\info{\\author Hans}{\\creatim\\yr2012\\mo3}}"
            "{\\*\\themedata 01050000020000}\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417"
            "\\margb1134\\pard\\plain \\ltrpar\\qj \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\rtlch\\fcs1 "
            "\\af0 \\ltrch\\fcs0 \\f1\\fs22\\lang1031 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 "
            "Wir liefern }{\\rtlch\\fcs1 \\ab\\af0 \\ltrch\\fcs0 \\b\\cf2\\insrsid1 sofort}{\\rtlch\\fcs1 "
            "\\af0 \\ltrch\\fcs0 \\insrsid1 \\ldblquote frei Baustelle\\rdblquote  f\\u252\\'fcr 10 \\u8364"
            "\\'80.}{\\*\\bkmkstart x}{\\field{\\*\\fldinst { HYPERLINK \"http://a\" }}{\\fldrslt {Link}}}"
            "{\\v versteckt}\\par }")
                              << QStringLiteral("Wir liefern sofort“frei Baustelle” für 10 €.Link\r\n")
                              << QStringLiteral("wordFett");
        // The colour table starts with an empty entry, so \cf2 is its third entry, blue; \falt
        // inside the font name is not part of the family.
        QTest::newRow("LibreOffice") << QByteArray(
            "{\\rtf1\\ansi\\deff3\\adeflang1025\n{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
            "{\\f3\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}}\n{\\colortbl;\\red0\\green0"
            "\\blue0;\\red0\\green0\\blue255;}\n{\\stylesheet{\\s0\\snext0\\ql\\nowidctlpar\\hyphpar0\\ltrpar"
            "\\cf0\\kerning1\\dbch\\af5\\langfe2052\\dbch\\af6\\afs24\\alang1081\\loch\\f3\\hich\\af3\\fs24"
            "\\lang1031 Standard;}}{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
            "{\\info{\\creatim\\yr2024\\mo3\\dy5\\hr10\\min2}{\\revtim\\yr0\\mo0\\dy0\\hr0\\min0}"
            "{\\printim\\yr0\\mo0\\dy0\\hr0\\min0}}{\\*\\userprops}\\deftab709\n\\hyphauto1\\viewscale100"
            "\\formshade\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134\\margb1134\\sectd"
            "\\sbknone\\pgndec\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906\\pghsxn16838\\marglsxn1134"
            "\\margrsxn1134\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont\\ftnnar\\aenddoc"
            "\\aftnrstcont\\aftnstart1\\aftnnrlc\n{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\ql"
            "\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\kerning1\\dbch\\af5\\langfe2052\\dbch\\af6\\afs24\\alang1081"
            "\\loch\\f3\\hich\\af3\\fs24\\lang1031\\qc\\ltrpar{\\cf2\\i\\loch Mit freundlichen Gr\\u252\\'fc"
            "\\u223\\'dfen}\n\\par }")
                                     << QStringLiteral("Mit freundlichen Grüßen\r\n")
                                     << QStringLiteral("blauKursivZentriert");
        // Cells are separated by tabs and each \row ends a paragraph; the first row has three
        // cells, the last one empty, and "Ende" after the table adds no trailing CRLF.
        QTest::newRow("Tabelle") << QByteArray(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd\\trgaph70\\cellx2000\\cellx4000\\cellx6000"
            "\\pard\\intbl Menge\\cell Preis\\cell\\cell\\row\\trowd\\cellx2000\\cellx4000\\pard\\intbl "
            "10\\cell 4,50\\cell\\row\\pard Ende}")
                                 << QStringLiteral("Menge\tPreis\t\r\n10\t4,50\r\nEnde") << QString();
        // Rows without a definition, a table at the very end, and damage:
        // more cells than defined, edges that do not grow, a merge with
        // nothing to merge into.
        QTest::newRow("Tabelle ohne Zeilendefinition")
            << QByteArray("{\\rtf1\\pard\\intbl a\\cell b\\cell\\row\\pard c}") << QStringLiteral("a\tb\r\nc")
            << QString();
        // A table as the last thing in the input still ends its row with a paragraph break.
        QTest::newRow("Tabelle am Ende") << QByteArray("{\\rtf1 Vor\\par\\trowd\\cellx1000\\pard\\intbl x\\cell\\row}")
                                         << QStringLiteral("Vor\r\nx\r\n") << QString();
        // Four cells against three \cellx edges: the expected text joins the fourth cell's "d" to
        // the third with a space. The shrinking and negative edges and the merge flags must not
        // stop the text from being read.
        QTest::newRow("Tabelle beschaedigt")
            << QByteArray("{\\rtf1\\trowd\\clvmrg\\clmrg\\cellx2000\\cellx1000\\cellx-5\\pard\\intbl a\\cell b\\cell "
                          "c\\cell d\\cell\\row\\trowd\\clvmrg\\cellx500\\clmrg\\cellx9000\\pard\\intbl e\\cell\\row}")
            << QStringLiteral("a\tb\tc d\r\ne\r\n") << QString();
        // \listtext and \pntext supply the bullet and tab shown before each item, while the \*\pn
        // destination adds nothing; the "einzug" key checks that \li720 and \fi-360 arrive as
        // indents.
        QTest::newRow("Liste") << QByteArray(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable{\\list"
            "\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}}}"
            "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}\\pard\\ls1\\li720\\fi-360 Kies\\par"
            "{\\pntext\\f1 \\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}Sand\\par}")
                               << QStringLiteral("•\tKies\r\n•\tSand\r\n") << QStringLiteral("einzug");
        QTest::newRow("Sonderzeichen") << QByteArray(
            "{\\rtf1 a\\~b\\_c\\-d\\{\\}\\\\\\emdash\\endash\\bullet\\lquote\\rquote x\\line y"
            "\\uc0\\u8364 \\uc2\\u8364\\'80\\'80z\\uc1\\u-10179?\\u-8704?}")
                                       << QStringLiteral("a b\u2011c\u00add{}\\—–•‘’x\r\ny€€z\U0001F600") << QString();
        // A \* destination is skipped with its nested groups, while the text of an unknown word
        // without \* is kept. Bare CR and LF in the source are ignored ("Zei", "le" join), and a
        // backslash before a line break ends a paragraph.
        QTest::newRow("Unbekanntes und Zeilenumbrueche")
            << QByteArray("{\\rtf1{\\*\\unbekannt {verschachtelt} text}{\\unbekanntwort Text}\r\nZei\r\nle\\\r\nneu}")
            << QStringLiteral("TextZeile\r\nneu") << QString();
        // Footnotes stay at their anchor, apart from the text: written with
        // and without \\*, with and without an anchor, and LibreOffice's with
        // a tab before its text.
        QTest::newRow("Fussnote ohne Stern und Anker")
            << QByteArray("{\\rtf1 Fu\\'dfnote{\\footnote Fu\\'dfnotentext}\\par}")
            << QStringLiteral("Fußnote (Fußnotentext)\r\n") << QString();
        // The \chftn inside the superscript group shows up as "1"; the footnote text follows in
        // parentheses.
        QTest::newRow("Fussnote wie Word")
            << QByteArray("{\\rtf1 Text{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Gilt ab "
                          "Mai.\\par}}. Mehr}")
            << QStringLiteral("Text1 (Gilt ab Mai.). Mehr") << QString();
        // The tab before the footnote text and its \line do not appear in the inline note.
        QTest::newRow("Fussnote wie LibreOffice")
            << QByteArray("{\\rtf1 Text{{\\super\\chftn{\\*\\footnote\\chftn\\pard\\plain{\\tab "
                          "Gilt\\line ab Mai.}\\par}}} weiter}")
            << QStringLiteral("Text1 (Gilt ab Mai.) weiter") << QString();
        // Header and footer groups add nothing on insertion; only the main text arrives.
        QTest::newRow("Kopf und Fuss beim Einfuegen uebergangen")
            << QByteArray("{\\rtf1{\\header Kopf}{\\footer Fuss}Haupt}") << QStringLiteral("Haupt") << QString();
    }

    // Runs one row: reads it, checks text and the chosen formats, then checks that writing and
    // reading once more is a fixed point.
    void wirklicheRtfTexte()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(QString, pruefung);
        QTextDocument doc;
        QTextCursor c(&doc);
        // An empty document and a cursor at 0, so klartext is exactly the inserted text.
        const RtfErgebnis e = rtfEinfuegen(c, rtf);
        QVERIFY(e.ok);
        QCOMPARE(klartext(doc), text);
        if (pruefung == "times14") {
            const QTextCharFormat f = formatBei(doc, QStringLiteral("Zweite"));
            // The RTF asked for a different serif family; this expects the mapped one.
            QCOMPARE(familie(f), QStringLiteral("Liberation Serif"));
            QCOMPARE(f.fontPointSize(), 14.0);
            QCOMPARE(formatBei(doc, QStringLiteral("München")).fontPointSize(), 10.0);
        } else if (pruefung == "wordFett") {
            const QTextCharFormat f = formatBei(doc, QStringLiteral("sofort"));
            QCOMPARE(f.fontWeight(), int(QFont::Bold));
            // \cf2 indexes the colour table, whose first entry is empty, so entry 2 is red.
            QCOMPARE(f.foreground().color(), QColor(255, 0, 0));
            QCOMPARE(familie(f), QStringLiteral("Liberation Sans"));
            // \fs22 is 11 pt in half-points.
            QCOMPARE(f.fontPointSize(), 11.0);
            QCOMPARE(formatBei(doc, QStringLiteral("liefern")).fontWeight(), int(QFont::Normal));
            const QTextBlockFormat b = doc.begin().blockFormat();
            QCOMPARE(b.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
            // \sa200 is space after the paragraph, stored in the document's unit and 200 twips
            // again after conversion back.
            QCOMPARE(qRound(einheitZuTwips(b.bottomMargin())), 200);
            QCOMPARE(b.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
            // \sl276\slmult1 is a multiple of single spacing, 276 / 240 = 1.15, hence 115 %
            // proportional line height.
            QCOMPARE(b.lineHeight(), 115.0);
        } else if (pruefung == "blauKursivZentriert") {
            const QTextCharFormat f = formatBei(doc, QStringLiteral("freundlichen"));
            QVERIFY(f.fontItalic());
            QCOMPARE(f.foreground().color(), QColor(0, 0, 255));
            QCOMPARE(familie(f), QStringLiteral("Liberation Sans"));
            QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        } else if (pruefung == "einzug") {
            const QTextBlockFormat b = absatzMit(doc, QStringLiteral("Kies"));
            QCOMPARE(qRound(einheitZuTwips(b.leftMargin())), 720);
            QCOMPARE(qRound(einheitZuTwips(b.textIndent())), -360);
        }
        // Writing what was read and reading it again changes nothing.
        const QByteArray einmal = rtfDokument(doc);
        QTextDocument zwei;
        QTextCursor c2(&zwei);
        rtfEinfuegen(c2, einmal);
        QCOMPARE(klartext(zwei), text);
        QCOMPARE(rtfDokument(zwei), einmal);
        QCOMPARE(schriftenJeZeichen(zwei), schriftenJeZeichen(doc));
    }

    // Each row gives input, expected ok, expected text before the "X" already in the document, and
    // whether the reader should flag the input as damaged.
    void beschaedigteEingaben_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("beschaedigt");

        // Empty input and text without an RTF head are refused outright: ok is false and
        // beschaedigt stays false.
        QTest::newRow("leer") << QByteArray() << false << QString() << false;
        QTest::newRow("kein RTF") << QByteArray("Hallo {\\b Welt}") << false << QString() << false;
        // Cut-off input still delivers what was read, with beschaedigt set.
        QTest::newRow("abgeschnitten") << QByteArray("{\\rtf1 {\\b Hallo Wel") << true << QStringLiteral("Hallo Wel")
                                       << true;
        // Everything after the outer group closes is ignored, and this is not counted as damage.
        QTest::newRow("zu viele Klammern")
            << QByteArray("{\\rtf1 Text}} danach {\\b mehr}") << true << QStringLiteral("Text") << false;
        QTest::newRow("halbes Hex") << QByteArray("{\\rtf1 a\\'4") << true << QStringLiteral("a") << true;
        // \' with no hex digits is flagged, and the letters after it are kept as text.
        QTest::newRow("Hex ohne Ziffern") << QByteArray("{\\rtf1 a\\'zz}") << true << QStringLiteral("azz") << true;
        // A \bin count far beyond the remaining input is flagged, and the picture adds no text.
        QTest::newRow("bin zu lang") << QByteArray("{\\rtf1 x{\\pict\\pngblip\\bin999999999 abc}}") << true
                                     << QStringLiteral("x") << true;
        QTest::newRow("riesige Zahlen") << QByteArray(
            "{\\rtf1\\fs999999999999999999999\\li-99999999999999\\tx99999999999999999\\uc999999999 "
            "\\u99999999999999 A\\paperw-5 B}")
                                        << true << QStringLiteral("AB") << false;
        // 100000 nested groups: the innermost "b" is lost and damage is flagged, while "a" and "c"
        // survive.
        QTest::newRow("tiefe Verschachtelung")
            << (QByteArray("{\\rtf1 a") + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "c}") << true
            << QStringLiteral("ac") << true;
        QTest::newRow("Backslash am Ende") << QByteArray("{\\rtf1 a\\") << true << QStringLiteral("a") << true;
        QTest::newRow("Stern ohne Wort") << QByteArray("{\\rtf1 {\\*{x}y}z}") << true << QStringLiteral("z") << false;
        // 5000 \tx100 words; the check in beschaedigteEingaben caps the stored tabs at 64.
        QTest::newRow("viele Tabstopps") << (QByteArray("{\\rtf1 ") + QByteArray("\\tx100").repeated(5000) + "t}")
                                         << true << QStringLiteral("t") << false;
    }

    void beschaedigteEingaben()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(bool, beschaedigt);
        QTextDocument doc;
        QTextCursor c(&doc);
        // A seed "X" with the cursor at 0, so the inserted text must come before it and a refused
        // input must leave just "X".
        c.insertText(QStringLiteral("X"));
        c.setPosition(0);
        const RtfErgebnis e = rtfEinfuegen(c, rtf);
        QCOMPARE(e.ok, ok);
        QCOMPARE(e.beschaedigt, beschaedigt);
        if (!ok) {
            // A refused input must carry a non-empty error message.
            QVERIFY(!e.fehler.isEmpty());
            QCOMPARE(klartext(doc), QStringLiteral("X"));
            return;
        }
        QCOMPARE(klartext(doc), text + QStringLiteral("X"));
        // The tab list stays bounded however many \tx words come in.
        QVERIFY(doc.begin().blockFormat().tabPositions().size() <= 64);
    }

    // Builds a document with every block and character format and both picture kinds, writes it,
    // reads it back and compares field by field.
    void formatierungUebersteht()
    {
        // Everything the editor can set survives writing and reading.
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignRight);
        // Margins and tabs are given in twips and converted to the document's unit; the
        // comparisons convert back and round.
        b.setLeftMargin(twipsZuEinheit(567));
        b.setRightMargin(twipsZuEinheit(283));
        b.setTextIndent(twipsZuEinheit(-284));
        b.setTopMargin(twipsZuEinheit(120));
        b.setBottomMargin(twipsZuEinheit(240));
        b.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        b.setTabPositions({QTextOption::Tab(twipsZuEinheit(1000), QTextOption::LeftTab),
                           QTextOption::Tab(twipsZuEinheit(5000), QTextOption::CenterTab),
                           QTextOption::Tab(twipsZuEinheit(9355), QTextOption::RightTab)});
        c.setBlockFormat(b);
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Liberation Serif")});
        // 15.5 pt is 31 half-points, so the fractional size must survive as \fs31 or an
        // equivalent.
        f.setFontPointSize(15.5);
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setFontStrikeOut(true);
        f.setForeground(QColor(10, 20, 30));
        f.setBackground(QColor(255, 255, 0));
        // Braces, a backslash and a tab in the text must be escaped on writing and restored on
        // reading.
        c.insertText(QStringLiteral("Formatiert {mit} \\ Klammern\tTab"), f);
        QTextCharFormat hoch;
        hoch.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        c.insertText(QStringLiteral("2"), hoch);
        c.insertBlock(QTextBlockFormat());
        QTextBlockFormat umbruch;
        umbruch.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(umbruch);
        // Letters outside Latin-1, a character beyond the BMP, a no-break space and a euro sign
        // all have to pass through the writer's encoding.
        c.insertText(QStringLiteral("Neue Seite ŁĄ 😀 \u00a0€"));
        // A line separator inside the paragraph, i.e. a line break without a new block.
        c.insertText(QString(QChar::LineSeparator) + QStringLiteral("Zeile"));
        const QByteArray png = pngDaten(20, 10, Qt::red);
        bildEinfuegen(c, Bild{BildArt::Png, png, 300, 150});
        // Twelve bytes with embedded zeros, given an explicit length so the QByteArray is not cut
        // at the first zero.
        bildEinfuegen(c, Bild{BildArt::Wmf, QByteArray("\x01\x00\x09\x00metafile", 12), 1440, 720});

        const QByteArray rtf = rtfDokument(doc);
        QTextDocument neu;
        QTextCursor n(&neu);
        QVERIFY(rtfEinfuegen(n, rtf).ok);
        // toPlainText keeps the object replacement characters, so this also checks that both
        // pictures sit at their positions.
        QCOMPARE(neu.toPlainText(), doc.toPlainText());
        const QTextBlockFormat nb = neu.begin().blockFormat();
        QCOMPARE(nb.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // Each margin paired with the twips it was set from.
        for (auto [wert, twips] : {std::pair{nb.leftMargin(), 567},
                                   {nb.rightMargin(), 283},
                                   {nb.textIndent(), -284},
                                   {nb.topMargin(), 120},
                                   {nb.bottomMargin(), 240}})
            QCOMPARE(qRound(einheitZuTwips(wert)), twips);
        QCOMPARE(nb.lineHeight(), 150.0);
        QCOMPARE(nb.tabPositions().size(), 3);
        QCOMPARE(nb.tabPositions().at(1).type, QTextOption::CenterTab);
        QCOMPARE(qRound(einheitZuTwips(nb.tabPositions().at(2).position)), 9355);
        const QTextCharFormat nf = formatBei(neu, QStringLiteral("Formatiert"));
        QCOMPARE(familie(nf), QStringLiteral("Liberation Serif"));
        QCOMPARE(nf.fontPointSize(), 15.5);
        QVERIFY(nf.fontWeight() == QFont::Bold && nf.fontItalic() && nf.fontUnderline() && nf.fontStrikeOut());
        QCOMPARE(nf.foreground().color(), QColor(10, 20, 30));
        QCOMPARE(nf.background().color(), QColor(255, 255, 0));
        QCOMPARE(formatBei(neu, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        QVERIFY(neu.lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        // Arial is what other word processors are told.
        QVERIFY(rtf.contains("Times New Roman;"));

        // Both pictures, with their bytes and sizes.
        QList<QTextImageFormat> bilder;
        // Both pictures were inserted into the last paragraph, so only its fragments are scanned.
        for (auto it = neu.lastBlock().begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                bilder << it.fragment().charFormat().toImageFormat();
        }
        QCOMPARE(bilder.size(), 2);
        QCOMPARE(bildVon(neu, bilder[0].name())->daten, png);
        QCOMPARE(bildVon(neu, bilder[0].name())->art, BildArt::Png);
        QCOMPARE(qRound(einheitZuTwips(bilder[0].width())), 300);
        QCOMPARE(qRound(einheitZuTwips(bilder[1].height())), 720);
        QCOMPARE(bildVon(neu, bilder[1].name())->art, BildArt::Wmf);
        // A second write of the re-read document gives the same bytes as the first write.
        QCOMPARE(rtfDokument(neu), rtf);
    }

    // Each row is RTF with one picture and the size in twips it should get; HEX is replaced by the
    // hex data of a real PNG.
    void bildgroesse_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("hoehe");
        // A 4 x 2 pixel PNG; HEX stands for its data.
        const QByteArray b = pngDaten(4, 2, Qt::blue).toHex();
        // Substitutes the PNG's hex text for the HEX marker in a row's RTF.
        const auto mit = [&](const char *rtf) { return QByteArray(rtf).replace("HEX", b); };
        // Goal size times scale: 1800 × 50 % = 900 and 600 × 200 % = 1200; \picw and \pich do not
        // count once a goal is given.
        QTest::newRow("Zielgroesse skaliert") << mit(
            "{\\rtf1{\\pict\\pngblip\\picscalex50\\picscaley200\\picw120\\pich40\\picwgoal1800\\pichgoal600 HEX}}")
                                              << 900 << 1200;
        // Word and LibreOffice write \picw/\pich in hundredths of a millimetre.
        QTest::newRow("picw in 1/100 mm")
            << mit("{\\rtf1{\\pict\\jpegblip\\picw6350\\pich2540 ffd8ffe0}}") << 3600 << 1440;
        // At 96 dpi a pixel is 1440 / 96 = 15 twips, so the 4 × 2 picture is 60 × 30.
        QTest::newRow("ohne jede Groesse: Pixel bei 96 dpi") << mit("{\\rtf1{\\pict\\pngblip HEX}}") << 60 << 30;
        // LibreOffice: the picture of a shape twice, as \pib and as \fillBlip,
        // neither with a goal size; the shape's frame is the size.
        QTest::newRow("Form mit pib und fillBlip")
            << mit("{\\rtf1{\\shp{\\*\\shpinst\\shpleft6037\\shptop0\\shpright9636\\shpbottom1439"
                   "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw6350\\pich2540 HEX}}}"
                   "{\\sp{\\sn fillType}{\\sv 3}}{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip HEX}}}}}}")
            << 3599 << 1439;
        // Frame 1000 - 0 by 600 - 100, so 1000 × 500; the \shprslt text "Ersatz" is not expected
        // in the result.
        QTest::newRow("Form nur mit fillBlip")
            << mit("{\\rtf1{\\shp{\\*\\shpinst\\shpleft0\\shptop100\\shpright1000\\shpbottom600"
                   "{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip HEX}}}}{\\shprslt Ersatz}}}")
            << 1000 << 500;
        // A goal size inside the picture wins over the shape frame of 1000 × 500.
        QTest::newRow("Zielgroesse vor der Form")
            << mit("{\\rtf1{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1000\\shpbottom500"
                   "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal600\\pichgoal300 HEX}}}}}}")
            << 600 << 300;
    }

    // Loads one row through TextInhalt, finds the single picture and checks its stored size in
    // twips and how it is written back.
    void bildgroesse()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        TextInhalt t;
        QVERIFY(t.setzeRtf(rtf).ok);
        // one picture, in its place
        QCOMPARE(t.haupttext()->toPlainText(), QString(QChar::ObjectReplacementCharacter));
        QTextCursor c(t.haupttext());
        // Position 1 yields the format of the character before, which is the picture at 0.
        c.setPosition(1);
        const QTextImageFormat f = c.charFormat().toImageFormat();
        QVERIFY(f.isValid());
        const std::optional<Bild> bild = bildVon(*t.haupttext(), f.name());
        QVERIFY(bild.has_value());
        QCOMPARE(bild->breiteTwips, breite);
        QCOMPARE(bild->hoeheTwips, hoehe);
        // Written back in both units, read back alike.
        const QByteArray geschrieben = t.rtf();
        // \picw and \pich are written in hundredths of a millimetre, twips × 1000 / 567 with
        // integer division (900 twips gives 1587), followed by \picwgoal in twips; on failure the
        // first 200 bytes are shown.
        QVERIFY2(geschrieben.contains("\\picw" + QByteArray::number(breite * 1000 / 567) + "\\pich"
                                      + QByteArray::number(hoehe * 1000 / 567) + "\\picwgoal"
                                      + QByteArray::number(breite)),
                 geschrieben.left(200).constData());
    }

    // Writes selections of a three-paragraph document as RTF and reads them back to check what
    // they include.
    void auswahlAlsRtf()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("Erster Absatz"));
        c.insertBlock();
        QTextCharFormat fett;
        fett.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("Zweiter "), fett);
        c.insertText(QStringLiteral("Absatz"));
        c.insertBlock();
        c.insertText(QStringLiteral("Dritter"));

        const auto gelesen = [](const QByteArray &rtf) {
            QTextDocument d;
            QTextCursor k(&d);
            rtfEinfuegen(k, rtf);
            return klartext(d);
        };
        // "Erster Absatz" fills 0 to 12 and its separator is 13, so 7 to 22 spans "Absatz", the
        // break and "Zweiter ".
        c.setPosition(7);
        c.setPosition(22, QTextCursor::KeepAnchor);
        QCOMPARE(gelesen(rtfAuswahl(c)), QStringLiteral("Absatz\r\nZweiter "));
        // Up to the start of the next paragraph: the paragraph mark is in.
        c.setPosition(14);
        c.setPosition(29, QTextCursor::KeepAnchor);
        QCOMPARE(gelesen(rtfAuswahl(c)), QStringLiteral("Zweiter Absatz\r\n"));
        // The bold run "Zweiter " has to be written with \b.
        QVERIFY(rtfAuswahl(c).contains("\\b "));
        c.clearSelection();
        // Without a selection the output holds no text, yet it is still recognised as RTF.
        QCOMPARE(gelesen(rtfAuswahl(c)), QString());
        QVERIFY(istRtf(rtfAuswahl(c)));
    }

    // Round trip through the system clipboard, a clipboard holding only plain text, and a foreign
    // RTF MIME type.
    void zwischenablage()
    {
        const QByteArray rtf = rtfBytes(H + QStringLiteral("Grüße\\par Zeile 2}"));
        // The clipboard is expected to hold both the RTF bytes under text/rtf and a plain-text
        // form with CRLF breaks.
        rtfInZwischenablage(rtf);
        const QMimeData *m = QGuiApplication::clipboard()->mimeData();
        QVERIFY(m);
        QCOMPARE(m->data(QStringLiteral("text/rtf")), rtf);
        QCOMPARE(m->text(), QStringLiteral("Grüße\r\nZeile 2"));
        QCOMPARE(rtfAusZwischenablage().value_or(QByteArray()), rtf);

        QGuiApplication::clipboard()->setText(QStringLiteral("nur Text"));
        // Plain text alone gives no RTF.
        QVERIFY(!rtfAusZwischenablage().has_value());

        QMimeData fremd;
        // RTF offered under application/rtf is accepted too.
        fremd.setData(QStringLiteral("application/rtf"), "{\\rtf1 x}");
        QCOMPARE(rtfAusMimeDaten(&fremd).value_or(QByteArray()), QByteArray("{\\rtf1 x}"));
    }

    void klartextMitCrLf()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        // \line and \par both become CRLF in klartext, \tab stays a tab, and the picture with its
        // one data byte adds nothing to the text.
        rtfEinfuegen(c, "{\\rtf1 Eins\\line Zwei\\par\\par Drei\\tab 4{\\pict\\pngblip 00}}");
        QCOMPARE(klartext(doc), QStringLiteral("Eins\r\nZwei\r\n\r\nDrei\t4"));
        // A document without text gives an empty string.
        QCOMPARE(klartext(QTextDocument()), QString());
    }

    void rtfBytesMitWindows1252()
    {
        QCOMPARE(rtfBytes(QStringLiteral("ä€\\par Ω")), QByteArray("\xe4\x80\\par \\u937?"));
        // Encoding and then reading gives back all four characters unchanged.
        QCOMPARE(einlesen(rtfBytes(QStringLiteral("{\\rtf1 ä€Ω‚}"))), QStringLiteral("ä€Ω‚"));
    }
};

// The class is declared in this .cpp file, so its moc output is included at the end.
VELMARISK_TEST_MAIN(TstRtf)
#include "tst_rtf.moc"
