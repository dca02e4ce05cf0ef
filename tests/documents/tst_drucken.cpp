// Printing of letters and image documents through the printer dialog onto
// the PDF queue of the test print system, read back with poppler.
#include "BriefFixture.h"
#include "DruckTestHilfen.h"
#include "TestBildfenster.h"
#include "TestMain.h"
#include "documents/Bilddokument.h"
#include "documents/Drucken.h"
#include "druck/Drucker.h"
#include "textcontrol/TextControl.h"

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace drucktest;
using textcontrol::TextControl;

namespace {

// Each page's text yields one number: the page number when exactly one SEITE-n marker is found,
// otherwise minus the marker count. A page reading SEITE-3 gives 3, a blank page gives 0, and a
// page holding both SEITE-1 and SEITE-2 gives -2. A single QCOMPARE can then check both the order
// of the pages and that no page was merged or split.
QList<int> seitenMarken(const QList<PdfSeite> &seiten)
{
    // Static, so the pattern is compiled once for all calls; group 1 captures only the digits.
    static const QRegularExpression marke(QStringLiteral("SEITE-(\\d+)"));
    QList<int> liste;
    for (const auto &s : seiten) {
        auto it = marke.globalMatch(s.text);
        int n = 0;
        int wert = 0;
        while (it.hasNext()) {
            wert = it.next().captured(1).toInt();
            ++n;
        }
        liste << (n == 1 ? wert : -n); // a sheet with no or two markers shows as <= 0
    }
    return liste;
}

// The image document of the tests: each page a grey scan picture with
// boxes; page 1 the cover page with header and footer.
class TestBildseiten : public FILE_::Bildseiten
{
public:
    // One text box on a page: a twips rectangle (Left, Top, Width, Height), its text, and the
    // value given to setForeColor.
    struct Box {
        runtime::TwipsRect r;
        QString text;
        int farbe; // 0 black, 255 red
    };

    // Builds a plain grey A4-sized PNG in memory and writes it as scan.png into the object's own
    // temporary directory. SeiteLaden inserts that file on every page except page 1, so it must
    // exist before the first load.
    explicit TestBildseiten(QList<QList<Box>> seiten)
        : m_seiten(std::move(seiten))
    {
        QImage scan(794, 1123, QImage::Format_RGB32); // A4 at 96 dpi
        // Grey 235 instead of white, so the print test can tell the scan apart from blank paper by
        // a gray value below 250.
        scan.fill(QColor(235, 235, 235));
        QBuffer b(&m_png);
        b.open(QIODevice::WriteOnly);
        scan.save(&b, "PNG");
        QFile f(m_dir.filePath(QStringLiteral("scan.png")));
        f.open(QIODevice::WriteOnly);
        f.write(m_png);
    }

    // The page count is the number of box lists given to the constructor.
    int Anzahl() const override { return static_cast<int>(m_seiten.size()); }

    // Takes a 1-based page number and appends it to geladen, which lets the tests check which
    // pages the print code loaded and in what order. Each call replaces the background control
    // with a new one, and Boxen reflects only the page loaded last.
    void SeiteLaden(int seite) override
    {
        geladen << seite;
        m_hg = std::make_unique<TextControl>();
        briefSeite(*m_hg);
        // Zero margins so that each box's twips position is measured from the sheet edge; the
        // tests expect a box's text at its twips coordinates divided by 20 in PDF points.
        m_hg->setPageMarginL(0);
        m_hg->setPageMarginT(0);
        m_hg->setPageMarginR(0);
        m_hg->setPageMarginB(0);
        // Only the cover page gets a header and body text and no scan; the single-page test relies
        // on DECKBLATTKOPF being absent from page 2.
        if (seite == 1) {
            m_hg->setHeaderFooter(TextControl::KopfFussAn);
            QTextCursor k(m_hg->dokument(TextControl::TeilKopf));
            k.insertText(QStringLiteral("DECKBLATTKOPF"));
            QTextCursor c(m_hg->dokument(TextControl::TeilText));
            c.insertText(QStringLiteral("Deckblatt Text"));
        } else {
            m_hg->BildEinfuegen(m_dir.filePath(QStringLiteral("scan.png")));
        }
        m_boxen.clear();
        // seite is 1-based, so page n reads list n - 1.
        for (const Box &b : m_seiten.at(seite - 1)) {
            TextControl *box = m_hg->neueBox(b.r);
            box->setText(b.text);
            box->setForeColor(b.farbe);
            m_boxen << box;
        }
    }
    // Dereferences m_hg, so it is only valid after SeiteLaden has run at least once.
    TextControl &Hintergrund() override { return *m_hg; }
    QList<TextControl *> Boxen() override { return m_boxen; }

    QList<int> geladen;

private:
    QList<QList<Box>> m_seiten;
    QTemporaryDir m_dir;
    QByteArray m_png;
    std::unique_ptr<TextControl> m_hg;
    QList<TextControl *> m_boxen;
};

// Three pages with one black box each; pages 2 and 3 also get a red box (colour 255) whose text
// contains ROT, which must not appear in the printed output.
TestBildseiten dreiSeiten()
{
    using B = TestBildseiten::Box;
    return TestBildseiten({
        {B{{2000, 9000, 4000, 600}, QStringLiteral("DECKBOX"), 0}},
        {B{{1440, 2880, 3000, 500}, QStringLiteral("SCHWARZEINS"), 0},
         B{{6000, 8000, 3000, 500}, QStringLiteral("ROTEINS"), 255}},
        {B{{5000, 12000, 3000, 500}, QStringLiteral("SCHWARZZWEI"), 0},
         B{{1440, 1440, 3000, 500}, QStringLiteral("ROTZWEI"), 255}},
    });
}

} // namespace

class TstDrucken : public QObject
{
    Q_OBJECT
    std::unique_ptr<PdfWarteschlange> m_schlange;
    // Holds the directory that TMPDIR points to; it is a member, so it lives as long as every test
    // in the class.
    QTemporaryDir m_temp;

    // Each test asks for a fresh title, so that the jobs of different tests in the one shared
    // queue are kept apart.
    QString titel() { return m_schlange->neuerTitel(); }

private slots:
    void initTestCase()
    {
        qputenv("TMPDIR", m_temp.path().toUtf8()); // the work files of image documents
        // Created after TMPDIR is set, and shared by all tests of the class.
        m_schlange = std::make_unique<PdfWarteschlange>();
    }

    void kopienUndSeitenbereich_data()
    {
        // von and bis set to 0 mean no page range is asked for. erwartet lists the marker found on
        // each printed sheet. Copies repeat the whole range: pages 2 to 3 with two copies give 2,
        // 3, 2, 3.
        QTest::addColumn<int>("seiten");
        QTest::addColumn<int>("kopien");
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<QList<int>>("erwartet");
        QTest::newRow("drei Seiten, zwei Kopien") << 3 << 2 << 0 << 0 << QList<int>{1, 2, 3, 1, 2, 3};
        QTest::newRow("Seiten 2 bis 3 von 5") << 5 << 1 << 2 << 3 << QList<int>{2, 3};
        QTest::newRow("Seiten 2 bis 3, zwei Kopien") << 5 << 2 << 2 << 3 << QList<int>{2, 3, 2, 3};
        QTest::newRow("eine Seite") << 1 << 1 << 0 << 0 << QList<int>{1};
        QTest::newRow("letzte Seite allein, drei Kopien") << 4 << 3 << 4 << 4 << QList<int>{4, 4, 4};
    }
    void kopienUndSeitenbereich()
    {
        QFETCH(int, seiten);
        QFETCH(int, kopien);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(QList<int>, erwartet);
        TextControl tc;
        // brief builds a letter with the requested number of pages; the check below makes sure the
        // fixture really produced that many.
        brief(tc, seiten);
        QCOMPARE(tc.CurrentPages(), seiten);
        // Printing must leave the control's print zoom as it found it.
        const int zoomVorher = tc.PrintZoom();

        const QString t = titel();
        druck::Druckerdialog dialog;
        // Tying the dialog's device to the queue under title t has to come before PrintDocument,
        // or pdf(t) has nothing to return.
        m_schlange->vorbereiten(dialog.Geraet(), t);
        ScriptedDialogs dialoge;
        // Registers the scripted answer (copies and range) before the dialog opens inside
        // PrintDocument.
        druckdialogBeantworten(dialoge, *m_schlange, t, kopien, von, bis);
        FILE_::PrintDocument(tc, dialog);
        QCOMPARE(dialog.Copies, kopien);
        // The page-number flag must be set exactly when a range was given, that is when von is
        // greater than 0.
        QCOMPARE(bool(dialog.Flags & druck::Druckerdialog::cdlPDPageNums), von > 0);
        QCOMPARE(dialog.Geraet().copyCount(), 1); // the program made the copies
        QCOMPARE(tc.PrintZoom(), zoomVorher);

        const QString pdf = m_schlange->pdf(t);
        QVERIFY2(!pdf.isEmpty(), "kein PDF aus der Warteschlange");
        QCOMPARE(seitenMarken(pdfLesen(pdf)), erwartet);
    }

    void abbrechenDrucktNichts()
    {
        TextControl tc;
        brief(tc, 2);
        const QString t = titel();
        druck::Druckerdialog dialog;
        m_schlange->vorbereiten(dialog.Geraet(), t);
        ScriptedDialogs dialoge;
        int gezeigt = 0;
        // The handler counts how often it runs, so the test can tell that the dialog was shown
        // exactly once.
        dialoge.onForm(QLatin1String(druck::Druckerdialog::Objektname), [&gezeigt](QDialog &d) {
            ++gezeigt;
            d.show();
            // The dialog shows the letter's pages as its range.
            auto *von = d.findChild<QSpinBox *>(QStringLiteral("from"));
            auto *bis = d.findChild<QSpinBox *>(QStringLiteral("to"));
            QVERIFY(von && bis);
            QCOMPARE(von->minimum(), 1);
            // The "to" box's maximum equals the letter's two pages.
            QCOMPARE(bis->maximum(), 2);
            d.reject();
        });
        FILE_::PrintDocument(tc, dialog);
        QCOMPARE(gezeigt, 1);
        QCOMPARE(dialog.Geraet().printerState(), QPrinter::Idle);
        // A cancelled dialog must leave the printer idle and send no job to the queue.
        QVERIFY(m_schlange->nichtsGekommen(t));
    }

    // Header on every page above the text, footer at the bottom, on A4.
    void briefMitKopf()
    {
        TextControl tc;
        brief(tc, 2);
        const QString t = titel();
        druck::Druckerdialog dialog;
        m_schlange->vorbereiten(dialog.Geraet(), t);
        ScriptedDialogs dialoge;
        // One copy and no range: the default range arguments of druckdialogBeantworten.
        druckdialogBeantworten(dialoge, *m_schlange, t, 1);
        FILE_::PrintDocument(tc, dialog);
        const QString pdf = m_schlange->pdf(t);
        QVERIFY(!pdf.isEmpty());
        const auto seiten = pdfLesen(pdf);
        QCOMPARE(seiten.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const PdfSeite &s = seiten[i];
            // A4 in PDF points is about 595.3 x 841.9; 2 points of tolerance.
            QVERIFY(qAbs(s.groesse.width() - 595.3) < 2 && qAbs(s.groesse.height() - 841.9) < 2);
            const QRectF kopf = wortBox(s, QStringLiteral("MUSTERBAU"));
            const QRectF marke = wortBox(s, QStringLiteral("SEITE-%1").arg(i + 1));
            const QRectF fuss = wortBox(s, QStringLiteral("Bankverbindung"));
            QVERIFY2(!kopf.isEmpty() && !marke.isEmpty() && !fuss.isEmpty(), qPrintable(s.text));
            // Header at 720 twips (36 pt) from the top, left margin 1417 twips.
            QVERIFY2(qAbs(kopf.top() - 36) < 6, qPrintable(QString::number(kopf.top())));
            // 1417 twips / 20 = 70.85 points.
            QVERIFY2(qAbs(kopf.left() - 70.85) < 3, qPrintable(QString::number(kopf.left())));
            QVERIFY(marke.top() > kopf.bottom());
            // The footer must sit within the last 80 points of the page but end more than 28
            // points above the bottom edge.
            QVERIFY(fuss.bottom() < s.groesse.height() - 28 && fuss.top() > s.groesse.height() - 80);
        }
    }

    // Cover page and two attachment pages: each on its own sheet, no empty
    // sheet at the end, black boxes at their places, red ones absent.
    void bilddokumentMitBoxen()
    {
        TestBildseiten dok = dreiSeiten();
        const QString t = titel();
        QPrinter geraet(QPrinter::HighResolution);
        m_schlange->vorbereiten(geraet, t);
        // Page -1 prints every page; the geladen check below confirms that pages 1, 2 and 3 were
        // loaded, once each and in order.
        QVERIFY(FILE_::PrintEditDoc(-1, dok, geraet));
        QCOMPARE(dok.geladen, (QList<int>{1, 2, 3}));
        const QString pdf = m_schlange->pdf(t);
        QVERIFY(!pdf.isEmpty());
        const auto seiten = pdfLesen(pdf);
        QCOMPARE(seiten.size(), 3);
        QVERIFY(seiten[0].text.contains(QStringLiteral("DECKBLATTKOPF")));
        QVERIFY(seiten[0].text.contains(QStringLiteral("Deckblatt Text")));
        const struct {
            int seite;
            const char *wort;
            double left, top; // twips
        } schwarz[] = {{0, "DECKBOX", 2000, 9000}, {1, "SCHWARZEINS", 1440, 2880}, {2, "SCHWARZZWEI", 5000, 12000}};
        for (const auto &b : schwarz) {
            const QRectF r = wortBox(seiten[b.seite], QLatin1String(b.wort));
            QVERIFY2(!r.isEmpty(), b.wort);
            // Twips / 20 gives points: DECKBOX at left 2000 twips must start within 4 points of
            // 100.
            QVERIFY2(qAbs(r.left() - b.left / 20) < 4,
                     qPrintable(QStringLiteral("%1 links %2").arg(b.wort).arg(r.left())));
            // The text may begin a little below the box's top edge: SCHWARZZWEI at 12000 twips
            // (600 points) is accepted at a top from 599 up to just below 612.
            QVERIFY2(r.top() >= b.top / 20 - 1 && r.top() < b.top / 20 + 12,
                     qPrintable(QStringLiteral("%1 oben %2").arg(b.wort).arg(r.top())));
        }
        for (const auto &s : seiten) {
            // Both red boxes contain ROT, so this check on every page shows that all red boxes
            // were left out.
            QVERIFY(!s.text.contains(QStringLiteral("ROT")));
        }
        // The scan picture is on the attachment pages (grey, not white).
        const QImage &anhang = seiten[1].bild;
        // Samples a point near the right edge at mid-height of page 2; the scan is grey 235, so
        // its gray value stays below 250, while blank paper would not.
        QCOMPARE(qGray(anhang.pixel(anhang.width() - 5, anhang.height() / 2)) < 250, true);
    }

    void einzelneAnhangseite()
    {
        TestBildseiten dok = dreiSeiten();
        const QString t = titel();
        QPrinter geraet(QPrinter::HighResolution);
        m_schlange->vorbereiten(geraet, t);
        // Page 2 alone: only page 2 may be loaded, and the cover page's header must not appear.
        QVERIFY(FILE_::PrintEditDoc(2, dok, geraet));
        QCOMPARE(dok.geladen, QList<int>{2});
        const auto seiten = pdfLesen(m_schlange->pdf(t));
        QCOMPARE(seiten.size(), 1);
        QVERIFY(seiten[0].text.contains(QStringLiteral("SCHWARZEINS")));
        QVERIFY(!seiten[0].text.contains(QStringLiteral("DECKBLATTKOPF")));
    }

    // The main window's way: the pages come from their work files through
    // the window's off-screen pair; the cover page is set up as a letter's.
    void bilddokumentAusArbeitsdateien()
    {
        {
            // The writer window exists only inside this block. It saves three pages into work
            // files, which the second window reads back below.
            TestBildfenster schreiber;
            textcontrol::TextControl &hg = schreiber.Hintergrund(true);
            briefSeite(hg);
            // Calls each margin setter through a member pointer to set all four margins to 0.
            for (auto rand : {&TextControl::setPageMarginL, &TextControl::setPageMarginT, &TextControl::setPageMarginR,
                              &TextControl::setPageMarginB}) {
                (hg.*rand)(0);
            }
            const struct {
                const char *hintergrund, *box;
                runtime::TwipsRect r;
            } seiten[] = {{"DECKBLATTTEXT", "DECKBOX", {2000, 9000, 4000, 600}},
                          {"ANLAGEEINS", "BOXEINS", {1440, 2880, 3000, 500}},
                          {"ANLAGEZWEI", "BOXZWEI", {5000, 12000, 3000, 500}}};
            for (int i = 0; i < 3; ++i) {
                hg.setText(QLatin1String(seiten[i].hintergrund));
                // Puts each page's box text into its rectangle, then SaveDummy writes the window's
                // state to work file Seitendatei(i), with i running from 0.
                schreiber.boxSetzen(true, 1, seiten[i].r, QLatin1String(seiten[i].box));
                QVERIFY(FILE_::SaveDummy(schreiber, FILE_::Seitendatei(i)));
            }
        }
        TestBildfenster fenster; // a letter: o_Art(1) is selected
        // Reads three pages from the work files through the window.
        FILE_::FensterSeiten seiten(fenster, 3);
        const QString t = titel();
        QPrinter geraet(QPrinter::HighResolution);
        m_schlange->vorbereiten(geraet, t);
        QVERIFY(FILE_::PrintEditDoc(-1, seiten, geraet));
        QCOMPARE(fenster.einstellungen,
                 (QStringList{"0 1 DummyTxt", "1 0 DummyTxt", "1 0 DummyTxt"})); // cover page: header, no editing
        const auto pdf = pdfLesen(m_schlange->pdf(t));
        // One sheet per saved page, each holding both its background text and its box text.
        QCOMPARE(pdf.size(), 3);
        const char *texte[][2] = {{"DECKBLATTTEXT", "DECKBOX"}, {"ANLAGEEINS", "BOXEINS"}, {"ANLAGEZWEI", "BOXZWEI"}};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(pdf[i].text.contains(QLatin1String(texte[i][0])), qPrintable(pdf[i].text));
            QVERIFY2(pdf[i].text.contains(QLatin1String(texte[i][1])), qPrintable(pdf[i].text));
        }
        const QRectF box = wortBox(pdf[2], QStringLiteral("BOXZWEI"));
        // BOXZWEI at left 5000 twips gives 250 points; top 12000 twips gives 600 points, accepted
        // from 599 up to just below 612.
        QVERIFY(qAbs(box.left() - 5000 / 20.0) < 4 && box.top() >= 599 && box.top() < 612);

        // One attachment page alone, without the cover page's set-up.
        fenster.einstellungen.clear();
        const QString t2 = titel();
        m_schlange->vorbereiten(geraet, t2);
        // Page 2 is the second saved page (work file 1), and so holds BOXEINS.
        QVERIFY(FILE_::PrintEditDoc(2, seiten, geraet));
        QCOMPARE(fenster.einstellungen, QStringList{"1 0 DummyTxt"});
        const auto eine = pdfLesen(m_schlange->pdf(t2));
        QCOMPARE(eine.size(), 1);
        QVERIFY(eine[0].text.contains(QStringLiteral("BOXEINS")));
    }

    // The job wrapper: no job before the first line, a new sheet only when
    // something is drawn after it.
    void druckerOeffnetTraege()
    {
        QTemporaryDir dir;
        QPrinter geraet(QPrinter::HighResolution);
        geraet.setOutputFormat(QPrinter::PdfFormat);
        geraet.setOutputFileName(dir.filePath(QStringLiteral("a.pdf")));
        {
            // Calling NeueSeite before anything is drawn must not open a job: there is no painter,
            // EndDoc reports failure, and after the block no PDF file exists.
            druck::Drucker d(geraet);
            d.NeueSeite();
            QVERIFY(!d.offen());
            QVERIFY(!d.hDC());
            QVERIFY(!d.EndDoc());
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.pdf"))));
        druck::Drucker d(geraet);
        // LeereZeile starts the job and makes hDC usable for drawing.
        QVERIFY(d.LeereZeile());
        d.hDC()->drawText(100, 100, QStringLiteral("EINS"));
        d.NeueSeite();
        QVERIFY(d.LeereZeile());
        d.hDC()->drawText(100, 100, QStringLiteral("ZWEI"));
        d.NeueSeite();
        // Two sheets, although NeueSeite was called after ZWEI: a trailing new page with nothing
        // drawn on it adds no sheet.
        QCOMPARE(d.Blaetter(), 2);
        QVERIFY(d.EndDoc());
        const auto seiten = pdfLesen(dir.filePath(QStringLiteral("a.pdf")));
        QCOMPARE(seiten.size(), 2);
        QVERIFY(seiten[1].text.contains(QStringLiteral("ZWEI")));
    }
};

VELMARISK_TEST_MAIN(TstDrucken)
#include "tst_drucken.moc"
