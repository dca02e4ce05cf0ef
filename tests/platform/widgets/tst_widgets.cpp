// The shared widgets: masked inputs, the virtual list and the report list.
#include "TestMain.h"
#include "widgets/ListView.h"
#include "widgets/MaskEdit.h"
#include "widgets/ctVList.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace widgets;

class TstWidgets : public QObject
{
    Q_OBJECT
private slots:
    void maskText_data()
    {
        QTest::addColumn<QString>("maske");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("text");
        QTest::newRow("gross") << ">CCCCCCCCCCCCCCCCCC"
                               << "müller bau"
                               << "MÜLLER BAU";
        QTest::newRow("18 Zeichen") << ">CCCCCCCCCCCCCCCCCC"
                                    << "abcdefghijklmnopqrstuvwxyz"
                                    << "ABCDEFGHIJKLMNOPQR";
        QTest::newRow("Ziffern") << "999999"
                                 << "7a0b0c01"
                                 << "70001";
        QTest::newRow("sechs Ziffern") << "999999"
                                       << "12345678"
                                       << "123456";
        QTest::newRow("nur gross") << ">"
                                   << "Kalkwerk Süd"
                                   << "KALKWERK SÜD";
    }
    void maskText()
    {
        QFETCH(QString, maske);
        QFETCH(QString, eingabe);
        QFETCH(QString, text);
        GTMaskText f;
        f.setMask(maske);
        f.setzeText(eingabe);
        QCOMPARE(f.text(), text);
        QCOMPARE(f.cursorPosition(), text.size());
        // Typed keys are held to the mask the same way.
        f.clear();
        if (eingabe.toLatin1() == eingabe.toUtf8()) { // QTest types ASCII only
            QTest::keyClicks(&f, eingabe);
            QCOMPARE(f.text(), text);
        }
    }

    void maskDate()
    {
        GTMaskDate d;
        QCOMPARE(d.DateText(), QStringLiteral("  .  ."));
        QVERIFY(!d.Value().isValid());
        d.setDateText(QStringLiteral("15.04.2003"));
        QCOMPARE(d.DateText(), QStringLiteral("15.04.03"));
        QCOMPARE(d.Value(), QDate(2003, 4, 15));
        QCOMPARE(d.cursorPosition(), 8);
        d.setDateText(QStringLiteral("24.12.99"));
        QCOMPARE(d.Value(), QDate(1999, 12, 24));
        d.setValue(QDate(2000, 1, 1));
        QCOMPARE(d.DateText(), QStringLiteral("01.01.00"));
        d.setDateText(QString());
        QCOMPARE(d.DateText(), QStringLiteral("  .  ."));
        QVERIFY(!d.Value().isValid());
        d.clear();
        d.setCursorPosition(0);
        QTest::keyClicks(&d, QStringLiteral("010203"));
        QCOMPARE(d.DateText(), QStringLiteral("01.02.03"));
        QCOMPARE(d.Value(), QDate(2003, 2, 1));
    }

    // Rows are asked for only when painted; the owner may change the row
    // count while answering, which takes effect after the paint.
    void vlistFragtNurGemalteZeilen()
    {
        ctVList l;
        l.resize(400, 200);
        l.setColumnCount(2);
        l.setColumnTitle(1, QStringLiteral("Nr"));
        l.setColumnWidth(1, 60);
        QCOMPARE(l.ColumnTitle(1), QStringLiteral("Nr"));
        QCOMPARE(l.ColumnWidth(1), 60);
        QList<int> gefragt;
        connect(&l, &ctVList::GetRow, this, [&](int r) {
            gefragt << r;
            l.setCellText(1, QString::number(r));
            l.setCellColor(2, r % 2 ? QColor(255, 255, 180) : QColor(Qt::white));
            l.setCellText(7, QStringLiteral("jenseits")); // ignored
            if (r == l.RowCount())
                l.setRowCount(r + 10); // a batch load that found more
        });
        l.setRowCount(100000);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QCoreApplication::processEvents();
        QVERIFY(!gefragt.isEmpty());
        QVERIFY2(gefragt.size() < 30, qPrintable(QString::number(gefragt.size())));
        QCOMPARE(gefragt.first(), 1);
        QCOMPARE(l.angezeigterText(3, 1), QStringLiteral("3"));
        QCOMPARE(l.angezeigteFarbe(3, 2), QColor(255, 255, 180));
        QCOMPARE(l.angezeigteFarbe(4, 2), QColor(Qt::white));

        // A count change inside the answer is applied afterwards.
        l.setRowCount(5);
        l.Refresh();
        QCOMPARE(l.angezeigterText(5, 1), QStringLiteral("5"));
        QCOMPARE(l.RowCount(), 15);
        QCoreApplication::processEvents();
        QCOMPARE(l.model()->rowCount(), 15);

        // Answered rows are kept until Refresh.
        l.angezeigterText(2, 1);
        const qint64 vorher = l.GetRowAufrufe();
        l.angezeigterText(2, 1);
        QCOMPARE(l.GetRowAufrufe(), vorher);
        l.Refresh();
        l.angezeigterText(2, 1);
        QCOMPARE(l.GetRowAufrufe(), vorher + 1);

        QSignalSpy gewaehlt(&l, &ctVList::Select);
        l.setCurrentRow(4);
        QCOMPARE(l.CurrentRow(), 4);
        QTest::keyClick(&l, Qt::Key_Return);
        QCOMPARE(gewaehlt.size(), 1);
    }

    // Rows appended below the visible ones (a batch load while scrolling)
    // extend the scroll range without repainting the visible rows; rows
    // appended into view are painted.
    void vlistAnhaengen()
    {
        struct Malzaehler : QObject {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } gemalt;
        ctVList l;
        l.resize(400, 200);
        l.setColumnCount(1);
        QList<int> gefragt;
        connect(&l, &ctVList::GetRow, this, [&](int r) {
            gefragt << r;
            l.setCellText(1, QString::number(r));
        });
        l.setRowCount(3);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QCoreApplication::processEvents();
        QCOMPARE(gefragt, QList<int>({1, 2, 3}));
        // Into view: painted.
        l.setRowCount(50);
        QTRY_VERIFY(gefragt.contains(4));
        QVERIFY(l.verticalScrollBar()->maximum() > 0);
        // Out of view: no paint, a longer scroll range.
        l.viewport()->installEventFilter(&gemalt);
        const int vorher = l.verticalScrollBar()->maximum();
        const QList<int> bisher = gefragt;
        l.setRowCount(80);
        QTRY_VERIFY(l.verticalScrollBar()->maximum() > vorher);
        QCoreApplication::processEvents();
        QCOMPARE(gemalt.n, 0);
        QCOMPARE(gefragt, bisher);
        // Scrolled to the end, they come into view.
        l.verticalScrollBar()->setValue(l.verticalScrollBar()->maximum());
        QTRY_VERIFY(gefragt.contains(80));
        QCOMPARE(l.angezeigterText(80, 1), QStringLiteral("80"));
    }

    // A request that arrives while another is answered (a message box of the
    // handler runs events) is not passed on.
    void vlistNichtWiedereintretend()
    {
        ctVList l;
        l.setColumnCount(1);
        l.setRowCount(10);
        int tiefe = 0, maxTiefe = 0;
        connect(&l, &ctVList::GetRow, this, [&](int r) {
            ++tiefe;
            maxTiefe = std::max(maxTiefe, tiefe);
            l.angezeigterText(r + 1, 1); // nested request
            l.setCellText(1, QStringLiteral("x"));
            --tiefe;
        });
        QCOMPARE(l.angezeigterText(1, 1), QStringLiteral("x"));
        QCOMPARE(maxTiefe, 1);
    }

    // What the list paints: a refreshed row its new text (never the layout
    // of the old one), a row whose text stayed the same as before, the cell
    // colour, and a text too wide for its column elided at the right.
    void vlistMaltNachRefresh()
    {
        const auto bild = [](ctVList &l) {
            QCoreApplication::processEvents();
            return l.viewport()->grab().toImage();
        };
        const auto liste = [this](ctVList &l, const QStringList &texte) {
            l.resize(300, 120);
            l.setFocusPolicy(Qt::NoFocus); // no current cell: every cell painted the plain way
            l.setColumnCount(2);
            l.setColumnWidth(1, 60);
            l.setColumnWidth(2, 200);
            l.setRowCount(int(texte.size()));
            connect(&l, &ctVList::GetRow, this, [&l, &texte](int r) {
                l.setCellText(1, texte.at(r - 1));
                l.setCellText(2, QStringLiteral("fest"));
                l.setCellColor(1, QColor(255, 255, 180));
            });
            l.show();
            QVERIFY(QTest::qWaitForWindowExposed(&l));
        };
        QStringList erst{QStringLiteral("AAA"), QStringLiteral("BBB"),
                         QStringLiteral("ein Text, der nicht in die Spalte passt")};
        ctVList a;
        liste(a, erst);
        const QImage vorher = bild(a);
        erst[0] = QStringLiteral("ZZZ");
        a.Refresh();
        const QImage nachher = bild(a);
        QVERIFY(vorher != nachher);

        const QStringList neu{QStringLiteral("ZZZ"), QStringLiteral("BBB"),
                              QStringLiteral("ein Text, der nicht in die Spalte passt")};
        ctVList b;
        liste(b, neu);
        QCOMPARE(bild(b), nachher);

        // The cell colour fills the cell; the elided text stays inside its column.
        const QRect zelle = b.visualRect(b.model()->index(2, 0));
        QCOMPARE(nachher.pixelColor(zelle.left() + 1, zelle.top() + 1), QColor(255, 255, 180));
        QCOMPARE(nachher.pixelColor(zelle.right() - 1, zelle.top() + 1), QColor(255, 255, 180));
        const QRect daneben = b.visualRect(b.model()->index(2, 1));
        const QImage ohneLangen = [&] {
            QStringList kurz = neu;
            kurz[2] = QString();
            ctVList c;
            liste(c, kurz);
            return bild(c);
        }();
        QCOMPARE(nachher.copy(daneben), ohneLangen.copy(daneben));
        QVERIFY(nachher.copy(zelle) != ohneLangen.copy(zelle));
    }

    // A cell shows its text elided to the cell, whichever way the list lays
    // it out: painting the text and painting the text as elided beforehand
    // give the same pixels, for texts that fit with room, fit exactly, are a
    // pixel too wide, far too wide, or carry spaces, breaks or tabs.
    void vlistElidiertWieVorher_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zugabe"); // cell text width minus the text's width
        const QString name = QStringLiteral("Baustoffe Müller GmbH & Co. KG");
        QTest::newRow("passt mit Luft") << name << 20;
        QTest::newRow("passt genau") << name << 0;
        QTest::newRow("passt knapp") << name << 1;
        QTest::newRow("ein Pixel zu breit") << name << -1;
        QTest::newRow("viel zu breit") << name << -120;
        QTest::newRow("Leerzeichen am Ende") << (name + QStringLiteral("      ")) << 2;
        QTest::newRow("Zeilenumbruch") << QStringLiteral("Baustoffe\nMüller") << 10;
        QTest::newRow("Tabulator") << QStringLiteral("Baustoffe\tMüller") << 10;
    }

    void vlistElidiertWieVorher()
    {
        QFETCH(QString, text);
        QFETCH(int, zugabe);
        const auto bild = [this](const QString &zelle, int breite) {
            ctVList l;
            l.setFocusPolicy(Qt::NoFocus);
            l.resize(breite + 60, 80);
            l.setColumnCount(1);
            const int rand = 2 * (l.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &l) + 1);
            l.setColumnWidth(1, breite + rand);
            l.setRowCount(1);
            connect(&l, &ctVList::GetRow, this, [&l, zelle](int) { l.setCellText(1, zelle); });
            l.show();
            if (!QTest::qWaitForWindowExposed(&l))
                return QImage();
            QCoreApplication::processEvents();
            return l.viewport()->grab().toImage();
        };
        const QFontMetrics fm = ctVList().fontMetrics();
        const int breite = fm.horizontalAdvance(text) + zugabe;
        const QImage gemalt = bild(text, breite);
        QVERIFY(!gemalt.isNull());
        QCOMPARE(gemalt, bild(fm.elidedText(text, Qt::ElideRight, breite), breite));
    }

    // The list draws its grid itself; it must be the grid the table view
    // draws: whole, scrolled, sideways, with a chosen row and coloured cells,
    // and for a paint of two separate rectangles.
    void vlistGitterWieTabelle()
    {
        const auto liste = [this](ctVList &l) {
            l.setFocusPolicy(Qt::NoFocus);
            l.resize(260, 200);
            l.setColumnCount(3);
            l.setColumnWidth(1, 50);
            l.setColumnWidth(2, 140);
            l.setColumnWidth(3, 90);
            l.setRowCount(40);
            connect(&l, &ctVList::GetRow, this, [&l](int r) {
                l.setCellText(1, QString::number(r));
                l.setCellText(2, QStringLiteral("Zeile %1 mit etwas längerem Text").arg(r));
                if (r % 3 == 0)
                    l.setCellColor(3, QColor(200, 230, 255));
            });
            l.show();
            return QTest::qWaitForWindowExposed(&l);
        };
        ctVList eigen, tabelle;
        QVERIFY(liste(eigen));
        QVERIFY(liste(tabelle));
        QCOMPARE(eigen.gridStyle(), Qt::NoPen);
        tabelle.setGridStyle(Qt::SolidLine); // the table view's own grid
        const auto bild = [](ctVList &l, const QRegion &bereich) {
            QCoreApplication::processEvents();
            QImage i(l.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            i.fill(QColor(1, 2, 3));
            l.viewport()->render(&i, {}, bereich);
            return i;
        };
        const auto vergleichen = [&](const char *fall) {
            const QRect ganz = eigen.viewport()->rect();
            const QRegion zwei = QRegion(10, 5, 200, 30) + QRegion(40, 90, 120, 33);
            for (const QRegion &bereich : {QRegion(ganz), zwei}) {
                const QImage a = bild(eigen, bereich), b = bild(tabelle, bereich);
                QVERIFY2(a == b, fall);
            }
        };
        vergleichen("whole");
        for (ctVList *l : {&eigen, &tabelle})
            l->setCurrentRow(3);
        vergleichen("chosen row");
        for (ctVList *l : {&eigen, &tabelle})
            l->verticalScrollBar()->setValue(7);
        vergleichen("scrolled");
        for (ctVList *l : {&eigen, &tabelle})
            l->horizontalScrollBar()->setValue(1);
        vergleichen("sideways");
    }

    // The list paints its scroll bars from a kept picture of the groove
    // (cheaper); they must look exactly as the application's style paints
    // them: at every position, hovered, dragged, in other colours and
    // disabled.
    void vlistBildlaufleistenWieStil()
    {
        ctVList l;
        l.resize(300, 420);
        l.setColumnCount(3);
        for (int s = 1; s <= 3; ++s)
            l.setColumnWidth(s, 400);
        l.setRowCount(500);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        const auto gleich = [](QScrollBar *sb) {
            const QImage eigen = sb->grab().toImage();
            QStyle *eigener = sb->style();
            sb->setStyle(QApplication::style());
            const QImage anwendung = sb->grab().toImage();
            sb->setStyle(eigener);
            return eigen == anwendung;
        };
        const auto schieber = [](QScrollBar *sb) {
            QStyleOptionSlider o;
            o.initFrom(sb);
            o.orientation = sb->orientation();
            o.minimum = sb->minimum();
            o.maximum = sb->maximum();
            o.sliderPosition = o.sliderValue = sb->value();
            o.pageStep = sb->pageStep();
            o.singleStep = sb->singleStep();
            o.subControls = QStyle::SC_All;
            return sb->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, sb);
        };
        for (QScrollBar *sb : {l.verticalScrollBar(), l.horizontalScrollBar()}) {
            QTRY_VERIFY2(sb->isVisible() && std::max(sb->width(), sb->height()) > 200,
                         "the scroll bar must be shown and long");
            QVERIFY(sb->style() != QApplication::style());
            const int schritt = std::max(1, sb->maximum() / 37);
            for (int wert = 0; wert <= sb->maximum() + schritt; wert += schritt) {
                sb->setValue(wert);
                QVERIFY2(gleich(sb), qPrintable(QStringLiteral("at %1").arg(sb->value())));
            }
            sb->setValue(sb->maximum() / 3);
            QTest::mouseMove(sb, schieber(sb).center());
            QVERIFY2(gleich(sb), "slider hovered");
            QTest::mousePress(sb, Qt::LeftButton, {}, schieber(sb).center());
            QVERIFY(sb->isSliderDown());
            QVERIFY2(gleich(sb), "slider held");
            QTest::mouseRelease(sb, Qt::LeftButton, {}, schieber(sb).center());
            QVERIFY2(gleich(sb), "slider let go");
            QPalette farben = sb->palette();
            farben.setColor(QPalette::Button, QColor(90, 140, 200));
            farben.setColor(QPalette::Window, QColor(60, 60, 60));
            sb->setPalette(farben);
            QVERIFY2(gleich(sb), "other colours");
            sb->setPalette(QPalette());
        }
        l.setEnabled(false);
        for (QScrollBar *sb : {l.verticalScrollBar(), l.horizontalScrollBar()})
            QVERIFY2(gleich(sb), "disabled");
    }

    void listView()
    {
        ListView v;
        QCOMPARE(v.ColumnHeadersAdd(QStringLiteral("Nummer"), 1440), 1);
        QCOMPARE(v.ColumnHeadersAdd(QStringLiteral("Betrag"), 720), 2);
        QCOMPARE(v.ColumnHeaderWidth(1), 1440);
        QCOMPARE(v.columnWidth(0), 96); // 1440 twips at 96 dpi
        v.setColumnHeaderAlignment(2, Qt::AlignRight);
        QCOMPARE(v.ColumnHeaderAlignment(2), Qt::AlignRight);
        QCOMPARE(v.ListItemsAdd(QStringLiteral("4711")), 1);
        v.setSubItem(1, 1, QStringLiteral("12,50"));
        QCOMPARE(v.ItemText(1), QStringLiteral("4711"));
        QCOMPARE(v.SubItem(1, 1), QStringLiteral("12,50"));
        QCOMPARE(Qt::Alignment(v.topLevelItem(0)->textAlignment(1)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(v.SelectedIndex(), 0);
        v.setSelectedIndex(1);
        QCOMPARE(v.SelectedIndex(), 1);
        QSignalSpy doppel(&v, &ListView::DblClick);
        emit v.itemDoubleClicked(v.topLevelItem(0), 0);
        QCOMPARE(doppel.size(), 1);
        QVERIFY(v.TextBreiteTwips(QStringLiteral("xX")) > 0);
        v.ListItemsClear();
        QCOMPARE(v.ListItemsCount(), 0);
        QCOMPARE(v.ColumnHeadersCount(), 2);
    }
};

VELMARISK_TEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
