// Printing and preview speed: a 50-page letter from the printer dialog's OK
// to the job handed to the print system (the CUPS PDF queue of
// scripts/test-services.sh when CUPS_SERVER is set, else Qt's PDF output),
// one preview page drawn at 100 %, and a zoom switch that redraws both pages.

#include "BriefFixture.h"
#include "documents/Drucken.h"
#include "documents/Seitenbild.h"
#include "documents/frmPrintPreview.h"
#include "forms/DialogHook.h"
#include "textcontrol/TextControl.h"

#include <QApplication>
#include <QDialog>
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

void BM_VorschauSeite100Prozent(benchmark::State &state)
{
    mitVorschau([&state](frmPrintPreview &f) {
        f.SetZoom(2);
        for (auto _ : state) {
            f.picPage1->repaint();
        }
    });
}
BENCHMARK(BM_VorschauSeite100Prozent)->Unit(benchmark::kMillisecond);

void BM_ZoomWechselZweiSeiten(benchmark::State &state)
{
    mitVorschau([&state](frmPrintPreview &f) {
        f.btnPages->click(); // two pages side by side
        for (auto _ : state) {
            f.SetZoom(1); // one page at 75 %
            f.SetZoom(0); // both pages fitted again
        }
    });
}
BENCHMARK(BM_ZoomWechselZweiSeiten)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
