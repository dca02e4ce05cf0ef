// The editor widget: page view and pagination, header editing, selection
// and clipboard members, child boxes, zoom, events, keys, dialogs and bars.

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "TextTestHilfen.h"
#include "textcontrol/Leisten.h"
#include "textcontrol/TextControl.h"
#include "textcontrol/TextDialoge.h"
#include "textengine/Rtf.h"
#include "textengine/Seitenlayout.h"
#include "textengine/TextInhalt.h"
#include "textengine/Zwischenablage.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace textcontrol;
using namespace textcontrol::testhilfen;

namespace {

// Exercises the TextControl editor widget through its public members and through real input: key
// and mouse events, wheel events, dialogs answered by ScriptedDialogs, and the button bar, ruler
// and status bar. Results are read back through Text, SelStart and SelLength, the per-part
// QTextDocuments (main text and header), emitted signals, or images painted by PrintPage. The
// helpers in the anonymous namespace append numbered paragraphs, grow the main text to a page
// count, collect line tops in twips, map twips to viewport pixels and count dark pixels. absaetze
// adds n paragraphs, numbered from 1 through the pattern, after any existing text; the first one
// goes into the existing empty block when the document is empty, so no blank leading paragraph
// appears. Each slot builds its own widgets, so only the application clipboard is shared between
// tests, and the tests that use it clear or set it first.
void absaetze(TextControl &tc, int n, const QString &muster = QStringLiteral("Absatz %1 des Briefes"))
{
    QTextCursor c(tc.dokument(TextControl::TeilText));
    c.movePosition(QTextCursor::End);
    for (int i = 0; i < n; ++i) {
        if (i > 0 || !c.document()->isEmpty()) {
            c.insertBlock();
        }
        c.insertText(muster.arg(i + 1));
    }
}

// Adds paragraphs until the main text has the wanted number of pages.
void fuelleBisSeiten(TextControl &tc, int seiten)
{
    // CurrentPages is read again after every appended paragraph, so the loop stops at the first
    // paragraph that reaches the wanted count; the last page may then hold only one line.
    while (tc.CurrentPages() < seiten) {
        absaetze(tc, 1);
    }
}

// Top of every laid-out line of the main text, in twips.
QList<double> zeilenOben(QTextDocument *doc)
{
    // Blocks are visited in document order, so the list is ascending and one entry per laid-out
    // line, wrapped lines included.
    QList<double> l;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF br = doc->documentLayout()->blockBoundingRect(b);
        Q_UNUSED(br);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            // A line's top is its block's layout position plus the line's offset inside the block,
            // in document units; multiplying by TwipsProEinheit gives twips. With all pages
            // stacked in one document, y / PageHeight is then the zero-based page index used by
            // the first test.
            l << (b.layout()->position().y() + b.layout()->lineAt(i).y()) * TwipsProEinheit;
        }
    }
    return l;
}

QPoint viewportPunkt(TextControl &tc, double xTwips, double yTwips)
{
    // The page origin on the viewport: left at seitenLinksPixel, top 16 pixels down, shifted up by
    // the vertical scroll value, so the result follows scrolling.
    const QPointF o = QPointF(tc.seitenLinksPixel(), 16 - tc.verticalScrollBar()->value());
    // Twips are scaled by pixelProTwip, which includes the zoom; at 96 logical dpi and 100 % one
    // twip is 96 / 1440 ≈ 0.067 px, so 2880 twips lands about 192 px right of the page edge.
    return (o + QPointF(xTwips, yTwips) * tc.pixelProTwip()).toPoint();
}

int dunklePixel(const QImage &img, const QRect &r)
{
    int n = 0;
    // The rectangle is clipped to the image, so a rectangle reaching past an edge counts only
    // existing pixels; bottom() and right() are inclusive.
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y) {
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
            // Only pixels with a gray level below 128 count; the Qt::gray fill used by the print
            // tests has a gray level of about 160, so unpainted areas never count as dark.
            if (qGray(img.pixel(x, y)) < 128) {
                ++n;
            }
        }
    }
    return n;
}

} // namespace

class TstTextControlWidget : public QObject
{
    Q_OBJECT
private slots:
    void seitenansichtVerteiltZeilenAufSeiten()
    {
        TextControl tc;
        briefSeite(tc);
        // The header must be on for its height to push the text down; text put into the header
        // part while it is off would not change the layout.
        tc.setHeaderFooter(TextControl::KopfFussAn);
        QTextCursor k(tc.dokument(TextControl::TeilKopf));
        k.insertText(QStringLiteral("Firma Muster\nMusterstraße 1\n12345 Musterstadt"));
        // Three header lines make the header taller than the top margin, which the next check
        // depends on.
        fuelleBisSeiten(tc, 3);
        QCOMPARE(tc.CurrentPages(), 3);

        // Every line lies inside the text area of its page: below the header
        // (which is taller than the top margin here) and above the bottom margin.
        const Seitensatz &st = tc.satz();
        QVERIFY(st.textOben() > tc.PageMarginT());
        // The text area starts at header distance 2 (the header's own top offset) plus the
        // laid-out header height.
        QCOMPARE(st.textOben(), tc.HeaderFooterDistance(2) + st.kopfHoehe());
        QCOMPARE(st.textUnten(), tc.PageHeight() - tc.PageMarginB());
        QSet<int> seiten;
        for (double y : zeilenOben(tc.dokument(TextControl::TeilText))) {
            // int() truncates, giving the zero-based page of the line; the lower bound allows one
            // twip of rounding at the top of the text area.
            const int s = int(y / tc.PageHeight());
            const double aufSeite = y - s * tc.PageHeight();
            QVERIFY2(aufSeite >= st.textOben() - 1 && aufSeite < st.textUnten(), qPrintable(QString::number(y)));
            seiten.insert(s);
        }
        // Lines must fall on exactly three distinct pages, so no page is skipped or left empty.
        QCOMPARE(seiten.size(), 3);

        // The header pushes the text down only while it is on.
        tc.setHeaderFooter(TextControl::KopfFussAus);
        QCOMPARE(tc.satz().textOben(), tc.PageMarginT());
        // Without the header the text moves up, so the page count can only stay the same or
        // shrink.
        QVERIFY(tc.CurrentPages() <= 3);
    }

    void codesUndWeicheFehler_data()
    {
        // Each row names a member, a value and whether the setter accepts it; rejected values are
        // soft errors that leave the member unchanged.
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("wert");
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("ViewMode 0") << "ViewMode" << 0 << true;
        QTest::newRow("ViewMode 2") << "ViewMode" << 2 << true;
        // ViewMode accepts 0 and 2 but not 1, so an accepted range cannot be assumed to be
        // contiguous.
        QTest::newRow("ViewMode 1") << "ViewMode" << 1 << false;
        QTest::newRow("EditMode 0") << "EditMode" << 0 << true;
        QTest::newRow("EditMode 2") << "EditMode" << 2 << true;
        QTest::newRow("EditMode 7") << "EditMode" << 7 << false;
        QTest::newRow("HeaderFooter 6") << "HeaderFooter" << 6 << true;
        QTest::newRow("HeaderFooter 16") << "HeaderFooter" << 16 << true;
        QTest::newRow("HeaderFooter 9") << "HeaderFooter" << 9 << false;
        QTest::newRow("HeaderFooterStyle 1") << "HeaderFooterStyle" << 1 << true;
        QTest::newRow("HeaderFooterStyle 9") << "HeaderFooterStyle" << 9 << false;
        QTest::newRow("ZoomFactor 150") << "ZoomFactor" << 150 << true;
        QTest::newRow("ZoomFactor 0") << "ZoomFactor" << 0 << false;
        QTest::newRow("PageWidth -1") << "PageWidth" << -1 << false;
        QTest::newRow("PrintZoom 50") << "PrintZoom" << 50 << true;
        QTest::newRow("PrintZoom 0") << "PrintZoom" << 0 << false;
    }
    void codesUndWeicheFehler()
    {
        QFETCH(QString, member);
        QFETCH(int, wert);
        QFETCH(bool, angenommen);
        TextControl tc;
        // Each name maps to a setter and a getter, both capturing tc by reference; the PageWidth
        // getter truncates the double to int so it can share the int signature.
        const std::map<QString, std::pair<std::function<bool(int)>, std::function<int()>>> m{
            {"ViewMode", {[&](int v) { return tc.setViewMode(v); }, [&] { return tc.ViewMode(); }}},
            {"EditMode", {[&](int v) { return tc.setEditMode(v); }, [&] { return tc.EditMode(); }}},
            {"HeaderFooter", {[&](int v) { return tc.setHeaderFooter(v); }, [&] { return tc.HeaderFooter(); }}},
            {"HeaderFooterStyle",
             {[&](int v) { return tc.setHeaderFooterStyle(v); }, [&] { return tc.HeaderFooterStyle(); }}},
            {"ZoomFactor", {[&](int v) { return tc.setZoomFactor(v); }, [&] { return tc.ZoomFactor(); }}},
            {"PageWidth", {[&](int v) { return tc.setPageWidth(v); }, [&] { return int(tc.PageWidth()); }}},
            {"PrintZoom", {[&](int v) { return tc.setPrintZoom(v); }, [&] { return tc.PrintZoom(); }}},
        };
        // m.at throws std::out_of_range for an unknown name, so every data row must use one of
        // these seven names.
        const auto &[setzen, lesen] = m.at(member);
        const int vorher = lesen();
        QCOMPARE(setzen(wert), angenommen);
        // A rejected value must leave the getter at its previous value, e.g. "ZoomFactor 0"
        // returns false and ZoomFactor keeps its default.
        QCOMPARE(lesen(), angenommen ? wert : vorher);
    }

    void seitenmasseInTwips()
    {
        TextControl tc;
        // Height before width, as the callers set them; fractional margins stay exact.
        QVERIFY(tc.setPageHeight(29.7 * 567));
        QVERIFY(tc.setPageWidth(21 * 567));
        // The margin keeps its half twip, unlike the page height.
        QVERIFY(tc.setPageMarginR(850.5));
        QCOMPARE(tc.PageWidth(), 11907.0);
        QCOMPARE(tc.PageHeight(), 16840.0); // 16839.9 kept as whole twips
        QCOMPARE(tc.PageMarginR(), 850.5);
        // Header and footer distances, indexed 2 and 4.
        QVERIFY(tc.setHeaderFooterDistance(2, 2835));
        QVERIFY(tc.setHeaderFooterDistance(4, 1134));
        // Of the indexes tried, only 2 and 4 are accepted; 3 is refused and stores nothing.
        QVERIFY(!tc.setHeaderFooterDistance(3, 100));
        QCOMPARE(tc.HeaderFooterDistance(2), 2835);
        QCOMPARE(tc.HeaderFooterDistance(4), 1134);
    }

    void kopfzeileAuswaehlenUndEinfuegen()
    {
        TextControl tc;
        briefSeite(tc);
        tc.resize(900, 700);
        tc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tc));
        // The main text is set first so the check after the paste can show it was left alone.
        tc.setText(QStringLiteral("Sehr geehrte Damen und Herren,"));
        // The header cannot be entered while header and footer are off.
        QVERIFY(!tc.HeaderFooterSelect(2));
        QVERIFY(tc.setHeaderFooter(6));
        QVERIFY(tc.setHeaderFooterDistance(2, 2835));
        QTextCursor alt(tc.dokument(TextControl::TeilKopf));
        alt.insertText(QStringLiteral("alter Briefkopf"));

        // What the letter head does: enter the header, put the RTF on the
        // clipboard, select everything and paste; then back to the main text.
        QVERIFY(tc.HeaderFooterActivate(2));
        QVERIFY(tc.HeaderFooterSelect(2));
        QCOMPARE(tc.aktiverTeil(), int(TextControl::TeilKopf));
        // Clearing first ensures the paste can only read the RTF placed there next.
        QApplication::clipboard()->clear();
        const QString kopf = QStringLiteral(
            "{\\rtf1{\\fonttbl{\\f2\\fswiss "
            "Arial;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1031\\pard\\plain\\f2\\fs24 "
            "Firma\\par Müller GmbH\\par \\par Hauptstr. 5\\par 70173  Stuttgart\\tqr\\tx9355\\tab Dienstag, 15. April "
            "2003"
            "\\par \\tab\\fs18 (K4711)\\fs24\\par\\par\\par{\\b\\fs24 Ihre Anfrage\\par\\par\\par\\par} }");
        rtfInZwischenablage(rtfBytes(kopf));
        QVERIFY(tc.SetFocus());
        tc.setSelStart(0);
        // BisEnde as a length selects to the end of the active part, here the whole old header of
        // 15 characters.
        tc.setSelLength(TextControl::BisEnde);
        QCOMPARE(tc.SelLength(), QStringLiteral("alter Briefkopf").size());
        // Clip(3) pastes over the selection; the codes used in this file are 1 cut, 2 copy and 3
        // paste.
        QVERIFY(tc.Clip(3));
        // Code 16 returns to the main text.
        QVERIFY(tc.HeaderFooterActivate(16));
        QVERIFY(tc.HeaderFooterSelect(16));
        QCOMPARE(tc.aktiverTeil(), int(TextControl::TeilText));

        const QString kopfText = klartext(*tc.dokument(TextControl::TeilKopf));
        // Paragraphs of the pasted RTF come back joined by CR LF, the same separator Text() uses
        // for the main text.
        QVERIFY2(kopfText.startsWith(QStringLiteral("Firma\r\nMüller GmbH\r\n\r\nHauptstr. 5")), qPrintable(kopfText));
        QVERIFY(!kopfText.contains(QStringLiteral("alter Briefkopf")));
        QVERIFY(kopfText.contains(QStringLiteral("Ihre Anfrage")));
        // The main text is untouched and the header pushes it down.
        QCOMPARE(tc.Text(), QStringLiteral("Sehr geehrte Damen und Herren,"));
        // The header's many paragraphs at \fs24 (12 pt, 240 twips per line) make it taller than
        // ten lines below its 2835-twip offset.
        QVERIFY(tc.satz().textOben() > 2835 + 10 * 240);
        // The subject is bold.
        QTextDocument *k = tc.dokument(TextControl::TeilKopf);
        const QTextCursor fund = k->find(QStringLiteral("Ihre Anfrage"));
        QVERIFY(!fund.isNull());
        QTextCursor inFund(k);
        // A cursor's charFormat is that of the character before its position, so it is set one
        // past the match start to read a character inside "Ihre Anfrage".
        inFund.setPosition(fund.selectionStart() + 1);
        QCOMPARE(inFund.charFormat().fontWeight(), int(QFont::Bold));
    }

    void auswahlMitgliederUndZwischenablage()
    {
        TextControl tc;
        tc.setText(QStringLiteral("Erste Zeile\r\nZweite Zeile"));
        QCOMPARE(tc.Text(), QStringLiteral("Erste Zeile\r\nZweite Zeile"));
        // characterCount includes the final paragraph separator: "Erste Zeile", one break and
        // "Zweite Zeile" are 24 characters, so ende is 24.
        const int ende = tc.dokument(TextControl::TeilText)->characterCount() - 1;
        struct Fall {
            int start, laenge, erwStart, erwLaenge;
        };
        // Out-of-range starts are clamped: -4 becomes 0, 500 becomes ende with no room left for a
        // length, and start 20 with BisEnde gives 24 - 20 = 4.
        const Fall faelle[] = {
            {0, TextControl::BisEnde, 0, ende}, // select all
            {6, 5, 6, 5},
            {TextControl::BisEnde, 0, ende, 0}, // caret to the end
            {500, 3, ende, 0},                  // clamped
            {-4, 2, 0, 2},
            {20, TextControl::BisEnde, 20, ende - 20},
        };
        // The start is set before the length in every case, because the length is counted from the
        // current start.
        for (const Fall &f : faelle) {
            tc.setSelStart(f.start);
            tc.setSelLength(f.laenge);
            QCOMPARE(tc.SelStart(), f.erwStart);
            QCOMPARE(tc.SelLength(), f.erwLaenge);
        }

        // Copy puts RTF and plain text on the real clipboard.
        QClipboard *ablage = QApplication::clipboard();
        ablage->clear();
        tc.setSelStart(0);
        tc.setSelLength(5);
        // Copy succeeds only because five characters are selected; with no selection it returns
        // false further down.
        QVERIFY(tc.Clip(2));
        const QMimeData *md = ablage->mimeData();
        QVERIFY(md->hasFormat(QLatin1String(RtfMimeTyp)));
        QCOMPARE(md->text(), QStringLiteral("Erste"));
        QVERIFY(rtfAusZwischenablage().has_value());
        // RTFSelText is the selection's RTF and leaves the selection alone.
        const QString rtf = tc.RTFSelText();
        QVERIFY(rtf.startsWith(QLatin1String("{\\rtf")));
        QCOMPARE(tc.SelLength(), 5);

        // Cut removes the selection; paste at the end puts the caret after it.
        QVERIFY(tc.Clip(1));
        QCOMPARE(tc.Text(), QStringLiteral(" Zeile\r\nZweite Zeile"));
        // BisEnde as a start puts the caret at the end with nothing selected.
        tc.setSelStart(TextControl::BisEnde);
        QVERIFY(tc.Clip(3));
        // The clipboard still holds the cut word, so pasting at the end appends "Erste".
        QCOMPARE(tc.Text(), QStringLiteral(" Zeile\r\nZweite ZeileErste"));
        QCOMPARE(tc.SelStart(), tc.dokument(TextControl::TeilText)->characterCount() - 1);

        // Paste replaces the selection, caret after the inserted text.
        rtfInZwischenablage(rtfBytes(QStringLiteral("{\\rtf1\\ansi {\\b fett}}")));
        tc.setSelStart(0);
        // Six characters cover " Zeile"; pasting "fett" over them leaves the caret at 4, the
        // length of the pasted text.
        tc.setSelLength(6);
        QVERIFY(tc.Clip(3));
        QVERIFY2(tc.Text().startsWith(QStringLiteral("fett\r\nZweite")), qPrintable(tc.Text()));
        QCOMPARE(tc.SelStart(), 4);
        QCOMPARE(tc.SelLength(), 0);

        // Nothing selected: copy and cut do nothing. Background locked: no paste.
        QVERIFY(!tc.Clip(2));
        // EditMode 2 locks the background text: paste is refused with false and the text stays
        // unchanged.
        QVERIFY(tc.setEditMode(2));
        const QString vorher = tc.Text();
        QVERIFY(!tc.Clip(3));
        QCOMPARE(tc.Text(), vorher);
        // 9 is not one of the accepted Clip codes.
        QVERIFY(!tc.Clip(9));
    }

    void leerenUndText()
    {
        TextControl tc;
        // Header and footer are turned on so that the header text survives Leeren, which empties
        // only the main text.
        tc.setHeaderFooter(6);
        QTextCursor(tc.dokument(TextControl::TeilKopf)).insertText(QStringLiteral("Kopf"));
        tc.setText(QStringLiteral("Text"));
        tc.Leeren();
        QCOMPARE(tc.Text(), QString());
        QCOMPARE(klartext(*tc.dokument(TextControl::TeilKopf)), QStringLiteral("Kopf"));
        // The margins survive emptying (pagination still right).
        QCOMPARE(tc.CurrentPages(), 1);
        // The root frame's left margin, converted to twips, must still equal PageMarginL, which
        // keeps the pagination right after emptying.
        QCOMPARE(tc.dokument(TextControl::TeilText)->rootFrame()->frameFormat().leftMargin() * TwipsProEinheit,
                 tc.PageMarginL());
        tc.setText(QStringLiteral("a\r\nb"));
        // Setting an empty string clears the text in the same way after a multi-paragraph text.
        tc.setText(QString());
        QCOMPARE(tc.Text(), QString());
    }

    void undoRedoUndSuchen()
    {
        TextControl tc;
        // The second "Angebot" starts at 19: "Angebot Nr. 17 und " has 19 characters.
        tc.setText(QStringLiteral("Angebot Nr. 17 und Angebot Nr. 18"));
        // The caret goes to the end so the typed "!" is appended.
        tc.setSelStart(TextControl::BisEnde);
        tc.resize(600, 400);
        tc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tc));
        tc.setFocus();
        // The key goes through the shown widget, so it lands on the undo stack that Undo and Redo
        // use.
        QTest::keyClicks(&tc, QStringLiteral("!"));
        QVERIFY(tc.Text().endsWith(QLatin1Char('!')));
        QVERIFY(tc.Undo());
        QVERIFY(!tc.Text().endsWith(QLatin1Char('!')));
        QVERIFY(tc.Redo());
        QVERIFY(tc.Text().endsWith(QLatin1Char('!')));

        tc.setSelStart(0);
        // The search starts at the caret itself, so the match at 0 is found first; each further
        // call starts after the current selection.
        QVERIFY(tc.Suchen(QStringLiteral("Angebot")));
        QCOMPARE(tc.SelStart(), 0);
        QVERIFY(tc.Suchen(QStringLiteral("Angebot")));
        QCOMPARE(tc.SelStart(), 19);
        QVERIFY(tc.Suchen(QStringLiteral("Angebot"))); // wraps to the start
        QCOMPARE(tc.SelStart(), 0);

        // ScriptedDialogs answers the not-found message box so the call does not block; its
        // recorded title is checked below.
        ScriptedDialogs dlg;
        dlg.expectBox(QStringLiteral("\"Rechnung\" wurde nicht gefunden"));
        QVERIFY(!tc.Suchen(QStringLiteral("Rechnung")));
        QCOMPARE(dlg.shown().first().title, QStringLiteral("Suchen"));
        // An empty search term fails without a message box.
        QVERIFY(!tc.Suchen(QString())); // empty term: nothing, no message
    }

    // One history over text and header: steps come back in the order they
    // were made, whichever part they were in; a failed command's steps can
    // be taken back to where it started.
    void eineGeschichteUeberTextUndKopf()
    {
        TextControl tc;
        tc.setHeaderFooter(TextControl::KopfFussAn);
        tc.resize(600, 400);
        tc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tc));
        tc.setFocus();
        // The header text is read afresh on every call.
        const auto kopf = [&] { return tc.dokument(TextControl::TeilKopf)->toPlainText(); };
        QTest::keyClicks(&tc, QStringLiteral("Text"));
        QVERIFY(tc.HeaderFooterActivate(TextControl::TeilKopf));
        QTest::keyClicks(&tc, QStringLiteral("Kopf"));
        QVERIFY(tc.HeaderFooterActivate(TextControl::TeilText));
        // Home moves to the start of the main text, so "Mehr " goes in front of "Text".
        QTest::keyClick(&tc, Qt::Key_Home);
        QTest::keyClicks(&tc, QStringLiteral("Mehr "));
        // One Undo removes all of "Mehr ", so the five typed keys count as one step; the next Undo
        // takes the header's "Kopf", the step made before it.
        QVERIFY(tc.Undo());
        QCOMPARE(tc.Text(), QStringLiteral("Text"));
        QVERIFY(tc.Undo());
        QCOMPARE(kopf(), QString());
        QVERIFY(tc.Redo());
        QCOMPARE(kopf(), QStringLiteral("Kopf"));

        // The step count marks where the command starts; the RTF insert and the two typed keys add
        // steps after it.
        const int stand = tc.Bearbeitungsschritte();
        QVERIFY(tc.RtfEinfuegen(QByteArrayLiteral("{\\rtf1 Zeile}")));
        QTest::keyClicks(&tc, QStringLiteral("xy"));
        // Taking back to the mark removes both the RTF and "xy", and the count returns to the
        // mark.
        tc.SchritteZuruecknehmen(stand);
        QCOMPARE(tc.Text(), QStringLiteral("Text"));
        QCOMPARE(kopf(), QStringLiteral("Kopf"));
        QCOMPARE(tc.Bearbeitungsschritte(), stand);
    }

    void kindboxenAnTwipsPositionen()
    {
        TextControl hg;
        hg.resize(900, 700);
        // Normal view with zero left and top margins puts the page origin at the viewport origin,
        // so box pixels are plain twips times the scale.
        hg.setViewMode(TextControl::ViewNormal);
        hg.setPageMarginL(0);
        hg.setPageMarginT(0);
        // 200 paragraphs make the background tall enough to scroll.
        absaetze(hg, 200);
        hg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hg));
        const double s = hg.pixelProTwip();

        // The rectangle is x, y, width, height in twips.
        TextControl *b1 = hg.neueBox({960, 120, 3615, 375});
        // Boxes are created hidden; the caller shows them.
        QVERIFY(!b1->isVisible()); // created invisible
        b1->show();
        TextControl *b2 = hg.neueBox({2960, 1020, 3000, 600});
        b2->show();
        QCOMPARE(hg.boxen().size(), 2);
        QCOMPARE(b1->hintergrund(), &hg);
        // Boxes are children of the viewport, so they move with the scrolled page.
        QCOMPARE(b1->parentWidget(), hg.viewport());
        QCOMPARE(b1->Rechteck(), (runtime::TwipsRect{960, 120, 3615, 375}));
        // Geometry is the twips rectangle times pixelProTwip, rounded by toRect.
        QCOMPARE(b1->geometry(), QRectF(960 * s, 120 * s, 3615 * s, 375 * s).toRect());
        QCOMPARE(b2->pos(), QPointF(2960 * s, 1020 * s).toPoint());

        // Scrolled: the boxes move with the page; their twips stay.
        hg.setScrollPosY(1440);
        QVERIFY(hg.ScrollPosY() > 1400);
        // The box's pixel y moves up by the scroll value while its twips Top stays 120.
        QCOMPARE(b1->y(), qRound(120 * s) - hg.verticalScrollBar()->value());
        QCOMPARE(b1->Top(), 120);
        hg.setScrollPosY(0);
        QCOMPARE(hg.ScrollPosY(), 0);

        // Zoom scales the places.
        QVERIFY(hg.setZoomFactor(200));
        // s was read at 100 %, so at 200 % positions are twice the twips times s.
        QCOMPARE(b2->pos(), QPointF(2960 * s * 2, 1020 * s * 2).toPoint());
        QVERIFY(hg.setZoomFactor(100));

        // The box lays its text out at its own width.
        b1->setText(QStringLiteral("Kommentar zum Beleg mit einem recht langen Text, der umbricht"));
        // A box lays its text out at its own width of 3615 twips, so long text wraps inside it and
        // stays on one page.
        QVERIFY(b1->satz().istBox());
        QCOMPARE(b1->dokument(TextControl::TeilText)->pageSize().width() * TwipsProEinheit, 3615.0);
        QCOMPARE(b1->CurrentPages(), 1);

        // Background locked: its text cannot be edited, the box still can.
        QVERIFY(hg.setEditMode(2));
        const QString hgText = hg.Text();
        hg.setFocus();
        QTest::keyClicks(&hg, QStringLiteral("xyz"));
        QCOMPARE(hg.Text(), hgText);
        b1->setFocus();
        b1->setSelStart(TextControl::BisEnde);
        QTest::keyClicks(b1, QStringLiteral("!"));
        QVERIFY(b1->Text().endsWith(QLatin1Char('!')));
        QVERIFY(hg.setEditMode(0));

        // Moving, raising and removing.
        b1->setRechteck({100, 200, 3615, 375});
        QCOMPARE(b1->pos(), QPointF(100 * s, 200 * s).toPoint());
        // nachVorne puts the box last among the viewport's children, which is the top of the
        // stacking order.
        b1->nachVorne();
        QCOMPARE(hg.viewport()->children().last(), b1);
        // entferneBox drops the box from boxen() at once; the child count is polled with
        // QTRY_VERIFY so the widget's removal can complete through the event loop.
        hg.entferneBox(b2);
        QCOMPARE(hg.boxen(), QList<TextControl *>{b1});
        QTRY_VERIFY(hg.viewport()->findChildren<TextControl *>().size() == 1);
    }

    void zoomMeldungen()
    {
        TextControl tc;
        tc.resize(600, 400);
        tc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tc));
        // Zoomed is emitted only for changes made by the user.
        QSignalSpy zoom(&tc, &TextControl::Zoomed);
        // Set by the program: no notification (the handlers copy zooms around).
        QVERIFY(tc.setZoomFactor(120));
        QCOMPARE(zoom.count(), 0);
        // Changed by the user: Ctrl+wheel and Ctrl+plus.
        const QPoint mitte = tc.viewport()->rect().center();
        // One wheel notch (angle delta 120) with Ctrl raises the zoom by 10, from 120 to 130 %.
        QWheelEvent rad(mitte, tc.viewport()->mapToGlobal(mitte), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tc.viewport(), &rad);
        QCOMPARE(zoom.count(), 1);
        QCOMPARE(tc.ZoomFactor(), 130);
        tc.setFocus();
        // Ctrl+minus lowers it by 10 again, back to 120 %.
        QTest::keyClick(&tc, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom.count(), 2);
        QCOMPARE(tc.ZoomFactor(), 120);
        // The page grows with the zoom.
        const double s = tc.pixelProTwip();
        // pixelProTwip is logical dpi / 1440 times zoom / 100, e.g. at 96 dpi and 120 % 0.08 px
        // per twip.
        QCOMPARE(s, tc.logicalDpiX() / 1440.0 * 1.2);
    }

    void mausUndFokusMeldungen()
    {
        TextControl tc;
        briefSeite(tc);
        tc.setText(QStringLiteral("Hallo Welt"));
        QSignalSpy maus(&tc, &TextControl::MouseDown);
        QSignalSpy klick(&tc, &TextControl::Click);
        QSignalSpy doppel(&tc, &TextControl::DblClick);
        QSignalSpy fokus(&tc, &TextControl::GotFocus);
        QSignalSpy aktiv(&tc, &TextControl::Activate);
        tc.resize(900, 700);
        tc.show();
        // The window must be active for the focus and Activate signals to fire on the first click.
        tc.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tc));

        // 2880 and 4320 twips are 2 and 3 inches on the page.
        const QPoint p = viewportPunkt(tc, 2880, 4320);
        QTest::mouseClick(tc.viewport(), Qt::RightButton, Qt::ControlModifier, p);
        QCOMPARE(maus.count(), 1);
        // MouseDown reports the right button as 2 and Ctrl as 2, then the point in twips; the
        // 20-twip tolerance covers pixel rounding.
        QCOMPARE(maus.at(0).at(0).toInt(), 2);
        QCOMPARE(maus.at(0).at(1).toInt(), 2);
        QVERIFY(std::abs(maus.at(0).at(2).toFloat() - 2880) < 20);
        QVERIFY(std::abs(maus.at(0).at(3).toFloat() - 4320) < 20);
        QVERIFY(fokus.count() >= 1);
        QVERIFY(aktiv.count() >= 1);

        // A left click in the first line moves the caret and reports a click.
        const QPoint zeile = viewportPunkt(tc, 1417 + 300, 1417 + 120);
        QTest::mouseClick(tc.viewport(), Qt::LeftButton, {}, zeile);
        QCOMPARE(maus.last().at(0).toInt(), 1);
        QCOMPARE(klick.count(), 1);
        // The caret lands inside "Hallo", after at least one and at most four characters.
        QVERIFY(tc.SelStart() > 0 && tc.SelStart() < 5);
        // A double click selects the whole word, five characters.
        QTest::mouseDClick(tc.viewport(), Qt::LeftButton, {}, zeile);
        QCOMPARE(doppel.count(), 1);
        QCOMPARE(tc.SelLength(), 5); // the word "Hallo"
    }

    void kopfzeileMitMausBearbeiten()
    {
        TextControl tc;
        briefSeite(tc);
        tc.setHeaderFooter(6);
        // A header distance of 567 twips (1 cm) puts the click at 567 + 100 twips inside the
        // header.
        tc.setHeaderFooterDistance(2, 567);
        QTextCursor(tc.dokument(TextControl::TeilKopf)).insertText(QStringLiteral("Kopf"));
        tc.resize(900, 700);
        tc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tc));
        QTest::mouseClick(tc.viewport(), Qt::LeftButton, {}, viewportPunkt(tc, 1417 + 600, 567 + 100));
        QCOMPARE(tc.aktiverTeil(), int(TextControl::TeilKopf));
        // End before typing appends to "Kopf" instead of inserting in front of it.
        QTest::keyClick(&tc, Qt::Key_End);
        QTest::keyClicks(&tc, QStringLiteral("zeile"));
        QCOMPARE(klartext(*tc.dokument(TextControl::TeilKopf)), QStringLiteral("Kopfzeile"));
        QCOMPARE(tc.Text(), QString());
        // A click in the body, well below the header, makes the main text the active part again.
        QTest::mouseClick(tc.viewport(), Qt::LeftButton, {}, viewportPunkt(tc, 3000, 6000));
        QCOMPARE(tc.aktiverTeil(), int(TextControl::TeilText));
    }

    void tippenUndGesperrterHintergrund()
    {
        // The line edit gives Tab somewhere to move focus, so the check that focus stays shows
        // that Tab is handled by the editor.
        QWidget fenster;
        auto *feld = new QLineEdit(&fenster);
        // The editor is created on the heap and owned by fenster as its parent.
        TextControl &tc = *new TextControl(&fenster);
        auto *l = new QVBoxLayout(&fenster);
        l->addWidget(feld);
        l->addWidget(&tc);
        fenster.resize(600, 400);
        fenster.show();
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        tc.setFocus();
        QTRY_VERIFY(tc.hasFocus());
        QSignalSpy aenderung(&tc, &TextControl::Change);
        QTest::keyClicks(&tc, QStringLiteral("Gr"));
        // "ü" and "ß" arrive as key presses with key code 0 and only text, so the editor has to
        // insert the event's text.
        for (const QString &z : {QStringLiteral("ü"), QStringLiteral("ß")}) {
            QKeyEvent taste(QEvent::KeyPress, 0, Qt::NoModifier, z);
            QApplication::sendEvent(&tc, &taste);
        }
        QTest::keyClicks(&tc, QStringLiteral("e"));
        QTest::keyClick(&tc, Qt::Key_Return);
        QTest::keyClicks(&tc, QStringLiteral("Ende"));
        QTest::keyClick(&tc, Qt::Key_Backspace);
        // Return makes a paragraph break (CR LF in Text) and Backspace removes the last "e" of
        // "Ende".
        QCOMPARE(tc.Text(), QStringLiteral("Grüße\r\nEnd"));
        // Tab is a tab character, not a move to the next field.
        QTest::keyClick(&tc, Qt::Key_Tab);
        QVERIFY(tc.hasFocus());
        QTest::keyClick(&tc, Qt::Key_Backspace);
        QCOMPARE(tc.Text(), QStringLiteral("Grüße\r\nEnd"));
        QTest::keyClick(&tc, Qt::Key_Tab);
        QCOMPARE(tc.Text(), QStringLiteral("Grüße\r\nEnd\t"));
        QTest::keyClick(&tc, Qt::Key_Backspace);
        // Each key that changed the text emits Change, at least ten times in all.
        QVERIFY(aenderung.count() >= 10);
        // Shift+Home selects from the caret back to the line start, the three characters of "End".
        QTest::keyClick(&tc, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(tc.SelLength(), 3);

        QVERIFY(tc.setEditMode(2));
        QTest::keyClicks(&tc, QStringLiteral("xyz"));
        QTest::keyClick(&tc, Qt::Key_Delete);
        QCOMPARE(tc.Text(), QStringLiteral("Grüße\r\nEnd"));
        // While the background is locked Undo refuses as well.
        QVERIFY(!tc.Undo());
        QVERIFY(tc.setEditMode(0));
        // Disabled: no focus, no input.
        tc.setEnabled(false);
        // A disabled editor refuses focus, and keys sent to it change nothing.
        QVERIFY(!tc.SetFocus());
        QTest::keyClicks(&tc, QStringLiteral("xyz"));
        QCOMPARE(tc.Text(), QStringLiteral("Grüße\r\nEnd"));
    }

    void menuTastenErreichenDasFenster()
    {
        QMainWindow fenster;
        auto *tc = new TextControl;
        fenster.setCentralWidget(tc);
        QMenu *menu = fenster.menuBar()->addMenu(QStringLiteral("&Editieren"));
        QMap<int, int> ausgeloest;
        // The menu keys of the main window and the other keys that are no
        // typing: function keys with and without Shift or Ctrl, Escape.
        const QList<QKeyCombination> tasten{Qt::CTRL | Qt::Key_Z,
                                            Qt::CTRL | Qt::Key_X,
                                            Qt::CTRL | Qt::Key_C,
                                            Qt::CTRL | Qt::Key_V,
                                            Qt::CTRL | Qt::Key_F,
                                            Qt::CTRL | Qt::Key_U,
                                            Qt::CTRL | Qt::Key_E,
                                            Qt::CTRL | Qt::Key_R,
                                            Qt::CTRL | Qt::Key_K,
                                            Qt::CTRL | Qt::Key_P,
                                            Qt::CTRL | Qt::Key_F1,
                                            QKeyCombination(Qt::Key_F1),
                                            Qt::Key_F2,
                                            Qt::Key_F3,
                                            Qt::Key_F4,
                                            Qt::Key_F5,
                                            Qt::Key_F12,
                                            Qt::SHIFT | Qt::Key_F3,
                                            Qt::Key_Escape};
        for (const QKeyCombination t : tasten) {
            QAction *a = menu->addAction(QKeySequence(t).toString());
            a->setShortcut(QKeySequence(t));
            // Triggers are counted per combined key code, so a key that fires twice or not at all
            // shows up in the check below.
            connect(a, &QAction::triggered, this, [&ausgeloest, t] { ++ausgeloest[t.toCombined()]; });
        }
        // Shortcuts on typing keys do not take them from the editor.
        const QList<QKeyCombination> schreibtasten{QKeyCombination(Qt::Key_E),         Qt::SHIFT | Qt::Key_E,
                                                   QKeyCombination(Qt::Key_Space),     QKeyCombination(Qt::Key_Return),
                                                   QKeyCombination(Qt::Key_Backspace), Qt::CTRL | Qt::Key_Home};
        for (const QKeyCombination t : schreibtasten) {
            QAction *a = menu->addAction(QKeySequence(t).toString());
            a->setShortcut(QKeySequence(t));
            connect(a, &QAction::triggered, this, [&ausgeloest, t] { ++ausgeloest[t.toCombined()]; });
        }
        fenster.resize(800, 600);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        tc->setText(QStringLiteral("Text"));
        tc->setFocus();
        QTRY_VERIFY(tc->hasFocus());
        // With the clipboard filled and all text selected, a Ctrl+X, Ctrl+V or Ctrl+Z reaching the
        // editor would change the text, which the check below rules out.
        QApplication::clipboard()->setText(QStringLiteral("EINGEFÜGT"));
        tc->setSelStart(0);
        tc->setSelLength(TextControl::BisEnde);
        for (const QKeyCombination t : tasten) {
            QTest::keyClick(tc, t.key(), t.keyboardModifiers());
        }
        for (const QKeyCombination t : tasten) {
            QVERIFY2(ausgeloest.value(t.toCombined()) == 1, qPrintable(QKeySequence(t).toString()));
        }
        // The menu handled them, the editor did not cut, paste or undo.
        QCOMPARE(tc->Text(), QStringLiteral("Text"));
        // Keys that are not the menu's stay with the editor.
        QTest::keyClick(tc, Qt::Key_End);
        QTest::keyClicks(tc, QStringLiteral("e"));
        QTest::keyClick(tc, 'E', Qt::ShiftModifier);
        QTest::keyClick(tc, Qt::Key_Space);
        QTest::keyClick(tc, Qt::Key_Return);
        QTest::keyClick(tc, Qt::Key_Backspace);
        QTest::keyClick(tc, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(tc, QStringLiteral("x"));
        QCOMPARE(tc->Text(), QStringLiteral("xTexteE "));
        for (const QKeyCombination t : schreibtasten) {
            QVERIFY2(ausgeloest.value(t.toCombined()) == 0, qPrintable(QKeySequence(t).toString()));
        }
    }

    void eigeneDialoge()
    {
        TextControl tc;
        tc.setText(QStringLiteral("Betreff: Angebot"));
        tc.setSelStart(0);
        tc.setSelLength(8);
        ScriptedDialogs dlg;
        // The handler registered for the form's name runs when the dialog opens: it checks the
        // title, sets bold at 9 pt and accepts, applying both to the selected "Betreff:".
        dlg.onForm(QLatin1String(Zeichendialog::Name), [](QDialog &f) {
            auto &z = static_cast<Zeichendialog &>(f);
            QCOMPARE(z.windowTitle(), QStringLiteral("Zeichen"));
            z.fett->setChecked(true);
            z.schriftgrad->setValue(9);
            z.accept();
        });
        QVERIFY(tc.FontDialog());
        QTextCursor c(tc.dokument(TextControl::TeilText));
        // Position 3 lies inside the 8-character selection, position 12 outside it.
        c.setPosition(3);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(c.charFormat().fontPointSize(), 9.0);
        c.setPosition(12);
        QVERIFY(c.charFormat().fontWeight() != int(QFont::Bold));

        dlg.onForm(QLatin1String(Absatzdialog::Name), [](QDialog &f) {
            auto &a = static_cast<Absatzdialog &>(f);
            a.ausrichtung->setCurrentIndex(2);
            // 1.5 comes back as 1.5 * 567 twips, so the indent spin box is in centimetres;
            // alignment index 2 gives right alignment.
            a.einzugLinks->setValue(1.5);
            a.accept();
        });
        QVERIFY(tc.ParagraphDialog());
        const QTextBlockFormat bf = tc.dokument(TextControl::TeilText)->begin().blockFormat();
        QVERIFY(bf.alignment() & Qt::AlignRight);
        QCOMPARE(bf.leftMargin() * TwipsProEinheit, 1.5 * 567);

        // The letter's right tab at 9355 twips (16,5 cm), set in the tab dialog.
        dlg.onForm(QLatin1String(Tabdialog::Name), [](QDialog &f) {
            auto &t = static_cast<Tabdialog &>(f);
            t.position->setValue(9355.0 / 567);
            t.art->setCurrentIndex(1);
            t.setzen();
            t.position->setValue(2);
            t.art->setCurrentIndex(0);
            t.setzen();
            QCOMPARE(t.liste->count(), 2);
            t.accept();
        });
        QVERIFY(tc.TabDialog());
        // The 2 cm tab (1134 twips) comes first and the right tab at 9355 second, so the stops are
        // ordered by position.
        const auto tabs = tc.dokument(TextControl::TeilText)->begin().blockFormat().tabPositions();
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs[1].type, QTextOption::RightTab);
        QVERIFY(std::abs(tabs[1].position * TwipsProEinheit - 9355) < 1);

        // A rejected dialog changes nothing and the call returns false.
        dlg.onForm(QLatin1String(Absatzdialog::Name), [](QDialog &f) { f.reject(); });
        QVERIFY(!tc.ParagraphDialog());
    }

    void leistenFolgenDemGebundenenEditor()
    {
        QWidget fenster;
        ButtonBar knoepfe(&fenster);
        Ruler lineal(&fenster);
        StatusBar status(&fenster);
        TextControl a(&fenster);
        TextControl b(&fenster);
        a.setText(QStringLiteral("Editor A"));
        b.setText(QStringLiteral("Editor B"));
        // The height is taken before binding so it can be compared afterwards.
        const int hoehe = knoepfe.height();
        a.setButtonBarHandle(&knoepfe);
        a.setRulerHandle(&lineal);
        a.setStatusBarHandle(&status);
        QCOMPARE(knoepfe.gebunden(), &a);
        // Binding to b takes the bars away from a; the last editor bound is the one they serve.
        b.setButtonBarHandle(&knoepfe);
        b.setRulerHandle(&lineal);
        b.setStatusBarHandle(&status);
        QCOMPARE(knoepfe.gebunden(), &b);
        QCOMPARE(lineal.gebunden(), &b);
        QCOMPARE(knoepfe.height(), hoehe); // the bars keep their heights

        b.setSelStart(0);
        b.setSelLength(6);
        // The bold button acts on b's selection "Editor" only; a's text is not touched.
        knoepfe.fett->click();
        QTextCursor cb(b.dokument(TextControl::TeilText));
        cb.setPosition(2);
        QCOMPARE(cb.charFormat().fontWeight(), int(QFont::Bold));
        QTextCursor ca(a.dokument(TextControl::TeilText));
        ca.setPosition(2);
        QVERIFY(ca.charFormat().fontWeight() != int(QFont::Bold));
        // The bar shows the format at the caret.
        b.setSelStart(2);
        QVERIFY(knoepfe.fett->isChecked());
        b.setSelStart(8);
        QVERIFY(!knoepfe.fett->isChecked());
        // Centring applies to the paragraph holding the caret.
        knoepfe.zentriert->click();
        QVERIFY(b.dokument(TextControl::TeilText)->begin().blockFormat().alignment() & Qt::AlignHCenter);

        // With the caret at the end of two pages the status bar shows page 2 of 2 and the zoom.
        fuelleBisSeiten(b, 2);
        b.setSelStart(TextControl::BisEnde);
        QVERIFY2(status.text().startsWith(QStringLiteral("Seite 2 von 2")), qPrintable(status.text()));
        QVERIFY(status.text().contains(QStringLiteral("Zoom 100 %")));
        b.setSelStart(3);
        // Position 3 is after three characters, so the one-based column is 4.
        QVERIFY2(status.text().startsWith(QStringLiteral("Seite 1 von 2   Zeile 1   Spalte 4")),
                 qPrintable(status.text()));

        // A click on the ruler sets a left tab stop in the bound editor.
        fenster.resize(900, 700);
        // fenster has no layout, so the ruler and the editor are placed by hand before showing.
        lineal.setGeometry(0, 0, 900, lineal.height());
        b.setGeometry(0, 30, 900, 600);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        b.setSelStart(0);
        // pixelVon maps 1134 twips (2 cm) to a ruler x; the click sets one left tab there in b's
        // caret paragraph, within one twip.
        const int x = qRound(lineal.pixelVon(2 * 567));
        QTest::mouseClick(&lineal, Qt::LeftButton, {}, QPoint(x, lineal.height() / 2));
        const auto tabs = b.dokument(TextControl::TeilText)->begin().blockFormat().tabPositions();
        QCOMPARE(tabs.size(), 1);
        QVERIFY(std::abs(tabs[0].position * TwipsProEinheit - 2 * 567) < 1);
    }

    void vordergrundfarbe()
    {
        // A comment box: red text, also for what is typed in later.
        TextControl hg;
        TextControl *box = hg.neueBox({0, 0, 4000, 600});
        box->setText(QStringLiteral("Kommentar"));
        // 255 is read back as 255 and shows as pure red in the character format.
        box->setForeColor(255);
        QCOMPARE(box->ForeColor(), 255);
        QTextCursor c(box->dokument(TextControl::TeilText));
        c.setPosition(3);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        box->setSelStart(TextControl::BisEnde);
        // Text inserted at the end after setting the colour is red as well.
        box->textCursor().insertText(QStringLiteral("XX"));
        // Paints page 1 into a white 300 x 60 image and counts red pixels (red above 200, green
        // below 80) and dark ones (red and green below 80).
        auto rot = [](TextControl *tc) {
            QImage img(300, 60, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            tc->PrintPage(p, 1);
            p.end();
            int rote = 0;
            int schwarze = 0;
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    const QColor f = img.pixelColor(x, y);
                    rote += f.red() > 200 && f.green() < 80;
                    schwarze += f.red() < 80 && f.green() < 80;
                }
            }
            return std::pair{rote, schwarze};
        };
        auto [r1, s1] = rot(box);
        QVERIFY(r1 > 50);
        QCOMPARE(s1, 0);
        // Emptied, then typed into: still red.
        box->setText(QString());
        box->textCursor().insertText(QStringLiteral("Neu"));
        auto [r2, s2] = rot(box);
        QVERIFY(r2 > 20);
        QCOMPARE(s2, 0);
        // Colour 0 leaves no red pixels.
        box->setForeColor(0);
        QVERIFY(rot(box).first == 0);
    }

    void bildAlsSeitenhintergrund()
    {
        // A 1-bit A4 scan at 100 dpi as the background of an image page.
        QImage scan(827, 1169, QImage::Format_Mono);
        // The assert below shows index 0 is black, so filling with 1 gives a white scan and
        // setPixel(…, 0) draws a 300 x 50 black bar at (100, 100).
        scan.fill(1);
        // 3937 dots per metre is 100 dpi, making 827 x 1169 pixels roughly A4.
        scan.setDotsPerMeterX(3937);
        scan.setDotsPerMeterY(3937);
        QCOMPARE(QColor(scan.color(0)), QColor(Qt::black));
        for (int y = 100; y < 150; ++y) {
            for (int x = 100; x < 400; ++x) {
                scan.setPixel(x, y, 0);
            }
        }
        // The process id in the file name keeps parallel runs apart; the file is removed at the
        // end.
        const QString pfad =
            QDir::temp().filePath(QStringLiteral("velmarisk_dummy_%1.bmp").arg(QCoreApplication::applicationPid()));
        QVERIFY(scan.save(pfad, "BMP"));
        TextControl tc;
        // Zero margins put the image at the page origin, so scan pixels and printed pixels line
        // up.
        tc.setPageMarginL(0);
        tc.setPageMarginT(0);
        tc.setPageMarginR(0);
        tc.setPageMarginB(0);
        tc.setViewMode(0);
        QVERIFY(tc.setEditMode(0));
        tc.Leeren();
        tc.setSelStart(0);
        QVERIFY(tc.BildEinfuegen(pfad, 100, 100));
        // Locked after the insert, the single image still fits on one page.
        QVERIFY(tc.setEditMode(2));
        QCOMPARE(tc.CurrentPages(), 1);
        // A missing file is refused with false.
        QVERIFY(!tc.BildEinfuegen(pfad + QStringLiteral(".fehlt")));
        // Printed at 100 dpi the black bar is where the scan has it.
        QImage druck(827, 1169, QImage::Format_RGB32);
        druck.setDotsPerMeterX(3937);
        druck.setDotsPerMeterY(3937);
        // Gray shows where nothing was painted and does not count as dark.
        druck.fill(Qt::gray);
        {
            QPainter p(&druck);
            QVERIFY(tc.PrintPage(p, 1));
        }
        // The measured rectangle lies 10 px inside the 300 x 50 bar; more than 90 % of its 280 x
        // 30 pixels, i.e. over 7560, must be dark.
        QVERIFY(dunklePixel(druck, QRect(110, 110, 280, 30)) > 280 * 30 * 9 / 10);
        QCOMPARE(dunklePixel(druck, QRect(500, 500, 200, 200)), 0);
        QFile::remove(pfad);
    }

    // A received fax page (1728 x 2386, fitted to A4 at 210 dpi) stays one bit in the
    // document and is scaled only when drawn: whole, or a clipped part of it.
    void faxseiteBleibtEinBit()
    {
        QImage fax(1728, 2386, QImage::Format_Mono);
        // Index 0 is white and 1 black, so the fill gives a white page and setPixel(…, 1) draws
        // black.
        fax.setColor(0, qRgb(255, 255, 255));
        fax.setColor(1, qRgb(0, 0, 0));
        fax.fill(0);
        // 8268 dots per metre is 210 dpi; 1728 pixels are then about 8.2 inches wide.
        fax.setDotsPerMeterX(8268);
        fax.setDotsPerMeterY(8268);
        // Black bars near the top and near the bottom of the page.
        for (int y : {200, 2000}) {
            for (int yy = y; yy < y + 100; ++yy) {
                for (int x = 200; x < 1200; ++x) {
                    fax.setPixel(x, yy, 1);
                }
            }
        }
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("dummy.bmp"));
        QVERIFY(fax.save(pfad, "BMP"));
        TextControl tc;
        // The loop calls each margin setter through a member pointer to set all four margins to 0.
        for (auto rand : {&TextControl::setPageMarginL, &TextControl::setPageMarginT, &TextControl::setPageMarginR,
                          &TextControl::setPageMarginB}) {
            (tc.*rand)(0);
        }
        tc.setViewMode(0);
        tc.Leeren();
        QVERIFY(tc.BildEinfuegen(pfad, 100, 100));

        QTextDocument *doc = tc.dokument(TextControl::TeilText);
        QImage gehalten;
        // Walks the fragments of the first block and reads the image resource named by its image
        // format.
        for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                gehalten = doc->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
            }
        }
        // Same size and depth 1: the fax is kept as one bit; 1728 / 8 = 216 bytes per line times
        // 2386 lines is about 515 000 bytes, under the 1 MiB bound.
        QCOMPARE(gehalten.size(), fax.size());
        QCOMPARE(gehalten.depth(), 1);
        QVERIFY(gehalten.sizeInBytes() <= 1024 * 1024);

        // Drawn at 100 dpi: the bars at about half their size, white around them.
        const auto zeichnen = [&tc](const QRect &clip) {
            QImage bild(827, 1169, QImage::Format_RGB32);
            bild.setDotsPerMeterX(3937);
            bild.setDotsPerMeterY(3937);
            bild.fill(Qt::gray);
            QPainter p(&bild);
            if (!clip.isNull()) {
                p.setClipRect(clip);
            }
            tc.PrintPage(p, 1);
            return bild;
        };
        // At 100 / 210 scale the top bar spans about x 95–571 and y 95–143 and the bottom one y
        // 952–1000; the rectangles sit inside them, and the white rectangle starts at x 650, past
        // the bars' end.
        const QRect obenBalken(110, 105, 350, 30);
        const QRect untenBalken(110, 960, 350, 30);
        const QRect weiss(650, 400, 100, 400);
        QImage ganz = zeichnen({});
        QVERIFY(dunklePixel(ganz, obenBalken) > obenBalken.width() * obenBalken.height() * 9 / 10);
        QVERIFY(dunklePixel(ganz, untenBalken) > untenBalken.width() * untenBalken.height() * 9 / 10);
        QCOMPARE(dunklePixel(ganz, weiss), 0);
        // Inside the image, away from the bars, the page is painted white, not left gray.
        QCOMPARE(QColor(ganz.pixel(700, 600)), QColor(Qt::white));
        // Only the lower half asked for: drawn there in the same place, the
        // upper half untouched.
        QImage unten = zeichnen(QRect(0, 600, 827, 569));
        QVERIFY(dunklePixel(unten, untenBalken) > untenBalken.width() * untenBalken.height() * 9 / 10);
        QCOMPARE(QColor(unten.pixel(300, 120)), QColor(Qt::gray));
        QCOMPARE(QColor(unten.pixel(700, 700)), QColor(Qt::white));
    }
};

VELMARISK_TEST_MAIN(TstTextControlWidget)
#include "tst_textcontrol_widget.moc"
