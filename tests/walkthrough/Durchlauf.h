#pragma once
// One run of the real program under a private X server: a fresh demo
// database, a fax server spool, the program's dialogs answered from a
// script file, and a driver that clicks and types with real X input events
// (xdotool) at the places the program's window map names. What left the
// program is read back from the database, the files and the print queue.
//
// Every wait is a wait for a condition with a generous upper bound (a
// sanitizer build on a loaded machine is many times slower); when it runs
// out, the failure says what was waited for. After each input the driver
// presses the script hook's marker key and waits until the program has
// handled it, so the next step sees the program past the input before.

#include "FaxServerSimulator.h"
#include "Testdienste.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "session/clsRegistry.h"
#include "settings/Einstellungen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace durchlauf {

// Upper bounds: for the program to answer an input, and for work that
// goes through other servers (printing, mail, the fax spool).
inline constexpr int AntwortMs = 120000;
inline constexpr int ArbeitMs = 300000;

// The dialogs of a run's log that went wrong, one compact JSON line each:
// a box or form the script did not expect, and a scripted form whose fields
// or signals could not all be given (a renamed control: "fehlt").
inline QStringList Probleme(const QList<QJsonObject> &dialoge)
{
    QStringList l;
    for (const QJsonObject &d : dialoge) {
        if (!d.value(QStringLiteral("erwartet")).toBool() || !d.value(QStringLiteral("fehlt")).toArray().isEmpty()) {
            l << QString::fromUtf8(QJsonDocument(d).toJson(QJsonDocument::Compact));
        }
    }
    return l;
}

// A private X server for the whole test program; its display number is
// the one it reports itself. It does not reset between two runs (it would
// refuse the next run's connection while it does).
class XServer
{
public:
    bool starten()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            return false;
        }
        m_p.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1600x1000x24"), QStringLiteral("-dpi"), QStringLiteral("96"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_p.waitForStarted(AntwortMs)) {
            return false;
        }
        // It writes its display number once it takes clients.
        QElapsedTimer t;
        t.start();
        while (!m_p.canReadLine() && t.elapsed() < AntwortMs && m_p.state() == QProcess::Running) {
            m_p.waitForReadyRead(200);
        }
        const QByteArray nummer = m_p.readLine().trimmed();
        if (nummer.isEmpty()) {
            return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(nummer);
        return true;
    }
    ~XServer()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.terminate();
            m_p.waitForFinished(AntwortMs);
        }
    }
    QString display() const { return m_display; }
    bool laeuft() const { return !m_display.isEmpty(); }

private:
    QProcess m_p;
    QString m_display;
};

// First in a test function that needs the private X server: without it the
// test is skipped (failed where the services are required).
#define DURCHLAUF_X_NOETIG(xserver)                                                                                    \
    do {                                                                                                               \
        if (!(xserver).laeuft()) {                                                                                     \
            VELMARISK_DIENST_FEHLT(QStringLiteral("Xvfb oder xdotool fehlen (scripts/install-deps.sh)"));              \
        }                                                                                                              \
    } while (false)

// The dialog script of a run that takes the first received fax into the
// editor (double click in the received-fax list), with the answers to the
// boxes that come up.
inline QJsonObject empfangUebernehmenSkript(const QJsonArray &meldungen)
{
    const QJsonObject doppelklick{{QStringLiteral("objekt"), QStringLiteral("lstMsgs")},
                                  {QStringLiteral("signal"), QStringLiteral("DblClick")},
                                  {QStringLiteral("argument"), 0}};
    return {{QStringLiteral("meldungen"), meldungen},
            {QStringLiteral("formulare"),
             QJsonObject{{QStringLiteral("frmFaxHintergrund"),
                          QJsonObject{{QStringLiteral("signale"), QJsonArray{doppelklick}}}}}}};
}

struct Dialog {
    QString art; // "meldung", "eingabe", "formular"
    QJsonObject zeile;
};

class Programm
{
public:
    static constexpr const char *Benutzer = "durchlauf";

    explicit Programm(const QString &display)
        : m_display(display)
    {
        // Settings, registry and data of this run only: each run starts as
        // on a fresh workstation.
        qputenv("XDG_CONFIG_HOME", pfad(QStringLiteral("konfig")).toUtf8());
        qputenv("XDG_DATA_HOME", pfad(QStringLiteral("daten")).toUtf8());
        m_db = pfad(QStringLiteral("tolvar.sqlite"));
        objectdb::DemoDatenLaden(objectdb::VerbindungsText(m_db, QStringLiteral("1972")));
        QDir().mkpath(pfad(QStringLiteral("pdf")));
        QDir().mkpath(pfad(QStringLiteral("faxarbeit")));
        QDir().mkpath(pfad(QStringLiteral("tmp")));
        parameter(QStringLiteral("DirPdfFile"), pfad(QStringLiteral("pdf")) + QLatin1Char('/'));
        parameter(QStringLiteral("PFAD_PDF"), pfad(QStringLiteral("faxarbeit")) + QLatin1Char('/'));
        m_umgebung = QProcessEnvironment::systemEnvironment();
        m_umgebung.insert(QStringLiteral("DISPLAY"), m_display);
        m_umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_umgebung.insert(QStringLiteral("TMPDIR"), pfad(QStringLiteral("tmp")));
        m_umgebung.insert(QStringLiteral("VELMARISK_FAXSPOOL"), pfad(QStringLiteral("spool")));
        m_umgebung.insert(QStringLiteral("VELMARISK_USERNAME"), QString::fromLatin1(Benutzer));
        m_umgebung.insert(QStringLiteral("VELMARISK_DIALOGSKRIPT"), pfad(QStringLiteral("skript.json")));
        m_umgebung.insert(QStringLiteral("VELMARISK_DIALOGPROTOKOLL"), pfad(QStringLiteral("dialoge.log")));
        m_umgebung.insert(QStringLiteral("VELMARISK_FENSTERKARTE"), pfad(QStringLiteral("karte.json")));
        // The simulator and the program find the same spool.
        qputenv("VELMARISK_FAXSPOOL", pfad(QStringLiteral("spool")).toUtf8());
        faxserver::ServerAnlegen(QStringLiteral("FAXSRV01"), {QString::fromLatin1(Benutzer)});
        // Faxes the program opens "with the desktop's viewer" go to a stand-in
        // that shows nothing and ends at once.
        clsRegistry reg;
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\.tif\\"));
        reg.setValue(QStringLiteral("Velmarisk.Tif"), 1);
        reg.setKey(QStringLiteral("HKCR\\Velmarisk.Tif\\Shell\\Open\\command\\"));
        reg.setValue(QStringLiteral("\"/bin/true\" \"%1\""), 1);
        skript({});
    }
    ~Programm() { beenden(); }

    QString pfad(const QString &name) const { return m_dir.filePath(name); }
    QString datenbank() const { return m_db; }
    // The process the program runs in (0 before it started).
    qint64 prozess() const { return m_p.processId(); }

    // The mail timer's interval ("Mail Benachrichtigung"\"Timer"\"Timer1").
    void mailTimer(int ms) const
    {
        settings::SaveSetting(QStringLiteral("Mail Benachrichtigung"), QStringLiteral("Timer"),
                              QStringLiteral("Timer1"), QString::number(ms));
    }
    // The mail timer's fax checks off ("FAX_JN" = "N"): its ticks then do
    // nothing that puts up a box (the demo data's "MAILE_JN" is "N").
    // The fax option and the fax server menu are off with them.
    void faxPruefungenAus() const { parameter(QStringLiteral("FAX_JN"), QStringLiteral("N")); }

    // The answers for what comes next (the program reads the file again).
    void skript(const QJsonObject &s)
    {
        QFile f(pfad(QStringLiteral("skript.json")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(s).toJson());
    }

    // Starts the program logged on as ABC; true once its main window is shown.
    bool starten()
    {
        m_p.setProcessEnvironment(m_umgebung);
        m_p.setProcessChannelMode(QProcess::ForwardedChannels);
        m_p.start(QStringLiteral(VELMARISK_PROGRAMM),
                  {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("ABC"), QStringLiteral("Sand2003"), m_db,
                   QStringLiteral("1972"), QStringLiteral("TOLVAR")});
        if (!m_p.waitForStarted(AntwortMs) || !warteAufFenster(QStringLiteral("FMStart/cmdSend"))) {
            return false;
        }
        ruhe();
        return !QTest::currentTestFailed();
    }
    // Ends the program from outside (no question, the same clean-up); true
    // when it ended normally with exit code 0.
    bool beenden()
    {
        if (m_p.state() == QProcess::NotRunning) {
            return false;
        }
        m_p.terminate();
        if (!m_p.waitForFinished(AntwortMs)) {
            m_p.kill();
            m_p.waitForFinished(AntwortMs);
            return false;
        }
        return m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
    }

    // Starts the program without a log-in line; waits for nothing.
    void startenOhneAnmeldung()
    {
        m_p.setProcessEnvironment(m_umgebung);
        m_p.setProcessChannelMode(QProcess::ForwardedChannels);
        m_p.start(QStringLiteral(VELMARISK_PROGRAMM), QStringList());
        QVERIFY(m_p.waitForStarted(10000));
    }
    // Starts the program with a log-in line of its own; waits for nothing.
    void startenAls(const QString &benutzer, const QString &kennwort)
    {
        m_p.setProcessEnvironment(m_umgebung);
        m_p.setProcessChannelMode(QProcess::ForwardedChannels);
        m_p.start(QStringLiteral(VELMARISK_PROGRAMM),
                  {QStringLiteral("1"), QStringLiteral("0"), benutzer, kennwort, m_db, QStringLiteral("1972"),
                   QStringLiteral("TOLVAR")});
        QVERIFY(m_p.waitForStarted(10000));
    }
    // Waits for the program to end by itself; true when it ended normally
    // with exit code 0 (a crash or a process still running is false).
    // The test's own event loop runs meanwhile.
    bool warteAufEnde(int ms)
    {
        if (!warte([&] { return m_p.state() == QProcess::NotRunning; }, ms)) {
            return false;
        }
        return m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
    }
    // SIGTERM, as the end of the desktop session sends it; waits for nothing.
    void terminieren() { m_p.terminate(); }

    // ---- the window map and real input ----
    QJsonObject karte() const
    {
        QFile f(pfad(QStringLiteral("karte.json")));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    bool warteAufFenster(const QString &name, int ms = AntwortMs)
    {
        return warte([&] { return karte().contains(name); }, ms);
    }
    void xdotool(const QStringList &argumente)
    {
        QProcess x;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), m_display);
        x.setProcessEnvironment(e);
        x.start(QStringLiteral("xdotool"), argumente);
        QVERIFY2(x.waitForFinished(AntwortMs),
                 qPrintable(QStringLiteral("xdotool ") + argumente.join(QLatin1Char(' '))));
        QCOMPARE(x.exitCode(), 0);
    }
    // Presses the marker key and waits until the program has handled it,
    // and with it every input before; the map is written after it.
    void ruhe()
    {
        ++m_marke;
        xdotool({QStringLiteral("key"), QStringLiteral("XF86Launch9")});
        QVERIFY2(warte([&] { return karte().value(QStringLiteral("marke")).toInt() >= m_marke; }, AntwortMs),
                 qPrintable(QStringLiteral("Das Programm hat die Eingaben bis zur Marke %1 nicht verarbeitet.\n%2")
                                .arg(m_marke)
                                .arg(bericht())));
    }
    // Clicks the middle of a named widget ("Fenster/Element").
    void klicken(const QString &name, int knopf = 1)
    {
        klickAuf(name, knopf);
        ruhe();
    }
    // The click that ends the program: no marker can be answered after it.
    void klickenZumEnde(const QString &name) { klickAuf(name, 1); }
    void klickAuf(const QString &name, int knopf)
    {
        QVERIFY2(warteAufFenster(name), qPrintable(name + QStringLiteral(" ist nicht zu sehen\n") + bericht()));
        const QJsonArray r = karte().value(name).toArray();
        const int x = r.at(0).toInt() + r.at(2).toInt() / 2;
        const int y = r.at(1).toInt() + r.at(3).toInt() / 2;
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                 QStringLiteral("click"), QString::number(knopf)});
    }
    void tippen(const QString &text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
        ruhe();
    }
    void taste(const QString &taste)
    {
        xdotool({QStringLiteral("key"), taste});
        ruhe();
    }

    // ---- what left the program ----
    QList<QJsonObject> dialoge() const
    {
        QList<QJsonObject> l;
        QFile f(pfad(QStringLiteral("dialoge.log")));
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &z : f.readAll().split('\n')) {
                if (!z.isEmpty()) {
                    l << QJsonDocument::fromJson(z).object();
                }
            }
        }
        return l;
    }
    // A box (or form) was shown whose text contains teil (or whose name is teil).
    bool dialogDa(const QString &teil) const
    {
        for (const QJsonObject &d : dialoge()) {
            if (d.value(QStringLiteral("text")).toString().contains(teil)
                || d.value(QStringLiteral("name")).toString() == teil) {
                return true;
            }
        }
        return false;
    }
    // Boxes and forms the script did not expect or could not fill.
    QStringList probleme() const { return Probleme(dialoge()); }

    // Waits for a condition; empty when it came true, else what was waited
    // for and the dialogs shown. A dialog that went wrong ends the wait at
    // once: what follows it cannot come.
    template<class F>
    QString warteAuf(const QString &was, F bedingung, int ms = AntwortMs) const
    {
        QStringList fehler;
        const bool da = warte(
            [&] {
                fehler = probleme();
                return !fehler.isEmpty() || bedingung();
            },
            ms);
        if (!fehler.isEmpty()) {
            return QStringLiteral("Beim Warten auf %1 lief ein Dialog schief:\n%2")
                .arg(was, fehler.join(QLatin1Char('\n')));
        }
        if (!da) {
            return QStringLiteral("%1 kam nicht binnen %2 s.\n%3").arg(was).arg(ms / 1000).arg(bericht());
        }
        return {};
    }

    // Every box and form shown, one line each, for failure messages.
    QString bericht() const
    {
        QStringList l;
        for (const QJsonObject &d : dialoge()) {
            l << QString::fromUtf8(QJsonDocument(d).toJson(QJsonDocument::Compact));
        }
        // Where the keys go and what the program last saw.
        const QJsonObject k = karte();
        l << QStringLiteral("X-Fokus: %1; Marke des Programms: %2; Fokus im Programm: %3")
                 .arg(xFokus(), QString::number(k.value(QStringLiteral("marke")).toInt()),
                      k.value(QStringLiteral("fokus")).toString());
        return l.join(QLatin1Char('\n'));
    }
    // The title of the window that has the X input focus.
    QString xFokus() const
    {
        QProcess x;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), m_display);
        x.setProcessEnvironment(e);
        x.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
        x.waitForFinished(10000);
        return QString::fromUtf8(x.readAllStandardOutput()).trimmed()
            + QString::fromUtf8(x.readAllStandardError()).trimmed();
    }

    // Rows of a query on the program's database, each as column -> value.
    QList<QVariantMap> sql(const QString &abfrage) const
    {
        QList<QVariantMap> zeilen;
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("durchlauf"));
            db.setDatabaseName(m_db);
            db.open();
            QSqlQuery q(db);
            q.exec(abfrage);
            while (q.next()) {
                QVariantMap z;
                for (int i = 0; i < q.record().count(); ++i) {
                    z.insert(q.record().fieldName(i), q.value(i));
                }
                zeilen << z;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("durchlauf"));
        return zeilen;
    }
    void parameter(const QString &schluessel, const QString &wert) const
    {
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("durchlaufparameter"));
            db.setDatabaseName(m_db);
            db.open();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE tl_paranwpar SET parameter = ? WHERE gruppe = 'FTL' AND schluessel = ?"));
            q.addBindValue(wert);
            q.addBindValue(schluessel);
            q.exec();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("durchlaufparameter"));
    }

    template<class F>
    static bool warte(F bedingung, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!bedingung()) {
            if (t.elapsed() > ms) {
                return false;
            }
            QTest::qWait(100);
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
    QString m_display;
    QString m_db;
    QProcessEnvironment m_umgebung;
    QProcess m_p;
    int m_marke = 0;
};

// A fax of seiten pages from "0511 4711" ("Lieferschein 4711") arrives on
// the demo fax server for the run's user.
inline void faxEmpfangen(int seiten)
{
    faxserver::Empfang e;
    e.benutzer = QString::fromLatin1(Programm::Benutzer);
    e.absender = QStringLiteral("0511 4711");
    e.text = QStringLiteral("Lieferschein 4711");
    e.seiten = seiten;
    faxserver::Empfangen(QStringLiteral("FAXSRV01"), e);
}

} // namespace durchlauf
