/*
 * Tests the blob storage of TextInhalt. Save writes a content's RTF at a byte offset in a file and
 * returns the offset just past it. Load reads from an offset and returns the offset after the
 * blob, so several blobs can be chained one after another in one file. The round trips compare
 * rtf(), plain text, page settings, header, footer, tab stops and picture bytes of the loaded
 * content with the saved one. Damaged input must fail with an error number and leave the target's
 * text and page as they were. bildAusDatei is checked for turning image files into PNG pictures
 * with a size in twips.
 */
#include "TestMain.h"
#include "TextTestHilfen.h"
#include "textengine/Bilder.h"
#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace textcontrol;
using namespace textcontrol::testhilfen;

namespace {

// Gives the error description for a failed result and an empty string for a successful one, so the
// QVERIFY2 messages show why a Save or Load failed.
QString beschreibung(const BlobErgebnis &e) { return e.ok() ? QString() : e.fehler().Beschreibung(); }

// A letter as the main window holds it: head in the header, text with a
// picture, a footer line, letter paper with a fractional right margin.
void fuelleBrief(TextInhalt &t, const QString &text)
{
    // The header is filled through RTF with a right tab at 9355 twips, and the test checks that
    // tab again after loading; the footer gets plain text.
    QTextCursor kopf(t.kopfzeile());
    rtfEinfuegen(kopf,
                 "{\\rtf1{\\fonttbl{\\f2\\fswiss Arial;}}\\pard\\plain\\f2\\fs24 Firma\\par\\tqr\\tx9355\\tab "
                 "Datum\\par{\\b Betreff}}");
    QTextCursor fuss(t.fusszeile());
    fuss.insertText(QStringLiteral("Seite 1"));
    QTextCursor c(t.haupttext());
    c.insertText(text);
    c.insertBlock();
    // The picture is a 40×30 pixel PNG sized 600×450 twips, placed as the first thing in a new
    // last paragraph, which is where the round trip test looks for it.
    bildEinfuegen(c, Bild{BildArt::Png, pngDaten(40, 30, Qt::blue), 600, 450});
    // The right margin of 850.5 is fractional, so a field rounded to a whole number on the way
    // through the blob shows up when seite() is compared after loading.
    Seite s;
    s.PageMarginR = 850.5;
    s.PageMarginT = 0;
    s.HeaderDistance = 2835;
    s.FooterDistance = 1134;
    t.setzeSeite(s);
}

QByteArray dateiInhalt(const QString &pfad)
{
    // If the file cannot be opened, readAll returns an empty array, which the callers' size and
    // content comparisons then see.
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void schreibe(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    // Truncate makes a shorter array, such as a cut-off blob, replace the whole file instead of
    // leaving old bytes behind its new end.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
}

} // namespace

// Each private slot is a QTest test function; a slot ending in _data supplies the rows for the
// slot of the same name.
class TstTextBlob : public QObject
{
    Q_OBJECT
private slots:
    // Saves three contents back to back behind a fixed prefix and loads them again in the same
    // order, each Load starting where the previous one ended.
    void mehrereBlobsHintereinander()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("seite"));
        // Fixed fields before the first blob, as the page files have them.
        schreibe(pfad, QByteArray("\x6a\x19\x01\x00\x02\x00", 6) + QByteArray(32, '\x11'));

        TextInhalt box1, box2, hintergrund;
        QTextCursor(box1.haupttext()).insertText(QStringLiteral("Vermerk {eilig} \\ äöü €"));
        // An empty box is a blob too.
        fuelleBrief(hintergrund, QStringLiteral("Sehr geehrte Damen und Herren,"));

        // 38 is the length of the prefix written above: 6 bytes plus 32 filler bytes.
        qint64 pos = 38;
        QList<qint64> anfaenge;
        // Each Save returns the offset just past its blob, which becomes the start of the next;
        // the starts are kept so the loading loop can check it walks the same chain.
        for (TextInhalt *t : {&box1, &box2, &hintergrund}) {
            anfaenge << pos;
            const BlobErgebnis e = t->Save(pfad, pos);
            QVERIFY2(e.ok(), qPrintable(beschreibung(e)));
            // Even the empty box2 must take some bytes, so no two blobs share a start.
            QVERIFY(e.wert() > pos);
            pos = e.wert();
        }
        // Nothing after the last blob, nothing before the first touched.
        const QByteArray datei = dateiInhalt(pfad);
        // The file ends exactly where the last Save said, so Save adds nothing after its blob.
        QCOMPARE(datei.size(), pos);
        QVERIFY(datei.startsWith(QByteArray("\x6a\x19\x01\x00\x02\x00", 6) + QByteArray(32, '\x11')));

        TextInhalt l1, l2, l3;
        // l2 gets text before loading, so comparing it with the empty box2 afterwards proves that
        // Load replaces content instead of adding to it.
        QTextCursor(l2.haupttext()).insertText(QStringLiteral("wird ersetzt"));
        pos = 38;
        int i = 0;
        for (TextInhalt *t : {&l1, &l2, &l3}) {
            QCOMPARE(pos, anfaenge.at(i++));
            const BlobErgebnis e = t->Load(pfad, pos);
            QVERIFY2(e.ok(), qPrintable(beschreibung(e)));
            pos = e.wert();
        }
        QCOMPARE(pos, qint64(datei.size()));

        // The round trip is exact: the same content gives the same blob.
        QCOMPARE(l1.rtf(), box1.rtf());
        QCOMPARE(l2.rtf(), box2.rtf());
        QCOMPARE(l3.rtf(), hintergrund.rtf());
        // Braces, the backslash, umlauts and the euro sign must come back unchanged through RTF
        // escaping.
        QCOMPARE(l1.Text(), QStringLiteral("Vermerk {eilig} \\ äöü €"));
        QCOMPARE(l2.Text(), QString());
        QCOMPARE(l3.seite(), hintergrund.seite());
        QCOMPARE(l3.seite().PageMarginR, 850.5);
        // The header's second paragraph starts with the tab from \tqr\tx9355, which appears as a
        // tab character in the plain text.
        QCOMPARE(l3.kopfzeile()->toPlainText(), QStringLiteral("Firma\n\tDatum\nBetreff"));
        QCOMPARE(l3.fusszeile()->toPlainText(), QStringLiteral("Seite 1"));
        const QTextBlock datum = l3.kopfzeile()->findBlockByNumber(1);
        // The tab position is stored in the document's unit; converting it back and rounding must
        // give the 9355 twips of the RTF.
        QCOMPARE(qRound(einheitZuTwips(datum.blockFormat().tabPositions().value(0).position)), 9355);

        // The picture came back with its bytes.
        QTextBlock b = l3.haupttext()->lastBlock();
        const QTextCharFormat f = b.begin().fragment().charFormat();
        QVERIFY(f.isImageFormat());
        // bildVon finds the picture by the image format's name in the main document, and its bytes
        // must equal a freshly generated PNG of the same size and colour.
        QCOMPARE(bildVon(*l3.haupttext(), f.toImageFormat().name())->daten, pngDaten(40, 30, Qt::blue));
        QCOMPARE(qRound(einheitZuTwips(f.toImageFormat().width())), 600);

        // Loading is no edit step.
        QVERIFY(!l2.haupttext()->isUndoAvailable());
    }

    // A first Save at offset 0 creates the file. After "REST" is appended, saving the same content
    // at offset 0 again must return the same end offset and rewrite only the blob's own bytes.
    void speichernMittenInDieDateiUeberschreibtNurDenBlob()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("neu"));
        TextInhalt t;
        QTextCursor(t.haupttext()).insertText(QStringLiteral("x"));
        // A file that does not exist yet is created.
        BlobErgebnis e = t.Save(pfad, 0);
        QVERIFY(e.ok());
        const qint64 laenge = e.wert();
        schreibe(pfad, dateiInhalt(pfad) + "REST");
        e = t.Save(pfad, 0);
        QCOMPARE(e.wert(), laenge);
        QVERIFY(dateiInhalt(pfad).endsWith("REST"));
    }

    // Each row names one kind of damage; its number picks the branch of the switch in the test
    // below.
    void beschaedigteBlobsScheiternSauber_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("abgeschnitten") << 0;
        QTest::newRow("Zeichen im Text verfaelscht") << 1;
        QTest::newRow("Stelle hinter dem Dateiende") << 2;
        QTest::newRow("kein Blob an der Stelle") << 3;
        QTest::newRow("Datei fehlt") << 4;
        QTest::newRow("Klammer fehlt am Ende") << 5;
        QTest::newRow("bin reicht ueber das Dateiende") << 6;
        QTest::newRow("negative Stelle") << 7;
    }

    // Saves a full letter at offset 4, damages the file, the offset or the path as the row says,
    // and loads into a content that already holds text.
    void beschaedigteBlobsScheiternSauber()
    {
        QFETCH(int, art);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("blob"));
        TextInhalt quelle;
        fuelleBrief(quelle, QStringLiteral("Ein Brief mit Inhalt"));
        const BlobErgebnis s = quelle.Save(pfad, 4);
        QVERIFY(s.ok());
        QByteArray d = dateiInhalt(pfad);
        qint64 offset = 4;
        QString ladePfad = pfad;
        switch (art) {
        case 0:
            // Half the file leaves the blob without its end.
            d.truncate(d.size() / 2);
            break;
        case 1:
            // A single changed character in the body text must make the load fail.
            d[d.indexOf("Inhalt")] = 'X';
            break;
        case 2:
            // The offset lies 10 bytes past the end of the file.
            offset = d.size() + 10;
            break;
        case 3:
            // Offset 0 now points at four bytes that do not start a blob, while the real blob at 4
            // stays intact.
            offset = 0;
            d.replace(0, 4, "abcd");
            break;
        case 4:
            ladePfad = dir.filePath(QStringLiteral("fehlt"));
            break;
        case 5:
            // Dropping the last byte removes the closing brace of the outer RTF group.
            d.chop(1);
            break;
        case 6:
            // Four spaces put the RTF at offset 4, where the load starts; its \bin claims 100000
            // raw bytes, far more than the file holds.
            d = "    {\\rtf1 {\\pict\\bin100000 }}";
            break;
        case 7:
            offset = -1;
            break;
        }
        // The file is written back in every case, so cases that change only the offset or the path
        // load from the undamaged blob.
        schreibe(pfad, d);

        TextInhalt ziel;
        // This text, together with the page taken below, is what a failed Load must leave
        // untouched.
        QTextCursor(ziel.haupttext()).insertText(QStringLiteral("bleibt"));
        const Seite vorher = ziel.seite();
        const BlobErgebnis e = ziel.Load(ladePfad, offset);
        QVERIFY(!e.ok());
        QVERIFY(!e.fehler().Beschreibung().isEmpty());
        // Only a file that cannot be opened is a file error; the rest is bad content.
        QCOMPARE(e.fehler().Nummer(), art == 4 ? BlobDateifehler : BlobUngueltig);
        // Nothing of the damaged blob was taken over.
        QCOMPARE(ziel.Text(), QStringLiteral("bleibt"));
        QCOMPARE(ziel.seite(), vorher);
    }

    // Builds a blob larger than one read block from 3000 text lines and a noisy picture. It saves
    // the blob twice in a row and checks that loading the first copy ends where the second one
    // starts.
    void grosserBlobUeberMehrereLesebloecke()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("gross"));
        TextInhalt t;
        QTextCursor c(t.haupttext());
        for (int i = 0; i < 3000; ++i) {
            c.insertText(QStringLiteral("Zeile %1 mit {Klammern} und \\ Backslash").arg(i));
            c.insertBlock();
        }
        // A picture bigger than one read block, written as hex.
        QImage rauschen(300, 300, QImage::Format_RGB32);
        // Pixel values mixed from x and y compress badly, so the PNG exceeds the 64 KiB required
        // below.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                rauschen.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        rauschen.save(&buf, "PNG");
        QVERIFY(png.size() > 64 * 1024);
        bildEinfuegen(c, Bild{BildArt::Png, png, 4500, 4500});
        const BlobErgebnis s = t.Save(pfad, 0);
        QVERIFY(s.ok());
        // A second copy directly behind the first makes Load stop at the blob's own end instead of
        // at the end of the file.
        const BlobErgebnis s2 = t.Save(pfad, s.wert());
        TextInhalt l;
        const BlobErgebnis e = l.Load(pfad, s.wert());
        QVERIFY2(e.ok(), qPrintable(beschreibung(e)));
        QCOMPARE(e.wert(), s2.wert());
        QCOMPARE(l.rtf(), t.rtf());
    }

    // Writes one green image as PNG and as BMP and reads both with bildAusDatei, then checks the
    // stored bytes, the format and the size in twips.
    void bilddateienFuerDenHintergrund()
    {
        QTemporaryDir dir;
        QImage img(300, 150, QImage::Format_RGB32);
        img.fill(Qt::green);
        // 150 dpi: 300 pixels are 2 inches.
        img.setDotsPerMeterX(5906);
        img.setDotsPerMeterY(5906);
        const QString png = dir.filePath(QStringLiteral("seite.png"));
        const QString bmp = dir.filePath(QStringLiteral("seite.bmp"));
        QVERIFY(img.save(png, "PNG"));
        QVERIFY(img.save(bmp, "BMP"));

        const auto gelesenPng = bildAusDatei(png);
        QVERIFY(gelesenPng.ok());
        const Bild &p = gelesenPng.wert();
        QCOMPARE(p.art, BildArt::Png);
        QCOMPARE(p.daten, dateiInhalt(png)); // kept byte for byte
        // The size in twips follows from the resolution: 300 pixels at 150 dpi are 2 inches, 2 ×
        // 1440 = 2880 twips; 150 pixels give 1440.
        QCOMPARE(p.breiteTwips, 2880);
        QCOMPARE(p.hoeheTwips, 1440);

        // Other formats are stored as PNG.
        const auto gelesenBmp = bildAusDatei(bmp);
        QVERIFY(gelesenBmp.ok());
        const Bild &b = gelesenBmp.wert();
        QCOMPARE(b.art, BildArt::Png);
        QVERIFY(b.daten.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(b.daten).pixelColor(10, 10), QColor(Qt::green));

        // A missing file and a file with a PNG signature but no image data must fail with
        // different error numbers and descriptions.
        const auto fehlt = bildAusDatei(dir.filePath(QStringLiteral("fehlt.png")));
        QVERIFY(!fehlt);
        QCOMPARE(fehlt.fehler().Nummer(), 53);
        QVERIFY(fehlt.fehler().Beschreibung().contains(QStringLiteral("kann nicht geöffnet werden")));
        schreibe(dir.filePath(QStringLiteral("kaputt.png")), "\x89PNG kein Bild");
        const auto kaputt = bildAusDatei(dir.filePath(QStringLiteral("kaputt.png")));
        QVERIFY(!kaputt);
        QCOMPARE(kaputt.fehler().Nummer(), 481);
        QVERIFY(kaputt.fehler().Beschreibung().contains(QStringLiteral("kein lesbares Bild")));
    }

    void fremdesRtfAlsBlob()
    {
        // A plain RTF file (no check group) loads as it is.
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("fremd"));
        schreibe(pfad, "XX{\\rtf1\\paperw12240\\margl1800 {\\header Kopf}Text}YY");
        TextInhalt t;
        const BlobErgebnis e = t.Load(pfad, 2);
        QVERIFY2(e.ok(), qPrintable(beschreibung(e)));
        // Load returns the offset just past the outer group's closing brace, so the trailing "YY"
        // is not read.
        QCOMPARE(e.wert(), qint64(QByteArray("XX{\\rtf1\\paperw12240\\margl1800 {\\header Kopf}Text}").size()));
        QCOMPARE(t.Text(), QStringLiteral("Text"));
        QCOMPARE(t.kopfzeile()->toPlainText(), QStringLiteral("Kopf"));
        // \paperw and \margl set the page width and the left margin in twips.
        QCOMPARE(t.seite().PageWidth, 12240);
        QCOMPARE(t.seite().PageMarginL, 1800.0);
    }

    void geladenerInhaltLaedtNachDemSpeichernWieder_data()
    {
        // Each row is raw RTF written to the file as it is; the last row passes a length of 30 so
        // the embedded NUL byte stays part of the data.
        QTest::addColumn<QByteArray>("rtf");
        // Hidden text in the footer and at the end of the main text; the
        // space before the footer's paragraph makes the footer as long as
        // the main text up to its hidden run.
        QTest::newRow("fuss_versteckt") << QByteArray("{\\rtf1 Kopf\\par X{\\footer \\sb12000 Fuss\\v yy} Z\\v w}");
        // A link address with a character outside the code page.
        QTest::newRow("link_ausserhalb_codepage")
            << QByteArray("{\\rtf1\\ansicpg1250 ld{\\field{\\*\\fldinst {HYPERLINK \"\\'d8\"}}{\\fldrslt u}}}");
        // A link address of nothing but a control character (found by fuzzing).
        QTest::newRow("link_nur_steuerzeichen") << QByteArray("{\\rtf{\\fldinst{HYPERLINK }\0}u}", 30);
    }

    // Loads foreign RTF at offset 0, saves it at offset 3 into a new file and loads that copy. The
    // reloaded content must match in text, footer and RTF, and its Load must end where the Save
    // ended.
    void geladenerInhaltLaedtNachDemSpeichernWieder()
    {
        QFETCH(QByteArray, rtf);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("fremd"));
        schreibe(pfad, rtf);
        TextInhalt t;
        const BlobErgebnis e = t.Load(pfad, 0);
        QVERIFY2(e.ok(), qPrintable(beschreibung(e)));

        const QString kopie = dir.filePath(QStringLiteral("kopie"));
        const BlobErgebnis s = t.Save(kopie, 3);
        QVERIFY2(s.ok(), qPrintable(beschreibung(s)));
        TextInhalt zurueck;
        const BlobErgebnis l = zurueck.Load(kopie, 3);
        QVERIFY2(l.ok(), qPrintable(beschreibung(l)));
        QCOMPARE(l.wert(), s.wert());
        QCOMPARE(zurueck.Text(), t.Text());
        QCOMPARE(zurueck.fusszeile()->toPlainText(), t.fusszeile()->toPlainText());
        QCOMPARE(zurueck.rtf(), t.rtf());
    }
};

VELMARISK_TEST_MAIN(TstTextBlob)
#include "tst_textblob.moc"
