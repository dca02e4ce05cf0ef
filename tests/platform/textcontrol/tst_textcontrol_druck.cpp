// Pagination and printing: PrintPage with header and footer, print zoom,
// boxes printed at their place, hidden instances, storage at offsets, and a
// PDF printed with QPdfWriter, rendered by poppler and compared with the
// page view on screen.

#include "TestMain.h"
#include "Testdienste.h"
#include "TextTestHilfen.h"
#include "textcontrol/TextControl.h"
#include "textengine/Rtf.h"
#include "textengine/Seitenlayout.h"
#include "textengine/TextInhalt.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace textcontrol;
using namespace textcontrol::testhilfen;

namespace {

// Makes a blank sheet, by default 11907 × 16838 twips. Pixels are twips × dpi / 1440, so at 100
// dpi the sheet is 827 × 1169 pixels. The same resolution is recorded in the image as dots per
// meter, dpi / 0.0254.
QImage blatt(int dpi, double breiteTwips = 11907, double hoeheTwips = 16838, QColor grund = Qt::white)
{
    QImage img(qRound(breiteTwips * dpi / 1440), qRound(hoeheTwips * dpi / 1440), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(grund);
    return img;
}

// Returns the bounding box of every pixel darker than gray 128 inside the given area. The whole
// image is used when no area is given, and the area is clipped to the image otherwise. A null
// QRect means no ink. Reading scan lines as QRgb relies on the 32-bit format blatt creates.
QRect tinte(const QImage &img, const QRect &bereich = {})
{
    const QRect r = bereich.isNull() ? img.rect() : bereich.intersected(img.rect());
    QRect bbox;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *z = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(z[x]) < 128) {
                // Uniting a null rect with another yields the other, so the first dark pixel
                // starts the box.
                bbox |= QRect(x, y, 1, 1);
            }
        }
    }
    return bbox;
}

// A letter: header with an address block, footer, body over three pages.
void brief(TextControl &tc, int seiten = 3)
{
    // Turns on header and footer with distances 720 and 567 twips (indices 2 and 4, which the
    // print test checks as header top and footer bottom). It fills the header with two lines and
    // the footer with one, then adds numbered paragraphs.
    briefSeite(tc);
    tc.setHeaderFooter(TextControl::KopfFussAn);
    tc.setHeaderFooterDistance(2, 720);
    tc.setHeaderFooterDistance(4, 567);
    QTextCursor k(tc.dokument(TextControl::TeilKopf));
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    fett.setFontPointSize(16);
    k.insertText(QStringLiteral("MUSTERBAU GMBH"), fett);
    k.insertBlock();
    k.insertText(QStringLiteral("Baustoffe und Fliesen"), QTextCharFormat());
    QTextCursor f(tc.dokument(TextControl::TeilFuss));
    f.insertText(QStringLiteral("Bankverbindung: Musterbank"));
    QTextCursor c(tc.dokument(TextControl::TeilText));
    int i = 0;
    // CurrentPages is checked after each paragraph, so the body stops right after it first reaches
    // the requested page, and that last page holds only a little text.
    while (tc.CurrentPages() < seiten) {
        if (i > 0) {
            c.insertBlock();
        }
        c.insertText(QStringLiteral("Absatz %1: Wir bedanken uns für Ihre Anfrage und bieten Ihnen an.").arg(++i));
    }
}

} // namespace

class TstTextControlDruck : public QObject
{
    Q_OBJECT
private slots:
    // Prints each of the three pages into its own 100 dpi image and checks with ink boxes that
    // header, body and footer stay in their areas. px turns twips into pixels, e.g. 1417 × 100 /
    // 1440 ≈ 98 pixels.
    void jedeSeiteMitKopfUndFuss()
    {
        TextControl tc;
        brief(tc, 3);
        QCOMPARE(tc.CurrentPages(), 3);
        const int dpi = 100;
        const double px = dpi / 1440.0;
        const Seitensatz &st = tc.satz();
        for (int s = 1; s <= 3; ++s) {
            QImage img = blatt(dpi);
            {
                QPainter p(&img);
                // setPrintDevice points the one-argument PrintPage at this painter; the painter's
                // scope closes before the image is examined, so all drawing is finished.
                tc.setPrintDevice(&p);
                QVERIFY(tc.PrintPage(s));
            }
            // Header between its distance and the text, footer above the bottom edge.
            const QRect kopf = tinte(img, QRect(0, 0, img.width(), qRound(st.textOben() * px)));
            QVERIFY2(!kopf.isNull(), qPrintable(QString::number(s)));
            // One pixel of slack covers the rounding between twips and pixels.
            QVERIFY(kopf.top() >= qRound(720 * px) - 1);
            QVERIFY(kopf.left() >= qRound(1417 * px) - 1);
            const QRect fuss = tinte(img, QRect(0, qRound(st.textUnten() * px), img.width(), img.height()));
            QVERIFY(!fuss.isNull());
            QVERIFY(fuss.bottom() <= img.height() - qRound(567 * px));
            // The body fills its area on the first two pages.
            const QRect text = tinte(
                img, QRect(0, qRound(st.textOben() * px), img.width(), qRound((st.textUnten() - st.textOben()) * px)));
            QVERIFY(!text.isNull());
            QVERIFY(text.left() >= qRound(1417 * px) - 1);
            QVERIFY(text.right() <= img.width() - qRound(850.5 * px) + 1);
            if (s < 3) {
                // Pages 1 and 2 are full, so their text reaches within 600 twips of the text
                // bottom; the last page is left out because brief stops as soon as it begins.
                QVERIFY(text.bottom() > qRound((st.textUnten() - 600) * px));
            }
        }
        // Pages outside the document draw nothing.
        QImage img = blatt(dpi);
        QPainter p(&img);
        // Page numbers run from 1 to CurrentPages, so 0 and 4 are refused; without a print device
        // the one-argument PrintPage fails as well.
        QVERIFY(!tc.PrintPage(p, 0));
        QVERIFY(!tc.PrintPage(p, 4));
        tc.setPrintDevice(nullptr);
        QVERIFY(!tc.PrintPage(1));
    }

    // Prints the same page at full size and at 50% print zoom. The half-size ink edges, doubled,
    // must lie within 2 pixels of the full ones at left and top, and within 4 at the bottom.
    void druckzoomSkaliert()
    {
        TextControl tc;
        brief(tc, 1);
        QImage voll = blatt(96);
        QImage halb = blatt(96);
        {
            QPainter p(&voll);
            QVERIFY(tc.PrintPage(p, 1));
        }
        QVERIFY(tc.setPrintZoom(50));
        {
            QPainter p(&halb);
            QVERIFY(tc.PrintPage(p, 1));
        }
        const QRect v = tinte(voll);
        const QRect h = tinte(halb);
        QVERIFY(std::abs(h.left() * 2 - v.left()) <= 2);
        QVERIFY(std::abs(h.top() * 2 - v.top()) <= 2);
        QVERIFY(std::abs(h.bottom() * 2 - v.bottom()) <= 4);
        // Nothing is drawn into the bottom-right corner at half size.
        QCOMPARE(halb.pixelColor(halb.width() - 2, halb.height() - 2), QColor(Qt::white));
    }

    // A box at 2000, 3000 twips with width 4000 prints, once its margins hold its place, with its
    // ink about 2000 × 100/1440 ≈ 139 pixels from the left and 3000 × 100/1440 ≈ 208 from the top.
    // The ink ends before 6000 twips.
    void boxDrucktAnIhrerStelle()
    {
        TextControl hg;
        hg.setPageMarginL(0);
        hg.setPageMarginT(0);
        TextControl *box = hg.neueBox({2000, 3000, 4000, 600});
        box->setText(QStringLiteral("XXXXXXXX"));
        // Before printing the caller puts the box's place into its margins.
        box->setPageMarginL(box->Left());
        box->setPageMarginT(box->Top());
        QImage img = blatt(100, 11907, 16838, Qt::gray);
        {
            QPainter p(&img);
            box->setPrintDevice(&p);
            QVERIFY(box->PrintPage(1));
        }
        const QRect t = tinte(img, QRect(0, 0, img.width(), img.height()));
        QVERIFY(!t.isNull());
        QVERIFY(std::abs(t.left() - qRound(2000 * 100 / 1440.0)) <= 3);
        QVERIFY(std::abs(t.top() - qRound(3000 * 100 / 1440.0)) <= 6);
        QVERIFY(t.right() < qRound(6000 * 100 / 1440.0));
        // Over the background: no paper is painted.
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::gray));
        QCOMPARE(box->CurrentPages(), 1);
    }

    // A shown, zoomed instance and a never-shown one with the same letter must print identical
    // pixels on every page, so here printing depends on neither the window nor the zoom factor.
    void versteckteInstanzDrucktWieGezeigte()
    {
        TextControl gezeigt;
        brief(gezeigt, 2);
        gezeigt.resize(900, 700);
        gezeigt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gezeigt));
        gezeigt.setZoomFactor(75);
        TextControl versteckt;
        brief(versteckt, 2);
        QVERIFY(!versteckt.isVisible());
        QVERIFY(!versteckt.SetFocus()); // hidden: no focus, no harm
        // What the print code does with the hidden background of a cover page.
        QVERIFY(versteckt.HeaderFooterSelect(1));
        QCOMPARE(versteckt.aktiverTeil(), int(TextControl::TeilKopf));
        QVERIFY(versteckt.HeaderFooterSelect(0));
        QCOMPARE(versteckt.aktiverTeil(), int(TextControl::TeilText));
        QCOMPARE(versteckt.CurrentPages(), gezeigt.CurrentPages());
        for (int s = 1; s <= versteckt.CurrentPages(); ++s) {
            QImage a = blatt(150);
            QImage b = blatt(150);
            QPainter pa(&a);
            QPainter pb(&b);
            QVERIFY(gezeigt.PrintPage(pa, s));
            QVERIFY(versteckt.PrintPage(pb, s));
            // Both painters end before the comparison, so each image holds all of its drawing.
            pa.end();
            pb.end();
            QVERIFY2(a == b, qPrintable(QString::number(s)));
        }
    }

    // Writes an 8-byte file header, then a box blob at offset 8 and the background blob right
    // behind it. Both are loaded into fresh instances at the same offsets. The TextControl Save
    // and Load return the offset past the blob, or -1 when they fail.
    void speichernUndLadenAnOffsets()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("seite.ntf"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("KOPF1234"); // a header of the file format before the blobs
        datei.close();

        TextControl hg;
        brief(hg, 2);
        // Formatted paragraphs from RTF (empty ones with their own size too).
        QTextCursor ende(hg.dokument(TextControl::TeilText));
        ende.movePosition(QTextCursor::End);
        QVERIFY(rtfEinfuegen(
                    ende,
                    rtfBytes(QStringLiteral(
                        "{\\rtf1{\\fonttbl{\\f2\\fswiss Arial;}}\\pard\\plain\\f2\\fs24 Firma\\par\\par \\tab\\fs18 "
                        "(K4711)\\fs24\\par\\par\\par{\\b\\fs24 Betreff\\par\\par}\\fs36 Gro\\'df\\par }")))
                    .ok);
        TextControl box;
        box.setText(QStringLiteral("Kastentext"));
        qint64 offset = 8;
        offset = box.Save(pfad, offset);
        QVERIFY(offset > 8);
        const qint64 nachBox = offset;
        offset = hg.Save(pfad, offset);
        QVERIFY(offset > nachBox);

        // Hidden instances load the chain, paginate and print like the original.
        TextControl box2;
        TextControl hg2;
        QCOMPARE(box2.Load(pfad, 8), nachBox);
        QCOMPARE(hg2.Load(pfad, nachBox), offset);
        QCOMPARE(box2.Text(), QStringLiteral("Kastentext"));
        QCOMPARE(hg2.Text(), hg.Text());
        QCOMPARE(hg2.HeaderFooterDistance(2), 720);
        QCOMPARE(hg2.PageMarginR(), 850.5);
        // Header and footer are turned on for hg2 as brief did for hg, so both paginate with the
        // same text area.
        hg2.setHeaderFooter(TextControl::KopfFussAn);
        QCOMPARE(hg2.CurrentPages(), hg.CurrentPages());
        // Every paragraph of the loaded text is laid out.
        QTextDocument *geladen = hg2.dokument(TextControl::TeilText);
        for (QTextBlock b = geladen->begin(); b.isValid(); b = b.next()) {
            // Empty paragraphs from the RTF count too; each must take vertical space in the
            // layout.
            QVERIFY(geladen->documentLayout()->blockBoundingRect(b).height() > 0);
        }
        QImage a = blatt(96);
        QImage b = blatt(96);
        {
            QPainter pa(&a);
            QPainter pb(&b);
            QVERIFY(hg.PrintPage(pa, 2));
            QVERIFY(hg2.PrintPage(pb, 2));
        }
        // The second page and the last one must match pixel for pixel between the original and the
        // loaded instance.
        QVERIFY(a == b);
        QImage c = blatt(96);
        QImage e = blatt(96);
        {
            QPainter pc(&c);
            QPainter pe(&e);
            QVERIFY(hg.PrintPage(pc, hg.CurrentPages()));
            QVERIFY(hg2.PrintPage(pe, hg2.CurrentPages()));
        }
        QVERIFY(c == e);
        // A damaged blob fails cleanly and leaves the content.
        QCOMPARE(hg2.Load(pfad, 3), qint64(-1));
        QCOMPARE(hg2.Text(), hg.Text());
    }

    // Prints the letter into an A4 PDF at 300 dpi with no margins and turns page 1 into a PNG with
    // pdftoppm at the widget's logical dpi. It grabs the first page of the page view from the
    // viewport and compares the two images cell by cell.
    void pdfDruckGleichtDerSeitenansicht()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("pdftoppm (poppler-utils) fehlt"));
        }
        TextControl tc;
        brief(tc, 2);
        tc.resize(900, 1300);
        tc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tc));
        // The page view must be scrolled to the top so the grab below shows the first page.
        QCOMPARE(tc.verticalScrollBar()->value(), 0);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setResolution(300);
            QPainter p(&w);
            for (int s = 1; s <= tc.CurrentPages(); ++s) {
                if (s > 1) {
                    w.newPage();
                }
                QVERIFY(tc.PrintPage(p, s));
            }
        }
        // Rendering the PDF at the widget's logical dpi gives the printed page about the same
        // pixel size as the page on screen, which is checked below within 2 pixels.
        const int dpi = tc.logicalDpiX();
        QProcess proc;
        proc.start(pdftoppm,
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                    QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                    dir.filePath(QStringLiteral("seite1"))});
        QVERIFY(proc.waitForFinished(60000));
        QCOMPARE(proc.exitCode(), 0);
        QImage gedruckt(dir.filePath(QStringLiteral("seite1.png")));
        QVERIFY(!gedruckt.isNull());
        gedruckt = gedruckt.convertToFormat(QImage::Format_RGB32);

        // The first page as the page view shows it.
        const double s = tc.pixelProTwip();
        // The first page in viewport pixels: left edge from seitenLinksPixel, top at 16 pixels,
        // and a size of 11907 × 16838 twips scaled by pixels per twip.
        const QRect seite(tc.seitenLinksPixel(), 16, qRound(11907 * s), qRound(16838 * s));
        QImage schirm = tc.viewport()->grab(seite).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(std::abs(schirm.width() - gedruckt.width()) <= 2);
        QVERIFY(std::abs(schirm.height() - gedruckt.height()) <= 2);
        // With this environment variable set, both images are saved into the directory it names.
        if (qEnvironmentVariableIsSet("VELMARISK_BILDER")) {
            schirm.save(QDir(qEnvironmentVariable("VELMARISK_BILDER")).filePath(QStringLiteral("seitenansicht.png")));
            gedruckt.save(QDir(qEnvironmentVariable("VELMARISK_BILDER")).filePath(QStringLiteral("pdf-seite1.png")));
        }
        // Same ink in the same places: compare the pages cell by cell
        // (antialiasing differs in detail, the layout must not).
        const int zelle = 12;
        // A 2-pixel border is skipped on each side, and 12 × 12 cells are stepped from (2, 2); a
        // partial cell at the right or bottom edge is left out.
        const int w = std::min(schirm.width(), gedruckt.width()) - 4;
        const int h = std::min(schirm.height(), gedruckt.height()) - 4;
        int zellen = 0;
        int abweichend = 0;
        int mitTinte = 0;
        for (int y = 2; y + zelle <= h; y += zelle) {
            for (int x = 2; x + zelle <= w; x += zelle) {
                double a = 0;
                double b = 0;
                for (int yy = y; yy < y + zelle; ++yy) {
                    for (int xx = x; xx < x + zelle; ++xx) {
                        // Darkness is 255 minus gray, summed over the cell and averaged by
                        // dividing by 144 into a value from 0 to 255.
                        a += 255 - qGray(schirm.pixel(xx, yy));
                        b += 255 - qGray(gedruckt.pixel(xx, yy));
                    }
                }
                a /= zelle * zelle;
                b /= zelle * zelle;
                ++zellen;
                // A cell counts as inked if either image averages more than 10, and as differing
                // if the two averages differ by more than 25.
                if (a > 10 || b > 10) {
                    ++mitTinte;
                }
                if (std::abs(a - b) > 25) {
                    ++abweichend;
                }
            }
        }
        // More than 100 inked cells make sure the page has enough content for the comparison to
        // mean something.
        QVERIFY(mitTinte > 100);
        // At most 3% of the inked cells may differ: with 400 inked cells, 11 differing pass (1100
        // < 1200) and 12 fail (1200 is not below 1200).
        QVERIFY2(abweichend * 100 < mitTinte * 3,
                 qPrintable(QStringLiteral("%1 von %2").arg(abweichend).arg(mitTinte)));
    }
};

VELMARISK_TEST_MAIN(TstTextControlDruck)
#include "tst_textcontrol_druck.moc"
