// The fax checks and the fax folder browser over large folders: the send
// check with 10,000, 20,000 and 40,000 open fax records against as many
// messages in "Sent Items", the receive check over 10,000 faxes in "Inbox"
// (all read: nothing to show; all unread: the list of all of them), and the
// browser listing 10,000 sent faxes. Spools and database are made here; the
// messages are written straight into the spool, as the server stores them.
// Each benchmark runs its work once before it is timed: what is measured is
// a timer tick of a running program, which finds the records it read at the
// last tick unchanged (the first tick after the start reads every one).

#include "FaxServerSimulator.h"
#include "faxclient/NachrichtJson.h"

#include "datenbestand/Demodaten.h"
#include "fax_mail/FaxPruefung.h"
#include "fax_mail_forms/frmFaxHintergrund.h"
#include "fax_mail_forms/frmFaxServer.h"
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
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <map>

namespace {
constexpr int kAnzahl = 10000;
const QString kNutzer = QStringLiteral("anna");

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

// A file written plainly: the data set is made once, nobody reads it
// meanwhile, so it needs none of the spool's flushing.
void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size()) {
        qFatal("%s kann nicht geschrieben werden", qUtf8Printable(pfad));
    }
}

// Writes a message as the server keeps it: its directory with the record
// and its documents.
void ablegen(const faxclient::Spool &sp, const faxclient::NachrichtDaten &n, bool mitAnhang)
{
    const QString dir = sp.nachrichtVerzeichnis(n.owner, n.ordner, n.id);
    QDir().mkpath(dir);
    if (mitAnhang) {
        schreiben(dir + QStringLiteral("/anhang-1.tif"), QByteArray("II*\0", 4));
    }
    schreiben(dir + QStringLiteral("/message.json"), QJsonDocument(faxclient::json::ausNachricht(n)).toJson());
}

struct Welt {
    QTemporaryDir dir;
    QString datenbank;
    Antworten antworten;
    std::map<int, QString> spools; // sent faxes by count
    int offeneFuer = 0;            // the records in the database are those of this spool

    Welt()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("konfig"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("daten"))));
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        runtime::setDialogHook(&antworten);
        datenbank = dir.filePath(QStringLiteral("tolvar.sqlite"));
        const QString cs = objectdb::VerbindungsText(datenbank, QStringLiteral("1972"));
        objectdb::DemoDatenLaden(cs);
        auto &s = cacheapi::Sitzungsdaten();
        s.Personalcode = QStringLiteral("ABC");
        s.BenutzerKennung = QStringLiteral("ABC|Anna Becker");
        s.Verbindung = cs;
        cacheapi::Verbinden();
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(datenbank);
        db.open();
        anmelden(kAnzahl);
    }

    // The spool with that many sent faxes (ids 1..n) and as many received
    // ones, all done; made on first use.
    QString spool(int anzahl)
    {
        auto &pfad = spools[anzahl];
        if (!pfad.isEmpty()) {
            return pfad;
        }
        pfad = dir.filePath(QStringLiteral("spool%1").arg(anzahl));
        faxserver::ServerAnlegen(pfad, {kNutzer});
        const faxclient::Spool sp(pfad);
        const QDateTime jetzt = QDateTime::currentDateTime();
        for (int i = 1; i <= anzahl; ++i) {
            faxclient::NachrichtDaten n;
            n.id = 2 * i - 1;
            n.owner = kNutzer;
            n.sender = kNutzer;
            n.ordner = faxclient::Ordner::Gesendet;
            n.subject = QStringLiteral("Angebot %1").arg(i);
            n.status = 1;
            n.pageCount = 1;
            n.submitted = jetzt;
            n.recipients.append({QStringLiteral("Kunde %1").arg(i), QString(), QStringLiteral("0711"),
                                 jetzt.addSecs(-i * 60), 1, QString()});
            n.attachments.append({QStringLiteral("anhang-1.tif"), QStringLiteral("tif")});
            ablegen(sp, n, true);

            faxclient::NachrichtDaten e;
            e.id = 2 * i;
            e.owner = kNutzer;
            e.ordner = faxclient::Ordner::Eingang;
            e.sender = QStringLiteral("0711 %1").arg(i);
            e.status = 1;
            e.pageCount = 1;
            e.submitted = jetzt;
            e.recipients.append({kNutzer, QString(), QString(), jetzt.addSecs(-i * 60), 1, QString()});
            e.attachments.append({QStringLiteral("anhang-1.tif"), QStringLiteral("tif")});
            ablegen(sp, e, true);
        }
        schreiben(pfad + QStringLiteral("/counter"), QByteArray::number(2 * anzahl) + '\n');
        // Older than a second, as at a later timer tick (see ungelesenSetzen).
        QThread::sleep(2);
        return pfad;
    }

    // The fax session on the spool of that size, and one open record per
    // sent message, in reverse order.
    void anmelden(int anzahl)
    {
        const QString pfad = spool(anzahl);
        globalVelmarisk::FaxSitzung = faxclient::CreateObject(QStringLiteral("facsys.faxsession"));
        globalVelmarisk::FaxSitzung->Logon(pfad, kNutzer, QString());
        if (offeneFuer == anzahl) {
            return;
        }
        auto db = QSqlDatabase::database(QStringLiteral("bench"));
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral("DELETE FROM ftl_faxe"));
        q.prepare(QStringLiteral("INSERT INTO ftl_faxe (faxid, firma, pers, kkr, konto, suchbegriff, text, linkbelart, "
                                 "linkbelnr, linkbeldat, baust) VALUES (?, '1', 'ABC', 'K', '10001', 'M', 'A', '', '', "
                                 "'', '')"));
        for (int i = anzahl; i >= 1; --i) {
            q.addBindValue(QStringLiteral("20261216") + QString::number(2 * i - 1));
            q.exec();
        }
        db.commit();
        offeneFuer = anzahl;
    }

    // Every received fax read or unread, its record rewritten as the server
    // replaces it (a new file).
    void ungelesenSetzen(bool ungelesen)
    {
        anmelden(kAnzahl);
        const faxclient::FaxFolder eingang = globalVelmarisk::FaxSitzung->RootFolder().SubFolders().Item(2);
        const faxclient::Spool sp(spool(kAnzahl));
        const faxclient::FaxMessages alle = eingang.Messages();
        for (int i = 1; i <= alle.Count(); ++i) {
            const faxclient::FaxMessage m = alle.Item(i);
            if (m.Unread() == ungelesen) {
                continue;
            }
            auto n = sp.nachricht(kNutzer, m.Id());
            n->unread = ungelesen;
            const QString datei =
                sp.nachrichtVerzeichnis(kNutzer, faxclient::Ordner::Eingang, m.Id()) + QStringLiteral("/message.json");
            schreiben(datei + QStringLiteral(".neu"), QJsonDocument(faxclient::json::ausNachricht(*n)).toJson());
            QFile::remove(datei);
            QFile::rename(datei + QStringLiteral(".neu"), datei);
        }
        // The client reads a record changed within the last second again at
        // every listing; a timer tick finds them older.
        QThread::sleep(2);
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
    welt().anmelden(kAnzahl);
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

// The send check's two readings alone: the open records from the database
// and the messages of "Sent Items" from the spool.
void BM_OffeneFaxeLesen(benchmark::State &state)
{
    const int anzahl = int(state.range(0));
    welt().anmelden(anzahl);
    for (auto _ : state) {
        if (FaxPruefung::OffeneFaxeLesen(QStringLiteral("1"), QStringLiteral("ABC")).size() != anzahl) {
            state.SkipWithError("Datensätze unvollständig");
        }
    }
}
BENCHMARK(BM_OffeneFaxeLesen)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_GesendeteLesen(benchmark::State &state)
{
    const int anzahl = int(state.range(0));
    welt().anmelden(anzahl);
    globalVelmarisk::FaxSitzung->RootFolder().SubFolders().Item(1).Messages();
    for (auto _ : state) {
        if (globalVelmarisk::FaxSitzung->RootFolder().SubFolders().Item(1).Messages().Count() != anzahl) {
            state.SkipWithError("Ordner unvollständig");
        }
    }
}
BENCHMARK(BM_GesendeteLesen)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The whole send check at one timer tick: records from the database, the
// folder from the spool, matching, work files; n records and n messages,
// all transmitted (no question).
void BM_Sendeueberpruefung(benchmark::State &state)
{
    const int anzahl = int(state.range(0));
    welt().anmelden(anzahl);
    frmFaxHintergrundForm().Sendeueberpruefung();
    for (auto _ : state) {
        frmFaxHintergrundForm().Sendeueberpruefung();
    }
    if (frmFaxHintergrundForm().FaxTabelle().size() != anzahl) {
        state.SkipWithError("Tabelle unvollständig");
    }
}
BENCHMARK(BM_Sendeueberpruefung)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The receive check over 10,000 read faxes: counted, nothing shown.
void BM_EmpfangAlleGelesen(benchmark::State &state)
{
    welt().ungelesenSetzen(false);
    bool erster = false;
    frmFaxHintergrundForm().Empfangsueberpruefung(erster);
    for (auto _ : state) {
        bool intern = false;
        frmFaxHintergrundForm().Empfangsueberpruefung(intern);
    }
}
BENCHMARK(BM_EmpfangAlleGelesen)->Unit(benchmark::kMillisecond);

// The receive check over 10,000 unread faxes: the list of all of them,
// sorted, with a log line per fax, shown and its first screen painted.
void BM_EmpfangAlleUngelesen(benchmark::State &state)
{
    welt().ungelesenSetzen(true);
    bool erster = false;
    frmFaxHintergrundForm().Empfangsueberpruefung(erster);
    frmFaxHintergrundForm().done(QDialog::Rejected);
    for (auto _ : state) {
        bool intern = false;
        frmFaxHintergrundForm().Empfangsueberpruefung(intern);
        widgets::ctList &liste = *frmFaxHintergrundForm().lstMsgs();
        if (liste.ListCount() != kAnzahl || !liste.isVisible()) {
            state.SkipWithError("Liste unvollständig");
        }
        liste.viewport()->repaint();
        frmFaxHintergrundForm().done(QDialog::Rejected);
    }
}
BENCHMARK(BM_EmpfangAlleUngelesen)->Unit(benchmark::kMillisecond);

// The fax folder browser's "Gesendete": 10,000 sent faxes listed, sorted
// by time, a log line per row, and the list's first screen painted.
void BM_FaxserverAnzeigen(benchmark::State &state)
{
    welt().anmelden(kAnzahl);
    frmFaxServer fenster;
    fenster.show();
    fenster.Form_Load();
    for (auto _ : state) {
        fenster.FaxArt(0)->setChecked(true);
        fenster.FaxArt_Click();
        if (fenster.lstMsgs()->ListCount() != kAnzahl) {
            state.SkipWithError("Liste unvollständig");
        }
        fenster.lstMsgs()->viewport()->repaint();
    }
}
BENCHMARK(BM_FaxserverAnzeigen)->Unit(benchmark::kMillisecond);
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
