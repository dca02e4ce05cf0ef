// Printing and preview speed: a 50-page letter from the printer dialog's OK
// to the job handed to the print system (the CUPS PDF queue of
// scripts/test-services.sh when CUPS_SERVER is set, else Qt's PDF output),
// one preview page drawn at 100 %, and a zoom switch that redraws both pages
// (each checked once to draw the letter's text).

#include "BriefFixture.h"
#include "documents/Drucken.h"
#include "documents/Seitenbild.h"
#include "documents/frmPrintPreview.h"
#include "forms/DialogHook.h"
#include "textcontrol/TextControl.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

using textcontrol::TextControl;

namespace {

// Answers every modal form with the given handler, every box with OK.
class Antworten : public runtime::DialogHook
{
public:
    explicit Antworten(std::function<void(QDialog &)> f)
        : m_f(std::move(f))
    {
        runtime::setDialogHook(this);
    }
    ~Antworten() override { runtime::setDialogHook(nullptr); }
    int messageBox(const runtime::BoxRecord &) override { return 1; }
    QString inputBox(const runtime::BoxRecord &) override { return {}; }
    int modalForm(QDialog &d) override
    {
        m_f(d);
        return d.result();
    }

private:
    std::function<void(QDialog &)> m_f;
};

bool cups() { return QPrinterInfo::availablePrinterNames().contains(QStringLiteral("velmarisk-pdf")); }

void BM_Brief50SeitenDrucken(benchmark::State &state)
{
    TextControl tc;
    drucktest::brief(tc, 50, 12);
    QTemporaryDir dir;
    QPrinter geraet(QPrinter::HighResolution);
    geraet.setDocName(QStringLiteral("bench"));
    if (cups()) {
        geraet.setPrinterName(QStringLiteral("velmarisk-pdf"));
    } else {
        geraet.setOutputFormat(QPrinter::PdfFormat);
        geraet.setOutputFileName(dir.filePath(QStringLiteral("b.pdf")));
    }
    state.SetLabel(cups() ? "CUPS velmarisk-pdf" : "Qt-PDF (kein CUPS)");
    for (auto _ : state) {
        // What follows the dialog's OK: every page on its sheet, job to CUPS.
        benchmark::DoNotOptimize(FILE_::SeitenDrucken(tc, geraet, 1, tc.CurrentPages(), 1));
    }
}
BENCHMARK(BM_Brief50SeitenDrucken)->Unit(benchmark::kMillisecond)->Iterations(5);

// The preview shown with the letter; fn runs inside the shown window.
void mitVorschau(const std::function<void(frmPrintPreview &)> &fn)
{
    TextControl tc;
    drucktest::brief(tc, 3, 12);
    Antworten hook([&fn](QDialog &d) {
        auto &f = static_cast<frmPrintPreview &>(d);
        f.resize(1200, 900);
        f.show();
        QApplication::processEvents();
        fn(f);
        f.close();
    });
    frmPrintPreview f;
    f.ShowPreview(tc);
}

// A page picture drawn as its window draws it. The window system may skip a
// repaint of a window it does not show; rendering into a picture does not.
QImage zeichnen(QWidget &bild)
{
    QImage ziel(bild.size(), QImage::Format_ARGB32_Premultiplied);
    ziel.fill(Qt::transparent);
    bild.render(&ziel);
    return ziel;
}

// Pixels of the page that are neither white nor untouched: the letter's text.
int dunklePunkte(const QImage &seite)
{
    int n = 0;
    for (int y = 0; y < seite.height(); y += 2) {
        const auto *zeile = reinterpret_cast<const QRgb *>(seite.constScanLine(y));
        for (int x = 0; x < seite.width(); x += 2) {
            if (qAlpha(zeile[x]) == 255 && qGray(zeile[x]) < 128)
                ++n;
        }
    }
    return n;
}

// Checked once outside the timed loop: the benchmark must draw the page.
bool seiteGezeichnet(benchmark::State &state, QWidget &bild, const char *name)
{
    if (!bild.isVisible() || bild.width() < 50 || dunklePunkte(zeichnen(bild)) == 0) {
        state.SkipWithError((QByteArray(name) + " zeichnet keine Seite").constData());
        return false;
    }
    return true;
}

void BM_VorschauSeite100Prozent(benchmark::State &state)
{
    mitVorschau([&state](frmPrintPreview &f) {
        f.SetZoom(2);
        QApplication::processEvents();
        if (!seiteGezeichnet(state, *f.picPage1, "picPage1"))
            return;
        for (auto _ : state) {
            benchmark::DoNotOptimize(zeichnen(*f.picPage1));
        }
    });
}
BENCHMARK(BM_VorschauSeite100Prozent)->Unit(benchmark::kMillisecond);

void BM_ZoomWechselZweiSeiten(benchmark::State &state)
{
    mitVorschau([&state](frmPrintPreview &f) {
        f.btnPages->click(); // two pages side by side
        QApplication::processEvents();
        if (!seiteGezeichnet(state, *f.picPage1, "picPage1") || !seiteGezeichnet(state, *f.picPage2, "picPage2"))
            return;
        for (auto _ : state) {
            f.SetZoom(1); // one page at 75 %
            benchmark::DoNotOptimize(zeichnen(*f.picPage1));
            f.SetZoom(0); // both pages fitted again
            benchmark::DoNotOptimize(zeichnen(*f.picPage1));
            benchmark::DoNotOptimize(zeichnen(*f.picPage2));
        }
    });
}
BENCHMARK(BM_ZoomWechselZweiSeiten)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No display needed, like the other benchmarks; a caller may name another platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
