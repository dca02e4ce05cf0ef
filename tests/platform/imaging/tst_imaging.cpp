// The imaging layer on real TIFF, PDF and bitmap files: pages, resolutions,
// turning, 1-bit bitmaps, thumbnails, the page list and the open dialog.

#include "TestMain.h"
#include "Testbilder.h"

#include "ScriptedDialogs.h"
#include "imaging/Bilddatei.h"
#include "imagingwidgets/Bildliste.h"
#include "imagingwidgets/Oeffnendialog.h"

#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace imaging;

namespace {
// A pixel counts as black when its grey value is below 128, whatever the image format.
bool schwarz(const QImage &b, int x, int y) { return qGray(b.pixel(x, y)) < 128; }
} // namespace

class TstImaging : public QObject
{
    Q_OBJECT
    QTemporaryDir temp;
    // fax3 and pdf2 are written once in initTestCase into temp, which lives as long as the test
    // object. All later tests read these two files.
    QString fax3;
    QString pdf2;

private slots:
    void initTestCase()
    {
        fax3 = temp.filePath(QStringLiteral("empfangen")); // received faxes have no extension
        QVERIFY(faxTiffSchreiben(fax3, 3));
        pdf2 = temp.filePath(QStringLiteral("scan.tif")); // a PDF whatever its name says
        pdfSchreiben(pdf2, 2);
    }

    // Detection goes by the leading bytes only. It recognises TIFF in both byte orders, a PDF
    // header even after leading line breaks, and the BMP, PNG and JPEG signatures. Plain text and
    // empty input give Unbekannt.
    void formatAusInhalt_data()
    {
        QTest::addColumn<QByteArray>("kopf");
        QTest::addColumn<Format>("format");
        // The explicit length keeps the embedded NUL bytes, which the plain char* constructor
        // would stop at.
        QTest::newRow("tiff II") << QByteArray("II*\0xx", 6) << Format::Tiff;
        QTest::newRow("tiff MM") << QByteArray("MM\0*xx", 6) << Format::Tiff;
        QTest::newRow("pdf") << QByteArray("%PDF-1.4\n") << Format::Pdf;
        QTest::newRow("pdf nach Vorspann") << QByteArray("\r\n\r\n%PDF-1.7") << Format::Pdf;
        QTest::newRow("bmp") << QByteArray("BM....") << Format::Bmp;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n") << Format::Png;
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0") << Format::Jpeg;
        QTest::newRow("text") << QByteArray("Hallo") << Format::Unbekannt;
        QTest::newRow("leer") << QByteArray() << Format::Unbekannt;
    }
    void formatAusInhalt()
    {
        QFETCH(QByteArray, kopf);
        QFETCH(Format, format);
        QCOMPARE(formatErkennen(kopf), format);
    }

    // A fax page at 204 x 196 dpi is stretched to square pixels.
    void faxSeiteMitFaxaufloesung()
    {
        QCOMPARE(Seitenzahl(fax3).wert(), 3);
        const Seitenbild s = SeiteLaden(fax3, 2);
        QVERIFY2(s.ok(), qPrintable(s.fehler));
        QCOMPARE(s.bild.format(), QImage::Format_Mono);
        QCOMPARE(s.bild.width(), 1728);
        // The height is scaled by 204/196 to get square pixels: 2292 * 204 / 196 ≈ 2385.6, rounded
        // to 2386.
        QCOMPARE(s.bild.height(), qRound(2292 * 204.0 / 196.0));
        QCOMPARE(s.bild.dotsPerMeterX(), s.bild.dotsPerMeterY());
        QCOMPARE(qRound(s.bild.dotsPerMeterX() * 0.0254), 204);
        // the bar of page 2: 200 lines at 196 dpi, 208 at 204
        QVERIFY(schwarz(s.bild, 150, 110));
        QVERIFY(schwarz(s.bild, 150, 104 + 206));
        QVERIFY(!schwarz(s.bild, 150, 104 + 212));
        QVERIFY(!schwarz(s.bild, 600, 150));
    }

    // A 200 x 100 TIFF at 204 x 98 dpi becomes 200 x 208, since 100 * 204/98 ≈ 208.2. With
    // min-is-black, the clear high bit of 0x7F must come out as a black pixel at x 0, and only in
    // the upper half.
    void halbeFaxaufloesungUndMinIsBlack()
    {
        const QString pfad = temp.filePath(QStringLiteral("normal.tif"));
        QVERIFY(tiffSchreiben(pfad, 200, 100, 204, 98));
        const Seitenbild s = SeiteLaden(pfad, 1);
        QVERIFY2(s.ok(), qPrintable(s.fehler));
        QCOMPARE(s.bild.size(), QSize(200, qRound(100 * 204.0 / 98.0)));
        QVERIFY(schwarz(s.bild, 0, 10));
        QVERIFY(!schwarz(s.bild, 1, 10));
        QVERIFY(!schwarz(s.bild, 0, s.bild.height() - 1));
    }

    // pdf2 is detected as PDF by content despite its .tif name. Page 2 is loaded because its bar,
    // 40 units tall, reaches below the checked points.
    void pdfSeiten()
    {
        QCOMPARE(formatDerDatei(pdf2), Format::Pdf);
        QCOMPARE(Seitenzahl(pdf2).wert(), 2);
        const Seitenbild s = SeiteLaden(pdf2, 2);
        QVERIFY2(s.ok(), qPrintable(s.fehler));
        // A4's 210 mm at 200 dpi is 210 / 25.4 * 200 ≈ 1653.5 px, and the width may be off by
        // under 1.5. Writer units are 72 per inch, so they are scaled by 200/72.
        QVERIFY(qAbs(s.bild.width() - 210 / 25.4 * 200) < 1.5);  // A4 at 200 dpi
        QVERIFY(schwarz(s.bild, 100 * 200 / 72, 75 * 200 / 72)); // the bar, inside the writer's margin
        QVERIFY(!schwarz(s.bild, 100 * 200 / 72, 110 * 200 / 72));
    }

    // Every failed load must name the path and a reason. The cases are page 4 of the three-page
    // fax, page 0 of the PDF, a missing file, a text file, and a file with a TIFF header but
    // broken content.
    void fehlerNennenDateiUndSeite_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("text");
        QTest::newRow("Seite hinter dem Ende") << QStringLiteral("empfangen") << 4 << "hat keine Seite 4";
        QTest::newRow("PDF-Seite 0") << QStringLiteral("scan.tif") << 0 << "hat keine Seite 0";
        QTest::newRow("weg") << QStringLiteral("weg.tif") << 1 << "gibt es nicht";
        QTest::newRow("kein Bild") << QStringLiteral("text.txt") << 1 << "ist kein Bild";
        QTest::newRow("TIFF kaputt") << QStringLiteral("kaputt.tif") << 1 << "TIFF";
    }
    void fehlerNennenDateiUndSeite()
    {
        QFETCH(QString, datei);
        QFETCH(int, seite);
        QFETCH(QString, text);
        // Both helper files are rewritten for every row, so each row finds them whichever row runs
        // first.
        QFile t(temp.filePath(QStringLiteral("text.txt")));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("Hallo");
        t.close();
        QFile k(temp.filePath(QStringLiteral("kaputt.tif")));
        QVERIFY(k.open(QIODevice::WriteOnly));
        k.write(QByteArray("II*\0\x08\0\0\0\xff\xff", 10));
        k.close();
        const QString pfad = temp.filePath(datei);
        const Seitenbild s = SeiteLaden(pfad, seite);
        QVERIFY(!s.ok());
        QVERIFY(s.bild.isNull());
        QVERIFY2(s.fehler.contains(text) && s.fehler.contains(pfad), qPrintable(s.fehler));
    }

    void drehenUndEinBit()
    {
        QImage b(40, 20, QImage::Format_RGB32);
        b.fill(Qt::white);
        b.setPixel(0, 0, qRgb(0, 0, 0));
        b.setPixel(5, 2, qRgb(40, 40, 40));
        // A half turn maps (x, y) to (39 - x, 19 - y) in this 40 x 20 image, so (0,0) moves to
        // (39,19) and (5,2) to (34,17).
        const QImage d = HalbeDrehung(b);
        QVERIFY(schwarz(d, 39, 19));
        QVERIFY(schwarz(d, 34, 17));
        QVERIFY(!schwarz(d, 0, 0));
        // EinBit yields Format_Mono and keeps the grey-40 and black pixels black.
        const QImage e = EinBit(d);
        QCOMPARE(e.format(), QImage::Format_Mono);
        QVERIFY(schwarz(e, 39, 19));
        QVERIFY(!schwarz(e, 0, 0));
    }

    void bmpMitEinemBit()
    {
        const Seitenbild s = SeiteLaden(fax3, 1);
        QVERIFY(s.ok());
        const QString pfad = temp.filePath(QStringLiteral("dummy.bmp"));
        QVERIFY(BmpSchreiben(s.bild, pfad).ok());
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        // The offsets follow the BMP file and info headers: file size at byte 2, width at 18, bits
        // per pixel at 28 and horizontal pixels per metre at 38. At 204 dpi the last is about
        // 8031.
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 2), quint32(b.size()));
        QCOMPARE(qFromLittleEndian<quint16>(b.constData() + 28), quint16(1)); // bits per pixel
        QCOMPARE(qFromLittleEndian<qint32>(b.constData() + 18), 1728);
        QCOMPARE(qRound(qFromLittleEndian<qint32>(b.constData() + 38) * 0.0254), 204);
        const QImage zurueck(pfad);
        QCOMPARE(zurueck.size(), s.bild.size());
        QCOMPARE(zurueck.convertToFormat(QImage::Format_RGB32), s.bild.convertToFormat(QImage::Format_RGB32));
        // Writing into a directory that does not exist fails with DateiZugriff, source imaging and
        // the path in the description. A null image fails with UngueltigesBild.
        const auto nichtDa = BmpSchreiben(s.bild, temp.filePath(QStringLiteral("nicht/da.bmp")));
        QVERIFY(!nichtDa.ok());
        QCOMPARE(nichtDa.fehler().Nummer(), int(Fehlernummer::DateiZugriff));
        QCOMPARE(nichtDa.fehler().Quelle(), QStringLiteral("imaging"));
        QVERIFY(nichtDa.fehler().Beschreibung().contains(QStringLiteral("nicht/da.bmp")));
        QCOMPARE(BmpSchreiben(QImage(), pfad).fehler().Nummer(), int(Fehlernummer::UngueltigesBild));
        // A missing file fails with its own number.
        QCOMPARE(Seitenzahl(temp.filePath(QStringLiteral("gibtsnicht.tif"))).fehler().Nummer(),
                 int(Fehlernummer::DateiNichtGefunden));
    }

    void vorschaubilder()
    {
        // A count of -1 takes all pages from page 1. Each thumbnail keeps its aspect ratio and
        // fills the 96 x 128 box on at least one side.
        const Vorschau v = Vorschaubilder(fax3, 1, -1, QSize(96, 128));
        QVERIFY(v.fehler.isEmpty());
        QCOMPARE(v.bilder.size(), 3);
        for (const QImage &b : v.bilder)
            QVERIFY(b.width() <= 96 && b.height() <= 128 && (b.width() == 96 || b.height() == 128));
        // the bar grows with the page number
        QVERIFY(qGray(v.bilder.at(2).pixel(5, 20)) < qGray(v.bilder.at(0).pixel(5, 20)));
        const Vorschau p = Vorschaubilder(pdf2, 2, 1, QSize(96, 128));
        QCOMPARE(p.bilder.size(), 1);
        // Asking for 5 pages from page 2 of a three-page file yields the 2 that exist together
        // with an error text.
        const Vorschau zuviel = Vorschaubilder(fax3, 2, 5, QSize(96, 128));
        QCOMPARE(zuviel.bilder.size(), 2);
        QVERIFY(!zuviel.fehler.isEmpty());
    }

    void bildliste()
    {
        Bildliste liste;
        liste.resize(160, 600);
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        QSignalSpy gewaehlt(&liste, &Bildliste::Gewaehlt);
        // Insert returns the number of pages it added. For a missing file it returns 0 and writes
        // the reason into the optional error argument.
        QCOMPARE(liste.Insert(fax3, 1, -1), 3);
        QCOMPARE(liste.Insert(pdf2, 1, -1), 2);
        QCOMPARE(liste.Count(), 5);
        QCOMPARE(liste.MousePointer(), 0);
        liste.setItemText(1, QStringLiteral("1 von 4"));
        QCOMPARE(liste.ItemText(1), QStringLiteral("1 von 4"));
        liste.setItemSelected(2, true);
        QVERIFY(liste.ItemSelected(2));
        QCOMPARE(gewaehlt.count(), 0); // the program's selection reports nothing
        // A click on row 1 selects it and emits Gewaehlt with 1. Key_Down then moves the selection
        // to 2 and emits again.
        QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.visualItemRect(liste.item(1)).center());
        QCOMPARE(gewaehlt.count(), 1);
        QCOMPARE(gewaehlt.at(0).at(0).toInt(), 1);
        QVERIFY(liste.ItemSelected(1));
        QTest::keyClick(liste.viewport(), Qt::Key_Down);
        QCOMPARE(gewaehlt.count(), 2);
        QCOMPARE(gewaehlt.at(1).at(0).toInt(), 2);
        QString fehler;
        QCOMPARE(liste.Insert(temp.filePath(QStringLiteral("weg")), 1, -1, &fehler), 0);
        QVERIFY(fehler.contains(QStringLiteral("weg")));
        liste.Clear();
        QCOMPARE(liste.Count(), 0);
        // ZeigerBeschaeftigt shows as Qt's wait cursor.
        liste.setMousePointer(Bildliste::ZeigerBeschaeftigt);
        QCOMPARE(liste.cursor().shape(), Qt::WaitCursor);
    }

    void oeffnendialog()
    {
        // QtFilter turns the description|pattern form into a Qt name filter. The ';'-separated
        // patterns become space-separated, each in lower and upper case.
        QCOMPARE(Oeffnendialog::QtFilter(QStringLiteral("Scanfile Bildformat oder Acrobat (*.tif;*.pdf)|*.tif;*.pdf")),
                 QStringLiteral("Scanfile Bildformat oder Acrobat (*.tif;*.pdf) (*.tif *.TIF *.pdf *.PDF)"));
        qputenv("XDG_DATA_HOME", temp.filePath(QStringLiteral("daten")).toUtf8());
        QDir().mkpath(temp.filePath(QStringLiteral("daten/velmarisk/laufwerk-i/scan")));
        Oeffnendialog dlg;
        dlg.DialogTitle = QStringLiteral("Öffnen");
        dlg.Filter = QStringLiteral("Scanfile Bildformat oder Acrobat (*.tif;*.pdf)|*.tif;*.pdf");
        dlg.InitialDir = QStringLiteral("i:\\scan\\");
        ScriptedDialogs dialoge;
        QString titel, verzeichnis;
        QStringList filter;
        // The handler runs when the form named LEADDlg1 opens. It records the title, directory and
        // filters, selects fax3 and accepts.
        dialoge.onForm(QStringLiteral("LEADDlg1"), [&](QDialog &d) {
            auto &f = static_cast<QFileDialog &>(d);
            titel = f.windowTitle();
            verzeichnis = f.directory().absolutePath();
            filter = f.nameFilters();
            f.selectFile(fax3);
            d.accept();
        });
        QVERIFY(dlg.ShowOpen(nullptr));
        QCOMPARE(dlg.FileName, fax3);
        QCOMPARE(titel, QStringLiteral("Öffnen"));
        QCOMPARE(verzeichnis, QDir(temp.filePath(QStringLiteral("daten/velmarisk/laufwerk-i/scan"))).absolutePath());
        QCOMPARE(filter.size(), 1);
        // After a reject, ShowOpen returns false and FileName is cleared.
        dialoge.onForm(QStringLiteral("LEADDlg1"), [](QDialog &d) { d.reject(); });
        QVERIFY(!dlg.ShowOpen(nullptr));
        QCOMPARE(dlg.FileName, QString());
    }
};

VELMARISK_TEST_MAIN(TstImaging)
#include "tst_imaging.moc"
