// A mail with a 50-page letter's text to the local SMTP test server: from
// the user's confirmation (the send call) to the server's acceptance of the
// message, building and encoding it included.
#include "SmtpTestServer.h"

#include "mail/Smtp.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

// About 50 pages: 46 lines of some 65 characters each, with umlauts.
QString briefText()
{
    const QString zeile = QStringLiteral("Die Lieferung der Gehwegplatten (Größe 40 × 40 cm) erfolgt ab Lager Süd.");
    QString t = QStringLiteral("Sehr geehrte Damen und Herren,\r\n\r\n");
    for (int seite = 1; seite <= 50; ++seite) {
        for (int z = 0; z < 46; ++z)
            t += zeile + QStringLiteral(" Pos. %1.%2\r\n").arg(seite).arg(z);
        t += QStringLiteral("\f");
    }
    return t + QStringLiteral("Mit freundlichen Grüßen\r\n");
}

void BM_MailSenden50Seiten(benchmark::State &state)
{
    static SmtpTestServer server;
    if (!server.grund().isEmpty()) {
        state.SkipWithError(qPrintable(server.grund()));
        return;
    }
    const QString text = briefText();
    mail::Smtp smtp;
    smtp.setTimeout(10000);
    smtp.setServer(QStringLiteral("127.0.0.1"), server.ablagePort());
    for (auto _ : state) {
        smtp.Message().Leeren();
        smtp.Message().EmpfaengerHinzufuegen(SmtpTestServer::eindeutigerEmpfaenger(QStringLiteral("messung")));
        smtp.Message().AbsenderSetzen(QStringLiteral("a.becker@uerma-baustoffe.de"));
        smtp.Message().BetreffSetzen(QStringLiteral("Angebot Gehwegplatten für das Bauvorhaben Nord"));
        smtp.Message().TextSetzen(text);
        QElapsedTimer uhr;
        uhr.start();
        try {
            smtp.Senden();
        } catch (const mail::SmtpFehler &f) {
            state.SkipWithError(f.what());
            break;
        }
        state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
    }
    state.counters["Textzeichen"] = double(text.size());
}
BENCHMARK(BM_MailSenden50Seiten)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
