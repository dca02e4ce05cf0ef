/*
 * Checks the run log and its window. The log holds only the newest 100 lines, newest first. The
 * window reads the same store, follows new lines whether shown or hidden, only hides when closed,
 * and empties when the log is unloaded. The pixel helpers measure ink rows, so a grabbed tree row
 * can be compared with the same text drawn freely; this shows whether the row cuts off the top or
 * bottom of its glyphs. cleanup unloads the log after every test, so each test starts empty.
 */
#include "TestMain.h"
#include "session/Protokoll.h"
#include "session_forms/frmProgrammverlauf.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

namespace {

// The rows of the image that hold a dark pixel between the columns links
// and rechts: top and bottom row, or -1 when there is none.
QPair<int, int> tintenzeilen(const QImage &bild, int links, int rechts)
{
    int oben = -1;
    int unten = -1;
    for (int y = 0; y < bild.height(); ++y) {
        // The column range is clamped to the image, so scaled cell edges beyond it do no harm.
        for (int x = std::max(0, links); x <= std::min(rechts, bild.width() - 1); ++x) {
            if (qGray(bild.pixel(x, y)) < 160) {
                // The first dark row seen fixes the top; every later one moves the bottom.
                oben = oben < 0 ? y : oben;
                unten = y;
                break;
            }
        }
    }
    return {oben, unten};
}

// How many pixel rows the text's ink takes, drawn freely in the font.
int tintenhoehe(const QString &text, const QFont &schrift)
{
    const QFontMetrics fm(schrift);
    // Three line heights with the baseline at two leave room above for accents and below for
    // descenders. The 20 extra pixels and the 10-pixel indent keep the ink off the edges.
    QImage bild(fm.horizontalAdvance(text) + 20, fm.height() * 3, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        p.setFont(schrift);
        p.setPen(Qt::black);
        p.drawText(10, fm.height() * 2, text);
    }
    const auto [oben, unten] = tintenzeilen(bild, 0, bild.width() - 1);
    return unten - oben + 1;
}

} // namespace

using namespace globalVelmarisk;

class TstProtokoll : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ProgrammverlaufEntladen(); }

    void keepsNewest100()
    {
        for (int i = 1; i <= 101; ++i) {
            Protokoll(QStringLiteral("fmstart.Timer1_Timer"), QStringLiteral("Zeile"), QString::number(i));
        }
        auto &p = Programmverlauf();
        QCOMPARE(p.Anzahl(), 100);
        QCOMPARE(p.Zeile(0), (QStringList{"fmstart.Timer1_Timer", "Zeile", "101"}));
        QCOMPARE(p.Zeile(99).at(2), QStringLiteral("2"));
        // The window made afterwards shows the same lines under its headings.
        frmProgrammverlauf f(p);
        QCOMPARE(f.Anzahl(), 100);
        QCOMPARE(f.Zeile(0), p.Zeile(0));
        QCOMPARE(f.Zeile(99), p.Zeile(99));
        const auto *liste = f.findChild<QTreeWidget *>(QStringLiteral("Verlauf"));
        QVERIFY(liste);
        QCOMPARE(liste->headerItem()->text(0), QStringLiteral("Programmteil"));
        QCOMPARE(liste->headerItem()->text(1), QStringLiteral("Text"));
        QCOMPARE(liste->headerItem()->text(2), QStringLiteral("Parameter"));
        Protokoll(QStringLiteral("neu"), QStringLiteral("x"), QString());
        QCOMPARE(f.Anzahl(), 100);
        QCOMPARE(f.Zeile(0).at(0), QStringLiteral("neu"));
        QCOMPARE(f.Zeile(99).at(2), QStringLiteral("3"));
    }

    void hiddenWindowKeepsLines()
    {
        QWidget besitzer;
        frmProgrammverlauf f(Programmverlauf(), &besitzer);
        // Although it has an owner, the window is its own top-level window and stays hidden until
        // shown.
        QVERIFY(f.isWindow());
        Protokoll(QStringLiteral("AnmeldenAmFaxserver"), QStringLiteral("Faxuser"), QStringLiteral("mueller"));
        QVERIFY(!f.isVisible());
        f.show();
        QVERIFY(f.isVisible());
        QCOMPARE(f.Anzahl(), 1);
        QVERIFY(!f.close()); // the user's close only hides
        QVERIFY(!f.isVisible());
        Protokoll(QStringLiteral("x"), QStringLiteral("y; mit Semikolon"), QString());
        f.show();
        QCOMPARE(f.Anzahl(), 2);
        // The semicolon stays inside its field; lines are not split on it.
        QCOMPARE(f.Zeile(0), (QStringList{"x", "y; mit Semikolon", ""}));
        f.Entladen();
        QVERIFY(!f.isVisible());
    }

    // Every text shows whole, the dots of capital umlauts too, whatever
    // the window's font.
    void rowsShowTheirTextsWhole_data()
    {
        QTest::addColumn<int>("punkte");
        for (int punkte : {8, 9, 10, 12}) {
            QTest::addRow("%d pt", punkte) << punkte;
        }
    }

    void rowsShowTheirTextsWhole()
    {
        QFETCH(int, punkte);
        const QString text = QStringLiteral("Übergabe zum Archivsystem");
        Protokoll(QStringLiteral("fmstart.ÜbergabeZumDokumentRenderingFürArchiv"), text, QString());
        frmProgrammverlauf f(Programmverlauf());
        QFont schrift = f.font();
        schrift.setPointSize(punkte);
        f.setFont(schrift);
        f.resize(900, 300);
        // The column is made wider than the text, so no eliding shortens it and only the row
        // height can clip the ink.
        f.Verlauf()->setColumnWidth(1, QFontMetrics(schrift).horizontalAdvance(text) + 40);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        QTreeWidget *liste = f.Verlauf();
        const QRect zelle = liste->visualRect(liste->model()->index(0, 1));
        const QImage bild = liste->viewport()->grab().toImage();
        // The grab is in device pixels, so the cell's columns are scaled by the same ratio.
        const qreal faktor = bild.devicePixelRatio();
        const auto [oben, unten] = tintenzeilen(bild, qRound(zelle.left() * faktor), qRound(zelle.right() * faktor));
        QVERIFY2(oben >= 0, "Der Text ist nicht zu sehen");
        // Equal ink heights mean that neither the umlaut dots nor the descenders were clipped by
        // the row.
        QCOMPARE(unten - oben + 1, tintenhoehe(text, liste->font()));
        f.Entladen();
    }

    void unloadEndsTheLog()
    {
        Protokoll(QStringLiteral("a"), QStringLiteral("b"));
        frmProgrammverlauf f(Programmverlauf());
        ProgrammverlaufEntladen();
        QCOMPARE(Programmverlauf().Anzahl(), 0);
        // Unloading clears the store the open window reads, so the window reports no lines either.
        QCOMPARE(f.Anzahl(), 0);
    }
};

VELMARISK_TEST_MAIN(TstProtokoll)
#include "tst_protokoll.moc"
