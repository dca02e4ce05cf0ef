// The editor widget's speed: a 50-page letter loaded from its blob and
// paginated, one typed character re-laid out, one page printed at 300 dpi,
// and the memory a received fax page holds as the page background.

#include "textcontrol/TextControl.h"
#include "textengine/Seitenlayout.h"
#include "textengine/TextInhalt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace textcontrol;

namespace {

// A letter with header, footer and 50 pages of mixed paragraphs.
void brief(TextControl &tc, int seiten)
{
    tc.setViewMode(TextControl::ViewSeiten);
    tc.setHeaderFooter(TextControl::KopfFussAn);
    QTextCursor k(tc.dokument(TextControl::TeilKopf));
    k.insertText(QStringLiteral("Musterbau GmbH\nHauptstraße 5\n70173  Stuttgart"));
    QTextCursor f(tc.dokument(TextControl::TeilFuss));
    f.insertText(QStringLiteral("Bankverbindung: Musterbank, IBAN DE00 0000 0000 0000"));
    QTextCursor c(tc.dokument(TextControl::TeilText));
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    int i = 0;
    while (tc.CurrentPages() < seiten) {
        for (int n = 0; n < 20; ++n, ++i) {
            if (i > 0) {
                c.insertBlock();
            }
            if (i % 7 == 0) {
                c.insertText(QStringLiteral("Position %1: Fliesenkleber flexibel, 25 kg").arg(i), fett);
                c.insertText(QStringLiteral("\t%1,50 EUR").arg(i), QTextCharFormat());
            } else {
                c.insertText(
                    QStringLiteral("Wir bedanken uns für Ihre Anfrage vom %1. und bieten Ihnen die gewünschten "
                                   "Baustoffe zu den folgenden Bedingungen an. Die Lieferung erfolgt frei Baustelle.")
                        .arg(i % 28 + 1));
            }
        }
    }
}

struct Briefdatei {
    QTemporaryDir dir;
    QString pfad;
    Briefdatei()
    {
        pfad = dir.filePath(QStringLiteral("brief.blob"));
        QFile(pfad).open(QIODevice::WriteOnly);
        TextControl tc;
        brief(tc, 50);
        tc.Save(pfad, 0);
    }
};

Briefdatei &datei()
{
    static Briefdatei d;
    return d;
}

void BM_BriefLadenUndUmbrechen(benchmark::State &state)
{
    const QString pfad = datei().pfad;
    TextControl tc;
    tc.setHeaderFooter(TextControl::KopfFussAn);
    for (auto _ : state) {
        if (tc.Load(pfad, 0) < 0) {
            state.SkipWithError("Laden fehlgeschlagen");
            break;
        }
        benchmark::DoNotOptimize(tc.CurrentPages());
    }
    state.counters["Seiten"] = tc.CurrentPages();
    state.counters["KB"] = QFileInfo(pfad).size() / 1024;
}
BENCHMARK(BM_BriefLadenUndUmbrechen)->Unit(benchmark::kMillisecond);

// The engine's share: the blob read into a bare content model.
void BM_BlobLadenOhneUmbruch(benchmark::State &state)
{
    const QString pfad = datei().pfad;
    TextInhalt inhalt;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inhalt.Load(pfad, 0).wert());
    }
}
BENCHMARK(BM_BlobLadenOhneUmbruch)->Unit(benchmark::kMillisecond);

// Qt's own share: the same content paginated by a bare QTextDocument.
void BM_NurQtUmbruch(benchmark::State &state)
{
    const QString pfad = datei().pfad;
    TextInhalt inhalt;
    richteLayoutEin(inhalt.haupttext());
    for (auto _ : state) {
        benchmark::DoNotOptimize(inhalt.Load(pfad, 0));
        inhalt.haupttext()->setPageSize(QSizeF(11907 / 15.0, 16838 / 15.0));
        benchmark::DoNotOptimize(inhalt.haupttext()->pageCount());
    }
}
BENCHMARK(BM_NurQtUmbruch)->Unit(benchmark::kMillisecond);

void BM_TippenNeuUmbruch(benchmark::State &state)
{
    TextControl tc;
    tc.setHeaderFooter(TextControl::KopfFussAn);
    tc.resize(900, 700);
    tc.Load(datei().pfad, 0);
    tc.show();
    tc.CurrentPages();
    tc.setSelStart(40);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent zurueck(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    bool tippen = true;
    for (auto _ : state) {
        // Typing and deleting in turn keeps the letter as long as it is.
        QApplication::sendEvent(&tc, tippen ? &x : &zurueck);
        tippen = !tippen;
        benchmark::DoNotOptimize(tc.CurrentPages());
        tc.viewport()->repaint();
    }
}
BENCHMARK(BM_TippenNeuUmbruch)->Unit(benchmark::kMillisecond);

void BM_PrintPage300dpi(benchmark::State &state)
{
    TextControl tc;
    tc.setHeaderFooter(TextControl::KopfFussAn);
    tc.Load(datei().pfad, 0);
    QImage blatt(2481, 3508, QImage::Format_RGB32);
    blatt.setDotsPerMeterX(11811);
    blatt.setDotsPerMeterY(11811);
    int seite = 1;
    for (auto _ : state) {
        QPainter p(&blatt);
        tc.PrintPage(p, seite);
        seite = seite % 50 + 1;
    }
}
BENCHMARK(BM_PrintPage300dpi)->Unit(benchmark::kMillisecond);

// Resident memory in KB (VmRSS) with the heap's free memory given back first.
qint64 belegtKB()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// A received fax page (1728 x 2386, one bit) shown as the editor's page
// background, as the main window does it: inserted and drawn once on the
// screen. Counter: the memory the page holds while shown, in MiB.
void BM_FaxseiteImEditor(benchmark::State &state)
{
    QImage fax(1728, 2386, QImage::Format_Mono);
    fax.setColor(0, qRgb(255, 255, 255));
    fax.setColor(1, qRgb(0, 0, 0));
    fax.fill(0);
    fax.setDotsPerMeterX(8031);
    fax.setDotsPerMeterY(7717);
    for (int y = 100; y < 2300; y += 40) {
        for (int x = 100; x < 1600; x += 3) {
            fax.setPixel(x, y, 1);
        }
    }
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("dummy.bmp"));
    fax.save(pfad, "BMP");
    QImage bildschirm(900, 1200, QImage::Format_ARGB32_Premultiplied);
    const auto zeigen = [&](TextControl &tc) {
        tc.Leeren();
        tc.BildEinfuegen(pfad, 100, 100);
        QPainter p(&bildschirm);
        tc.PrintPage(p, 1);
    };
    {
        TextControl tc;
        const qint64 vorher = belegtKB();
        zeigen(tc);
        const qint64 nachher = belegtKB();
        state.counters["MiB_pro_Seite"] = (nachher - vorher) / 1024.0;
    }
    TextControl tc;
    for (auto _ : state) {
        zeigen(tc);
    }
}
BENCHMARK(BM_FaxseiteImEditor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
