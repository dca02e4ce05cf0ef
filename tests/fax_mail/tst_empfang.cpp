// The receive check against a fax server spool and the demo database: the
// single fax and the list of several, archiving with the voucher link,
// handing a fax over for editing, and the read flags on the server.

#include "FaxWelt.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "fax_mail_forms/frmFaxHintergrund.h"
#include "lookups/frmMatch.h"
#include "runtime/Uhr.h"
#include "widgets/MaskEdit.h"
#include "widgets/ctList.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using runtime::vbNo;
using runtime::vbOK;
using runtime::vbYes;

namespace {
// Frozen time for the tests that compare archive rows, whose date parts read 20261216 and
// 16.12.2026.
const QDateTime jetzt(QDate(2026, 12, 16), QTime(9, 30));

// Fills the voucher-link dialog as a user would and closes it with OK.
void belegverknuepfung(QDialog &form)
{
    auto &m = static_cast<frmMatch &>(form);
    QVERIFY(m.fr_KontoKreis()->isVisibleTo(&m));
    m.o_KontoKreis(1)->setChecked(true);
    m.txt_KKRNr()->setText(QStringLiteral("70001"));
    m.cmb_Match()->setEditText(QStringLiteral("ZEMENTWERK"));
    m.txt_LinkBelNr()->setText(QStringLiteral("815"));
    m.cmb_Datum()->setDateText(QStringLiteral("03.12.26"));
    m.txt_BAU()->setText(QStringLiteral("B7"));
    form.accept();
}
} // namespace

class TstEmpfang : public QObject
{
    Q_OBJECT
    FaxWelt w;
    // Started for 60 s before each test; the checks expect it to be running again after the
    // receive check.
    QTimer mailTimer;
    // Counts up per test, so init names the spools spool1, spool2 and so on.
    int server = 0;

    // One form object serves all tests; cleanup resets what a test may leave in it.
    frmFaxHintergrund &form() { return frmFaxHintergrundForm(); }
    void pruefen(bool intern = false) { form().Empfangsueberpruefung(intern); }

    // The read flag as a new log-on sees it.
    bool ungelesen(qint32 id)
    {
        // A separate session, so the flag is read from the spool rather than from the global
        // session.
        auto s = faxclient::CreateObject(QStringLiteral("facsys.faxsession"));
        s->Logon(w.spool, FaxWelt::Nutzer, QString());
        return s->MessageById(id).Unread();
    }

private slots:
    void initTestCase()
    {
        if (!w.einrichten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("PostgreSQL ist auf diesem Rechner nicht installiert"));
        }
        FaxFensterEinrichten(nullptr, &mailTimer);
    }
    void cleanupTestCase() { w.beenden(); }
    void init()
    {
        w.neuerFaxserver(QStringLiteral("spool%1").arg(++server));
        mailTimer.start(60000);
    }
    void cleanup()
    {
        // Edit mode is switched off and a form left open is closed, so the next test starts with a
        // hidden form in normal mode.
        form().ZurBearbeitung = false;
        if (form().isVisible()) {
            form().done(QDialog::Rejected);
        }
    }

    void nothingUnreadShowsNothing()
    {
        const qint32 id = w.empfangen(QStringLiteral("0711 4711"));
        faxclient::FaxMessage m = globalVelmarisk::FaxSitzung->MessageById(id);
        m.setUnread(false);
        QDir().mkpath(w.arbeitsverzeichnis());
        // A leftover picture in the work directory is deleted by the check even when nothing is
        // unread.
        QFile alt(runtime::PfadVerbinden(w.arbeitsverzeichnis(), QStringLiteral("imageABC3")));
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.close();
        ScriptedDialogs dialoge;
        pruefen();
        QVERIFY(dialoge.shown().isEmpty());
        QVERIFY(!form().isVisible());
        QVERIFY(!alt.exists());
        QVERIFY(mailTimer.isActive());
    }

    // One unread fax: announced, shown in the viewer, archived on Yes, and
    // marked read on the server whatever the answer.
    void singleFax_data()
    {
        // ergebnis 1 leads to status 5 and 9 to status 3 in the archive row; an empty status means
        // No, so no row is written.
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("status");
        QTest::newRow("archived") << 1 << int(vbYes) << "5";
        QTest::newRow("failed reception archived") << 9 << int(vbYes) << "3";
        QTest::newRow("not archived") << 1 << int(vbNo) << "";
    }
    void singleFax()
    {
        QFETCH(int, ergebnis);
        QFETCH(int, antwort);
        QFETCH(QString, status);
        const runtime::FesteUhr uhr(jetzt);
        const qint32 id = w.empfangen(QStringLiteral("0711 4711"), ergebnis);
        w.zeitSetzen(id, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 16), QTime(8, 15, 30)));

        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Sie haben ein Fax von 0711 4711 erhalten."), vbOK);
        dialoge.expectBox(QStringLiteral("Soll das Dokument in das Archiv übernommen werden?"), antwort);
        dialoge.onForm(QStringLiteral("frmMatch"), belegverknuepfung);
        pruefen();

        const runtime::BoxRecord &info = dialoge.shown().at(0);
        QCOMPARE(info.title, QStringLiteral("Fax erhalten!"));
        QCOMPARE(info.icon, int(runtime::vbInformation));
        QCOMPARE(info.text,
                 QStringLiteral("Sie haben ein Fax von 0711 4711 erhalten.\nDas verbundene "
                                "Betrachtungsprogamm wird geöffnet.\nBitte geben Sie in das "
                                "Abfrageformular die Dokumentinformationen ein um das Fax in der "
                                "Archivdatenbank zu speichern."));
        QCOMPARE(dialoge.shown().at(1).title, QStringLiteral("Übernahme in das Archiv"));
        // The single fax is saved as imageABC without a number, and the viewer receives that path;
        // the wait allows up to 20 s because the viewer runs as its own process.
        const QString bild = runtime::PfadVerbinden(w.arbeitsverzeichnis(), QStringLiteral("imageABC"));
        QTRY_COMPARE_WITH_TIMEOUT(w.geoeffnet(), QStringList{bild}, 20000);
        QVERIFY(!ungelesen(id));
        QVERIFY(!frmMatchGeladen());

        const auto r = w.registrierungen();
        if (status.isEmpty()) {
            QVERIFY(r.isEmpty());
            return;
        }
        QCOMPARE(r.size(), 1);
        // The second column joins FX, the date 20261216 with the message id, and the status, e.g.
        // id 42 and result 1 give "FX|2026121642|5"; the last two columns hold the transmission
        // time set above.
        QCOMPARE(r.at(0),
                 (QStringList{"1|L|70001|ABC|B7", "FX|20261216" + QString::number(id) + "|" + status, "ZEMENTWERK|",
                              "J|imageABC|tif|J", "|815|03.12.2026|", "||", "16.12.2026", "08:15:30"}));
    }

    // Several unread faxes: the box and the list sorted by time; archiving
    // one by double-click brings the list back with the others only.
    void severalFaxesListedAndArchivedOneByOne()
    {
        const runtime::FesteUhr uhr(jetzt);
        const qint32 spaet = w.empfangen(QStringLiteral("Zementwerk Nord"));
        // Received second but transmitted earlier, so this one lands in row 0.
        const qint32 frueh = w.empfangen(QStringLiteral("Kieswerk Süd"), 9);
        w.zeitSetzen(spaet, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        w.zeitSetzen(frueh, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 15), QTime(17, 45)));

        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Sie haben mehrere Faxe erhalten."), vbOK);
        pruefen();
        QCOMPARE(dialoge.shown().at(0).text,
                 QStringLiteral("Sie haben mehrere Faxe erhalten.\nBitte wählen Sie mit Doppelclick das zu "
                                "bearbeitende Fax aus und \ngeben Sie in das Abfrageformular die "
                                "Dokumentinformationen ein um das Fax in der Archivdatenbank zu speichern."));
        QVERIFY(form().isVisible());
        QVERIFY(!form().isModal());
        widgets::ctList &liste = *form().lstMsgs();
        QCOMPARE(liste.ListCount(), 2);
        QCOMPARE(liste.ColumnTitle(2), QStringLiteral("Von"));
        // Columns 2 to 5 hold sender, time, pages and state; ItemData keeps each row's message id.
        QCOMPARE(liste.CellText(0, 2), QStringLiteral("Kieswerk Süd"));
        QCOMPARE(liste.CellText(0, 3), QStringLiteral("15.12.2026 17:45:00"));
        QCOMPARE(liste.CellText(0, 4), QStringLiteral("1"));
        QCOMPARE(liste.CellText(0, 5), QStringLiteral("Erledigt"));
        QCOMPARE(liste.ItemData(0), qint64(frueh));
        QCOMPARE(liste.ItemData(1), qint64(spaet));
        // One log line per message of the folder.
        QCOMPARE(w.protokoll()
                     .filter(QStringLiteral("frmFaxHintergrund.GetRecivedMessgeses;Empfangene Nachricht in "
                                            "Archivsystem überprüfe (Ungelesene) 2;"))
                     .size(),
                 2);

        dialoge.expectBox(QStringLiteral("Soll das Dokument in das Archiv übernommen weren?"), vbYes);
        dialoge.onForm(QStringLiteral("frmMatch"), belegverknuepfung);
        liste.DblClick(0);
        // The chosen row index names the picture, here imageABC0.
        QCOMPARE(form().NR, QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(
            w.geoeffnet(), QStringList{runtime::PfadVerbinden(w.arbeitsverzeichnis(), QStringLiteral("imageABC0"))},
            20000);
        const auto r = w.registrierungen();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).at(1), "FX|20261216" + QString::number(frueh) + "|3");
        QCOMPARE(r.at(0).at(3), QStringLiteral("J|imageABC0|tif|J"));
        QCOMPARE(r.at(0).at(4), QStringLiteral("|815|03.12.26|"));
        QVERIFY(!ungelesen(frueh));
        QVERIFY(ungelesen(spaet));

        // The list again, without the box, with the one still unread.
        QCOMPARE(dialoge.shown().size(), 2);
        QVERIFY(form().isVisible());
        QCOMPARE(liste.ListCount(), 1);
        QCOMPARE(liste.ItemData(0), qint64(spaet));
    }

    // A sender with a ";" stays in its cell; the date, pages and state keep
    // their columns, and a real double-click on the row opens that fax.
    void semicolonInSenderStaysInItsCell()
    {
        const qint32 a = w.empfangen(QStringLiteral("Müller; Söhne"));
        const qint32 b = w.empfangen(QStringLiteral("Kieswerk Süd"));
        w.zeitSetzen(a, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
        w.zeitSetzen(b, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 16), QTime(8, 0)));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Sie haben mehrere Faxe erhalten."), vbOK);
        pruefen();
        widgets::ctList &liste = *form().lstMsgs();
        QCOMPARE(liste.ListCount(), 2);
        const QStringList erste{liste.CellText(0, 2), liste.CellText(0, 3), liste.CellText(0, 4), liste.CellText(0, 5)};
        QCOMPARE(erste, (QStringList{"Müller; Söhne", "15.12.2026 08:00:00", "1", "Erledigt"}));
        QCOMPARE(liste.ItemData(0), qint64(a));

        dialoge.expectBox(QStringLiteral("Soll das Dokument in das Archiv übernommen weren?"), vbNo);
        // A real double-click on column 1 of row 0 goes through the view's mouse handling; a No
        // still marks that fax read and leaves the other unread.
        QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, liste.visualRect(liste.model()->index(0, 1)).center());
        QVERIFY(!ungelesen(a));
        QVERIFY(ungelesen(b));
    }

    // A fax whose picture cannot be written is told in a box, neither shown
    // nor archived, and stays unread for the next check.
    void unsavablePictureToldAndKeptUnread()
    {
        const qint32 id = w.empfangen(QStringLiteral("0711 4711"));
        const QString bild = runtime::PfadVerbinden(w.arbeitsverzeichnis(), QStringLiteral("imageABC"));
        // The work directory comes from the demo data and is shared by all tests, so the folder is
        // removed right after the check.
        QVERIFY(QDir().mkpath(bild)); // a folder where the picture belongs
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("konnte nicht gespeichert werden"), vbOK);
        pruefen();
        QVERIFY(QDir(bild).removeRecursively());
        QCOMPARE(dialoge.shown().size(), 1);
        const runtime::BoxRecord &b = dialoge.shown().first();
        QCOMPARE(b.title, QStringLiteral("Faxdokumente speichern"));
        QCOMPARE(b.icon, int(runtime::vbCritical));
        QVERIFY(b.text.contains(bild));
        QVERIFY(b.text.contains(QStringLiteral("Das Fax bleibt ungelesen.")));
        QVERIFY(!w.protokoll().filter(QStringLiteral("Dokument nicht gespeichert;") + bild).isEmpty());
        QVERIFY(ungelesen(id));
        QVERIFY(w.registrierungen().isEmpty());
        QVERIFY(w.geoeffnet().isEmpty());
        QVERIFY(mailTimer.isActive());
    }

    void declinedArchivingStillMarksRead()
    {
        const qint32 a = w.empfangen(QStringLiteral("A"));
        const qint32 b = w.empfangen(QStringLiteral("B"));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Sie haben mehrere Faxe erhalten."), vbOK);
        pruefen();
        dialoge.expectBox(QStringLiteral("Soll das Dokument in das Archiv übernommen weren?"), vbNo);
        // Which fax sits in row 1 depends on the server's times, so only exactly one of the two
        // must have turned read.
        form().lstMsgs_DblClick(1);
        QVERIFY(w.registrierungen().isEmpty());
        QVERIFY(ungelesen(a) != ungelesen(b));
        QCOMPARE(form().lstMsgs()->ListCount(), 1);
    }

    // Edit mode: every fax of the inbox is listed, nothing is announced or
    // logged per message, and the chosen fax is handed over as a picture in
    // the temporary directory and stays unread.
    void editModeHandsFaxOver()
    {
        const qint32 gelesen = w.empfangen(QStringLiteral("Gelesen GmbH"));
        faxclient::FaxMessage m = globalVelmarisk::FaxSitzung->MessageById(gelesen);
        m.setUnread(false);
        const qint32 neu = w.empfangen(QStringLiteral("Neu AG"));
        // The later time puts the unread fax in row 1, which the handler below double-clicks.
        w.zeitSetzen(gelesen, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        w.zeitSetzen(neu, faxclient::Ordner::Eingang, QDateTime(QDate(2026, 12, 2), QTime(8, 0)));

        ScriptedDialogs dialoge;
        form().ZurBearbeitung = true;
        pruefen();
        QVERIFY(dialoge.shown().isEmpty());
        QVERIFY(!form().isVisible());
        QCOMPARE(form().lstMsgs()->ListCount(), 2);
        QVERIFY(w.protokoll().filter(QStringLiteral("GetRecivedMessgeses")).isEmpty());

        dialoge.onForm(QStringLiteral("frmFaxHintergrund"),
                       [](QDialog &f) { static_cast<frmFaxHintergrund &>(f).lstMsgs_DblClick(1); });
        dialoge.expectBox(QStringLiteral("Soll diese Dokument zur bearbeitung übernommern werden?"), vbYes);
        // The handler runs once the form shows; the Yes closes it as accepted.
        QCOMPARE(runtime::ZeigeModal(form()), int(QDialog::Accepted));
        QCOMPARE(dialoge.shown().last().title, QStringLiteral("Übernahmen zur Bearbeitung"));
        QCOMPARE(form().NR, QStringLiteral("1"));
        QFile bild(runtime::TempVerzeichnis() + QStringLiteral("/imageABC1"));
        QVERIFY(bild.open(QIODevice::ReadOnly));
        // The first four bytes of a little-endian TIFF file.
        QCOMPARE(bild.read(4), QByteArray("II*\0", 4));
        QVERIFY(ungelesen(neu));
        QVERIFY(w.registrierungen().isEmpty());
    }

    // A viewer that cannot be started is told; the fax is still offered
    // for the archive and marked read.
    void missingViewerIsToldFaxStillHandled()
    {
        const qint32 id = w.empfangen(QStringLiteral("0711 4711"));
        FaxWelt::viewerSetzen(w.pfad(QStringLiteral("gibt-es-nicht")));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Sie haben ein Fax von 0711 4711 erhalten."), vbOK);
        dialoge.expectBox(QStringLiteral("Das Fax kann nicht angezeigt werden."), vbOK);
        dialoge.expectBox(QStringLiteral("Soll das Dokument in das Archiv übernommen werden?"), vbNo);
        pruefen();
        // The recording viewer is put back before the checks below, so a failing check cannot
        // leave the broken command for later tests.
        FaxWelt::viewerSetzen(w.pfad(QStringLiteral("viewer.sh")));
        QCOMPARE(dialoge.shown().at(1).icon, int(runtime::vbCritical));
        QVERIFY(!ungelesen(id));
    }

    void noSessionLogsAndSwitchesTimerOn()
    {
        w.empfangen(QStringLiteral("A"));
        // The global session is logged off; the next init logs a new one on.
        globalVelmarisk::FaxSitzung->Logoff();
        ScriptedDialogs dialoge;
        pruefen();
        QVERIFY(dialoge.shown().isEmpty());
        QVERIFY(mailTimer.isActive());
        QVERIFY(!w.protokoll().filter(QStringLiteral("Fehler bei der Empfangsüberprüfung")).isEmpty());
    }
};

VELMARISK_TEST_MAIN(TstEmpfang)
#include "tst_empfang.moc"
