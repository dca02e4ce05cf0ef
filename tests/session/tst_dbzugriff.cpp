/*
 * Tests the database session layer: log-in, the DBBeginn/DBEnde bracket and its DBKlammer guard,
 * the reconnect path with its server form and three-attempt countdown, parameter and gateway calls
 * with their error boxes, splitting of delimited answers, object closing and the Warten wait. The
 * bracket drives the wait cursor and the idle timer, and the idle timer drops the connection when
 * it fires. A DemoSitzung sets up the demo database and init resets it before each test. Most
 * tests log in first through anmelden, which clears the recorded session commands so later
 * comparisons see only those of a reconnect. ScriptedDialogs answers message boxes and the server
 * form, and pending() confirms that every expected box appeared.
 */
#include "DemoSitzung.h"
#include "TestMain.h"
#include "Testdienste.h"
#include "runtime/Uhr.h"
#include "session/Anmeldung.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/Passwortschutz.h"
#include "session/Protokoll.h"
#include "session_forms/Anwendung.h"
#include "settings/Einstellungen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace cacheapi;

class TstDBZugriff : public QObject
{
    Q_OBJECT
    DemoSitzung m_demo;
    // Personnel code of the demo user, carried by the first session command.
    QString m_code;

    void anmelden()
    {
        const auto &b = DemoSitzung::benutzer(true);
        m_code = QString::fromLatin1(b.code);
        // Stores the demo user's name and protected password under the log-in settings before
        // Anmelden; befehle is cleared afterwards so tests comparing it see only commands sent
        // after the log-in.
        settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Name"), m_code);
        settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Passwort"),
                              PasswortFuerEinstellung(QString::fromLatin1(b.passwort)));
        QVERIFY(Anmelden());
        m_demo.befehle.clear();
    }
    QStringList sitzungsBefehle() const
    {
        // The two commands expected after every new connection, in this order.
        return {QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=\"%1\"").arg(m_code), QStringLiteral("D ^%XTT")};
    }
    // A server that is down: nothing listens on port 1, or the file's folder is missing.
    QString nichtErreichbar() const
    {
        // A host and port when the demo runs on a server, a file path otherwise.
        return m_demo.postgres()
            ? Verbindungstext(QStringLiteral("127.0.0.1"), QStringLiteral("1"))
            : Verbindungstext(QStringLiteral("/gibt/es/nicht/tolvar.sqlite"), QStringLiteral("1972"));
    }
    // Matches the database error box by title, exclamation icon and a text that begins with the
    // step's name followed by the error; the rest of the text is not checked.
    static bool fehlerBox(const runtime::BoxRecord &b, const QString &vorgang)
    {
        return b.title == QStringLiteral("Caché Zugriffsfehler") && b.icon == runtime::vbExclamation
            && b.text.startsWith(QStringLiteral("Vorgang: ") + vorgang + QStringLiteral(".\n\nFehler: "));
    }

private slots:
    void initTestCase()
    {
        // Without the demo database the whole case ends through VELMARISK_DIENST_FEHLT with the
        // reason given.
        if (!m_demo.einrichten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein PostgreSQL auf diesem Rechner"));
        }
    }
    // Runs before each test, so each test starts from a reset demo rather than from the previous
    // test's connection state.
    void init() { m_demo.zuruecksetzen(); }
    void cleanupTestCase()
    {
        // Restores the default idle interval here as well, since a test that shortens it may stop
        // at a failed check before its own restore.
        setzeLeerlaufIntervallFuerTests(LeerlaufIntervall);
        m_demo.zuruecksetzen();
    }

    void bracketDrivesIdleTimer()
    {
        anmelden();
        QTimer *lock = Leerlauf();
        QVERIFY(lock->isActive()); // the log-in's own bracket ended
        // The default idle interval after log-in is 30 s.
        QCOMPARE(lock->interval(), 30000);
        // An open bracket stops the idle timer and, with true, sets the wait cursor.
        DBBeginn(true);
        QVERIFY(!lock->isActive());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        DBBeginn(true); // a nested begin does not stack the pointer
        // A single DBEnde after two DBBeginn calls ends the bracket, as the cursor and timer
        // checks below show.
        DBEnde(true);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(lock->isActive());
        QVERIFY(m_demo.befehle.isEmpty()); // still connected: no new session commands
    }

    // The guard: held objects close last-held first, then the bracket; on
    // the normal way out and when an exception leaves the scope alike.
    void klammerSchliesstAufJedemWeg_data()
    {
        QTest::addColumn<bool>("ausnahme");
        QTest::newRow("normal") << false;
        QTest::newRow("Ausnahme") << true;
    }
    void klammerSchliesstAufJedemWeg()
    {
        QFETCH(bool, ausnahme);
        anmelden();
        // Each close appends the object's name to the shared list, so the list shows the order in
        // which the guard closed objects.
        struct Objekt {
            QStringList *protokoll;
            QString name;
            void SYS_Close() { *protokoll << name; }
        };
        QStringList geschlossen;
        try {
            // true sets the wait cursor, as DBBeginn(true) does.
            DBKlammer klammer(true);
            QVERIFY(!Leerlauf()->isActive());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // halten returns the held pointer, so the test can later hand it to schliessen.
            auto a = klammer.halten(std::make_shared<Objekt>(Objekt{&geschlossen, QStringLiteral("a")}));
            auto b = klammer.halten(std::make_shared<Objekt>(Objekt{&geschlossen, QStringLiteral("b")}));
            auto c = klammer.halten(std::make_shared<Objekt>(Objekt{&geschlossen, QStringLiteral("c")}));
            klammer.schliessen(b); // closed now and not a second time
            // schliessen resets the caller's pointer.
            QVERIFY(!b);
            QCOMPARE(geschlossen, QStringList{QStringLiteral("b")});
            if (ausnahme) {
                // Leaving the scope by exception must still close c and then a, in reverse order
                // of halten.
                throw objectdb::DbError(objectdb::Fehlernummer::Datenbankfehler, QStringLiteral("kaputt"));
            }
        } catch (const objectdb::DbError &) {
            // The bracket is closed before the handler runs.
            QVERIFY(Leerlauf()->isActive());
            // b, already closed, does not appear a second time.
            QCOMPARE(geschlossen, (QStringList{"b", "c", "a"}));
        }
        QCOMPARE(geschlossen, (QStringList{"b", "c", "a"}));
        QVERIFY(Leerlauf()->isActive());
        QVERIFY(!QApplication::overrideCursor());
        // offene counts the brackets still open; zero shows the guard left none behind.
        QCOMPARE(DBKlammer::offene(), 0);
    }

    // An inner bracket's end keeps the idle timer off while the outer one is
    // open (also through the error box's close), so the connection cannot be
    // dropped under the outer step; the outer end turns it on.
    void geschachtelteKlammern()
    {
        anmelden();
        ScriptedDialogs dialoge;
        {
            DBKlammer aussen;
            {
                DBKlammer innen;
                // Both guards are counted while nested.
                QCOMPARE(DBKlammer::offene(), 2);
            }
            QVERIFY(!Leerlauf()->isActive());
            dialoge.expectBox(QStringLiteral("Objekt GibtEsNicht"), runtime::vbOK);
            // A missing parameter shows its box and returns the default 7.
            QVERIFY(LeseParameter(QStringLiteral("FTL"), QStringLiteral("GibtEsNicht"), false, 7) == QVariant(7));
            QVERIFY(!Leerlauf()->isActive());
            QVERIFY(!LeseParameter(QStringLiteral("FTL"), QStringLiteral("Page_H")).toString().isEmpty());
            QVERIFY(!Leerlauf()->isActive());
            // ende closes the bracket before the scope does; offen then reports false.
            aussen.ende();
            QVERIFY(Leerlauf()->isActive());
            QVERIFY(!aussen.offen());
        } // a second end does nothing
        QVERIFY(Leerlauf()->isActive());
        QCOMPARE(DBKlammer::offene(), 0);
        // Every expected box was shown.
        QCOMPARE(dialoge.pending(), 0);
    }

    // The program's end during a database call is no database error: the
    // step's error handling does not swallow it (no box, no default value,
    // no next step), and the event loop's dispatch drops it.
    void programmEndeWirdNichtVerschluckt()
    {
        anmelden();
        // The server goes away, also for the attempts after the server dialog.
        auto &sitzung = Sitzungsdaten();
        // Points the session at an unreachable server and drops the connection, so the next call
        // must reconnect and fail.
        sitzung.ServerAdresse = m_demo.postgres() ? QStringLiteral("127.0.0.1") : QStringLiteral("/gibt/es/nicht");
        sitzung.ServerPort = m_demo.postgres() ? QStringLiteral("1") : QStringLiteral("1972");
        sitzung.Verbindung = Verbindungstext(sitzung.ServerAdresse, sitzung.ServerPort);
        Trennen();
        ScriptedDialogs dialoge;
        // The server form is cancelled each time; after the two countdown boxes the third failure
        // ends the program.
        dialoge.onForm(QStringLiteral("FMServer"), [](QDialog &d) { d.reject(); });
        dialoge.expectBox(QStringLiteral("Noch 2"), runtime::vbOK)
            .expectBox(QStringLiteral("Noch 1"), runtime::vbOK)
            .expectBox(QStringLiteral("Server nach 3 Versuchen nicht erreichbar!"), runtime::vbOK);
        int schritte = 0;
        bool zugestellt = false;
        // The call runs from a zero-time timer, so it starts inside the event loop and the end it
        // raises leaves through the application object's dispatch.
        QTimer::singleShot(0, this, [&] {
            zugestellt = true;
            try {
                (void)DBCall(QStringLiteral("W 1"));
                ++schritte; // the next step of the handler
            } catch (const objectdb::DbError &) {
                // schritte stays 0 only if the end derives from none of DbError, Laufzeitfehler
                // and std::exception, so no clause here catches it.
                ++schritte;
            } catch (const runtime::Laufzeitfehler &) {
                ++schritte;
            } catch (const std::exception &) {
                ++schritte;
            }
        });
        // Polls up to 60 s, enough time for three connect attempts to the unreachable server.
        QTRY_VERIFY2_WITH_TIMEOUT(zugestellt && ProgrammEndet(), "the timer's handler ending the program", 60000);
        QCOMPARE(schritte, 0);
        // The demo counts exactly one end of the program.
        QCOMPARE(m_demo.programmEnden, 1);
        QCOMPARE(dialoge.pending(), 0);
        QCOMPARE(DBKlammer::offene(), 0);

        // Called directly, each helper lets it pass instead of answering.
        QVERIFY_THROWS_EXCEPTION(ProgrammEnde, (void)DBGet(QStringLiteral("1")));
        QVERIFY_THROWS_EXCEPTION(ProgrammEnde,
                                 LeseParameter(QStringLiteral("FTL"), QStringLiteral("Page_H"), false, 1));
        // No log line from CacheFehler: the end was never reported as a database error.
        for (int i = 0; i < globalVelmarisk::Programmverlauf().Anzahl(); ++i) {
            QVERIFY(!globalVelmarisk::Programmverlauf().Zeile(i).contains(QStringLiteral("cacheapi.CacheFehler")));
        }
    }

    void idleDisconnectAndReconnectRepeatsSessionCommands()
    {
        anmelden();
        // 200 ms lets the idle disconnect happen within the test.
        setzeLeerlaufIntervallFuerTests(200);
        // An empty bracket ends by starting the idle timer.
        DBBeginn(false);
        DBEnde(false);
        QVERIFY(Sitzungsdaten().CacheFactory->IsConnected());
        // When the timer fires the connection is dropped, and the timer stays off while
        // disconnected.
        QTRY_VERIFY_WITH_TIMEOUT(!Sitzungsdaten().CacheFactory->IsConnected(), 10000);
        QVERIFY(!Leerlauf()->isActive());
        QVERIFY(m_demo.befehle.isEmpty());
        // The next access connects again and sends both commands again.
        const QString wert =
            LeseParameter(QStringLiteral("FTL"), QStringLiteral("MailSPort"), false, QStringLiteral("25")).toString();
        QVERIFY(!wert.isEmpty());
        // Reconnecting sends both session commands again, in order.
        QCOMPARE(m_demo.befehle, sitzungsBefehle());
        QVERIFY(Sitzungsdaten().CacheFactory->IsConnected());
        setzeLeerlaufIntervallFuerTests(LeerlaufIntervall);
    }

    void serverDownThreeAttemptsThenEnd()
    {
        // No anmelden here; the first access connects to the unreachable address.
        Sitzungsdaten().Verbindung = nichtErreichbar();
        // A user id that the end of the program must clear.
        Sitzungsdaten().BenutzerKennung = QStringLiteral("X|Y");
        ScriptedDialogs dialoge;
        int serverDialog = 0;
        // Counts the server form, which is cancelled each time.
        dialoge.onForm(QStringLiteral("FMServer"), [&](QDialog &d) {
            ++serverDialog;
            d.reject();
        });
        // Builds a matcher for the countdown box with n attempts left; text, icon 0 and OK-only
        // buttons must all match.
        const auto countdown = [](int n) {
            return [n](const runtime::BoxRecord &b) {
                return b.title == QStringLiteral("Anmeldung an Caché") && b.icon == 0 && b.buttons == runtime::vbOKOnly
                    && b.text
                    == QStringLiteral(
                           "Server nicht erreicht! Bitte überprüfen Sie die Verbindungseinstellungen\n"
                           "Wenn die Verbindungseinstellung korrekt ist sind wahrscheinlich keine Lizenzen frei.\n"
                           "Noch %1 Verbindungsversuche bis zum Abbruch.")
                           .arg(n);
            };
        };
        // Three attempts give the countdown boxes for 2 and 1, then the final box; the server form
        // comes between attempts, twice in all.
        dialoge.expectBox(countdown(2), runtime::vbOK);
        dialoge.expectBox(countdown(1), runtime::vbOK);
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.text == QStringLiteral("Server nach 3 Versuchen nicht erreichbar!\nAbbruch")
                    && b.icon == runtime::vbExclamation && b.title == QStringLiteral("Anmeldung an Caché");
            },
            runtime::vbOK);
        bool danach = false;
        // The comma expression sets danach only if DBBeginn returns, which it must not.
        QVERIFY_THROWS_EXCEPTION(ProgrammEnde, (DBBeginn(false), danach = true));
        QVERIFY(!danach);
        QCOMPARE(serverDialog, 2);
        QCOMPARE(m_demo.programmEnden, 1);
        QVERIFY(ProgrammEndet());
        // The end clears the user id and sends no session command.
        QVERIFY(Sitzungsdaten().BenutzerKennung.isEmpty());
        QVERIFY(m_demo.befehle.isEmpty());
        // Once ended, an access raises at once: no further attempt, no box.
        QVERIFY_THROWS_EXCEPTION(ProgrammEnde, DBBeginn(false));
        QCOMPARE(m_demo.programmEnden, 1);
    }

    void serverFixedInDialogIsUsedForNextAttempt()
    {
        Sitzungsdaten().Verbindung = nichtErreichbar();
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Noch 2 Verbindungsversuche"), runtime::vbOK);
        // Fills in the demo's real address. The expected boxes show that the first click on BUEdit
        // asks to allow changes and the second asks to save them, and both are answered yes.
        dialoge.onForm(QStringLiteral("FMServer"), [&](QDialog &d) {
            auto &s = static_cast<FMServer &>(d);
            s.BSERVERIP()->setText(m_demo.server);
            s.BPORT()->setText(m_demo.port);
            s.BUEdit()->click();
            s.BUEdit()->click();
            // Closing the form after saving still leaves the saved address for the next attempt.
            d.reject();
        });
        dialoge.expectBox(QStringLiteral("Änderungen erlauben?"), runtime::vbYes);
        dialoge.expectBox(QStringLiteral("Änderungen sichern?"), runtime::vbYes);
        // This time DBBeginn returns connected after a single countdown box.
        DBBeginn(false);
        QVERIFY(Sitzungsdaten().CacheFactory->IsConnected());
        QCOMPARE(Sitzungsdaten().Verbindung, Verbindungstext(m_demo.server, m_demo.port));
        // Both session commands were sent on the new connection.
        QCOMPARE(m_demo.befehle.size(), 2);
        DBEnde(false);
    }

    void parameters()
    {
        anmelden();
        ScriptedDialogs dialoge;
        // Page_H in group FTL holds 29,7 in the demo data.
        QCOMPARE(LeseParameter(QStringLiteral("FTL"), QStringLiteral("Page_H")).toString(), QStringLiteral("29,7"));
        QVERIFY(!LeseParameter(QStringLiteral("FTL"), QStringLiteral("Page_H"), true).toString().isEmpty());
        QVERIFY(!LeseParameter(QStringLiteral("FTL"), QStringLiteral("DirPdfFile"), false, QVariant(), true)
                     .toString()
                     .isEmpty());
        // None of the successful reads showed a box.
        QCOMPARE(dialoge.shown().size(), 0);

        // A missing record: the box, then the caller's default (or none).
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                return fehlerBox(b, QStringLiteral("Lese Parameter Gruppe FTL Objekt GibtEsNicht"));
            },
            runtime::vbOK);
        QCOMPARE(LeseParameter(QStringLiteral("FTL"), QStringLiteral("GibtEsNicht"), false, QStringLiteral("25")),
                 QVariant(QStringLiteral("25")));
        dialoge.expectBox(QStringLiteral("Objekt Nix"), runtime::vbOK);
        // Without a default the result is an invalid QVariant.
        QVERIFY(!LeseParameter(QStringLiteral("TAPI"), QStringLiteral("Nix")).isValid());
        QVERIFY(Leerlauf()->isActive()); // the bracket was closed
    }

    void gatewayCalls()
    {
        anmelden();
        ScriptedDialogs dialoge;
        // The result carries ok() and wert(); the demo's answer for 10001 contains ller.
        const auto anrede = DBGet(QStringLiteral("$$ANF^WIQKURZA(\"K\",10001)"));
        QVERIFY(anrede.ok());
        QVERIFY(anrede.wert().contains(QStringLiteral("ller")));

        const QString kaputt = QStringLiteral("K ^ALLES");
        dialoge.expectBox(
            [&](const runtime::BoxRecord &b) {
                return fehlerBox(
                    b,
                    QStringLiteral("Ungültige Anfrage! Kein Ergebnis gefunden\n\nDBCall Aufruf von TL.Windwos Xecute ")
                        + kaputt);
            },
            runtime::vbOK);
        // A failing call shows the box and returns a result whose fehler() keeps the database's
        // error, while wertOder gives the fallback.
        const auto befehl = DBCall(kaputt);
        QVERIFY(!befehl.ok());
        QCOMPARE(befehl.wertOder({}), QString());
        // The failure carries the database's number and text.
        QCOMPARE(befehl.fehler().Nummer(), int(objectdb::Fehlernummer::UnbekannterBefehl));
        QCOMPARE(befehl.fehler().Quelle(), QStringLiteral("Datenbank"));
        QVERIFY(!befehl.fehler().Beschreibung().isEmpty());

        dialoge.expectBox(QStringLiteral("DBGet Aufruf von GUI.db dbGet 1+1"), runtime::vbOK);
        QVERIFY(!DBGet(QStringLiteral("1+1")).ok());

        QStringList feld{QStringLiteral("bleibt")};
        dialoge.expectBox(QStringLiteral("DBCallD Aufruf von TL.Windwos Xecute ") + kaputt, runtime::vbOK);
        // On failure DBCallD reports no count and leaves the caller's list untouched.
        const auto anzahl = DBCallD(kaputt, QLatin1Char('`'), feld);
        QVERIFY(!anzahl.ok());
        QCOMPARE(anzahl.wertOder(0), 0);
        QCOMPARE(feld, QStringList{QStringLiteral("bleibt")});
    }

    void splitting_data()
    {
        // DBCallDZerlegen returns the piece count and fills the list from index 1, leaving index 0
        // empty. The list has 11 slots for the shown answers of up to four pieces and 21 for
        // eleven pieces. A trailing separator adds no piece: a`b` gives 2, so a lone separator
        // gives one empty piece, and an empty answer gives 0 and an empty list.
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QStringList>("elemente");
        QTest::addColumn<int>("groesse");
        QTest::newRow("drittes leer") << "a`b``d" << 4 << QStringList{"", "a", "b", "", "d"} << 11;
        QTest::newRow("Trenner am Ende") << "a`b`" << 2 << QStringList{"", "a", "b"} << 11;
        QTest::newRow("leer") << "" << 0 << QStringList{} << 0;
        QTest::newRow("nur Trenner") << "`" << 1 << QStringList{"", ""} << 11;
        QTest::newRow("elf Stücke") << "1`2`3`4`5`6`7`8`9`10`11" << 11
                                    << QStringList{"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"} << 21;
    }
    void splitting()
    {
        QFETCH(QString, antwort);
        QFETCH(int, anzahl);
        QFETCH(QStringList, elemente);
        QFETCH(int, groesse);
        QStringList feld;
        QCOMPARE(DBCallDZerlegen(antwort, QLatin1Char('`'), feld), anzahl);
        QCOMPARE(feld.size(), groesse);
        // Only the leading slots are compared; the padding after them is not checked.
        QCOMPARE(feld.mid(0, elemente.size()), elemente);
    }

    void errorBoxClosesBracket()
    {
        anmelden();
        ScriptedDialogs dialoge;
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                // The step name comes first, then the number and the message, each on its own
                // line.
                return b.text == QStringLiteral("Vorgang: Test.\n\nFehler: -5\nkaputt\n\n");
            },
            runtime::vbOK);
        DBBeginn(true);
        // CacheFehler shows the box and ends the open bracket, removing the cursor and restarting
        // the timer.
        CacheFehler(-5, QStringLiteral("kaputt"), QStringLiteral("Test"));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(Leerlauf()->isActive());
        // The log keeps what the box told.
        QCOMPARE(globalVelmarisk::Programmverlauf().Zeile(0),
                 (QStringList{"cacheapi.CacheFehler", "Test", "Fehler -5: kaputt"}));
    }

    void closingAnObjectTwice()
    {
        anmelden();
        ScriptedDialogs dialoge;
        DBBeginn(false);
        // Opens a parameter object by id; zweite is a second handle to the same object.
        auto objekt =
            Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("TL.ParAnwPar"), QStringLiteral("1||FTL||Page_H"));
        auto zweite = objekt;
        // ObjektSchliessen resets only the handle passed in, so zweite still points at the object.
        ObjektSchliessen(objekt);
        QVERIFY(!objekt);
        Trennen(); // a later close finds no connection
        // Closing again without a connection still resets the handle, and no box is expected.
        ObjektSchliessen(zweite);
        QVERIFY(!zweite);
        DBEnde(false);
    }

    // A close the server refuses is not passed on, but it is in the log.
    void failedCloseIsLogged()
    {
        struct Verweigert {
            void SYS_Close() { throw objectdb::DbError(-7, QStringLiteral("Objekt schon geschlossen")); }
        };
        // Empties the log so that the failed close is its only line.
        globalVelmarisk::ProgrammverlaufEntladen();
        auto objekt = std::make_shared<Verweigert>();
        ObjektSchliessen(objekt);
        QVERIFY(!objekt);
        QCOMPARE(globalVelmarisk::Programmverlauf().Anzahl(), 1);
        QCOMPARE(globalVelmarisk::Programmverlauf().Zeile(0),
                 (QStringList{"cacheapi.ObjektSchliessen", "SYS_Close fehlgeschlagen", "Objekt schon geschlossen"}));
    }

    void waitEndsAtMidnight()
    {
        // Each reading of the clock moves it on by 30 ms.
        QDateTime zeit(QDate(2026, 12, 16), QTime(23, 59, 59, 500));
        runtime::setzeUhr([&] {
            zeit = zeit.addMSecs(30);
            return zeit;
        });
        int sekunden = -1;
        // Per the following test, 230 means 2.3 s, so this is one second starting half a second
        // before midnight. The checks require the wait to end on the next day before 00:00:01,
        // with at most zero seconds reported, so it cannot rely on the time of day growing.
        Warten(100, &sekunden);
        runtime::setzeUhr({});
        QVERIFY(zeit.time() < QTime(0, 0, 1));
        QCOMPARE(zeit.date(), QDate(2026, 12, 17));
        QVERIFY(sekunden <= 0);
    }

    void waitCountsSeconds()
    {
        QDateTime zeit(QDate(2026, 12, 16), QTime(10, 0, 0));
        runtime::setzeUhr([&] {
            zeit = zeit.addMSecs(100);
            return zeit;
        });
        int sekunden = -1;
        // Each clock read adds 100 ms, so the wait overshoots 2.3 s by at most one step.
        Warten(230, &sekunden);
        runtime::setzeUhr({});
        QCOMPARE(sekunden, 2); // 2.3 or 2.4 s by the clock, rounded
    }
};

// The program's own application object: its dispatch drops the program's end.
VELMARISK_TEST_MAIN_MIT(TstDBZugriff, Anwendung)
#include "tst_dbzugriff.moc"
