// Sending into a spool and listing a folder, the calls the timer's fax
// checks and the folder browser make over and over.

#include "FaxServerSimulator.h"

#include "faxclient/FaxSession.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Builds one message with a subject, an RTF body, one recipient and the given attachment, then
// sends it through the session.
void senden(faxclient::FaxSession &s, const QString &anhang)
{
    faxclient::FaxMessage m = s.NewMessage();
    m.setSubject(QStringLiteral("Angebot"));
    m.setBody(QStringLiteral("{\\rtf1 Sehr geehrte Damen und Herren,\\par anbei das Angebot.\\par}"));
    faxclient::FaxRecipient r = m.Recipients().Add();
    r.setName(QStringLiteral("Kaiser"));
    r.setFaxNumber(QStringLiteral("0711 123"));
    m.Attachments().Add(anhang, 0, 0);
    m.Send();
}

struct Spool {
    QTemporaryDir wurzel;
    QString anhang;
    faxclient::FaxSession sitzung;

    explicit Spool(int nachrichten)
    {
        // The spool root is pointed at this object's temporary directory before the server BENCH
        // is set up and the session logs on. The directory already exists because wurzel is
        // constructed before the constructor body runs.
        qputenv("VELMARISK_FAXSPOOL", QFile::encodeName(wurzel.path()));
        faxserver::ServerAnlegen(QStringLiteral("BENCH"), {QStringLiteral("mueller")});
        anhang = wurzel.filePath(QStringLiteral("anhang.tif"));
        QFile f(anhang);
        f.open(QIODevice::WriteOnly);
        // The attachment is 20,000 bytes of 'x'.
        f.write(QByteArray(20000, 'x'));
        f.close();
        sitzung.Logon(QStringLiteral("BENCH"), QStringLiteral("mueller"), QString());
        // The messages needed beforehand are sent during construction, so they are outside any
        // timed loop.
        for (int i = 0; i < nachrichten; ++i) {
            senden(sitzung, anhang);
        }
    }
};

void BM_Senden(benchmark::State &state)
{
    Spool spool(0);
    for (auto _ : state) {
        senden(spool.sitzung, spool.anhang);
    }
}
BENCHMARK(BM_Senden)->Unit(benchmark::kMillisecond);

void BM_OrdnerLesen(benchmark::State &state)
{
    // With arguments 100 and 1000, that many messages are already in the spool before the folder
    // is listed.
    Spool spool(int(state.range(0)));
    const faxclient::FaxFolder gesendet = spool.sitzung.RootFolder().SubFolders().Item(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gesendet.Messages().Count());
    }
}
BENCHMARK(BM_OrdnerLesen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Uebertragen(benchmark::State &state)
{
    Spool spool(0);
    for (auto _ : state) {
        // Sending the message is not timed. Each timed pass covers only Uebertragen for the one
        // message just sent.
        state.PauseTiming();
        senden(spool.sitzung, spool.anhang);
        state.ResumeTiming();
        faxserver::Uebertragen(QStringLiteral("BENCH"), {});
    }
}
BENCHMARK(BM_Uebertragen)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication is made before any benchmark runs.
    QGuiApplication app(argc, argv); // fonts for the cover pages
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
