// RTF as other word processors write it: code pages, symbol fonts, sections,
// styles, footnotes, hyperlinks, pictures in shapes, page fields and the
// first-page header. Each fixture is checked through the content model and
// through the RTF written back. fremd/README.md says how each was made.

#include "TestMain.h"
#include "Testdienste.h"
#include "TextTestHilfen.h"
#include "textcontrol/TextControl.h"
#include "textengine/Bilder.h"
#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

using namespace textcontrol;

namespace {

// Reads a file from the fremd test-data folder, which QFINDTESTDATA locates. A fixture that is
// missing or cannot be opened stops the whole run through qFatal instead of failing one test, so
// each caller can count on getting the bytes.
QByteArray fixture(const QString &name)
{
    QFile f(QFINDTESTDATA(QStringLiteral("fremd/") + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s fehlt", qPrintable(name));
    return f.readAll();
}

// Reads the fixture into a content and checks that writing it and reading
// the result again gives the same RTF and the same fonts (nothing more is
// lost on the way).
void lesenUndZurueck(const QByteArray &rtf, TextInhalt &t, QByteArray &geschrieben)
{
    // QVERIFY in this helper returns from the helper only. The calling test then goes on with the
    // failure already recorded, so its later checks may run on a half-filled content.
    const RtfErgebnis e = t.setzeRtf(rtf);
    // A parse that reports ok but flags the input as damaged fails here too.
    QVERIFY(e.ok);
    QVERIFY(!e.beschaedigt);
    // The first write is handed back through the out parameter, so callers can search it for
    // control words.
    geschrieben = t.rtf();
    // A fresh content reads our own output. Its rtf() must equal the first write, so writing is
    // stable after one round trip.
    TextInhalt zwei;
    QVERIFY(zwei.setzeRtf(geschrieben).ok);
    QCOMPARE(zwei.rtf(), geschrieben);
    QCOMPARE(zwei.Text(), t.Text());
    // Per-character fonts are compared in each of the AnzahlBereiche areas, not only in the main
    // text.
    for (int i = 0; i < AnzahlBereiche; ++i)
        QCOMPARE(testhilfen::schriftenJeZeichen(*zwei.dokument(Bereich(i))),
                 testhilfen::schriftenJeZeichen(*t.dokument(Bereich(i))));
}

// Prints pages 1 and 2 of the control to an A4 PDF without margins and
// returns pdftotext's text of each page (empty when printing failed).
QStringList zweiSeitenGedruckt(TextControl &tc, const QString &pdf, const QString &pdftotext)
{
    {
        // Writer and painter live only inside this block. Leaving it, by the end or by an early
        // return, ends the painter and finishes the PDF file, which must happen before pdftotext
        // reads it.
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        // With zero margins the painter's area is the whole A4 sheet.
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setResolution(300);
        QPainter p(&w);
        // If PrintPage fails for either page, the result is an empty list, which callers reject
        // through their size() >= 2 check.
        if (!tc.PrintPage(p, 1))
            return {};
        // The new page puts page 2 on its own PDF page, so pdftotext separates the two.
        w.newPage();
        if (!tc.PrintPage(p, 2))
            return {};
    }
    QProcess pr;
    pr.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // If pdftotext fails to start or runs past 30 seconds, this also gives an empty list.
    if (!pr.waitForFinished(30000))
        return {};
    // pdftotext ends each page with a form feed. Splitting on it gives one entry per page plus a
    // trailing entry after the last form feed, which is why callers check for at least two
    // entries.
    return QString::fromUtf8(pr.readAllStandardOutput()).split(QLatin1Char('\f'));
}

// Returns the character format of the first character of the first match. If there is no match it
// returns an empty format, whose properties read as defaults.
QTextCharFormat formatBei(const QTextDocument &doc, const QString &text)
{
    const QTextCursor c = doc.find(text);
    if (c.isNull())
        return {};
    // The const_cast is there because QTextCursor needs a non-const document; this cursor only
    // reads.
    QTextCursor d(const_cast<QTextDocument *>(&doc));
    // A cursor without a selection reports the format of the character before it. Example: a match
    // starting at 10 puts d at 11, which yields the format of character 10.
    d.setPosition(c.selectionStart() + 1);
    return d.charFormat();
}

} // namespace

class TstRtfFremd : public QObject
{
    Q_OBJECT
private slots:
    void codepagesUndSymbolschriften_data()
    {
        // Each row gives a fixture, its expected plain text with CRLF after each paragraph, and a
        // byte sequence the written RTF must contain.
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("geschrieben");
        // \fcharset238 on \ansicpg1250: Central European; \fcharset204: Cyrillic.
        QTest::newRow("Codepage") << "wordpad_codepage.rtf" << QStringLiteral("Łódź\r\nМосква\r\nGrüße\r\n")
                                  << QByteArray("\\u321?\\'f3d\\u378?");
        // Symbol's bullet and alpha...; Wingdings' arrow.
        QTest::newRow("Symbol") << "wordpad_symbol.rtf" << QStringLiteral("•\tKies\r\n➢ Sand α≥β\r\n")
                                << QByteArray("\\'95\\tab");
    }
    void codepagesUndSymbolschriften()
    {
        QFETCH(QString, datei);
        QFETCH(QString, text);
        QFETCH(QByteArray, geschrieben);
        TextInhalt t;
        QByteArray rtf;
        // Besides checking the round trip, this leaves the written RTF in rtf.
        lesenUndZurueck(fixture(datei), t, rtf);
        QCOMPARE(t.Text(), text);
        // On failure the whole written RTF is printed.
        QVERIFY2(rtf.contains(geschrieben), rtf.constData());
        // The symbol fonts are gone: their characters are Unicode now.
        QVERIFY(!rtf.contains("Symbol"));
        QVERIFY(!rtf.contains("Wingdings"));
    }

    // Loads from a temporary file because Load takes a path.
    void symbolschriftBleibtBeimKopierenImEditor()
    {
        // The editor's own write-then-read, with its keys: the Symbol bullet
        // copied and pasted over itself keeps the font it is shown with.
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("symbol.rtf"));
        {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fixture(QStringLiteral("wordpad_symbol.rtf")));
        }
        TextControl tc;
        // The test treats a result above zero as a successful load.
        QVERIFY(tc.Load(pfad, 0) > 0);
        // The test relies on this reference still being the shown document after the key presses,
        // because it reads the fonts again after the paste.
        const QTextDocument &doc = *tc.dokument(TextControl::TeilText);
        const QString text = tc.Text();
        const QStringList schriften = testhilfen::schriftenJeZeichen(doc);
        // Select all, copy, paste, in that order: the paste replaces the whole selection with its
        // own copy, so text and fonts must come out unchanged.
        QTest::keyClick(&tc, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&tc, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&tc, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(tc.Text(), text);
        QCOMPARE(testhilfen::schriftenJeZeichen(doc), schriften);
        QCOMPARE(schriften.value(0), QStringLiteral("Liberation Sans")); // the bullet
    }

    void abschnittBeginntNeueSeite()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("wordpad_abschnitt.rtf")), t, rtf);
        QTextDocument *doc = t.haupttext();
        QCOMPARE(doc->blockCount(), 4);
        // Only the AlwaysBefore bit of the page-break policy counts; other bits are masked off.
        const auto umbruch = [&](int i) {
            return bool(doc->findBlockByNumber(i).blockFormat().pageBreakPolicy()
                        & QTextFormat::PageBreak_AlwaysBefore);
        };
        QVERIFY(!umbruch(0));
        QVERIFY(umbruch(1));
        QVERIFY(!umbruch(2)); // \sbknone: same page
        // Exactly one \pagebb is written, for block 1's break, and none for the \sbknone section.
        QCOMPARE(rtf.count("\\pagebb"), 1);
    }

    void hochgestelltBleibtImAbsatz()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("wordpad_hochgestellt.rtf")), t, rtf);
        // The format found here is that of the digit '2'.
        QCOMPARE(formatBei(*t.haupttext(), QStringLiteral("2 zum")).verticalAlignment(),
                 QTextCharFormat::AlignSuperScript);
        QCOMPARE(formatBei(*t.haupttext(), QStringLiteral("zum")).verticalAlignment(), QTextCharFormat::AlignNormal);
        // The end of the superscript is said, not left to \plain.
        const qsizetype hoch = rtf.indexOf("\\super 2");
        // Requiring a value above zero also rules out -1, meaning not found.
        QVERIFY(hoch > 0);
        QVERIFY(rtf.indexOf("\\nosupersub", hoch) > hoch);
        QVERIFY(rtf.indexOf("\\nosupersub", hoch) < rtf.indexOf("zum Preis"));
    }

    void bildInFormBleibt()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("wordpad_bild_in_form.rtf")), t, rtf);
        QCOMPARE(t.Text(), QStringLiteral("Logo:  Ende\r\n"));
        // The picture sits at a U+FFFC character, which formatBei finds.
        const QTextCharFormat f = formatBei(*t.haupttext(), QString(QChar::ObjectReplacementCharacter));
        QVERIFY(f.isImageFormat());
        // bildVon looks up the picture by the image name stored in the format; nullopt means no
        // such picture.
        const std::optional<Bild> b = bildVon(*t.haupttext(), f.toImageFormat().name());
        QVERIFY(b.has_value());
        QCOMPARE(b->art, BildArt::Png);
        QCOMPARE(b->breiteTwips, 600);
        QCOMPARE(b->hoeheTwips, 300);
        // Exactly one PNG picture group is written back.
        QCOMPARE(rtf.count("{\\pict\\pngblip"), 1);
    }

    void logoInFormUndFussnoteVonLibreOffice()
    {
        // A logo anchored to a paragraph: LibreOffice writes it into a shape
        // twice (\pib and \fillBlip), with \picw/\pich in hundredths of a
        // millimetre and no goal size. It is one picture of the shape's size.
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("libreoffice_logo_fussnote.rtf")), t, rtf);
        QCOMPARE(t.Text(),
                 QStringLiteral("Baustoffe Krüger GmbH\r\nText mit Fußnote1 (Fußnotentext) und weiter.\r\n"
                                "Mit freundlichen Grüßen\r\n"));
        // Every image fragment in the main text is collected. A failed lookup still adds a default
        // Bild, so the count stays right and the type and size checks below fail instead.
        QList<Bild> bilder;
        for (QTextBlock b = t.haupttext()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (f.isImageFormat())
                    bilder << bildVon(*t.haupttext(), f.toImageFormat().name()).value_or(Bild());
            }
        }
        QCOMPARE(bilder.size(), 1);
        QCOMPARE(bilder.at(0).art, BildArt::Png);
        QCOMPARE(bilder.at(0).breiteTwips, 3599);
        QCOMPARE(bilder.at(0).hoeheTwips, 1439);
        QCOMPARE(rtf.count("{\\pict"), 1);
        // The writer adds goal sizes equal to the picture's size in twips.
        QVERIFY(rtf.contains("\\picwgoal3599\\pichgoal1439"));
    }

    void fussnoteLinkStilUndVersteckterText()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("word_fussnote_link_stil.rtf")), t, rtf);
        // The footnote's text stays at its anchor; hidden text stays hidden.
        QCOMPARE(t.Text(),
                 QStringLiteral("Überschrift\r\nText1 (Gilt ab 1. Mai. Zweite Zeile). Mehr unter "
                                "Preisliste.\r\nKleiner Stil\r\n"));
        const QTextDocument &doc = *t.haupttext();
        // Formats that come only from the style sheet and \defchp.
        const QTextCharFormat ueberschrift = formatBei(doc, QStringLiteral("berschrift"));
        QCOMPARE(ueberschrift.fontPointSize(), 16.0);
        QCOMPARE(ueberschrift.fontWeight(), int(QFont::Bold));
        // The mask keeps only the horizontal bits, so any vertical flag cannot disturb the
        // comparison.
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(formatBei(doc, QStringLiteral("Text")).fontPointSize(), 11.0);
        QCOMPARE(formatBei(doc, QStringLiteral("Kleiner")).fontPointSize(), 9.0);
        QVERIFY(formatBei(doc, QStringLiteral("Kleiner")).fontItalic());
        QCOMPARE(formatBei(doc, QStringLiteral("1 (Gilt")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        // The hyperlink keeps its target, in the content and in the RTF.
        const QTextCharFormat link = formatBei(doc, QStringLiteral("Preisliste"));
        QVERIFY(link.isAnchor());
        QCOMPARE(link.anchorHref(), QStringLiteral("https://example.com/preise"));
        // Either the underline flag or a single underline style counts as underlined.
        QVERIFY(link.fontUnderline() || link.underlineStyle() == QTextCharFormat::SingleUnderline);
        QVERIFY(rtf.contains("{\\field{\\*\\fldinst HYPERLINK \"https://example.com/preise\"}{\\fldrslt"));
        QCOMPARE(t.seite().PageMarginL, 1701.0);
        // The hidden text is kept in the content and written back hidden.
        const QTextCharFormat versteckt = formatBei(doc, QStringLiteral("\uFFFC"));
        QCOMPARE(versteckt.objectType(), VersteckterTextObjekt);
        QCOMPARE(versteckt.stringProperty(VersteckterTextEigenschaft), QStringLiteral("verborgen"));
        QVERIFY(rtf.contains("{\\v verborgen}"));
    }

    void versteckterTextWirdNichtGezeigtNochGedruckt()
    {
        // findExecutable returns an empty string when pdftotext is not on the PATH; that case goes
        // to VELMARISK_DIENST_FEHLT.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            VELMARISK_DIENST_FEHLT(QStringLiteral("pdftotext (poppler-utils) fehlt"));
        QTemporaryDir dir;
        const QString quelle = dir.filePath(QStringLiteral("versteckt.rtf"));
        {
            QFile f(quelle);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The hidden bold group sits between "Vorne" and "hinten" with no spaces, so any
            // leftover would split or pad the joined word.
            f.write("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Vorne{\\v\\b Geheimnis mit Text}hinten\\par}");
        }
        TextControl tc;
        QVERIFY(tc.Load(quelle, 0) > 0);
        // Text() leaves the hidden group out entirely.
        QCOMPARE(tc.Text(), QStringLiteral("Vornehinten\r\n"));
        const QString pdf = dir.filePath(QStringLiteral("versteckt.pdf"));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setResolution(300);
            QPainter p(&w);
            QVERIFY(tc.PrintPage(p, 1));
        }
        QProcess pr;
        // Without -layout, pdftotext gives the text in reading order.
        pr.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(pr.waitForFinished(30000));
        const QString gedruckt = QString::fromUtf8(pr.readAllStandardOutput());
        // not printed and no gap where it is
        QVERIFY2(gedruckt.contains(QStringLiteral("Vornehinten")), qPrintable(gedruckt));
        QVERIFY(!gedruckt.contains(QStringLiteral("Geheimnis")));
    }

    void kopfFussTitelseiteUndSeitenfelder()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("word_kopf_titelseite.rtf")), t, rtf);
        // The first-page flag from \titlepg is kept in the page settings.
        QVERIFY(t.seite().ErsteSeiteEigen);
        QCOMPARE(klartext(*t.ersteKopfzeile()), QStringLiteral("Briefkopf erste Seite\r\n"));
        QCOMPARE(klartext(*t.kopfzeile()), QStringLiteral("Folgeseiten\r\n"));
        QCOMPARE(klartext(*t.ersteFusszeile()), QStringLiteral("Erstseite 1 von 1\r\n"));
        // The section's margins are the page's.
        QCOMPARE(t.seite().PageMarginL, 1134.0);
        QCOMPARE(t.seite().PageMarginT, 1000.0);
        QCOMPARE(t.seite().PageMarginB, 900.0);
        // The character found is a field result; its FeldEigenschaft tells which field it is.
        const QTextCharFormat seite = formatBei(*t.fusszeile(), QStringLiteral("1"));
        QCOMPARE(seite.intProperty(FeldEigenschaft), int(Feld::Seite));
        QCOMPARE(formatBei(*t.fusszeile(), QStringLiteral("2")).intProperty(FeldEigenschaft), int(Feld::Seitenzahl));
        // Written back are: the first-page flag, separate first-page header and footer groups, and
        // PAGE and NUMPAGES as field groups with instruction and result.
        QVERIFY(rtf.contains("\\titlepg"));
        QVERIFY(rtf.contains("{\\headerf "));
        QVERIFY(rtf.contains("{\\footerf "));
        QVERIFY(rtf.contains("{\\field{\\*\\fldinst PAGE}{\\fldrslt"));
        QVERIFY(rtf.contains("{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt"));
    }

    void seitenfelderImDruck()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            VELMARISK_DIENST_FEHLT(QStringLiteral("pdftotext (poppler-utils) fehlt"));
        QTemporaryDir dir;
        const QString quelle = dir.filePath(QStringLiteral("brief.rtf"));
        {
            QFile f(quelle);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fixture(QStringLiteral("word_kopf_titelseite.rtf")));
        }
        TextControl tc;
        QCOMPARE(tc.Load(quelle, 0) > 0, true);
        // Header and footer are printed only with this setting on.
        tc.setHeaderFooter(TextControl::KopfFussAn);
        QCOMPARE(tc.CurrentPages(), 2);
        const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));
        const QStringList seiten = zweiSeitenGedruckt(tc, pdf, pdftotext);
        QVERIFY(seiten.size() >= 2);
        QVERIFY2(seiten.at(0).contains(QStringLiteral("Briefkopf erste Seite")), qPrintable(seiten.at(0)));
        QVERIFY(!seiten.at(0).contains(QStringLiteral("Folgeseiten")));
        // The content read from the file shows "Erstseite 1 von 1", while the print must show "1
        // von 2". So the fields take the page count at print time.
        QVERIFY2(seiten.at(0).contains(QStringLiteral("Erstseite 1 von 2")), qPrintable(seiten.at(0)));
        QVERIFY(seiten.at(1).contains(QStringLiteral("Folgeseiten")));
        QVERIFY2(seiten.at(1).contains(QStringLiteral("Seite 2 von 2")), qPrintable(seiten.at(1)));
    }

    void tabelleBleibtTabelle()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("wordpad_tabelle.rtf")), t, rtf);
        QCOMPARE(t.Text(),
                 QStringLiteral("Angebot\r\nArtikel\tPreis\tSumme\r\nKies\r\n0/16\t4,50 €\t2\t9,00 €\r\n"
                                "\t5,00 €\t1\t5,00 €\r\nNach der Tabelle\r\n"));
        QTextDocument *doc = t.haupttext();
        // find returns a cursor whose selection lies in a cell, so currentTable gives the table
        // around it.
        QTextTable *tab = QTextCursor(doc->find(QStringLiteral("Artikel"))).currentTable();
        QVERIFY(tab);
        QCOMPARE(tab->rows(), 3);
        QCOMPARE(tab->columns(), 4);
        // Widths from \cellx (the first cell from \trleft-108).
        const QList<QTextLength> breiten = tab->format().columnWidthConstraints();
        QCOMPARE(breiten.size(), 4);
        // A column's width is the distance between neighbouring \cellx edges, the first measured
        // from \trleft. With \trleft-108 and a first edge at 3000, the width is 3000 + 108 = 3108.
        QCOMPARE(qRound(einheitZuTwips(breiten.at(0).rawValue())), 3108);
        QCOMPARE(qRound(einheitZuTwips(breiten.at(1).rawValue())), 3000);
        QCOMPARE(qRound(einheitZuTwips(breiten.at(3).rawValue())), 1500);
        // Merged cells.
        QCOMPARE(tab->cellAt(0, 2).columnSpan(), 2);
        QCOMPARE(tab->cellAt(1, 0).rowSpan(), 2);
        // Each cell keeps its own alignment: the price is right-aligned, the
        // article is not.
        const auto ausrichtung = [&](int r, int c) {
            return doc->findBlock(tab->cellAt(r, c).firstPosition()).blockFormat().alignment()
                & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(ausrichtung(1, 0), Qt::AlignLeft);
        QCOMPARE(ausrichtung(1, 1), Qt::AlignRight);
        QCOMPARE(ausrichtung(1, 2), Qt::AlignHCenter);
        // Borders, shading, vertical alignment.
        const QTextTableCellFormat kopf = tab->cellAt(0, 0).format().toTableCellFormat();
        QCOMPARE(kopf.background().color(), QColor(221, 221, 221));
        // Border widths are compared in twips after conversion from the document unit.
        QCOMPARE(qRound(einheitZuTwips(kopf.topBorder())), 15);
        QCOMPARE(kopf.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
        const QTextTableCellFormat preis = tab->cellAt(1, 1).format().toTableCellFormat();
        QCOMPARE(qRound(einheitZuTwips(preis.bottomBorder())), 30);
        QCOMPARE(preis.bottomBorderBrush().color(), QColor(192, 0, 0));
        QCOMPARE(preis.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
        QCOMPARE(tab->cellAt(1, 0).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
        QVERIFY(formatBei(*doc, QStringLiteral("Artikel")).fontWeight() == QFont::Bold);
        // Written back as an RTF table.
        QCOMPARE(rtf.count("\\row"), 3);
        for (const char *wort : {"\\clmgf", "\\clmrg", "\\clvmgf", "\\clvmrg", "\\clcbpat", "\\clvertalc", "\\brdrcf",
                                 "\\intbl", "\\cellx9000"})
            QVERIFY2(rtf.contains(wort), wort);
        // Text() shows tabs between cells, yet the RTF has no \tab: cells are written as cells,
        // not as tab-separated text.
        QVERIFY(!rtf.contains("\\tab"));
        QVERIFY(rtf.contains("\\trleft-108"));
    }

    void libreOfficeTabelleAufGitter()
    {
        // LibreOffice writes a cell spanning columns as one wider cell: the
        // rows' edges make the grid.
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("libreoffice_tabelle.rtf")), t, rtf);
        QCOMPARE(t.Text(),
                 QStringLiteral("Angebot Nr. 4712\r\nArtikel\tPreis\r\nKalksandstein\tKS 1\t4,35 €\r\n"
                                "\tKS 2\t5,10 €\r\nNach der Tabelle\r\n"));
        QTextDocument *doc = t.haupttext();
        QTextTable *tab = QTextCursor(doc->find(QStringLiteral("Artikel"))).currentTable();
        QVERIFY(tab);
        QCOMPARE(tab->rows(), 3);
        QCOMPARE(tab->columns(), 3);
        QList<int> breiten;
        for (const QTextLength &l : tab->format().columnWidthConstraints())
            breiten << qRound(einheitZuTwips(l.rawValue()));
        // The written \cellx values are running sums of these widths: 3959, 3959 + 1710 = 5669,
        // 5669 + 2835 = 8504.
        QCOMPARE(breiten, (QList<int>{3959, 1710, 2835}));
        QCOMPARE(tab->cellAt(0, 1).columnSpan(), 2);
        QCOMPARE(tab->cellAt(1, 0).rowSpan(), 2);
        QCOMPARE(QTextCursor(doc->find(QStringLiteral("5,10"))).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QCOMPARE(QTextCursor(doc->find(QStringLiteral("KS 2"))).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        const QTextTableCellFormat kopf = tab->cellAt(0, 1).format().toTableCellFormat();
        QCOMPARE(kopf.background().color(), QColor(0xdd, 0xdd, 0xdd));
        QCOMPARE(qRound(einheitZuTwips(kopf.leftBorder())), 10);
        QCOMPARE(qRound(einheitZuTwips(kopf.leftPadding())), 57);
        // The shading is the cell's, not the text's.
        QVERIFY(!formatBei(*doc, QStringLiteral("Preis")).hasProperty(QTextFormat::BackgroundBrush));
        QVERIFY(!rtf.contains("\\highlight"));
        for (const char *wort : {"\\clmgf", "\\clmrg", "\\clvmgf", "\\clvmrg", "\\cellx3959", "\\cellx5669",
                                 "\\cellx8504", "\\clbrdrl\\brdrs\\brdrw10", "\\clpadl57"})
            QVERIFY2(rtf.contains(wort), wort);
        QCOMPARE(rtf.count("\\row"), 3);
    }

    void langeTabelleUeberSeiten()
    {
        // Rows go on on the next page, the header row repeated; every row
        // is printed once.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            VELMARISK_DIENST_FEHLT(QStringLiteral("pdftotext (poppler-utils) fehlt"));
        // The RTF is built in code: a paragraph before the table, a header row marked \trhdr, 90
        // rows with a right-aligned price, and a paragraph after it.
        QByteArray quelle = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Vorher\\par";
        for (int i = 0; i <= 90; ++i) {
            // Under the ternary, the else branch is the whole concatenation, so row i reads "Zeile
            // i" and "i,00".
            quelle += i == 0 ? "\\trowd\\trhdr\\cellx3000\\cellx6000\\pard\\intbl Artikel\\cell Preis\\cell\\row"
                             : "\\trowd\\clbrdrb\\brdrs\\cellx3000\\cellx6000\\pard\\intbl Zeile "
                    + QByteArray::number(i) + "\\cell\\qr " + QByteArray::number(i) + ",00\\cell\\row";
        }
        quelle += "\\pard Nachher\\par}";
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("tabelle.rtf"));
        {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(quelle);
        }
        TextControl tc;
        QVERIFY(tc.Load(pfad, 0) > 0);
        QCOMPARE(tc.CurrentPages(), 2);
        const QString pdf = dir.filePath(QStringLiteral("tabelle.pdf"));
        const QStringList seiten = zweiSeitenGedruckt(tc, pdf, pdftotext);
        QVERIFY(seiten.size() >= 2);
        // "Artikel" appears only in the header row, so finding it on both pages shows the header
        // is repeated.
        for (const QString &seite : seiten.first(2))
            QVERIFY2(seite.contains(QStringLiteral("Artikel")), qPrintable(seite));
        // The paragraph after the table must come only after the rows that move to page 2.
        QVERIFY(!seiten.at(0).contains(QStringLiteral("Nachher")));
        QVERIFY(seiten.at(1).contains(QStringLiteral("Nachher")));
        const QString alles = seiten.join(QString());
        // Each row must match exactly once across both pages. The \s+ after the number keeps
        // "Zeile 1" from matching inside "Zeile 10 10,00".
        for (int i = 1; i <= 90; ++i)
            QCOMPARE(alles.count(QRegularExpression(QStringLiteral("Zeile %1\\s+%1,00").arg(i))), 1);
    }

    void leererKopfUndFussWerdenNichtGeschrieben()
    {
        TextInhalt t;
        // An empty header group next to a non-empty footer: the header is dropped on writing, the
        // footer is kept.
        QVERIFY(t.setzeRtf("{\\rtf1{\\header }{\\footer Fuss}Haupt}").ok);
        const QByteArray rtf = t.rtf();
        QVERIFY(!rtf.contains("{\\header"));
        QVERIFY(rtf.contains("{\\footer "));
    }
};

VELMARISK_TEST_MAIN(TstRtfFremd)
#include "tst_rtf_fremd.moc"
