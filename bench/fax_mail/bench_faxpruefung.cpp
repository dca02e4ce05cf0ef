// The fax checks over large folders: the send check with 10,000 open fax
// records against 10,000 messages in "Sent Items", and the receive check
// over 10,000 faxes in "Inbox" (all read: nothing to show; all unread: the
// list of all of them). Spool and database are made here.

#include "FaxServerSimulator.h"

#include "datenbestand/Demodaten.h"
#include "fax_mail/FaxPruefung.h"
#include "fax_mail/frmFaxHintergrund.h"
#include "faxclient/FaxSession.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "objectdb/Datenbestand.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "widgets/ctList.h"

#include <QApplication>
#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kAnzahl = 10000;

// Every box is answered with OK (and a question with No), so no check blocks.
class Antworten : public runtime::DialogHook
{
public:
    int messageBox(const runtime::BoxRecord &box) override
    {
        return runtime::buttonsOf(box.buttons) == runtime::vbYesNo ? runtime::vbNo : runtime::vbOK;
    }
    QString inputBox(const runtime::BoxRecord &) override { return {}; }
    int modalForm(QDialog &form) override
    {
        form.reject();
        return QDialog::Rejected;
    }
};

struct Welt {
    QTemporaryDir dir;
    QString spool;
    Antworten antworten;

    Welt()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("konfig"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("daten"))));
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        runtime::setDialogHook(&antworten);
        const QString datenbank = dir.filePath(QStringLiteral("tolvar.sqlite"));
        const QString cs = objectdb::VerbindungsText(datenbank, QStringLiteral("1972"));
        objectdb::DemoDatenLaden(cs);
        auto &s = cacheapi::Sitzungsdaten();
        s.Personalcode = QStringLiteral("ABC");
        s.BenutzerKennung = QStringLiteral("ABC|Anna Becker");
        s.Verbindung = cs;
        cacheapi::Verbinden();

        spool = dir.filePath(QStringLiteral("spool"));
        faxserver::ServerAnlegen(spool, {QStringLiteral("anna")});
        faxclient::Spool sp(spool);
        QList<qint32> gesendet;
        for (int i = 0; i < kAnzahl; ++i) {
            faxclient::NachrichtDaten n;
            n.owner = QStringLiteral("anna");
            n.ordner = faxclient::Ordner::Gesendet;
            n.subject = QStringLiteral("Angebot %1").arg(i);
            n.status = 1;
            n.submitted = QDateTime::currentDateTime();
            n.recipients.append({QStringLiteral("Kunde %1").arg(i), QString(), QStringLiteral("0711"),
                                 QDateTime::currentDateTime(), 1, QString()});
            sp.einstellen(n, {});
            gesendet.append(n.id);

            faxclient::NachrichtDaten e;
            e.owner = QStringLiteral("anna");
            e.ordner = faxclient::Ordner::Eingang;
            e.sender = QStringLiteral("0711 %1").arg(i);
            e.status = 1;
            e.unread = false;
            e.pageCount = 1;
            e.submitted = QDateTime::currentDateTime();
            e.recipients.append({QStringLiteral("anna"), QString(), QString(),
                                 QDateTime::currentDateTime().addSecs(-i * 60), 1, QString()});
            e.attachments.append({QStringLiteral("anhang-1.tif"), QStringLiteral("tif")});
            sp.einstellen(e, {{QStringLiteral("anhang-1.tif"), QByteArray("II*\0", 4)}});
        }

        // One open record per sent message, most of them done, in reverse order.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(datenbank);
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO ftl_faxe (faxid, firma, pers, kkr, konto, suchbegriff, text, linkbelart, "
                                 "linkbelnr, linkbeldat, baust) VALUES (?, '1', 'ABC', 'K', '10001', 'M', 'A', '', '', "
                                 "'', '')"));
        for (int i = kAnzahl - 1; i >= 0; --i) {
            q.addBindValue(QStringLiteral("20261216") + QString::number(gesendet.at(i)));
            q.exec();
        }
        db.commit();

        globalVelmarisk::FaxSitzung = faxclient::CreateObject(QStringLiteral("facsys.faxsession"));
        globalVelmarisk::FaxSitzung->Logon(spool, QStringLiteral("anna"), QString());
    }

    void ungelesenSetzen(bool ungelesen)
    {
        const faxclient::FaxFolder eingang = globalVelmarisk::FaxSitzung->RootFolder().SubFolders().Item(2);
        faxclient::Spool sp(spool);
        const faxclient::FaxMessages alle = eingang.Messages();
        for (int i = 1; i <= alle.Count(); ++i) {
            sp.aendern(QStringLiteral("anna"), faxclient::Ordner::Eingang, alle.Item(i).Id(),
                       [=](faxclient::NachrichtDaten &n, const QString &) { n.unread = ungelesen; });
        }
    }
};

Welt &welt()
{
    static Welt w;
    return w;
}

// The matching alone: the index of the folder's messages and the walk over
// the open records (folder and records read before).
void BM_Abgleich(benchmark::State &state)
{
    const auto zeilen = FaxPruefung::OffeneFaxeLesen(QStringLiteral("1"), QStringLiteral("ABC"));
    const faxclient::FaxMessages nachrichten =
        globalVelmarisk::FaxSitzung->RootFolder().SubFolders().Item(1).Messages();
    for (auto _ : state) {
        const QHash<qint64, int> index = FaxPruefung::NachrichtenIndex(nachrichten);
        int erledigt = 0;
        for (const FaxPruefung::FaxZeile &z : zeilen) {
            const auto it = index.constFind(FaxPruefung::NachrichtenNummer(z.faxid).value_or(-1));
            if (it != index.constEnd()
                && FaxPruefung::Pruefen(nachrichten.Item(*it)) == FaxPruefung::Befund::Erledigt) {
                ++erledigt;
            }
        }
        if (erledigt != kAnzahl) {
            state.SkipWithError("nicht jede Nachricht gefunden");
        }
    }
}
BENCHMARK(BM_Abgleich)->Unit(benchmark::kMillisecond);

// The whole send check: records from the database, the folder from the
// spool, matching, work files.
void BM_Sendeueberpruefung(benchmark::State &state)
{
    welt();
    for (auto _ : state) {
        frmFaxHintergrundForm().Sendeueberpruefung();
    }
    if (frmFaxHintergrundForm().FaxTabelle().size() != kAnzahl) {
        state.SkipWithError("Tabelle unvollständig");
    }
}
BENCHMARK(BM_Sendeueberpruefung)->Unit(benchmark::kMillisecond);

// The receive check over 10,000 read faxes: counted, nothing shown.
void BM_EmpfangAlleGelesen(benchmark::State &state)
{
    welt().ungelesenSetzen(false);
    for (auto _ : state) {
        bool intern = false;
        frmFaxHintergrundForm().Empfangsueberpruefung(intern);
    }
}
BENCHMARK(BM_EmpfangAlleGelesen)->Unit(benchmark::kMillisecond);

// The receive check over 10,000 unread faxes: the list of all of them,
// sorted, with a log line per fax.
void BM_EmpfangAlleUngelesen(benchmark::State &state)
{
    welt().ungelesenSetzen(true);
    for (auto _ : state) {
        bool intern = false;
        frmFaxHintergrundForm().Empfangsueberpruefung(intern);
        if (frmFaxHintergrundForm().lstMsgs()->ListCount() != kAnzahl) {
            state.SkipWithError("Liste unvollständig");
        }
        frmFaxHintergrundForm().done(QDialog::Rejected);
    }
}
BENCHMARK(BM_EmpfangAlleUngelesen)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    welt();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    globalVelmarisk::FaxSitzung.reset();
    cacheapi::Trennen();
    cacheapi::Sitzungsdaten().CacheFactory.reset();
    runtime::setDialogHook(nullptr);
    return 0;
}
