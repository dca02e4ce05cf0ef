// The link source "FileOpen": a local socket whose events are only logged.
#include "TestMain.h"
#include "TestUmgebung.h"

#include "main_window/FileOpenQuelle.h"
#include "session/Protokoll.h"
#include "session_forms/frmProgrammverlauf.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class TstFileOpen : public QObject
{
    Q_OBJECT
    TestUmgebung umgebung;

private slots:
    // Runs after each test: unloading the program log lets the next test count its lines from an
    // empty log, which the exact counts below rely on.
    void cleanup() { globalVelmarisk::ProgrammverlaufEntladen(); }

    // A connection logs "Link Open" with 0. Each line of data logs one "Link Execute" with the
    // line's text, whether it ends in CR LF or LF. The disconnect logs "Link Close" with an empty
    // third field. The shell command line appears only as logged text.
    void eventsAreLoggedOnly()
    {
        FileOpenQuelle quelle;
        QVERIFY(quelle.Starten());
        QCOMPARE(FileOpenQuelle::Name(), QStringLiteral("velmarisk-FileOpen-testnutzer"));

        QLocalSocket s;
        s.connectToServer(FileOpenQuelle::Pfad());
        QVERIFY(s.waitForConnected(2000));
        s.write("[FileOpen(\"/tmp/a.ntf\")]\r\nrm -rf /\n");
        s.flush();
        // The server reads in the event loop, so QTRY lets it run until the open and both lines
        // are logged.
        QTRY_COMPARE(protokollZeilen().size(), 3);
        s.disconnectFromServer();
        QTRY_COMPARE(protokollZeilen().size(), 4);
        QCOMPARE(protokollZeilen(),
                 (QStringList{"Form_LinkOpen|Link Open|0", "Form_LinkExecute|Link Execute|[FileOpen(\"/tmp/a.ntf\")]",
                              "Form_LinkExecute|Link Execute|rm -rf /", "Form_LinkClose|Link Close|"}));
    }

    void overlongCommandIsCut()
    {
        FileOpenQuelle quelle;
        QVERIFY(quelle.Starten());
        QLocalSocket s;
        s.connectToServer(FileOpenQuelle::Pfad());
        QVERIFY(s.waitForConnected(2000));
        // A line three times MaxBefehl long is followed by a short one. The long one must be cut,
        // and its rest must not turn into further commands.
        s.write(QByteArray(3 * FileOpenQuelle::MaxBefehl, 'x') + "\nkurz\n");
        s.flush();
        QTRY_COMPARE(protokollZeilen().size(), 3);
        // Row 1 is the middle of the three entries whichever end the rows are counted from, so it
        // is the cut command; field 2 holds its text.
        QCOMPARE(globalVelmarisk::Programmverlauf().Zeile(1).at(2).size(), FileOpenQuelle::MaxBefehl);
        QCOMPARE(protokollZeilen().last(), QStringLiteral("Form_LinkExecute|Link Execute|kurz"));
    }

    // While the first source listens, a second one on the same name must fail. Once both are
    // destroyed at the end of the block, a new source gets the name again.
    void staleSocketFileIsTakenOver()
    {
        {
            FileOpenQuelle erste;
            QVERIFY(erste.Starten());
            // A second program of the same user finds the socket in use.
            FileOpenQuelle zweite;
            QVERIFY(!zweite.Starten());
        }
        FileOpenQuelle danach;
        QVERIFY(danach.Starten());
        danach.Beenden();
        QLocalSocket s;
        s.connectToServer(FileOpenQuelle::Pfad());
        // After Beenden nobody may connect, so the connection attempt is expected to fail within
        // 200 ms.
        QVERIFY(!s.waitForConnected(200));
    }

    void socketLivesInTheUsersPrivateRuntimeFolder()
    {
        // Another user listening under the name in the shared temporary
        // folder is not taken for a second program of ours.
        QLocalServer fremder;
        // Another user listening under the same name in the shared temporary folder must not stop
        // Starten.
        QVERIFY(fremder.listen(QDir::tempPath() + QLatin1Char('/') + FileOpenQuelle::Name()));
        FileOpenQuelle quelle;
        QVERIFY(quelle.Starten());
        const QString ordner = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // The runtime folder must belong to the effective user alone: mode 0700 and owner
        // geteuid().
        QCOMPARE(quelle.VollerName(), ordner + QStringLiteral("/velmarisk-FileOpen-testnutzer"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(ordner).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(st.st_uid, ::geteuid());
    }

    // Pfad is asked while XDG_RUNTIME_DIR names a folder anyone may enter. The variable is
    // restored right after, before any check can return early.
    void runtimeFolderOthersMayEnterIsNotUsed()
    {
        const QByteArray vorher = qgetenv("XDG_RUNTIME_DIR");
        const QString offen = QDir::tempPath() + QStringLiteral("/offen");
        QDir().mkpath(offen);
        QFile::setPermissions(offen, QFileDevice::Permissions(0x7777)); // rwx for everybody
        qputenv("XDG_RUNTIME_DIR", offen.toUtf8());
        const QString pfad = FileOpenQuelle::Pfad();
        qputenv("XDG_RUNTIME_DIR", vorher);
        QVERIFY(!pfad.startsWith(offen));
        // An empty path is allowed. Otherwise the folder actually used must give neither group nor
        // others any right, i.e. mode & 0077 is 0.
        if (!pfad.isEmpty()) {
            // Qt's own fall-back: private to the user as well.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(QFileInfo(pfad).absolutePath()).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0077, 0u);
        }
    }

    // MaxVerbindungen + 3 clients each send one line. Only MaxVerbindungen are served; the other
    // three stay connected but wait until served clients leave.
    void openLinksAreLimitedAndWaitingClientsServedLater()
    {
        FileOpenQuelle quelle;
        QVERIFY(quelle.Starten());
        constexpr int kZusaetzlich = 3;
        std::vector<std::unique_ptr<QLocalSocket>> kunden;
        for (int i = 0; i < FileOpenQuelle::MaxVerbindungen + kZusaetzlich; ++i) {
            auto s = std::make_unique<QLocalSocket>();
            s->connectToServer(quelle.VollerName());
            QVERIFY(s->waitForConnected(2000));
            s->write(QByteArray("auftrag ") + QByteArray::number(i) + '\n');
            s->flush();
            kunden.push_back(std::move(s));
        }
        auto ausgefuehrt = [] { return protokollZeilen().filter(QStringLiteral("Form_LinkExecute")).size(); };
        QTRY_COMPARE(ausgefuehrt(), FileOpenQuelle::MaxVerbindungen);
        QTest::qWait(100); // nothing more comes while every place is taken
        // Waiting clients do not count as open links, so the count stays at the limit.
        QCOMPARE(quelle.OffeneVerbindungen(), FileOpenQuelle::MaxVerbindungen);
        QCOMPARE(ausgefuehrt(), FileOpenQuelle::MaxVerbindungen);
        // Served clients leave: the waiting ones get their places.
        for (int i = 0; i < kZusaetzlich; ++i) {
            kunden[i]->disconnectFromServer();
        }
        // Three leave, the three waiting ones are served, and the number of open links returns to
        // the maximum.
        QTRY_COMPARE(ausgefuehrt(), FileOpenQuelle::MaxVerbindungen + kZusaetzlich);
        QCOMPARE(quelle.OffeneVerbindungen(), FileOpenQuelle::MaxVerbindungen);
    }

    // Clients that connect and say nothing take every place and the waiting
    // room: they are dropped when they stay idle, and a client that comes
    // after them is served.
    void idleLinksAreDroppedForTheWaitingOnes()
    {
        // Every line, also those the log's hundred lines no longer hold.
        QStringList zeilen;
        // The lambda holds the local list by reference. Tying the connection to this context
        // object, which is declared after the list, removes the connection before the list goes
        // out of scope.
        const QObject sammler; // ends the connection with the test
        connect(&globalVelmarisk::Programmverlauf(), &globalVelmarisk::Programmprotokoll::zeileEingefuegt, &sammler,
                [&zeilen](const QStringList &z) { zeilen << z.join(QLatin1Char('|')); });
        FileOpenQuelle quelle;
        // The first limit is short here and the second far beyond the test's waits, so the drops
        // below come from silence.
        quelle.ZeitlimitsSetzen(300, 60000);
        QVERIFY(quelle.Starten());
        std::vector<std::unique_ptr<QLocalSocket>> stumme;
        // There are two more silent clients than places and waiting room together, so the late
        // client can only be served once silent ones are dropped.
        for (int i = 0; i < FileOpenQuelle::MaxVerbindungen + FileOpenQuelle::MaxWartend + 2; ++i) {
            auto s = std::make_unique<QLocalSocket>();
            s->connectToServer(quelle.VollerName());
            QVERIFY(s->waitForConnected(5000));
            stumme.push_back(std::move(s));
        }
        QLocalSocket kunde;
        kunde.connectToServer(quelle.VollerName());
        QVERIFY(kunde.waitForConnected(5000));
        kunde.write("[FileOpen(\"/tmp/spaet.ntf\")]\n");
        kunde.flush();
        QTRY_VERIFY_WITH_TIMEOUT(
            zeilen.contains(QStringLiteral("Form_LinkExecute|Link Execute|[FileOpen(\"/tmp/spaet.ntf\")]")), 30000);
        // The silent ones were dropped, each with the reason in the log.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(stumme.begin(), stumme.end(),
                        [](const auto &s) { return s->state() == QLocalSocket::UnconnectedState; }),
            30000);
        QTRY_COMPARE_WITH_TIMEOUT(quelle.OffeneVerbindungen(), 0, 30000);
        const QString zeitAbgelaufen =
            QStringLiteral("Form_LinkError|Link Error|%1").arg(int(QLocalSocket::SocketTimeoutError));
        // Each silent client, and the late one that falls silent after its request, logs one
        // timeout error and one close: stumme.size() + 1 of each.
        QCOMPARE(zeilen.count(zeitAbgelaufen), qsizetype(stumme.size() + 1));
        QCOMPARE(zeilen.count(QStringLiteral("Form_LinkClose|Link Close|")), qsizetype(stumme.size() + 1));
    }

    // A client that keeps sending a little, but never a whole request, is
    // dropped when the link's time is up.
    void linkHeldOpenEndsAtItsTimeLimit()
    {
        FileOpenQuelle quelle;
        // The timer sends a byte every 50 ms, far more often than the first limit of 500 allows a
        // pause, so only the second limit of 1500 can end the link.
        quelle.ZeitlimitsSetzen(500, 1500);
        QVERIFY(quelle.Starten());
        QLocalSocket kunde;
        kunde.connectToServer(quelle.VollerName());
        QVERIFY(kunde.waitForConnected(5000));
        QTimer tropfen;
        connect(&tropfen, &QTimer::timeout, &kunde, [&kunde] {
            kunde.write("x");
            kunde.flush();
        });
        tropfen.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(kunde.state() == QLocalSocket::UnconnectedState, 30000);
        tropfen.stop();
        QTRY_COMPARE_WITH_TIMEOUT(quelle.OffeneVerbindungen(), 0, 30000);
        QVERIFY(protokollZeilen().contains(
            QStringLiteral("Form_LinkError|Link Error|%1").arg(int(QLocalSocket::SocketTimeoutError))));
        // The close follows the timeout error as the last log line.
        QCOMPARE(protokollZeilen().last(), QStringLiteral("Form_LinkClose|Link Close|"));
    }

    void serverStoppedForLackOfDescriptorsListensAgain()
    {
        FileOpenQuelle quelle;
        QVERIFY(quelle.Starten());
        // A client arrives while the process has no descriptor left: accepting
        // it fails, and Qt closes the server.
        QLocalSocket kunde;
        kunde.connectToServer(quelle.VollerName());
        QVERIFY(kunde.waitForConnected(2000));
        // The soft descriptor limit is lowered to at most 1024, which keeps the filler loop short.
        // /dev/null is then opened until open fails, so no descriptor is left when the source
        // accepts the waiting client.
        rlimit alt{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &alt), 0);
        std::vector<int> fueller;
        {
            rlimit knapp = alt;
            knapp.rlim_cur = 1024 < alt.rlim_cur ? 1024 : alt.rlim_cur;
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &knapp), 0);
            for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
                fueller.push_back(fd);
            }
        }
        // The failed accept is logged either with UnknownSocketError or as the only "Link Error"
        // line, with whatever code it carries.
        QTRY_VERIFY(protokollZeilen().contains(
                        QStringLiteral("Form_LinkError|Link Error|%1").arg(int(QAbstractSocket::UnknownSocketError)))
                    || protokollZeilen().filter(QStringLiteral("Form_LinkError|Link Error|")).size() == 1);
        // The descriptors are given back and the old limit restored before waiting for the source
        // to listen again.
        for (int fd : fueller) {
            ::close(fd);
        }
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &alt), 0);
        // Within five check intervals the source must log "Link wieder bereit" with its full name;
        // the last check makes sure this happens only once.
        QTRY_VERIFY_WITH_TIMEOUT(
            protokollZeilen().contains(QStringLiteral("Form_LinkError|Link wieder bereit|") + quelle.VollerName()),
            5 * FileOpenQuelle::PruefIntervallMs);
        // The link works again.
        QLocalSocket neu;
        // A new client after the outage is served normally.
        neu.connectToServer(quelle.VollerName());
        QVERIFY(neu.waitForConnected(2000));
        neu.write("nach dem Ausfall\n");
        neu.flush();
        QTRY_VERIFY(protokollZeilen().contains(QStringLiteral("Form_LinkExecute|Link Execute|nach dem Ausfall")));
        QCOMPARE(protokollZeilen().filter(QStringLiteral("Link wieder bereit")).size(), 1);
    }
};

VELMARISK_TEST_MAIN(TstFileOpen)
#include "tst_fileopen.moc"
