/*
 * Drives the fax log-on against a simulated fax server whose spool lives in a temporary directory.
 * Each test checks the log lines the log-on writes, the session it leaves in FaxSitzung, and the
 * flags FaxAlsVermittlung and FaxPruefungOffen. initTestCase points the spool variable at the
 * directory and creates server FAXSRV with the one user mueller. init then resets the globals and
 * the user name before each test, and cleanup empties the log and drops the session, so no test
 * sees another's state. Dialog boxes are caught by ScriptedDialogs and compared with the boxes a
 * test expects.
 */
#include "FaxServerSimulator.h"
#include "ScriptedDialogs.h"
#include "TestMain.h"

#include "session/FaxAnmeldung.h"
#include "session/FaxSitzung.h"
#include "session/Protokoll.h"
#include "session_forms/Anmeldeformulare.h"

#include <QTemporaryDir>
#include <QTest>

using namespace globalVelmarisk;

namespace {
// The log lines of the run, oldest first.
QList<QStringList> protokoll()
{
    // Programmverlauf keeps the newest line at index 0, so walking down from the last index turns
    // the list into run order.
    QList<QStringList> zeilen;
    for (int i = Programmverlauf().Anzahl() - 1; i >= 0; --i) {
        zeilen << Programmverlauf().Zeile(i);
    }
    return zeilen;
}

// Every line the log-on writes names AnmeldenAmFaxserver as its source; only text and parameter
// vary.
QStringList zeile(const QString &text, const QString &parameter)
{
    return {QStringLiteral("AnmeldenAmFaxserver"), text, parameter};
}
} // namespace

class TstFaxAnmeldung : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_wurzel.isValid());
        qputenv("VELMARISK_FAXSPOOL", QFile::encodeName(m_wurzel.path()));
        faxserver::ServerAnlegen(QStringLiteral("FAXSRV"), {QStringLiteral("mueller")});
    }

    void init()
    {
        FaxSitzung.reset();
        FaxAlsVermittlung = false;
        FaxPruefungOffen = false;
        ParFaxServer = QStringLiteral("FAXSRV");
        qputenv("VELMARISK_USERNAME", "mueller");
    }

    void cleanup()
    {
        ProgrammverlaufEntladen();
        FaxSitzung.reset();
    }

    void knownUserLogsOn()
    {
        ScriptedDialogs dialoge; // any box fails the test
        AnmeldenAmFaxserver();
        // The success line carries the error number, a space and the description; for a clean
        // log-on that is 0 and an empty description, hence "0 ".
        QCOMPARE(protokoll(), (QList<QStringList>{zeile("Faxuser", "mueller"), zeile("Erfolgreich", "0 ")}));
        QVERIFY(FaxSitzung);
        QCOMPARE(FaxSitzung->RootFolder().Name(), QStringLiteral("mueller"));
        QVERIFY(!FaxAlsVermittlung);
        QVERIFY(FaxPruefungOffen);
    }

    void unknownUserFallsBackToTheSwitchboard()
    {
        // schulz is not a user of FAXSRV, so the log-on logs the rejected user and opens the
        // switchboard's folder instead.
        qputenv("VELMARISK_USERNAME", "schulz");
        ScriptedDialogs dialoge;
        AnmeldenAmFaxserver();
        QCOMPARE(protokoll(),
                 (QList<QStringList>{zeile("Faxuser", "schulz"), zeile("Faxuserungültig ->", "Vermittlung"),
                                     zeile("Erfolgreich", "0 ")}));
        QVERIFY(FaxSitzung);
        QCOMPARE(FaxSitzung->RootFolder().Name(), QStringLiteral("vermittlung"));
        QVERIFY(FaxAlsVermittlung);

        // The mark stays for the run, even after a later log-on as a known user.
        qputenv("VELMARISK_USERNAME", "mueller");
        AnmeldenAmFaxserver();
        QVERIFY(FaxAlsVermittlung);
        QCOMPARE(FaxSitzung->RootFolder().Name(), QStringLiteral("mueller"));
    }

    void unreachableServerShowsTheBoxAndLeavesNoSession()
    {
        ParFaxServer = QStringLiteral("GIBTESNICHT");
        const QString beschreibung =
            QStringLiteral("Der Faxserver \u201EGIBTESNICHT\u201C ist nicht erreichbar (Spool-Verzeichnis ")
            + m_wurzel.path() + QStringLiteral("/GIBTESNICHT fehlt oder ist nicht lesbar).");
        ScriptedDialogs dialoge;
        // The box text joins the error number and the description; the same pair, without the
        // prefix, ends the log.
        dialoge.expectBox(QStringLiteral("FaxAnmeldeFehler #-2147217151 Beschreibung: ") + beschreibung);
        AnmeldenAmFaxserver();
        QCOMPARE(dialoge.pending(), 0);
        QCOMPARE(dialoge.shown().first().title, QStringLiteral("FaxAnmeldung!"));
        QCOMPARE(dialoge.shown().first().icon, int(runtime::vbCritical));
        QCOMPARE(protokoll(),
                 (QList<QStringList>{zeile("Faxuser", "mueller"), zeile("FaxAnmeldefehler", beschreibung),
                                     zeile("Erfolgreich", QStringLiteral("-2147217151 ") + beschreibung)}));
        // A failed log-on leaves no session and no switchboard mark, yet the check is still marked
        // as open.
        QVERIFY(!FaxSitzung);
        QVERIFY(!FaxAlsVermittlung);
        QVERIFY(FaxPruefungOffen);
    }

    void secondRunLogsTheFirstSessionOff()
    {
        ScriptedDialogs dialoge;
        AnmeldenAmFaxserver();
        const std::shared_ptr<faxclient::FaxSession> erste = FaxSitzung;
        const faxclient::FaxFolder ordner = erste->RootFolder();
        FaxPruefungOffen = false;
        AnmeldenAmFaxserver();
        QVERIFY(FaxPruefungOffen);
        QVERIFY(FaxSitzung && FaxSitzung != erste);
        // A folder taken from the first session must throw NichtAngemeldet once the second run has
        // logged that session off.
        try {
            ordner.SubFolders();
            QFAIL("the first session is still logged on");
        } catch (const faxclient::FaxError &e) {
            QCOMPARE(e.Nummer(), faxclient::Fehler::NichtAngemeldet);
        }
        QCOMPARE(FaxSitzung->RootFolder().SubFolders().Count(), 2);

        // A failed new run leaves no session behind, not even the old one.
        ParFaxServer = QStringLiteral("../FAXSRV");
        // A server name that climbs out of the spool directory is refused with this box.
        dialoge.expectBox(QStringLiteral("ungültiger Servername"));
        AnmeldenAmFaxserver();
        QVERIFY(!FaxSitzung);
    }

private:
    QTemporaryDir m_wurzel;
    Anmeldeformulare m_formulare; // the boxes of the log-on
};

VELMARISK_TEST_MAIN(TstFaxAnmeldung)
#include "tst_faxanmeldung.moc"
