// The print preview: its layout and scroll arithmetic as a table, the
// window's buttons, click zoom, two pages, restoring the print zoom, and
// printing from the preview onto the PDF queue.
#include "BriefFixture.h"
#include "DruckTestHilfen.h"
#include "TestMain.h"
#include "documents/Seitenbild.h"
#include "documents/Vorschaurechnung.h"
#include "documents/frmPrintPreview.h"
#include "forms/TwipsGeometrie.h"
#include "textcontrol/TextControl.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace drucktest;
using runtime::TwipsRect;
using textcontrol::TextControl;

namespace {

// A snapshot of one preview scroll bar; the defaulted == lets QTEST compare it field by field.
struct Balken {
    int max, large, small, value;
    bool enabled;
    bool operator==(const Balken &) const = default;
};

// Copies the scroll bar's Max, LargeChange, SmallChange, Value and Enabled in the order of
// Balken's fields.
Balken balken(const vorschau::Rollbalken &b) { return {b.Max, b.LargeChange, b.SmallChange, b.Value, b.Enabled}; }

char *toString(const Balken &b)
{
    // Lets QTEST print a Balken readably when a comparison fails.
    return QTest::toString(QStringLiteral("max %1 large %2 small %3 value %4 %5")
                               .arg(b.max)
                               .arg(b.large)
                               .arg(b.small)
                               .arg(b.value)
                               .arg(b.enabled ? "an" : "aus"));
}

} // namespace

namespace runtime {
char *toString(const TwipsRect &r)
{
    // Placed in namespace runtime so that QTest finds it by argument-dependent lookup for
    // TwipsRect; it prints Left, Top, Width x Height.
    return QTest::toString(QStringLiteral("(%1, %2, %3 x %4)").arg(r.Left).arg(r.Top).arg(r.Width).arg(r.Height));
}
} // namespace runtime

// Both types are used as QTest data columns, which needs them registered as metatypes.
Q_DECLARE_METATYPE(Balken)
Q_DECLARE_METATYPE(runtime::TwipsRect)

class TstDruckvorschau : public QObject
{
    Q_OBJECT
    std::unique_ptr<PdfWarteschlange> m_schlange;

    // Runs the preview of the control; the handler drives the shown window.
    static void vorschau(TextControl &tc, const std::function<void(frmPrintPreview &)> &handler,
                         ScriptedDialogs &dialoge)
    {
        // The handler is registered before ShowPreview opens the window. It runs only once the
        // window is exposed, and the window is closed afterwards, so ShowPreview can return.
        // handler is captured by reference and stays valid, since ShowPreview returns before
        // vorschau does.
        dialoge.onForm(QStringLiteral("frmPrintPreview"), [&handler](QDialog &d) {
            auto &f = static_cast<frmPrintPreview &>(d);
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            handler(f);
            f.close();
        });
        frmPrintPreview f;
        f.ShowPreview(tc);
    }
    static void klick(QWidget *bild, double xAnteil, double yAnteil, Qt::KeyboardModifiers mod = {})
    {
        // Clicks at a fraction of the widget's size: 0.98 on a widget 400 pixels wide clicks at x
        // = 392.
        QTest::mouseClick(bild, Qt::LeftButton, mod,
                          QPoint(qRound(bild->width() * xAnteil), qRound(bild->height() * yAnteil)));
    }
    static bool leer(QWidget *bild)
    {
        // Samples every second pixel in both directions; any pixel with a gray value below 200
        // counts as drawn, and the widget is empty only if none is found.
        const QImage img = bild->grab().toImage();
        for (int y = 0; y < img.height(); y += 2) {
            for (int x = 0; x < img.width(); x += 2) {
                if (qGray(img.pixel(x, y)) < 200) {
                    return false;
                }
            }
        }
        return true;
    }

private slots:
    void initTestCase() { m_schlange = std::make_unique<PdfWarteschlange>(); }

    // A4 (11907 x 16838 twips), bar 555, scroll bars 255 twips.
    void rechnung_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("hoehe");
        QTest::addColumn<bool>("zwei");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("klickUntenRechts");
        QTest::addColumn<TwipsRect>("bild1");
        QTest::addColumn<TwipsRect>("bild2");
        QTest::addColumn<Balken>("h");
        QTest::addColumn<Balken>("v");
        // In the fitted rows the picture keeps A4's proportions: a height of 7635 gives 7635 x
        // 11907 / 16838 ≈ 5399 wide, and left 3053 = (11505 - 5399) / 2 centres it. In the 100 %
        // row the horizontal Max of 602 matches 11907 + 2 x 100 - 11505. Where the page fits, Max
        // comes out negative and the bar is disabled.
        const Balken aus0{0, 1, 1, 0, true};
        QTest::newRow("eine Seite eingepasst, Höhe entscheidet")
            << 11505 << 8490 << false << 0 << false << TwipsRect{3053, 100, 5399, 7635} << TwipsRect{} << aus0 << aus0;
        QTest::newRow("zwei Seiten, Höhe entscheidet")
            << 11505 << 8490 << true << 0 << false << TwipsRect{236, 100, 5399, 7635}
            << TwipsRect{5870, 100, 5399, 7635} << aus0 << aus0;
        QTest::newRow("zwei Seiten, breit und niedrig")
            << 20000 << 6000 << true << 0 << false << TwipsRect{4241, 100, 3638, 5145}
            << TwipsRect{12121, 100, 3638, 5145} << aus0 << aus0;
        QTest::newRow("eine Seite, Breite entscheidet")
            << 4000 << 12000 << false << 0 << false << TwipsRect{100, 3106, 3700, 5232} << TwipsRect{} << aus0 << aus0;
        QTest::newRow("75 %, nur senkrecht zu rollen")
            << 11505 << 8490 << false << 1 << false << TwipsRect{1160, 100, 8930, 12629} << TwipsRect{}
            << Balken{-2375, 1, 1, 0, false} << Balken{4894, 3027, 979, 0, true};
        QTest::newRow("100 %, beide Richtungen")
            << 11505 << 8490 << false << 2 << false << TwipsRect{100, 100, 11907, 16838} << TwipsRect{}
            << Balken{602, 572, 120, 0, true} << Balken{9103, 4239, 1821, 0, true};
        QTest::newRow("75 % im großen Fenster: zentriert, Balken aus")
            << 20000 << 20000 << false << 1 << false << TwipsRect{5408, 3281, 8930, 12629} << TwipsRect{}
            << Balken{-10870, 1, 1, 0, false} << Balken{-6616, 1, 1, 0, false};
        // The click lands 20 twips inside the fitted picture's lower right corner; at 75 % both
        // bars are scrolled close to their maximum (1126 of 1130, 4881 of 4894).
        QTest::newRow("Klick unten rechts: 75 % und nach unten rechts gerollt")
            << 8000 << 8490 << false << 1 << true << TwipsRect{-1026, -4781, 8930, 12629} << TwipsRect{}
            << Balken{1130, 990, 226, 1126, true} << Balken{4894, 3027, 979, 4881, true};
    }
    void rechnung()
    {
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        QFETCH(bool, zwei);
        QFETCH(int, zoom);
        QFETCH(bool, klickUntenRechts);
        vorschau::Zustand z;
        z.innenBreite = breite;
        z.innenHoehe = hoehe;
        // The height of the button bar, 555 twips, as in the table's comment.
        z.frameHoehe = 555;
        z.seitenBreite = 11907;
        z.seitenHoehe = 16838;
        z.TwoPages = zwei;
        vorschau::FormResize(z);
        // The fitted picture's size, kept from before SetZoom, is what the click is measured
        // against.
        const TwipsRect vorher = z.picPage1;
        QVERIFY(vorschau::SetZoom(z, zoom));
        if (klickUntenRechts) {
            vorschau::KlickPositionen(z, vorher.Width - 20, vorher.Height - 20, vorher.Width, vorher.Height);
        }
        QTEST(z.picPage1, "bild1");
        QTEST(z.picPage2, "bild2");
        QTEST(balken(z.H), "h");
        QTEST(balken(z.V), "v");
    }

    void rechnungGrenzen()
    {
        vorschau::Zustand z;
        z.innenBreite = 11505;
        z.innenHoehe = 8490;
        z.frameHoehe = 555;
        z.seitenBreite = 11907;
        z.seitenHoehe = 16838;
        vorschau::FormResize(z);
        const TwipsRect eingepasst = z.picPage1;
        // Levels outside 0 to 2 are rejected, and the fitted picture stays unchanged.
        QVERIFY(!vorschau::SetZoom(z, 3));
        QVERIFY(!vorschau::SetZoom(z, -1));
        QCOMPARE(z.picPage1, eingepasst);
        // The page area narrower than 300 twips: the picture keeps its size.
        z.innenBreite = 250;
        z.innenHoehe = 800;
        vorschau::FormResize(z);
        QCOMPARE(z.picPage1.Width, eingepasst.Width);
        QCOMPARE(z.picPage1.Height, eingepasst.Height);
        // Print zoom: the smaller of height and width; a too narrow picture is not drawn.
        QCOMPARE(vorschau::FitZoomFactor({0, 0, 5399, 7635}, 11907, 16838), 45);
        QCOMPARE(vorschau::FitZoomFactor({0, 0, 11907, 16838}, 11907, 16838), 100);
        QCOMPARE(vorschau::FitZoomFactor({0, 0, 6000, 30000}, 11907, 16838), 50);
        QCOMPARE(vorschau::FitZoomFactor({0, 0, 1000, 30000}, 11907, 16838), 0);
    }

    void einSeitigesDokument()
    {
        TextControl tc;
        // With a single page the navigation and two-page buttons are off, and zoom out is off at
        // level 0.
        brief(tc, 1);
        ScriptedDialogs dialoge;
        bool gelaufen = false;
        vorschau(
            tc,
            [&](frmPrintPreview &f) {
                gelaufen = true;
                QCOMPARE(f.windowTitle(), QStringLiteral("Druckvorschau"));
                QVERIFY(!f.btnNext->isEnabled());
                QVERIFY(!f.btnPrevious->isEnabled());
                QVERIFY(!f.btnPages->isEnabled());
                QVERIFY(!f.btnZoomOut->isEnabled());
                QVERIFY(f.btnZoomIn->isEnabled());
                QCOMPARE(f.lblPage->text(), QStringLiteral("Page 1 of 1"));
                QVERIFY(!leer(f.picPage1));
            },
            dialoge);
        // Shows that the handler actually ran; the QCOMPAREs inside it only count if it did.
        QVERIFY(gelaufen);
    }

    void zoomStufenUndKlick()
    {
        TextControl tc;
        brief(tc, 3);
        // A print zoom set beforehand, which the preview must restore when it closes.
        tc.setPrintZoom(77);
        ScriptedDialogs dialoge;
        vorschau(
            tc,
            [&](frmPrintPreview &f) {
                QCOMPARE(f.lblPage->text(), QStringLiteral("Page 1 of 3"));
                f.btnZoomIn->click();
                QCOMPARE(f.zustand().ZoomLevel, 1);
                QVERIFY(!f.btnPages->isEnabled());
                QVERIFY(f.scrollV->isVisible());
                f.btnZoomIn->click();
                QCOMPARE(f.zustand().ZoomLevel, 2);
                QVERIFY(!f.btnZoomIn->isEnabled());
                // Level 2 shows the page at its full width of 11907 twips.
                QCOMPARE(runtime::twipsGeometrie(f.picPage1).Width, 11907);
                // At 100 % a plain click does nothing, a Shift-click goes back to 75 %.
                klick(f.picPage1, 0.5, 0.5);
                QCOMPARE(f.zustand().ZoomLevel, 2);
                klick(f.picPage1, 0.5, 0.5, Qt::ShiftModifier);
                QCOMPARE(f.zustand().ZoomLevel, 1);
                f.btnZoomOut->click();
                QCOMPARE(f.zustand().ZoomLevel, 0);
                QVERIFY(!f.scrollV->isVisible());
                // A click near the fitted page's lower right corner: 75 %, scrolled there.
                klick(f.picPage1, 0.98, 0.98);
                QCOMPARE(f.zustand().ZoomLevel, 1);
                QVERIFY(f.scrollV->value() > f.scrollV->maximum() * 0.9);
                // The picture's top is the 100-twip margin moved up by the scroll value.
                QCOMPARE(runtime::twipsGeometrie(f.picPage1).Top, 100 - f.scrollV->value());
                // Another mouse button does nothing.
                QTest::mouseClick(f.picPage1, Qt::RightButton);
                QCOMPARE(f.zustand().ZoomLevel, 1);
                // Dragging the scroll bar moves the page.
                f.scrollV->setValue(100);
                // Scroll value 100 takes up exactly the 100-twip margin, so the top becomes 0.
                QCOMPARE(runtime::twipsGeometrie(f.picPage1).Top, 0);
            },
            dialoge);
        QCOMPARE(tc.PrintZoom(), 77); // restored on closing
    }

    void zweiSeitenUndKlickRechts()
    {
        TextControl tc;
        brief(tc, 3);
        ScriptedDialogs dialoge;
        vorschau(
            tc,
            [&](frmPrintPreview &f) {
                f.btnPages->click();
                // The button shows the mode it switches to, so in two-page view it reads "Eine
                // Seite".
                QCOMPARE(f.btnPages->text(), QStringLiteral("Eine Seite"));
                QVERIFY(f.picPage2->isVisible());
                QVERIFY(!leer(f.picPage2));
                f.btnNext->click();
                // Two steps forward from page 1 reach page 3.
                f.btnNext->click();
                // Page 3 of 3 on the left: the right picture stays empty, its click does nothing.
                QCOMPARE(f.lblPage->text(), QStringLiteral("Page 3 of 3"));
                QVERIFY(!f.btnNext->isEnabled());
                QVERIFY(leer(f.picPage2));
                klick(f.picPage2, 0.5, 0.5);
                QCOMPARE(f.CurrentPage(), 3);
                QCOMPARE(f.zustand().ZoomLevel, 0);
                f.btnPrevious->click();
                f.btnPrevious->click();
                // The right page clicked: it becomes the current page, alone, at 75 %.
                klick(f.picPage2, 0.5, 0.5);
                // Clicking the right-hand picture makes its page current and leaves two-page view
                // at 75 %; zooming back out to level 0 shows the second picture again.
                QCOMPARE(f.CurrentPage(), 2);
                QCOMPARE(f.zustand().ZoomLevel, 1);
                QVERIFY(!f.picPage2->isVisible());
                QCOMPARE(f.lblPage->text(), QStringLiteral("Page 2 of 3"));
                f.btnZoomOut->click();
                QVERIFY(f.picPage2->isVisible());
                f.btnPages->click();
                QCOMPARE(f.btnPages->text(), QStringLiteral("Zwei Seiten"));
                QVERIFY(!f.picPage2->isVisible());
            },
            dialoge);
    }

    // Two copies of three pages from the preview: 1, 2, 3, 1, 2, 3; the
    // pages are printed at the editor's own print zoom.
    void druckenAusDerVorschau()
    {
        TextControl tc;
        brief(tc, 3);
        tc.setPrintZoom(100);
        const QString t = m_schlange->neuerTitel();
        ScriptedDialogs dialoge;
        vorschau(
            tc,
            [&](frmPrintPreview &f) {
                // The preview's own print dialog device is tied to the queue, and its answer
                // registered, before Print is clicked; both use the dialoge that also drives the
                // preview.
                m_schlange->vorbereiten(f.CommonDialog1.Geraet(), t);
                druckdialogBeantworten(dialoge, *m_schlange, t, 2);
                f.btnPrint->click();
                QCOMPARE(f.CommonDialog1.Copies, 2);
                QVERIFY(tc.PrintZoom() < 100); // the pictures are drawn at their own zoom again
            },
            dialoge);
        const QString pdf = m_schlange->pdf(t);
        QVERIFY(!pdf.isEmpty());
        const auto seiten = pdfLesen(pdf);
        QStringList marken;
        for (const auto &s : seiten) {
            // Takes the first character after the first SEITE- marker, which only works while page
            // numbers have a single digit.
            marken << s.text.section(QStringLiteral("SEITE-"), 1, 1).left(1);
            // Full size: the header's left edge at the 1417-twips margin.
            QVERIFY(qAbs(wortBox(s, QStringLiteral("MUSTERBAU")).left() - 70.85) < 3);
        }
        QCOMPARE(marken, (QStringList{"1", "2", "3", "1", "2", "3"}));
    }
};

VELMARISK_TEST_MAIN(TstDruckvorschau)
#include "tst_druckvorschau.moc"
