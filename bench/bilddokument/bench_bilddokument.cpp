// Image documents: opening a 20-page fax TIFF (G4, 204 x 196 dpi) and a
// 20-page PDF scan until every thumbnail is shown, moving between two fax
// pages with five boxes each (save the page left, load the page entered),
// writing and reading back a 20-page document file.

#include "TestBildfenster.h"
#include "Testbilder.h"

#include "documents/Bilddokument.h"
#include "imaging/Bilddatei.h"
#include "imagingwidgets/Bildliste.h"
#include "textcontrol/TextControl.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One temporary directory for every benchmark, made on first call as a function-local static. main
// calls it before QApplication exists, and it is removed when the program exits.
QTemporaryDir &temp()
{
    static QTemporaryDir t;
    return t;
}

// The 20-page fax TIFF is written once, when the static is first initialised. Later calls return
// the same path and do not write the file again.
QString faxTiff()
{
    static const QString pfad = [] {
        const QString p = temp().filePath(QStringLiteral("fax20"));
        faxTiffSchreiben(p, 20);
        return p;
    }();
    return pfad;
}

// Scanned pages: a grey picture of the page at 150 dpi on each page.
QString pdfScan()
{
    // Each page holds one 1240 x 1754 grey picture. At 150 dpi that is about 8.27 x 11.69 inches,
    // the A4 size set on the writer.
    static const QString pfad = [] {
        const QString p = temp().filePath(QStringLiteral("scan20.pdf"));
        QPdfWriter w(p);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(150);
        QPainter maler(&w);
        for (int i = 1; i <= 20; ++i) {
            // The writer starts with its first page already open, so a new page is begun only
            // before pages 2 to 20.
            if (i > 1)
                w.newPage();
            QImage scan(1240, 1754, QImage::Format_Grayscale8);
            scan.fill(235);
            QPainter s(&scan);
            s.setFont(QFont(QStringLiteral("Liberation Sans"), 11));
            for (int z = 0; z < 50; ++z)
                s.drawText(120, 150 + z * 30,
                           QStringLiteral("Seite %1, Zeile %2: Lieferschein Kies 0/16").arg(i).arg(z));
            maler.drawImage(0, 0, scan);
        }
        return p;
    }();
    return pfad;
}

// Each pass clears the list, inserts the file and scrolls to every item, so each thumbnail comes
// into view. Only the count left after the last pass is checked.
void oeffnen(benchmark::State &state, const QString &datei)
{
    imaging::Bildliste liste;
    liste.resize(160, 700);
    liste.show();
    for (auto _ : state) {
        liste.Clear();
        liste.Insert(datei, 1, -1);
        liste.repaint();
        for (int i = 0; i < liste.Count(); ++i)
            liste.scrollToItem(liste.item(i));
        QApplication::processEvents();
    }
    if (liste.Count() != 20)
        state.SkipWithError("nicht 20 Seiten");
}

void BM_FaxTiff20Seiten(benchmark::State &state) { oeffnen(state, faxTiff()); }
BENCHMARK(BM_FaxTiff20Seiten)->Unit(benchmark::kMillisecond);

void BM_PdfScan20Seiten(benchmark::State &state) { oeffnen(state, pdfScan()); }
BENCHMARK(BM_PdfScan20Seiten)->Unit(benchmark::kMillisecond);

// A fax page as the main window shows it: the page's 1-bit bitmap as the
// background picture and five boxes with a line of text each.
void faxseiteAufbauen(TestBildfenster &f, int seite)
{
    const QString bmp = temp().filePath(QStringLiteral("dummy.bmp"));
    // Every page goes through the same dummy.bmp, written again each call. If the bitmap cannot be
    // written, qFatal ends the run.
    if (const auto geschrieben = imaging::BmpSchreiben(imaging::SeiteLaden(faxTiff(), seite).bild, bmp); !geschrieben)
        qFatal("%s", qPrintable(geschrieben.fehler().Beschreibung()));
    f.Hintergrund(false).Leeren();
    f.Hintergrund(false).BildEinfuegen(bmp);
    // Box i starts at y = 120 + 1500 * i, so the five boxes lie at 1620, 3120, 4620, 6120 and
    // 7620, each 3615 by 375 at x = 960.
    for (int i = 1; i <= 5; ++i)
        f.boxSetzen(false, i, {960, 120 + 1500 * i, 3615, 375},
                    QStringLiteral("Anmerkung %1 auf Seite %2").arg(i).arg(seite));
}

void BM_Seitenwechsel5Boxen(benchmark::State &state)
{
    TestBildfenster f;
    f.fenster.resize(900, 1000);
    f.fenster.show();
    // Both page files are saved before timing, so the first LoadEditDoc already finds the page it
    // loads.
    for (int seite : {1, 2}) {
        faxseiteAufbauen(f, seite);
        FILE_::SaveEditDoc(f, FILE_::Seitendatei(seite));
    }
    // Page 2 was built last, so the window starts by showing page 2.
    int aktuell = 2;
    for (auto _ : state) {
        // 3 - aktuell switches between the pages: from 2 it gives 1, from 1 it gives 2.
        const int neu = 3 - aktuell;
        FILE_::SaveEditDoc(f, FILE_::Seitendatei(aktuell));
        FILE_::LoadEditDoc(f, FILE_::Seitendatei(neu));
        // With argument 1, the events that the switch left pending are handled inside the timed
        // pass. With argument 0 they are not.
        if (state.range(0))
            QApplication::processEvents();
        aktuell = neu;
    }
    if (f.BoxAnzahl(false) != 5)
        state.SkipWithError("Boxen fehlen");
}
BENCHMARK(BM_Seitenwechsel5Boxen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void zwanzigSeiten(TestBildfenster &f)
{
    // The static flag lets both document benchmarks share the page files, which are written once
    // per process. Page file seite holds fax page seite + 1.
    static bool fertig = false;
    if (fertig)
        return;
    for (int seite = 0; seite < 20; ++seite) {
        faxseiteAufbauen(f, seite + 1);
        FILE_::SaveEditDoc(f, FILE_::Seitendatei(seite));
    }
    fertig = true;
}

void BM_Dokument20SeitenSchreiben(benchmark::State &state)
{
    TestBildfenster f;
    zwanzigSeiten(f);
    const QString dok = temp().filePath(QStringLiteral("ABC.ntf"));
    for (auto _ : state)
        FILE_::SaveEditDocDB(f, dok, 20);
    // The counter is the file size in millions of bytes, so 2,500,000 bytes shows as 2.5.
    state.counters["MB"] = double(QFileInfo(dok).size()) / 1e6;
}
BENCHMARK(BM_Dokument20SeitenSchreiben)->Unit(benchmark::kMillisecond);

void BM_Dokument20SeitenLesen(benchmark::State &state)
{
    TestBildfenster f;
    zwanzigSeiten(f);
    const QString dok = temp().filePath(QStringLiteral("ABC.ntf"));
    // The reading benchmark writes ABC.ntf itself, so it does not depend on the writing benchmark
    // having run first.
    FILE_::SaveEditDocDB(f, dok, 20);
    for (auto _ : state) {
        if (FILE_::LoeadEditDockDB(f, dok) != 20)
            state.SkipWithError("nicht gelesen");
    }
}
BENCHMARK(BM_Dokument20SeitenLesen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless QT_QPA_PLATFORM is already set and not empty.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // TMPDIR points into the shared temporary directory before QApplication is made, so temporary
    // files land there.
    qputenv("TMPDIR", temp().path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
