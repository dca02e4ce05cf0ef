// The fax checks of the core without any widget (this program links no
// QtWidgets; the application is a QGuiApplication only because the fax
// server simulator draws cover pages): the send check, the re-send and the
// receive check against a fax server spool and the demo database, the user
// being a scripted FaxRueckfrage.

#include "FaxWeltKern.h"
#include "TestMainKern.h"

#include "fax_mail/Empfangspruefung.h"
#include "fax_mail/FaxOrdner.h"
#include "fax_mail/FaxRueckfrage.h"
#include "fax_mail/Sendepruefung.h"
#include "runtime/Uhr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTimer>

using FaxPruefung::EmpfangsZeile;

namespace {
const QString heute = QStringLiteral("20261216");

// The user as the checks see him: what was shown and asked, scripted answers.
struct Nutzer : FaxPruefung::FaxRueckfrage {
    QStringList gezeigt;   // "title|text" of every box and question
    QList<bool> antworten; // answers to the questions in turn; No when none is left
    QString nummer;        // typed into the fax-number box
    QStringList eingaben;  // prompts of the input boxes
    FaxPruefung::Belegverknuepfung beleg;
    QList<bool> belegdialoge; // datumAlsText of each voucher-link dialog
    int wiederhergestellt = 0;

    void Melden(const QString &text, cacheapi::Symbol, const QString &titel) override
    {
        gezeigt << titel + QLatin1Char('|') + text;
    }
    bool Fragen(const QString &text, const QString &titel) override
    {
        gezeigt << titel + QLatin1Char('|') + text;
        return antworten.isEmpty() ? false : antworten.takeFirst();
    }
    QString Eingeben(const QString &text, const QString &, const QString &) override
    {
        eingaben << text;
        return nummer;
    }
    FaxPruefung::Belegverknuepfung BelegErfragen(bool datumAlsText) override
    {
        belegdialoge << datumAlsText;
        return beleg;
    }
    void HauptfensterWiederherstellen() override { ++wiederhergestellt; }
};

} // namespace

class TstFaxablauf : public QObject
{
    Q_OBJECT
    FaxWeltKern w;
    QTimer mailTimer;
    int server = 0;
    Nutzer nutzer;

    bool ungelesen(qint32 id)
    {
        auto s = faxclient::CreateObject(QStringLiteral("facsys.faxsession"));
        s->Logon(w.spool, FaxWeltKern::Nutzer, QString());
        return s->MessageById(id).Unread();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
        QVERIFY(w.einrichten());
        FaxPruefung::setzeMailTimer(&mailTimer);
    }
    void cleanupTestCase()
    {
        FaxPruefung::setzeMailTimer(nullptr);
        w.beenden();
    }
    void init()
    {
        w.neuerFaxserver(QStringLiteral("spool%1").arg(++server));
        globalVelmarisk::FaxPruefungOffen = true;
        mailTimer.start(60000);
        nutzer = Nutzer();
    }

    // Which records the send check settles: only finished failures; done
    // and running ones stay open, and nothing is asked about them.
    void sendCheckSettlesFinishedFailures_data()
    {
        QTest::addColumn<int>("ergebnis"); // 0: not transmitted yet
        QTest::addColumn<bool>("gescheitert");
        QTest::newRow("busy") << 9 << true;
        QTest::newRow("done") << 1 << false;
        QTest::newRow("under way") << 0 << false;
    }
    void sendCheckSettlesFinishedFailures()
    {
        QFETCH(int, ergebnis);
        QFETCH(bool, gescheitert);
        const qint32 id = w.senden(QStringLiteral("Angebot Zement"));
        if (ergebnis > 0) {
            w.uebertragen(id, ergebnis);
        }
        w.faxRecord(heute + QString::number(id));

        FaxPruefung::Sendepruefung pruefung(nutzer);
        QCOMPARE(pruefung.Ausfuehren(), gescheitert ? 1 : 0);
        QCOMPARE(pruefung.LetzteZeile(), QStringLiteral("0"));
        QCOMPARE(nutzer.gezeigt.size(), gescheitert ? 1 : 0);
        if (gescheitert) {
            QVERIFY(nutzer.gezeigt.first().startsWith(
                QStringLiteral("Fehler beim Faxsenden!|Fehler bei der Faxübermittlung!\r\nFehler #3\r\n")));
        }
        QCOMPARE(w.faxRecords().isEmpty(), gescheitert);
        QCOMPARE(w.registrierungen().isEmpty(), !gescheitert);
        QCOMPARE(globalVelmarisk::FaxPruefungOffen, !gescheitert);
        QVERIFY(mailTimer.isActive());
    }

    // Yes to the question: the number is confirmed, the new message goes
    // out, is registered as sent and gets a record of its own, written by
    // the one fax-record writer; the failed one is settled all the same.
    void resendWritesNewRecord()
    {
        const LaufendeUhr uhr;
        const qint32 alt = w.senden(QStringLiteral("Angebot Zement"));
        w.uebertragen(alt, 9);
        w.faxRecord(heute + QString::number(alt));
        nutzer.antworten = {true};
        nutzer.nummer = QStringLiteral("0711999");

        FaxPruefung::Sendepruefung pruefung(nutzer);
        QCOMPARE(pruefung.Ausfuehren(), 1);
        QCOMPARE(nutzer.eingaben, QStringList{QStringLiteral("Bitte Faxnummer bestätigen. Alt:071147110")});
        const faxclient::FaxMessages alle = FaxPruefung::Unterordner(FaxPruefung::OrdnerGesendet).first().Messages();
        QCOMPARE(alle.Count(), 2);
        const faxclient::FaxMessage neu = alle.Item(2);
        QCOMPARE(neu.Recipients().Item(1).FaxNumber(), QStringLiteral("0711999"));
        const QString neueId = heute + QString::number(neu.Id());
        QCOMPARE(w.faxRecords(), QStringList{neueId});
        QCOMPARE(w.sqlWerte(QStringLiteral("SELECT firma, pers, kkr, konto, suchbegriff, text, linkbelart, linkbelnr, "
                                           "linkbeldat, baust FROM ftl_faxe")),
                 QStringList{QStringLiteral("1|ABC|K|10001|MUELLER|Angebot Zement|AU|4711|15.04.03|B12")});
        const auto r = w.registrierungen();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).at(1), "FX|" + neueId + "|1");
        QVERIFY(
            w.protokoll().contains(QStringLiteral("frmFaxHintergrund.FaxNochmalSenden;Archivübergabe;abgeschlossen")));
    }

    // The server refuses the new message: told with the program's title, no
    // registration as sent and no new record.
    void refusedResendIsTold()
    {
        const LaufendeUhr uhr;
        const qint32 alt = w.senden(QStringLiteral("Angebot"));
        w.uebertragen(alt, 9);
        w.faxRecord(heute + QString::number(alt));
        QDir(w.spool + QStringLiteral("/tmp")).removeRecursively();
        QFile datei(w.spool + QStringLiteral("/tmp"));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        nutzer.antworten = {true};

        FaxPruefung::Sendepruefung pruefung(nutzer);
        pruefung.Ausfuehren();
        QCOMPARE(nutzer.gezeigt.size(), 2);
        QVERIFY(nutzer.gezeigt.at(1).startsWith(
            QStringLiteral("|Fehler #%1 Beschreibung: ").arg(faxclient::Fehler::SpoolSchreibfehler)));
        QVERIFY(w.faxRecords().isEmpty());
        QCOMPARE(w.registrierungen().size(), 1);
    }

    // Without a fax session or with one logged off, the checks log, ask
    // nothing and switch the timer on again.
    void checksWithoutFaxServer()
    {
        const qint32 id = w.senden(QStringLiteral("Angebot"));
        w.uebertragen(id, 9);
        w.empfangen(QStringLiteral("A"));
        w.faxRecord(heute + QString::number(id));
        globalVelmarisk::FaxSitzung->Logoff();
        FaxPruefung::Sendepruefung senden(nutzer);
        QCOMPARE(senden.Ausfuehren(), 0);
        FaxPruefung::Empfangspruefung empfang(nutzer);
        bool intern = false;
        empfang.Ausfuehren(intern);
        QVERIFY(!w.protokoll().filter(QStringLiteral("Faxserver nicht lesbar")).isEmpty());
        QVERIFY(!w.protokoll().filter(QStringLiteral("Fehler bei der Empfangsüberprüfung")).isEmpty());

        globalVelmarisk::FaxSitzung.reset();
        QCOMPARE(senden.Ausfuehren(), 0);
        empfang.Ausfuehren(intern);
        QVERIFY(nutzer.gezeigt.isEmpty());
        QCOMPARE(w.faxRecords().size(), 1);
        QVERIFY(mailTimer.isActive());
    }

    // One unread fax: announced, archived with what the voucher-link dialog
    // gave (its date as the control's value), marked read whatever the answer.
    void singleReceivedFax_data()
    {
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<bool>("archivieren");
        QTest::addColumn<QString>("status");
        QTest::newRow("archived") << 1 << true << "5";
        QTest::newRow("failed reception") << 9 << true << "3";
        QTest::newRow("declined") << 1 << false << "";
    }
    void singleReceivedFax()
    {
        QFETCH(int, ergebnis);
        QFETCH(bool, archivieren);
        QFETCH(QString, status);
        const runtime::FesteUhr uhr(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        const qint32 id = w.empfangen(QStringLiteral("0711 4711"), ergebnis);
        nutzer.antworten = {archivieren};
        nutzer.beleg.KKR = QStringLiteral("L");
        nutzer.beleg.Konto = QStringLiteral("70001");
        nutzer.beleg.LinkBelNr = QStringLiteral("815");

        FaxPruefung::Empfangspruefung pruefung(nutzer);
        QSignalSpy liste(&pruefung, &FaxPruefung::Empfangspruefung::ListeFuellen);
        bool intern = false;
        pruefung.Ausfuehren(intern);
        QCOMPARE(liste.size(), 0);
        QCOMPARE(nutzer.gezeigt.size(), 2);
        QVERIFY(nutzer.gezeigt.at(0).startsWith(QStringLiteral("Fax erhalten!|Sie haben ein Fax von 0711 4711")));
        QCOMPARE(nutzer.wiederhergestellt, 1);
        QCOMPARE(nutzer.belegdialoge, archivieren ? QList<bool>{false} : QList<bool>{});
        QVERIFY(!ungelesen(id));
        const auto r = w.registrierungen();
        QCOMPARE(r.size(), archivieren ? 1 : 0);
        if (archivieren) {
            QCOMPARE(r.at(0).at(0), QStringLiteral("1|L|70001|ABC|"));
            QCOMPARE(r.at(0).at(1), "FX|20261216" + QString::number(id) + "|" + status);
        }
    }

    // Several unread faxes: the rows go to the window with every message's
    // state, then the box; a double-click archives one, closes the list and
    // lists the rest again without the box.
    void severalReceivedFaxesListedAndOpened()
    {
        const runtime::FesteUhr uhr(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        const qint32 a = w.empfangen(QStringLiteral("Zementwerk Nord"));
        const qint32 b = w.empfangen(QStringLiteral("Kieswerk Süd"), 9);
        FaxPruefung::Empfangspruefung pruefung(nutzer);
        QList<QList<EmpfangsZeile>> listen;
        connect(&pruefung, &FaxPruefung::Empfangspruefung::ListeFuellen, this,
                [&](const QList<EmpfangsZeile> &zeilen) { listen << zeilen; });
        QSignalSpy gezeigt(&pruefung, &FaxPruefung::Empfangspruefung::ListeZeigen);
        QSignalSpy geschlossen(&pruefung, &FaxPruefung::Empfangspruefung::ListeSchliessen);

        bool intern = false;
        pruefung.Ausfuehren(intern);
        QCOMPARE(listen.size(), 1);
        QCOMPARE(listen.at(0).size(), 2);
        QCOMPARE(listen.at(0).at(0).id, qint64(a));
        QCOMPARE(listen.at(0).at(0).sender, QStringLiteral("Zementwerk Nord"));
        QCOMPARE(listen.at(0).at(1).id, qint64(b));
        QVERIFY(listen.at(0).at(1).anhang);
        QCOMPARE(gezeigt.size(), 1);
        QCOMPARE(nutzer.gezeigt.size(), 1);
        QVERIFY(nutzer.gezeigt.at(0).startsWith(QStringLiteral("Fax erhalten!|Sie haben mehrere Faxe erhalten.")));

        nutzer.antworten = {true};
        pruefung.Oeffnen(1, b);
        QCOMPARE(pruefung.NR, QStringLiteral("1"));
        QCOMPARE(geschlossen.size(), 1);
        QCOMPARE(nutzer.belegdialoge, QList<bool>{true});
        QCOMPARE(w.registrierungen().size(), 1);
        QCOMPARE(w.registrierungen().at(0).at(3), QStringLiteral("J|imageABC1|tif|J"));
        QVERIFY(!ungelesen(b));
        QVERIFY(ungelesen(a));
        QCOMPARE(listen.size(), 2);
        QCOMPARE(listen.at(1).size(), 1);
        QCOMPARE(listen.at(1).at(0).id, qint64(a));
        QCOMPARE(gezeigt.size(), 2);
        QCOMPARE(nutzer.gezeigt.size(), 2); // no second announcement
    }

    // Edit mode: every fax is listed, read or not, nothing announced; No
    // keeps the list open, Yes hands the fax over and leaves it unread.
    void editModeHandsOver()
    {
        const qint32 gelesen = w.empfangen(QStringLiteral("A"));
        faxclient::Spool(w.spool).aendern(FaxWeltKern::Nutzer, faxclient::Ordner::Eingang, gelesen,
                                          [](faxclient::NachrichtDaten &n, const QString &) { n.unread = false; });
        const qint32 neu = w.empfangen(QStringLiteral("B"));
        FaxPruefung::Empfangspruefung pruefung(nutzer);
        pruefung.ZurBearbeitung = true;
        QSignalSpy liste(&pruefung, &FaxPruefung::Empfangspruefung::ListeFuellen);
        QSignalSpy gezeigt(&pruefung, &FaxPruefung::Empfangspruefung::ListeZeigen);
        QSignalSpy geschlossen(&pruefung, &FaxPruefung::Empfangspruefung::ListeSchliessen);
        bool intern = false;
        pruefung.Ausfuehren(intern);
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste.at(0).at(0).value<QList<EmpfangsZeile>>().size(), 2);
        QCOMPARE(gezeigt.size(), 0);
        QVERIFY(nutzer.gezeigt.isEmpty());
        QVERIFY(w.protokoll().filter(QStringLiteral("GetRecivedMessgeses")).isEmpty());

        pruefung.Oeffnen(1, neu);
        QCOMPARE(geschlossen.size(), 0);
        nutzer.antworten = {true};
        pruefung.Oeffnen(1, neu);
        QCOMPARE(geschlossen.size(), 1);
        QCOMPARE(nutzer.gezeigt.last(),
                 QStringLiteral("Übernahmen zur Bearbeitung|Soll diese Dokument zur bearbeitung übernommern werden?"));
        QCOMPARE(pruefung.NR, QStringLiteral("1"));
        QVERIFY(QFile::exists(runtime::PfadVerbinden(pruefung.Arbeitsverzeichnis(), QStringLiteral("imageABC1"))));
        QVERIFY(ungelesen(neu));
    }

    // A fax that is gone from the server when it is opened: told and logged.
    void openingMissingFaxIsTold()
    {
        FaxPruefung::Empfangspruefung pruefung(nutzer);
        pruefung.Oeffnen(0, 4711);
        QCOMPARE(nutzer.gezeigt.size(), 1);
        QVERIFY(nutzer.gezeigt.at(0).startsWith(
            QStringLiteral("Empfangene Dokumente|Das Fax konnte nicht geöffnet werden.\r\nFehler #")));
        QVERIFY(!w.protokoll().filter(QStringLiteral("frmFaxHintergrund.lstMsgs_DblClick;Fehler")).isEmpty());
    }
};

VELMARISK_TEST_KERN_MAIN_MIT(TstFaxablauf, QGuiApplication)
#include "tst_faxablauf.moc"
