// The hand-over of a 20-page image document (a received G4 fax with its
// cover page) from the main window on the SQLite demo database: the
// document file from the page files, the zip file at level 9, the
// rendering job with the zip's content, the archive registration.

#include "DemoSitzung.h"
#include "Testbilder.h"

#include "documents/Bilddokument.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "imagingwidgets/Bildliste.h"
#include "lookups/frmMatch.h"
#include "main_window/FMStart.h"
#include "runtime/Pfade.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "zip/Zip.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// A box during the run is a fault of the set-up: say which and go on.
struct Meldungen : runtime::DialogHook {
    int messageBox(const runtime::BoxRecord &b) override
    {
        qWarning("Meldung: %s", qPrintable(b.text));
        return runtime::vbOK;
    }
    QString inputBox(const runtime::BoxRecord &b) override
    {
        qWarning("Eingabe: %s", qPrintable(b.text));
        return QString();
    }
    int modalForm(QDialog &form) override
    {
        qWarning("Fenster: %s", qPrintable(form.objectName()));
        return QDialog::Rejected;
    }
};

// The window with its document, made once: the benchmark library calls the
// function several times.
struct Welt {
    Meldungen meldungen;
    DemoSitzung demo;
    std::unique_ptr<FMStart> fenster;
    QString dokument;
    QString zip;
    bool bereit = false;

    Welt()
    {
        runtime::setDialogHook(&meldungen);
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
        fenster = std::make_unique<FMStart>();
        if (!fenster->Form_Load()) {
            return;
        }
        const QString fax = demo.pfad(QStringLiteral("fax20"));
        faxTiffSchreiben(fax, 20);
        fenster->BilderLaden(fax, 12);
        fenster->o_Art_Click(2); // mail: job and registration
        for (int n = 0; n <= 20; ++n) {
            fenster->LEADImgList1_ItemSelected(n);
            FILE_::SaveEditDoc(fenster->Bildfenster(), FILE_::Seitendatei(n));
        }
        const QString dir = runtime::WindowsPfadAbbilden(globalVelmarisk::Werte().ParDirPdfFile);
        const QString personal = cacheapi::Sitzungsdaten().Personalcode;
        dokument = runtime::PfadVerbinden(dir, personal + QStringLiteral(".ntf"));
        zip = runtime::PfadVerbinden(dir, personal + QStringLiteral(".zip"));
        QDir().mkpath(dir);
        bereit = fenster->LEADImgList1()->count() == 21;
    }
};

std::unique_ptr<Welt> &weltZeiger()
{
    static std::unique_ptr<Welt> w;
    return w;
}

Welt &welt()
{
    if (!weltZeiger()) {
        weltZeiger() = std::make_unique<Welt>();
    }
    return *weltZeiger();
}

void BM_Uebergabe20Seiten(benchmark::State &state)
{
    Welt &w = welt();
    if (!w.bereit) {
        state.SkipWithError("Start oder Dokument fehlgeschlagen");
        return;
    }
    for (auto _ : state) {
        FILE_::SaveEditDocDB(w.fenster->Bildfenster(), w.dokument, 21);
        w.fenster->UebergabeZumDokumentRenderingFuerArchiv(QStringLiteral("ABC20030415090507"), false, false);
    }
    if (QFileInfo::exists(w.dokument) || !QFileInfo::exists(w.zip)) {
        state.SkipWithError("keine \u00dcbergabe");
        return;
    }
    state.counters["Zip-Bytes"] = double(QFileInfo(w.zip).size());
    state.counters["Dokument-Bytes"] = double(ziparchiv::Eintrag(w.zip, QFileInfo(w.dokument).fileName()).size());
}
BENCHMARK(BM_Uebergabe20Seiten)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Gone while the application still runs, as the program's window goes.
    if (weltZeiger()) {
        weltZeiger()->fenster.reset();
        frmMatchEntladen();
        cacheapi::Trennen();
        globalVelmarisk::FaxSitzung.reset();
        runtime::setDialogHook(nullptr);
        weltZeiger().reset();
    }
    return 0;
}
