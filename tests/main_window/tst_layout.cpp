// The band layout of the main window, computed in twips.
#include "TestMain.h"
#include "main_window/Layout.h"

#include <QTest>

using FMStartLayout::Berechnen;
using FMStartLayout::Eingaben;
using runtime::TwipsRect;

// Registering the type lets TwipsRect serve as a QTest data column.
Q_DECLARE_METATYPE(runtime::TwipsRect)

namespace QTest {
// This makes failed comparisons print all four fields; qstrdup is used because QTest frees the
// returned string with delete[].
template<>
char *toString(const TwipsRect &r)
{
    return qstrdup(QStringLiteral("{%1, %2, %3, %4}").arg(r.Left).arg(r.Top).arg(r.Width).arg(r.Height).toUtf8());
}
} // namespace QTest

class TstLayout : public QObject
{
    Q_OBJECT
private slots:
    void bands_data()
    {
        QTest::addColumn<bool>("gedrueckt");
        QTest::addColumn<bool>("seitenliste");
        QTest::addColumn<TwipsRect>("betreff");
        QTest::addColumn<TwipsRect>("edit");
        QTest::addColumn<TwipsRect>("ruler");
        // The rtxt height is the editor frame height less 360 and the three bar heights; in the
        // first row 7655 − 360 − 495 − 495 − 375 = 5930.
        QTest::addColumn<TwipsRect>("rtxt");
        // Window 15000 x 9000; bars 495 (button bar, ruler) and 375 (status bar) high.
        QTest::newRow("panel hidden, no page list")
            << true << false << TwipsRect{120, 720, 14760, 615} << TwipsRect{120, 1335, 14760, 7655}
            << TwipsRect{120, 795, 14520, 495} << TwipsRect{120, 1290, 14520, 7655 - 360 - 495 - 495 - 375};
        // The panel is 2295 high, so the subject top moves from 720 to 3015 and the editor shrinks
        // from 7655 to 5360.
        QTest::newRow("panel shown moves the subject below it")
            << false << false << TwipsRect{120, 3015, 14760, 615} << TwipsRect{120, 3630, 14760, 5360}
            << TwipsRect{120, 795, 14520, 495} << TwipsRect{120, 1290, 14520, 5360 - 360 - 495 - 495 - 375};
        // The page list takes 2295 from the left: ruler and editor start at 120 + 2295 = 2415 and
        // narrow to 14520 − 2295 = 12225.
        QTest::newRow("page list shifts ruler and editor")
            << true << true << TwipsRect{120, 720, 14760, 615} << TwipsRect{120, 1335, 14760, 7655}
            << TwipsRect{2415, 795, 12225, 495} << TwipsRect{2415, 1290, 12225, 7655 - 360 - 495 - 495 - 375};
    }

    void bands()
    {
        QFETCH(bool, gedrueckt);
        QFETCH(bool, seitenliste);
        Eingaben e;
        e.scaleWidth = 15000;
        e.scaleHeight = 9000;
        e.bausteineGedrueckt = gedrueckt;
        e.seitenlisteSichtbar = seitenliste;
        // Bar heights are left at their defaults of 495, 495 and 375.
        const auto r = Berechnen(e);
        QTEST(r.fr_Betreff, "betreff");
        QTEST(r.fr_Edit, "edit");
        QTEST(r.TXRuler1, "ruler");
        QTEST(r.RTXT, "rtxt");
        QCOMPARE(r.txt_Betreff, (TwipsRect{120, 240, 14520, 285}));
        // The button bar always spans the frame; the status bar follows the editor.
        QCOMPARE(r.TXButtonBar1, (TwipsRect{50, 240, 14520, 495}));
        QCOMPARE(r.TXStatusBar1, (TwipsRect{r.RTXT.Left, r.RTXT.Top + r.RTXT.Height, r.RTXT.Width, 375}));
        // The image list and its file-name field share the editor's and the ruler's rows and are
        // 2175 wide at the frame's left.
        QCOMPARE(r.LEADImgList1, (TwipsRect{120, r.RTXT.Top, 2175, r.RTXT.Height}));
        QCOMPARE(r.ImgLstFileName, (TwipsRect{120, r.TXRuler1.Top, 2175, 495}));
        if (seitenliste) {
            // The narrowing equals the page list offset: 14520 − 12225 = 2295.
            QCOMPARE(r.TXButtonBar1.Width - r.RTXT.Width, 2295);
        }
    }

    void panelShrinksEditorByItsHeight()
    {
        Eingaben e;
        e.scaleWidth = 15000;
        e.scaleHeight = 9000;
        e.bausteineGedrueckt = true;
        const int versteckt = Berechnen(e).fr_Edit.Height;
        e.bausteineGedrueckt = false;
        // The editor loses exactly the panel height: 7655 − 5360 = 2295.
        QCOMPARE(versteckt - Berechnen(e).fr_Edit.Height, 2295);
    }

    void barsKeepTheirHeights()
    {
        Eingaben e;
        e.scaleWidth = 20000;
        e.scaleHeight = 11000;
        e.bausteineGedrueckt = true;
        // Custom bar heights must pass through unchanged and feed into the positions below.
        e.TXButtonBar1.Height = 600;
        e.TXRuler1.Height = 300;
        e.TXStatusBar1.Height = 200;
        const auto r = Berechnen(e);
        // The ruler top is 300 plus the button bar height, 300 + 600 = 900, as 300 + 495 = 795
        // with the defaults.
        QCOMPARE(r.TXRuler1.Top, 900);
        // The editor starts right under the ruler: 900 + 300 = 1200.
        QCOMPARE(r.RTXT.Top, 1200);
        QCOMPARE(r.RTXT.Height, r.fr_Edit.Height - 360 - 600 - 300 - 200);
        QCOMPARE(r.TXButtonBar1.Height + r.TXRuler1.Height + r.TXStatusBar1.Height, 1100);
        QCOMPARE(r.TXButtonBar1.Height, 600);
        QCOMPARE(r.TXRuler1.Height, 300);
        QCOMPARE(r.TXStatusBar1.Height, 200);
    }

    void salutationButtonBesideTheBox()
    {
        // Letter frame at 120/600, salutation box at 1200, width 5535.
        const auto knopf =
            FMStartLayout::AnredeKnopf({6960, 2520, 360, 360}, {120, 600, 7335, 2415}, {1200, 930, 5535, 315});
        // Left and size come from the button's own rect; the top is the frame top plus the box top
        // less 80, 600 + 930 − 80 = 1450.
        QCOMPARE(knopf, (TwipsRect{6960, 600 + 930 - 80, 360, 360}));
    }

    void panelFramesAndSubjectTop()
    {
        const TwipsRect fld{7560, 720, 7695, 2295};
        // The frame top is the field top plus 360: 720 + 360 = 1080.
        QCOMPARE(FMStartLayout::BausteinRahmenTop(fld), 1080);
        QCOMPARE(FMStartLayout::BetreffTop(fld, true), 720);
        // With the panel shown, the subject sits below the field: 720 + 2295 = 3015.
        QCOMPARE(FMStartLayout::BetreffTop(fld, false), 3015);
    }
};

// Only computations are tested, so no GUI application is needed.
VELMARISK_TEST_GUILESS_MAIN(TstLayout)
#include "tst_layout.moc"
