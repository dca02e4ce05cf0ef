// RTF as other word processors write it: code pages, symbol fonts, sections,
// styles, footnotes, hyperlinks, pictures in shapes, page fields and the
// first-page header. Each fixture is checked through the content model and
// through the RTF written back. fremd/README.md says how each was made.

#include "TestMain.h"
#include "TextTestHilfen.h"
#include "textcontrol/TextControl.h"
#include "textengine/Bilder.h"
#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

using namespace textcontrol;

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(QFINDTESTDATA(QStringLiteral("fremd/") + name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s fehlt", qPrintable(name));
    return f.readAll();
}

// Reads the fixture into a content and checks that writing it and reading
// the result again gives the same RTF (nothing more is lost on the way).
void lesenUndZurueck(const QByteArray &rtf, TextInhalt &t, QByteArray &geschrieben)
{
    const RtfErgebnis e = t.setzeRtf(rtf);
    QVERIFY(e.ok);
    QVERIFY(!e.beschaedigt);
    geschrieben = t.rtf();
    TextInhalt zwei;
    QVERIFY(zwei.setzeRtf(geschrieben).ok);
    QCOMPARE(zwei.rtf(), geschrieben);
    QCOMPARE(zwei.Text(), t.Text());
}

QTextCharFormat formatBei(const QTextDocument &doc, const QString &text)
{
    const QTextCursor c = doc.find(text);
    if (c.isNull())
        return {};
    QTextCursor d(const_cast<QTextDocument *>(&doc));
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
        lesenUndZurueck(fixture(datei), t, rtf);
        QCOMPARE(t.Text(), text);
        QVERIFY2(rtf.contains(geschrieben), rtf.constData());
        // The symbol fonts are gone: their characters are Unicode now.
        QVERIFY(!rtf.contains("Symbol"));
        QVERIFY(!rtf.contains("Wingdings"));
    }

    void abschnittBeginntNeueSeite()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("wordpad_abschnitt.rtf")), t, rtf);
        QTextDocument *doc = t.haupttext();
        QCOMPARE(doc->blockCount(), 4);
        const auto umbruch = [&](int i) {
            return bool(doc->findBlockByNumber(i).blockFormat().pageBreakPolicy()
                        & QTextFormat::PageBreak_AlwaysBefore);
        };
        QVERIFY(!umbruch(0));
        QVERIFY(umbruch(1));
        QVERIFY(!umbruch(2)); // \sbknone: same page
        QCOMPARE(rtf.count("\\pagebb"), 1);
    }

    void hochgestelltBleibtImAbsatz()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("wordpad_hochgestellt.rtf")), t, rtf);
        QCOMPARE(formatBei(*t.haupttext(), QStringLiteral("2 zum")).verticalAlignment(),
                 QTextCharFormat::AlignSuperScript);
        QCOMPARE(formatBei(*t.haupttext(), QStringLiteral("zum")).verticalAlignment(), QTextCharFormat::AlignNormal);
        // The end of the superscript is said, not left to \plain.
        const qsizetype hoch = rtf.indexOf("\\super 2");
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
        const QTextCharFormat f = formatBei(*t.haupttext(), QString(QChar::ObjectReplacementCharacter));
        QVERIFY(f.isImageFormat());
        const std::optional<Bild> b = bildVon(*t.haupttext(), f.toImageFormat().name());
        QVERIFY(b.has_value());
        QCOMPARE(b->art, BildArt::Png);
        QCOMPARE(b->breiteTwips, 600);
        QCOMPARE(b->hoeheTwips, 300);
        QCOMPARE(rtf.count("{\\pict\\pngblip"), 1);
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
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(formatBei(doc, QStringLiteral("Text")).fontPointSize(), 11.0);
        QCOMPARE(formatBei(doc, QStringLiteral("Kleiner")).fontPointSize(), 9.0);
        QVERIFY(formatBei(doc, QStringLiteral("Kleiner")).fontItalic());
        QCOMPARE(formatBei(doc, QStringLiteral("1 (Gilt")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        // The hyperlink keeps its target, in the content and in the RTF.
        const QTextCharFormat link = formatBei(doc, QStringLiteral("Preisliste"));
        QVERIFY(link.isAnchor());
        QCOMPARE(link.anchorHref(), QStringLiteral("https://example.com/preise"));
        QVERIFY(link.fontUnderline() || link.underlineStyle() == QTextCharFormat::SingleUnderline);
        QVERIFY(rtf.contains("{\\field{\\*\\fldinst HYPERLINK \"https://example.com/preise\"}{\\fldrslt"));
        QCOMPARE(t.seite().PageMarginL, 1701.0);
    }

    void kopfFussTitelseiteUndSeitenfelder()
    {
        TextInhalt t;
        QByteArray rtf;
        lesenUndZurueck(fixture(QStringLiteral("word_kopf_titelseite.rtf")), t, rtf);
        QVERIFY(t.seite().ErsteSeiteEigen);
        QCOMPARE(klartext(*t.ersteKopfzeile()), QStringLiteral("Briefkopf erste Seite\r\n"));
        QCOMPARE(klartext(*t.kopfzeile()), QStringLiteral("Folgeseiten\r\n"));
        QCOMPARE(klartext(*t.ersteFusszeile()), QStringLiteral("Erstseite 1 von 1\r\n"));
        // The section's margins are the page's.
        QCOMPARE(t.seite().PageMarginL, 1134.0);
        QCOMPARE(t.seite().PageMarginT, 1000.0);
        QCOMPARE(t.seite().PageMarginB, 900.0);
        const QTextCharFormat seite = formatBei(*t.fusszeile(), QStringLiteral("1"));
        QCOMPARE(seite.intProperty(FeldEigenschaft), int(Feld::Seite));
        QCOMPARE(formatBei(*t.fusszeile(), QStringLiteral("2")).intProperty(FeldEigenschaft), int(Feld::Seitenzahl));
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
            QSKIP("pdftotext (poppler-utils) fehlt");
        QTemporaryDir dir;
        const QString quelle = dir.filePath(QStringLiteral("brief.rtf"));
        {
            QFile f(quelle);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fixture(QStringLiteral("word_kopf_titelseite.rtf")));
        }
        TextControl tc;
        QCOMPARE(tc.Load(quelle, 0) > 0, true);
        tc.setHeaderFooter(TextControl::KopfFussAn);
        QCOMPARE(tc.CurrentPages(), 2);
        const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setResolution(300);
            QPainter p(&w);
            QVERIFY(tc.PrintPage(p, 1));
            w.newPage();
            QVERIFY(tc.PrintPage(p, 2));
        }
        QProcess pr;
        pr.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pr.waitForFinished(30000));
        const QStringList seiten = QString::fromUtf8(pr.readAllStandardOutput()).split(QLatin1Char('\f'));
        QVERIFY(seiten.size() >= 2);
        QVERIFY2(seiten.at(0).contains(QStringLiteral("Briefkopf erste Seite")), qPrintable(seiten.at(0)));
        QVERIFY(!seiten.at(0).contains(QStringLiteral("Folgeseiten")));
        QVERIFY2(seiten.at(0).contains(QStringLiteral("Erstseite 1 von 2")), qPrintable(seiten.at(0)));
        QVERIFY(seiten.at(1).contains(QStringLiteral("Folgeseiten")));
        QVERIFY2(seiten.at(1).contains(QStringLiteral("Seite 2 von 2")), qPrintable(seiten.at(1)));
    }

    void tabellenzeileNimmtErsteZelleAusrichtung()
    {
        // Tables are still read as text; a right-aligned price cell must
        // not right-align its whole row.
        TextInhalt t;
        QVERIFY(t.setzeRtf("{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl Kies\\cell\\qr 4,50\\cell\\row"
                           "\\pard\\qr Summe\\par}")
                    .ok);
        QCOMPARE(t.Text(), QStringLiteral("Kies\t4,50\r\nSumme\r\n"));
        QCOMPARE(t.haupttext()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(t.haupttext()->begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void leererKopfUndFussWerdenNichtGeschrieben()
    {
        TextInhalt t;
        QVERIFY(t.setzeRtf("{\\rtf1{\\header }{\\footer Fuss}Haupt}").ok);
        const QByteArray rtf = t.rtf();
        QVERIFY(!rtf.contains("{\\header"));
        QVERIFY(rtf.contains("{\\footer "));
    }
};

VELMARISK_TEST_MAIN(TstRtfFremd)
#include "tst_rtf_fremd.moc"
