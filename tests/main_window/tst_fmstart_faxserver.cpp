// The fax server menu of the main window: what each entry runs with and
// without a fax session, under the switchboard fall-back, and how the
// manual checks treat the mail timer and the pending-check mark.

#include "DemoSitzung.h"
#include "TestMain.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "fax_mail_forms/frmFaxHintergrund.h"
#include "fax_mail_forms/frmFaxServer.h"
#include "faxclient/FaxSession.h"
#include "main_window/FMStartMenue.h"
#include "session/Anmeldung.h"
#include "session/FaxSitzung.h"
#include "session/Protokoll.h"
#include "session/clsRegistry.h"

#include <QAction>
#include <QSqlQuery>
#include <QTimer>

namespace M = FMStartMenue;

namespace {
QStringList protokoll()
{
    // Lines are collected from the highest index down to zero, each row's fields joined with '|',
    // so an empty log gives an empty list.
    QStringList t;
    const auto &p = globalVelmarisk::Programmverlauf();
    for (int i = p.Anzahl() - 1; i >= 0; --i) {
        t << p.Zeile(i).join(QLatin1Char('|'));
    }
    return t;
}
} // namespace

class TstFMStartFaxServer : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    std::unique_ptr<FMStart> fenster;
    QString spool;

    void anmelden()
    {
        // Each test that needs a session creates and logs on a fresh one, because init resets the
        // global session before every test.
        globalVelmarisk::FaxSitzung = faxclient::CreateObject(QStringLiteral("facsys.faxsession"));
        globalVelmarisk::FaxSitzung->Logon(QStringLiteral("FAXSRV01"), QStringLiteral("testnutzer"), QString());
    }

    // A failed fax of the user ABC with its open record.
    void gescheitertesFax()
    {
        faxclient::FaxMessage m = globalVelmarisk::FaxSitzung->NewMessage();
        m.setSubject(QStringLiteral("Angebot"));
        m.Recipients().Add().setFaxNumber(QStringLiteral("0711"));
        m.Send();
        // The transmission result is reported for the id of the message just sent, so the server
        // holds it as a finished transmission.
        faxserver::Uebertragung u;
        u.id = m.Id();
        u.ergebnis = 9;
        faxserver::Uebertragen(QStringLiteral("FAXSRV01"), u);
        // A separately named connection keeps this insert apart from the default connection and is
        // removed again at the end.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("faxrecord"));
        db.setDatabaseName(demo.datenbank);
        db.open();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO ftl_faxe (faxid, firma, pers, kkr, konto, suchbegriff, text, linkbelart, "
                                 "linkbelnr, linkbeldat, baust) VALUES (?, '1', 'ABC', 'K', '10001', 'M', 'Angebot', "
                                 "'', '', '', '')"));
        // The faxid is a fixed prefix followed by the sent message's id, which ties this record to
        // the message just sent.
        q.addBindValue(QStringLiteral("20261216") + QString::number(m.Id()));
        QVERIFY(q.exec());
        db.close();
        // The handle has to be released before removeDatabase, or Qt reports the connection as
        // still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("faxrecord"));
    }

private slots:
    void initTestCase()
    {
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
        QVERIFY(cacheapi::Anmelden());
        // Received faxes are shown with a viewer that does nothing here.
        clsRegistry reg;
        // The .tif association points at /bin/true, so opening a received fax starts no real
        // viewer.
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\.tif\\"));
        QVERIFY(reg.setValue(QStringLiteral("Velmarisk.Tif"), 1));
        reg.setKey(QStringLiteral("HKCR\\Velmarisk.Tif\\Shell\\Open\\command\\"));
        QVERIFY(reg.setValue(QStringLiteral("\"/bin/true\" \"%1\""), 1));
    }

    void init()
    {
        // Every test gets a fresh window, no session, the switchboard off and an empty log, so
        // protokoll() sees only that test's entries.
        fenster = std::make_unique<FMStart>();
        globalVelmarisk::FaxSitzung.reset();
        globalVelmarisk::FaxAlsVermittlung = false;
        globalVelmarisk::Programmverlauf().Leeren();
    }
    void cleanup()
    {
        // A browser left open by a test is deleted here, so the next test's frmFaxServerOffen()
        // check starts with none.
        if (frmFaxServer *f = frmFaxServerOffen()) {
            delete f;
        }
        fenster.reset();
        globalVelmarisk::FaxSitzung.reset();
        globalVelmarisk::FaxAlsVermittlung = false;
    }

    void withoutSessionOnlyLogs()
    {
        ScriptedDialogs dialoge;
        for (int i : {M::FaxeAnzeigen, M::SendestatusPruefen, M::EmpfangPruefen}) {
            ui(*fenster).M_FaxServer[i]->trigger();
        }
        // Three identical entries are expected, one for each triggered menu entry.
        QCOMPARE(protokoll(), QStringList(3, QStringLiteral("fmstart.m_faxserver_click|Faxe|Nicht angemeldet")));
        QVERIFY(!frmFaxServerOffen());
    }

    void showOpensBrowser()
    {
        anmelden();
        ui(*fenster).M_FaxServer[M::FaxeAnzeigen]->trigger();
        frmFaxServer *f = frmFaxServerOffen();
        QVERIFY(f);
        // The browser must belong to the main window, and the wait cursor must be gone once it is
        // shown.
        QCOMPARE(f->parentWidget(), fenster.get());
        QCOMPARE(f->Ordner(), QStringLiteral("Sent Items"));
        QCOMPARE(fenster->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(protokoll().contains(QStringLiteral("fmstart.m_faxserver_click|Faxe anzeigen|")));
    }

    // A manual check puts the pending-check mark back as it was and leaves
    // the mail timer running.
    void manualSendCheckKeepsMark_data()
    {
        QTest::addColumn<bool>("mark");
        QTest::newRow("set") << true;
        QTest::newRow("clear") << false;
    }
    void manualSendCheckKeepsMark()
    {
        QFETCH(bool, mark);
        anmelden();
        gescheitertesFax();
        globalVelmarisk::FaxPruefungOffen = mark;
        // The timer is stopped first, so isActive() afterwards proves that the check itself
        // restarted it.
        fenster->Timer1()->stop();
        ScriptedDialogs dialoge;
        // Answering No to the resend question keeps the check from sending the failed fax again.
        dialoge.expectBox(QStringLiteral("Wollen Sie das Fax erneut senden?"), runtime::vbNo);
        ui(*fenster).M_FaxServer[M::SendestatusPruefen]->trigger();
        QCOMPARE(globalVelmarisk::FaxPruefungOffen, mark);
        QVERIFY(fenster->Timer1()->isActive());
        QVERIFY(protokoll().contains(QStringLiteral("fmstart.m_faxserver_click|Fax sendeüberprüfung|")));
    }

    void switchboardRunsNoCheck()
    {
        anmelden();
        gescheitertesFax();
        globalVelmarisk::FaxSitzung->RootFolder().SubFolders(); // session usable
        globalVelmarisk::FaxAlsVermittlung = true;
        ScriptedDialogs dialoge;
        fenster->Timer1()->stop();
        // Under the switchboard the send check still restarts the timer, while the receive check
        // does not; neither logs anything nor shows a dialog.
        ui(*fenster).M_FaxServer[M::SendestatusPruefen]->trigger();
        QVERIFY(fenster->Timer1()->isActive());
        fenster->Timer1()->stop();
        ui(*fenster).M_FaxServer[M::EmpfangPruefen]->trigger();
        QVERIFY(!fenster->Timer1()->isActive());
        QVERIFY(protokoll().isEmpty());
        QVERIFY(dialoge.shown().isEmpty());
    }

    void receiveCheckNotWhileListOpenForEditing()
    {
        anmelden();
        faxserver::Empfang e;
        e.benutzer = QStringLiteral("testnutzer");
        e.absender = QStringLiteral("0711 4711");
        faxserver::Empfangen(QStringLiteral("FAXSRV01"), e);

        ScriptedDialogs dialoge;
        // While the background list is open for editing, the receive check must show nothing.
        frmFaxHintergrundForm().ZurBearbeitung = true;
        ui(*fenster).M_FaxServer[M::EmpfangPruefen]->trigger();
        QVERIFY(dialoge.shown().isEmpty());
        frmFaxHintergrundForm().ZurBearbeitung = false;

        // Once editing ends, the waiting fax yields the notice box and then the archive question,
        // which is declined.
        dialoge.expectBox(QStringLiteral("Sie haben ein Fax von 0711 4711 erhalten."));
        dialoge.expectBox(QStringLiteral("Soll das Dokument in das Archiv übernommen werden?"), runtime::vbNo);
        ui(*fenster).M_FaxServer[M::EmpfangPruefen]->trigger();
        QVERIFY(fenster->Timer1()->isActive());
        QVERIFY(protokoll().contains(QStringLiteral("fmstart.m_faxserver_click|Fax empfangsüberprüfung|")));
    }
};

VELMARISK_TEST_MAIN(TstFMStartFaxServer)
#include "tst_fmstart_faxserver.moc"
