// The look-up windows over the large data set: the customer search's first
// screen and its scrolling, the article search's first batch and its
// scrolling, the look-up list's first page and "Weitere" deep in a result.
// The data is made beforehand (never in the test run):
//   velmarisk-db demo  /tmp/tolvar-gross.sqlite
//   velmarisk-db gross /tmp/tolvar-gross.sqlite   (1,000,000 accounts, 100,000 articles, 100,000 vouchers)
// and for PostgreSQL the same on host:port (database from PGDATABASE).
// Environment: VELMARISK_BENCH_SQLITE (a SQLite file) and VELMARISK_BENCH_PG
// (host:port); VELMARISK_BENCH_DB names either kind. Every benchmark runs on
// each database given. Runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise. Painting goes into the window's backing store, as on
// screen (the window is shown and exposed first): a first screen is painted
// whole, a scrolled list paints what scrolling brought into view.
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
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStaticText>
#include <QWindow>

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

// The database of a benchmark: VELMARISK_BENCH_SQLITE or _PG, else
// VELMARISK_BENCH_DB when it is of that kind.
QString ziel(const char *art)
{
    const bool pg = qstrcmp(art, "pg") == 0;
    QString z = qEnvironmentVariable(pg ? "VELMARISK_BENCH_PG" : "VELMARISK_BENCH_SQLITE");
    const QString db = qEnvironmentVariable("VELMARISK_BENCH_DB");
    if (z.isEmpty() && !db.isEmpty() && db.contains(QLatin1Char('/')) != pg)
        z = db;
    return z;
}

// Connects the session to the benchmark's database (once per database).
bool verbinden(benchmark::State &state, const char *art)
{
    static QString verbunden;
    const QString z = ziel(art);
    if (z.isEmpty()) {
        state.SkipWithError(qstrcmp(art, "pg") == 0 ? "VELMARISK_BENCH_PG nicht gesetzt"
                                                    : "VELMARISK_BENCH_SQLITE nicht gesetzt");
        return false;
    }
    auto &s = cacheapi::Sitzungsdaten();
    if (verbunden == z && s.CacheFactory && s.CacheFactory->IsConnected())
        return true;
    cacheapi::Trennen();
    s.Personalcode = QStringLiteral("ABC");
    s.Verbindung = z.contains(QLatin1Char('/'))
        ? objectdb::VerbindungsText(z, QStringLiteral("0"))
        : objectdb::VerbindungsText(z.section(QLatin1Char(':'), 0, 0), z.section(QLatin1Char(':'), 1));
    cacheapi::Verbinden();
    verbunden = z;
    return true;
}

// Shows a dialog and waits until its window can be painted.
void zeigen(QDialog &d)
{
    d.show();
    for (int i = 0; i < 1000 && !(d.windowHandle() && d.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// Paints the whole widget now, into its window's backing store.
void malen(QWidget &w) { w.repaint(); }

// Lets the window paint what has changed (after scrolling: the rows that
// came into view; the rest is moved, as on screen).
void nachziehen() { QCoreApplication::processEvents(); }

// Customer search by a common prefix (25,002 hits, 500 shown): load and
// paint the first screen.
void KundensucheErsterBildschirm(benchmark::State &state, const char *art)
{
    if (!verbinden(state, art))
        return;
    FMKnrsu d;
    zeigen(d);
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

// The user's way to the first screen: the click on "Suchen" (the term
// already typed), the search, and the first paint of the list.
void KundensucheKlickErsterBildschirm(benchmark::State &state, const char *art)
{
    if (!verbinden(state, art))
        return;
    FMKnrsu d;
    zeigen(d);
    d.SKBEZ()->setzeText(QStringLiteral("MUELLER"));
    d.BUSuch()->click();
    malen(*d.KNRSULI());
    if (d.KNRSULI()->RowCount() != 500 || d.KNRSULI()->angezeigterText(1, 1).isEmpty()) {
        state.SkipWithError("Die Suche nach MUELLER zeigt nicht 500 Zeilen.");
        return;
    }
    for (auto _ : state) {
        d.BUSuch()->click();
        malen(*d.KNRSULI());
    }
    state.counters["Treffer"] = d.KNRSULI()->RowCount();
}

// Scrolling the 500 rows screen by screen, each screen painted: rows are
// asked for (and read from the database) only when they come into view.
void KundensucheBlaettern(benchmark::State &state, const char *art)
{
    if (!verbinden(state, art))
        return;
    FMKnrsu d;
    zeigen(d);
    d.SKBEZ()->setzeText(QStringLiteral("MUELLER"));
    d.BUSuch()->click();
    QScrollBar *sb = d.KNRSULI()->verticalScrollBar();
    int bildschirme = 0;
    qint64 zeilen = 0;
    for (auto _ : state) {
        // Every pass starts from a fresh search, so that every row is asked for.
        state.PauseTiming();
        d.BUSuch()->click();
        sb->setValue(0);
        malen(*d.KNRSULI());
        const qint64 vorher = d.KNRSULI()->GetRowAufrufe();
        state.ResumeTiming();
        for (int v = sb->pageStep(); v <= sb->maximum() + sb->pageStep(); v += sb->pageStep()) {
            sb->setValue(v);
            nachziehen();
            ++bildschirme;
        }
        zeilen += d.KNRSULI()->GetRowAufrufe() - vorher;
    }
    // Every row below the first screen was painted once.
    if (zeilen / state.iterations() < 500 - 2 * sb->pageStep())
        state.SkipWithError("Beim Blättern wurden nicht alle Zeilen gemalt.");
    state.counters["Bildschirme_je_Durchgang"] = double(bildschirme) / double(state.iterations());
    state.counters["GetRow_je_Bildschirm"] = double(zeilen) / std::max(1, bildschirme);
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
void ArtikelsucheErsterStapel(benchmark::State &state, const char *art)
{
    if (!verbinden(state, art))
        return;
    FMArtsu d;
    zeigen(d);
    artikelFilter(d);
    for (auto _ : state) {
        d.BUSuch_Click();
        malen(*d.ARTSULI());
        QCoreApplication::processEvents();
    }
    state.counters["Treffer"] = TolvarSu::ArtikelAnzahl();
}

// Scrolling down a large article result, 200 screens, each painted: the
// batches of four come as the list asks for the rows that come into view.
void ArtikelsucheBlaettern(benchmark::State &state, const char *art)
{
    if (!verbinden(state, art))
        return;
    FMArtsu d;
    zeigen(d);
    artikelFilter(d);
    d.SKBEZ()->setzeText(QString());
    QScrollBar *sb = d.ARTSULI()->verticalScrollBar();
    int bildschirme = 0, stapel = 0, hoechstens = 0;
    for (auto _ : state) {
        d.BUSuch_Click();
        nachziehen();
        for (int i = 0; i < 200; ++i) {
            const int vorher = d.Stapelabrufe();
            sb->setValue(sb->value() + sb->pageStep());
            nachziehen(); // paints, and the batches loaded meanwhile show
            nachziehen();
            hoechstens = std::max(hoechstens, d.Stapelabrufe() - vorher);
            stapel += d.Stapelabrufe() - vorher;
            ++bildschirme;
        }
    }
    if (TolvarSu::ArtikelAnzahl() < 200 * 4)
        state.SkipWithError("Beim Blättern wurden zu wenige Treffer geladen.");
    state.counters["Zeilen_geladen"] = TolvarSu::ArtikelAnzahl();
    state.counters["Stapel_je_Bildschirm"] = double(stapel) / std::max(1, bildschirme);
    state.counters["Stapel_hoechstens"] = hoechstens;
}

// The texts of a screen of the customer list (16 rows, 5 columns), laid out
// beforehand, drawn as the list's cells draw them, into a picture of a
// list's size. range(0) = 1 clips each cell as the list does.
void ZellenTextMalen(benchmark::State &state)
{
    const QFont schrift = QApplication::font();
    constexpr int zeilen = 16, spalten = 5, breite = 95, hoehe = 18;
    std::vector<QStaticText> texte;
    for (int i = 0; i < zeilen * spalten; ++i) {
        static const char *const muster[] = {"%1", "Müller Baustoffe %1", "Hauptstraße %1", "7%1", "Neustadt"};
        QStaticText t(QString::fromUtf8(muster[i % spalten]).arg(2000000 + i * 7919 % 1000000));
        t.setTextFormat(Qt::PlainText);
        t.setPerformanceHint(QStaticText::AggressiveCaching);
        t.prepare(QTransform(), schrift);
        texte.push_back(t);
    }
    QImage bild(spalten * breite, zeilen * hoehe, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    const bool klammern = state.range(0) != 0;
    for (auto _ : state) {
        QPainter p(&bild);
        for (int i = 0; i < zeilen * spalten; ++i) {
            const QRect r((i % spalten) * breite, (i / spalten) * hoehe, breite, hoehe);
            p.save();
            if (klammern)
                p.setClipRect(r);
            p.setFont(schrift);
            p.setPen(Qt::black);
            p.drawStaticText(QPointF(r.left() + 2, r.top() + 2), texte[size_t(i)]);
            p.restore();
        }
    }
    // Something was drawn: a dark pixel in the first cell.
    bool gemalt = false;
    for (int y = 0; y < hoehe && !gemalt; ++y) {
        for (int x = 0; x < breite && !gemalt; ++x)
            gemalt = qGray(bild.pixel(x, y)) < 128;
    }
    if (!gemalt)
        state.SkipWithError("Es wurde kein Text gemalt.");
    state.counters["Zellen"] = zeilen * spalten;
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
void LookupErsteSeite(benchmark::State &state, const char *art)
{
    if (!verbinden(state, art))
        return;
    const LookupOptionen o = auftragsOptionen(state.range(0) != 0);
    hook().formular = [](QDialog &f) { f.reject(); };
    for (auto _ : state)
        frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, QStringLiteral("TL.AuftrMaKundeBeleg"),
                          QStringLiteral("Beleg"), QStringLiteral("Suche nach Aufträge"), 100, true, false, 2,
                          kAuftraege, o);
}

// "Weitere" after range(0) pages: one more page of 100.
void LookupWeitere(benchmark::State &state, const char *art)
{
    if (!verbinden(state, art))
        return;
    const int tiefe = int(state.range(0));
    hook().formular = [&](QDialog &d) {
        auto &f = static_cast<frmLookup &>(d);
        for (int i = 0; i < tiefe; ++i)
            f.cmdMore_Click();
        for (auto _ : state)
            f.cmdMore_Click();
        const int zeilen = f.ListView1()->ListItemsCount();
        if (zeilen != int(tiefe + 1 + state.iterations()) * 100)
            state.SkipWithError("\"Weitere\" hat nicht je 100 Zeilen angefügt.");
        state.counters["Zeilen"] = zeilen;
        f.reject();
    };
    frmLookup::Lookup(cacheapi::Sitzungsdaten().CacheFactory, QStringLiteral("TL.AuftrMaKundeBeleg"),
                      QStringLiteral("Beleg"), QStringLiteral("Suche nach Aufträge"), 100, true, false, 2, kAuftraege,
                      auftragsOptionen(true));
}

} // namespace

#define AUF_BEIDEN(name, ...)                                                                                          \
    BENCHMARK_CAPTURE(name, sqlite, "sqlite") __VA_ARGS__;                                                             \
    BENCHMARK_CAPTURE(name, pg, "pg") __VA_ARGS__

AUF_BEIDEN(KundensucheErsterBildschirm, ->Unit(benchmark::kMillisecond));
AUF_BEIDEN(KundensucheKlickErsterBildschirm, ->Unit(benchmark::kMillisecond));
AUF_BEIDEN(KundensucheBlaettern, ->Unit(benchmark::kMillisecond)->Iterations(5));
AUF_BEIDEN(ArtikelsucheErsterStapel, ->Unit(benchmark::kMillisecond));
AUF_BEIDEN(ArtikelsucheBlaettern, ->Unit(benchmark::kMillisecond)->Iterations(1));
BENCHMARK(ZellenTextMalen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
AUF_BEIDEN(LookupErsteSeite, ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond));
AUF_BEIDEN(LookupWeitere, ->Arg(0)->Arg(50)->Arg(200)->Iterations(20)->Unit(benchmark::kMillisecond));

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
