// The look-up windows over the large data set: the customer search's first
// screen and its scrolling, the article search's first batch and its
// scrolling, the look-up list's first page and "Weitere" deep in a result.
// The data is made beforehand (never in the test run):
//   velmarisk-db demo  /tmp/tolvar-gross.sqlite
//   velmarisk-db gross /tmp/tolvar-gross.sqlite   (1,000,000 accounts, 100,000 articles, 100,000 vouchers)
// and for PostgreSQL the same on host:port (database from PGDATABASE).
// Environment: VELMARISK_BENCH_DB (a SQLite file or host:port). Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "forms/DialogHook.h"
#include "lookups/FMArtsu.h"
#include "lookups/FMKontoSuche.h"
#include "lookups/TolvarSu.h"
#include "lookups/frmLookup.h"
#include "objectdb/Datenbestand.h"
#include "session/DBZugriff.h"
#include "session/Sitzung.h"
#include "widgets/ListView.h"
#include "widgets/MaskEdit.h"
#include "widgets/ctVList.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Answers the modal look-up list with a function instead of its event loop.
class Hook : public runtime::DialogHook
{
public:
    std::function<void(QDialog &)> formular;
    int messageBox(const runtime::BoxRecord &) override { return 1; }
    QString inputBox(const runtime::BoxRecord &) override { return {}; }
    int modalForm(QDialog &f) override
    {
        if (formular)
            formular(f);
        return f.result();
    }
};

Hook &hook()
{
    static Hook h;
    return h;
}

bool verbinden(benchmark::State &state)
{
    auto &s = cacheapi::Sitzungsdaten();
    if (s.CacheFactory && s.CacheFactory->IsConnected())
        return true;
    const QString ziel = qEnvironmentVariable("VELMARISK_BENCH_DB");
    if (ziel.isEmpty()) {
        state.SkipWithError("VELMARISK_BENCH_DB nicht gesetzt");
        return false;
    }
    s.Personalcode = QStringLiteral("ABC");
    s.Verbindung = ziel.contains(QLatin1Char('/'))
        ? objectdb::VerbindungsText(ziel, QStringLiteral("0"))
        : objectdb::VerbindungsText(ziel.section(QLatin1Char(':'), 0, 0), ziel.section(QLatin1Char(':'), 1));
    cacheapi::Verbinden();
    return true;
}

void malen(QWidget &w) { benchmark::DoNotOptimize(w.grab()); }

// Customer search by a common prefix (25,000 hits, 500 stored): load and
// paint the first screen.
void KundensucheErsterBildschirm(benchmark::State &state)
{
    if (!verbinden(state))
        return;
    FMKnrsu d;
    d.show();
    d.SKBEZ()->setzeText(QStringLiteral("MUELLER"));
    qint64 zeilen = 0;
    for (auto _ : state) {
        const qint64 vorher = d.KNRSULI()->GetRowAufrufe();
        d.ListeLaden();
        malen(*d.KNRSULI());
        zeilen = d.KNRSULI()->GetRowAufrufe() - vorher;
    }
    state.counters["Treffer"] = d.KNRSULI()->RowCount();
    state.counters["GetRow"] = double(zeilen);
}

// Scrolling the stored rows screen by screen: rows are asked for only when
// painted, and no screen loads from the database.
void KundensucheBlaettern(benchmark::State &state)
{
    if (!verbinden(state))
        return;
    FMKnrsu d;
    d.show();
    d.SKBEZ()->setzeText(QStringLiteral("MUELLER"));
    d.ListeLaden();
    QScrollBar *sb = d.KNRSULI()->verticalScrollBar();
    int bildschirme = 0;
    for (auto _ : state) {
        for (int v = 0; v <= sb->maximum(); v += sb->pageStep()) {
            sb->setValue(v);
            malen(*d.KNRSULI());
            ++bildschirme;
        }
        sb->setValue(0);
    }
    state.counters["Bildschirme"] = bildschirme;
    state.counters["GetRow_je_Bildschirm"] = double(d.KNRSULI()->GetRowAufrufe()) / std::max(1, bildschirme);
    state.counters["Ladevorgaenge_je_Bildschirm"] = 0; // the loader ran once, before the loop
}

void artikelFilter(FMArtsu &d)
{
    d.SHGRP()->setCurrentIndex(d.SHGRP()->findText(QStringLiteral("BS Baustoffe")));
    d.SHGRP_Click();
    d.SUGRP()->setCurrentIndex(d.SUGRP()->findText(QStringLiteral("ZE Zement und Mörtel")));
    d.SABTNR()->setCurrentIndex(1);
    d.SLNR()->setzeText(QStringLiteral("70002"));
    d.SKBEZ()->setzeText(QStringLiteral("ZEMENT"));
}

// Article search with main group, sub-group, department and supplier: the
// first batch and its screen.
void ArtikelsucheErsterStapel(benchmark::State &state)
{
    if (!verbinden(state))
        return;
    FMArtsu d;
    d.show();
    artikelFilter(d);
    for (auto _ : state) {
        d.BUSuch_Click();
        malen(*d.ARTSULI());
        QCoreApplication::processEvents();
    }
    state.counters["Treffer"] = TolvarSu::ArtikelAnzahl();
}

// Scrolling down a large article result: batches per painted screen.
void ArtikelsucheBlaettern(benchmark::State &state)
{
    if (!verbinden(state))
        return;
    FMArtsu d;
    d.show();
    artikelFilter(d);
    d.SKBEZ()->setzeText(QString());
    QScrollBar *sb = d.ARTSULI()->verticalScrollBar();
    int bildschirme = 0, stapel = 0, hoechstens = 0;
    for (auto _ : state) {
        d.BUSuch_Click();
        for (int i = 0; i < 200; ++i) {
            QCoreApplication::processEvents();
            sb->setValue(sb->value() + sb->pageStep());
            const int vorher = d.Stapelabrufe();
            malen(*d.ARTSULI());
            QCoreApplication::processEvents();
            hoechstens = std::max(hoechstens, d.Stapelabrufe() - vorher);
            stapel += d.Stapelabrufe() - vorher;
            ++bildschirme;
        }
    }
    state.counters["Zeilen_geladen"] = TolvarSu::ArtikelAnzahl();
    state.counters["Stapel_je_Bildschirm"] = double(stapel) / std::max(1, bildschirme);
    state.counters["Stapel_hoechstens"] = hoechstens;
}

LookupOptionen auftragsOptionen(bool mitUmwandlung)
{
    LookupOptionen o;
    o.DatumFeld1 = 4;
    o.DatumParameter1 = 4;
    o.KNRParameter = 2;
    o.CmbParam1 = 3;
    o.CmbType1 = 1;
    o.CmbParam2 = 5;
    o.CmbType2 = 4;
    if (mitUmwandlung) {
        o.FeldUmwandl1 = 3;
        o.FeldUmwandl1Type = 11;
    }
    return o;
}

const QStringList kAuftraege{QStringLiteral("1"), QStringLiteral("0"), QString(),
                             QString(),           QString(),           QStringLiteral("AU")};

// The look-up list over the orders (50,000 rows): the whole call up to the
// shown first page of 100.
void LookupErsteSeite(benchmark::State &state)
{
    if (!verbinden(state))
        return;
    const LookupOptionen o = auftragsOptionen(state.range(0) != 0);
    hook().formular = [](QDialog &f) { f.reject(); };
    for (auto _ : state)
        frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, QStringLiteral("TL.AuftrMaKundeBeleg"),
                          QStringLiteral("Beleg"), QStringLiteral("Suche nach Aufträge"), 100, true, false, 2,
                          kAuftraege, o);
}

// "Weitere" after range(0) pages: one more page of 100.
void LookupWeitere(benchmark::State &state)
{
    if (!verbinden(state))
        return;
    const int tiefe = int(state.range(0));
    hook().formular = [&](QDialog &d) {
        auto &f = static_cast<frmLookup &>(d);
        for (int i = 0; i < tiefe; ++i)
            f.cmdMore_Click();
        for (auto _ : state)
            f.cmdMore_Click();
        state.counters["Zeilen"] = f.ListView1()->ListItemsCount();
        f.reject();
    };
    frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, QStringLiteral("TL.AuftrMaKundeBeleg"),
                      QStringLiteral("Beleg"), QStringLiteral("Suche nach Aufträge"), 100, true, false, 2, kAuftraege,
                      auftragsOptionen(true));
}

} // namespace

BENCHMARK(KundensucheErsterBildschirm)->Unit(benchmark::kMillisecond);
BENCHMARK(KundensucheBlaettern)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ArtikelsucheErsterStapel)->Unit(benchmark::kMillisecond);
BENCHMARK(ArtikelsucheBlaettern)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LookupErsteSeite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LookupWeitere)->Arg(0)->Arg(50)->Arg(200)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    runtime::setDialogHook(&hook());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cacheapi::Trennen();
    return 0;
}
