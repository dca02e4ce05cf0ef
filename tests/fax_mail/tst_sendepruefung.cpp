// The send check and the re-send against a fax server spool and the demo
// database: which records are settled, what the user is asked, what goes to
// the archive, and what a re-send puts on the server.

#include "FaxWelt.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "fax_mail/FaxPruefung.h"
#include "fax_mail_forms/frmFaxHintergrund.h"
#include "runtime/Uhr.h"

#include <QTimer>

using runtime::vbNo;
using runtime::vbYes;

namespace {
// Prefix of the identifiers built below. An identifier is eight date characters followed by the
// message number, so heute followed by 42 names message 42.
const QString heute = QStringLiteral("20261216");

// Writes inhalt to pfad and returns pfad, so a test can create a file and name it in one
// expression.
QString datei(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(inhalt);
    return pfad;
}
} // namespace

// All tests share one FaxWelt and one mail timer, and each test gets a fresh spool with the mark
// set. A test files records in the demo database, runs the send check through the background form,
// then reads back records, registrations, the log and the dialogs.
class TstSendepruefung : public QObject
{
    Q_OBJECT
    FaxWelt w;
    // Handed to the fax window in initTestCase; most tests check it is active again after the
    // check.
    QTimer mailTimer;
    // Numbers the spools, so each test runs against a new spool directory: spool1, spool2 and so
    // on.
    int server = 0;

    void pruefen() { frmFaxHintergrundForm().Sendeueberpruefung(); }

private slots:
    void initTestCase()
    {
        // Needs PostgreSQL for the demo database; when einrichten returns false,
        // VELMARISK_DIENST_FEHLT is called with this message.
        if (!w.einrichten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("PostgreSQL ist auf diesem Rechner nicht installiert"));
        }
        // Wires the mail timer into the fax window once for all tests.
        FaxFensterEinrichten(nullptr, &mailTimer);
    }
    void cleanupTestCase() { w.beenden(); }
    void init()
    {
        // A new spool per test keeps the messages and job states of one test out of the next.
        w.neuerFaxserver(QStringLiteral("spool%1").arg(++server));
        // Each test starts with the mark set and the timer running, so a check can be seen to
        // clear the mark or to leave the timer on.
        globalVelmarisk::FaxPruefungOffen = true;
        mailTimer.start(60000);
    }

    // The first eight characters are skipped, and the number is read from the digits after them up
    // to the first non-digit. Digits then a letter give 12, exactly eight characters give 0, and
    // fewer than eight give no number.
    void messageNumberFromFaxIdentifier_data()
    {
        QTest::addColumn<QString>("faxid");
        QTest::addColumn<qint64>("nummer"); // -1: none
        QTest::newRow("date and number") << "2026121642" << qint64(42);
        QTest::newRow("leading zeros") << "20261216007" << qint64(7);
        QTest::newRow("eight characters only") << "20261216" << qint64(0);
        QTest::newRow("digits up to a letter") << "2026121612x3" << qint64(12);
        QTest::newRow("too short") << "2026121" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void messageNumberFromFaxIdentifier()
    {
        QFETCH(QString, faxid);
        QFETCH(qint64, nummer);
        const auto n = FaxPruefung::NachrichtenNummer(faxid);
        // value_or(-1) maps an empty result to the row's -1.
        QCOMPARE(n.value_or(-1), nummer);
    }

    // A PFAD_PDF value is mapped below the data folder: the drive letter becomes
    // laufwerk-<letter>, backslashes become slashes and @ becomes _. So i:\fax@zentrale becomes
    // laufwerk-i/fax_zentrale, and an empty value gives the temporary directory.
    void workDirectoryFromParameter_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("verzeichnis"); // below the data folder; "" = the temporary directory
        QTest::newRow("drive path") << "i:\\fax\\work\\"
                                    << "laufwerk-i/fax/work/";
        QTest::newRow("at sign") << "i:\\fax@zentrale"
                                 << "laufwerk-i/fax_zentrale";
        QTest::newRow("empty") << ""
                               << "";
    }
    void workDirectoryFromParameter()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, verzeichnis);
        // Sets the FTL/PFAD_PDF parameter that Arbeitsverzeichnis reads.
        w.sqlBinden(QStringLiteral("UPDATE tl_paranwpar SET parameter = ? WHERE gruppe = 'FTL' AND schluessel = "
                                   "'PFAD_PDF'"),
                    {parameter});
        const QString erwartet = verzeichnis.isEmpty()
            ? runtime::TempVerzeichnis()
            : runtime::PfadVerbinden(runtime::DatenVerzeichnis(), verzeichnis);
        QCOMPARE(FaxPruefung::Arbeitsverzeichnis(), erwartet);
        // Puts back the value the other tests' work directory comes from.
        w.sql(QStringLiteral("UPDATE tl_paranwpar SET parameter = 'i:\\fax\\work\\' WHERE gruppe = 'FTL' AND "
                             "schluessel = 'PFAD_PDF'"));
    }

    // With no open record the check only deletes work files with this user's prefix (ABC) and
    // keeps another's (KMU). It shows no dialog, leaves one row with an empty id in the fax table,
    // and keeps the mark and the timer.
    void noOpenRecordOnlyDeletesWorkFiles()
    {
        QDir().mkpath(w.arbeitsverzeichnis());
        const QString eigene = datei(w.arbeitsverzeichnis() + QStringLiteral("/imageABC_1"), "x");
        const QString fremde = datei(w.arbeitsverzeichnis() + QStringLiteral("/imageKMU_1"), "x");
        ScriptedDialogs dialoge;
        pruefen();
        QCOMPARE(dialoge.shown().size(), 0);
        QVERIFY(!QFile::exists(eigene));
        QVERIFY(QFile::exists(fremde));
        QCOMPARE(frmFaxHintergrundForm().FaxTabelle().size(), 1);
        QVERIFY(frmFaxHintergrundForm().FaxTabelle().first().id.isEmpty());
        QVERIFY(mailTimer.isActive());
        QVERIFY(globalVelmarisk::FaxPruefungOffen);
    }

    // Which records a check settles: only finished jobs whose first
    // recipient is not done. Done, running and unknown messages stay open;
    // a result that reads "still to come" on a finished job is a failure.
    void recordsSettledOnlyForFinishedFailures_data()
    {
        QTest::addColumn<int>("ergebnis"); // 0: left queued, -1: no message
        QTest::addColumn<int>("auftrag");  // job state set afterwards; -1: as the server left it
        QTest::addColumn<bool>("gescheitert");
        QTest::newRow("done") << 1 << -1 << false;
        QTest::newRow("still queued") << 0 << -1 << false;
        QTest::newRow("not on the server") << -1 << -1 << false;
        QTest::newRow("busy") << 9 << -1 << true;
        QTest::newRow("cancelled") << 2 << -1 << true;
        QTest::newRow("no answer") << 34 << -1 << true;
        // Job state 2 set after a queued result: a job cancelled before dialling counts as failed
        // although its recipient still reads 0.
        QTest::newRow("cancelled before dialling") << 0 << 2 << true;
        QTest::newRow("finished, recipient still waiting") << 37 << 3 << true;
        // With job states 7 and 4 the record stays open, even when the recipient's result is busy.
        QTest::newRow("waiting for the remote side") << 0 << 7 << false;
        QTest::newRow("busy, job retrying") << 9 << 4 << false;
    }
    void recordsSettledOnlyForFinishedFailures()
    {
        QFETCH(int, ergebnis);
        QFETCH(int, auftrag);
        QFETCH(bool, gescheitert);
        // Without a message the record names 999, an id this spool never sent.
        const qint32 id = ergebnis < 0 ? 999 : w.senden(QStringLiteral("Angebot Zement"));
        if (ergebnis > 0 || auftrag >= 0) {
            // Rows that rewrite the job state still need a transmission first; with no result of
            // their own they use 2.
            w.uebertragen(id, ergebnis > 0 ? ergebnis : 2);
        }
        if (auftrag >= 0) {
            // Overwrites the job state and the first recipient's status of the sent message in the
            // spool, after the transmission.
            faxclient::Spool(w.spool).aendern(FaxWelt::Nutzer, faxclient::Ordner::Gesendet, id,
                                              [&](faxclient::NachrichtDaten &n, const QString &) {
                                                  n.status = auftrag;
                                                  n.recipients[0].transmissionStatus = ergebnis;
                                              });
        }
        w.faxRecord(heute + QString::number(id));
        ScriptedDialogs dialoge;
        if (gescheitert) {
            // Only a failure asks about a re-send. Answering No leaves the failure to be
            // registered and the record removed.
            dialoge.expectBox(QStringLiteral("Wollen Sie das Fax erneut senden?"), vbNo);
        }
        pruefen();
        // A settled failure removes the record, writes registrations and clears the mark; anything
        // else leaves all three as they were.
        QCOMPARE(w.faxRecords().isEmpty(), gescheitert);
        QCOMPARE(w.registrierungen().isEmpty(), !gescheitert);
        QCOMPARE(globalVelmarisk::FaxPruefungOffen, !gescheitert);
        QVERIFY(mailTimer.isActive());
    }

    void failureQuestionAndRegistrations()
    {
        const QString anhang = datei(w.pfad(QStringLiteral("lieferschein")), "II*\0anhang");
        const qint32 id = w.senden(QStringLiteral("Angebot Zement"), {QStringLiteral("Baustoff Müller")}, {anhang});
        w.uebertragen(id, 9);
        // This sent time reappears as the last two fields of each registration.
        w.zeitSetzen(id, faxclient::Ordner::Gesendet, QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        // The record's identifier carries a .1 suffix, while the registrations use it without the
        // suffix (beleg below).
        w.faxRecord(QStringLiteral("20261215") + QString::number(id) + QStringLiteral(".1"));

        ScriptedDialogs dialoge;
        // expectBox matches a part of the box text, as the full text below shows; No declines the
        // re-send.
        dialoge.expectBox(QStringLiteral("Fehler bei der Faxübermittlung!"), vbNo);
        pruefen();
        const runtime::BoxRecord &box = dialoge.shown().at(0);
        QCOMPARE(box.title, QStringLiteral("Fehler beim Faxsenden!"));
        QCOMPARE(box.buttons, int(runtime::vbYesNo));
        // The text gives the error number and description, the message number, the subject with
        // the customer key K10001, the search term, then the question.
        QCOMPARE(box.text,
                 QStringLiteral("Fehler bei der Faxübermittlung!\nFehler #3\nBeschreibung : Telefon "
                                "Fehler\nNachricht Nr.: %1\nBetreff : Angebot Zement K10001\n"
                                "Suchbegriff : MUELLER\n\nWollen Sie das Fax erneut senden?")
                     .arg(id));

        // Cover page first as the main document, then the attachment.
        const QString beleg = QStringLiteral("20261215") + QString::number(id);
        // Two registrations that differ only in the document field. The cover page is saved as
        // imageABC_C, flagged J as the main document, then the attachment as imageABC_1, flagged
        // N; FX|beleg|3 marks the failed fax.
        const QList<QStringList> erwartet{{"1|K|10001|ABC|B12", "FX|" + beleg + "|3", "MUELLER|Angebot Zement",
                                           "J|imageABC_C|tif|J", " | |0|", "||", "15.12.2026", "14:05:09"},
                                          {"1|K|10001|ABC|B12", "FX|" + beleg + "|3", "MUELLER|Angebot Zement",
                                           "J|imageABC_1|tif|N", "||0|", "||", "15.12.2026", "14:05:09"}};
        QCOMPARE(w.registrierungen(), erwartet);
        QVERIFY(w.protokoll().contains(
            QStringLiteral("frmFaxHintergrung.GetSentMessages;Gesendete Nachricht in Archivsystem übernehmen "
                           "Nachricht 0 von;0")));
        // The saved documents are work files of the check: gone afterwards.
        QVERIFY(QDir(w.arbeitsverzeichnis()).entryList({QStringLiteral("imageABC*")}, QDir::Files).isEmpty());
    }

    // A transmission at exactly midnight has no time in its text.
    void midnightTransmissionRegisteredAtZeroTime()
    {
        const qint32 id = w.senden(QStringLiteral("Nachts"));
        w.uebertragen(id, 9);
        w.zeitSetzen(id, faxclient::Ordner::Gesendet, QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        w.faxRecord(heute + QString::number(id));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Fehler bei der Faxübermittlung!"), vbNo);
        pruefen();
        const auto r = w.registrierungen();
        QCOMPARE(r.size(), 1);
        // At midnight the time field reads 0:0:0, not zero-padded.
        QCOMPARE(r.at(0).mid(6), (QStringList{"15.12.2026", "0:0:0"}));
    }

    void failedMessageWithoutDocumentsIsOnlyReported()
    {
        // No attachments and false as the last argument give a message without documents. The
        // failure is still asked about and the record removed, but nothing is registered.
        const qint32 id = w.senden(QStringLiteral("Leer"), {QStringLiteral("Baustoff Müller")}, {}, false);
        w.uebertragen(id, 3);
        w.faxRecord(heute + QString::number(id));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Fehler bei der Faxübermittlung!"), vbNo);
        pruefen();
        QVERIFY(w.registrierungen().isEmpty());
        QVERIFY(w.faxRecords().isEmpty());
    }

    void attachmentIsMainDocumentWithoutCoverPage()
    {
        // The same file attached twice and no cover page: the first attachment becomes the main
        // document (imageABC_1, J), the second follows as imageABC_2, N.
        const QString anhang = datei(w.pfad(QStringLiteral("plan.tif")), "II*\0plan");
        const qint32 id =
            w.senden(QStringLiteral("Plan"), {QStringLiteral("Baustoff Müller")}, {anhang, anhang}, false);
        w.uebertragen(id, 9);
        w.faxRecord(heute + QString::number(id));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Fehler bei der Faxübermittlung!"), vbNo);
        pruefen();
        const auto r = w.registrierungen();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).at(3), QStringLiteral("J|imageABC_1|tif|J"));
        QCOMPARE(r.at(1).at(3), QStringLiteral("J|imageABC_2|tif|N"));
    }

    // An attachment that cannot be saved is logged and not registered; the
    // cover page that was saved is, as the main document.
    void unsavedAttachmentToldAndNotRegistered()
    {
        const QString anhang = datei(w.pfad(QStringLiteral("lieferschein")), "II*\0anhang");
        const qint32 id = w.senden(QStringLiteral("Angebot Zement"), {QStringLiteral("Baustoff Müller")}, {anhang});
        w.uebertragen(id, 9);
        w.faxRecord(heute + QString::number(id));
        // The path where the check saves the first attachment; a folder there makes that save
        // fail.
        const QString blockiert = runtime::PfadVerbinden(w.arbeitsverzeichnis(), QStringLiteral("imageABC_1"));
        QVERIFY(QDir().mkpath(blockiert)); // a folder where the attachment belongs
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Fehler bei der Faxübermittlung!"), vbNo);
        pruefen();
        // The folder is removed so later tests find no folder in the work directory.
        QVERIFY(QDir(blockiert).removeRecursively());
        const auto r = w.registrierungen();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).at(3), QStringLiteral("J|imageABC_C|tif|J"));
        // The log line names the path that could not be written.
        QVERIFY(!w.protokoll().filter(QStringLiteral("Dokument nicht gespeichert;") + blockiert).isEmpty());
        QVERIFY(w.faxRecords().isEmpty());
    }

    void twoRecordsOneFailingKeepsPendingMark()
    {
        const qint32 gut = w.senden(QStringLiteral("Gut"));
        const qint32 schlecht = w.senden(QStringLiteral("Schlecht"));
        // Result 1 is done and 23 a failure. Only the failed record goes; the done one stays open,
        // LetzteZeile reads 1, and the mark stays set.
        w.uebertragen(gut, 1);
        w.uebertragen(schlecht, 23);
        w.faxRecord(heute + QString::number(gut));
        w.faxRecord(heute + QString::number(schlecht));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Betreff : Angebot Zement"), vbNo);
        pruefen();
        QCOMPARE(w.faxRecords(), QStringList{heute + QString::number(gut)});
        QCOMPARE(frmFaxHintergrundForm().LetzteZeile(), QStringLiteral("1"));
        QVERIFY(globalVelmarisk::FaxPruefungOffen);
    }

    // A short identifier is skipped with a log line; the next record is
    // still checked.
    void shortIdentifierSkippedOthersChecked()
    {
        const qint32 id = w.senden(QStringLiteral("Angebot"));
        w.uebertragen(id, 9);
        // Four characters are fewer than the eight date characters, so this record is skipped with
        // a log line and stays.
        w.faxRecord(QStringLiteral("2026"));
        w.faxRecord(heute + QString::number(id));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Fehler bei der Faxübermittlung!"), vbNo);
        pruefen();
        QCOMPARE(w.faxRecords(), QStringList{QStringLiteral("2026")});
        QVERIFY(w.protokoll().contains(
            QStringLiteral("frmFaxHintergrung.GetSentMessages;Faxkennung zu kurz, Zeile übersprungen;2026")));
    }

    void otherUsersRecordsAreNotRead()
    {
        const qint32 id = w.senden(QStringLiteral("Angebot"));
        w.uebertragen(id, 9);
        // Filed for another user and prefix: the check does not read it, so the record stays and
        // no question is expected.
        w.faxRecord(heute + QString::number(id), QStringLiteral("Fremd"), QStringLiteral("KMU"));
        ScriptedDialogs dialoge;
        pruefen();
        QCOMPARE(w.faxRecords().size(), 1);
    }

    void resendWithAttachmentsAndConfirmedNumber()
    {
        const LaufendeUhr uhr;
        const QString a1 = datei(w.pfad(QStringLiteral("a1.tif")), "II*\0eins");
        const QString a2 = datei(w.pfad(QStringLiteral("a2.pdf")), "%PDF-zwei");
        const qint32 alt = w.senden(QStringLiteral("Angebot Zement"), {QStringLiteral("Baustoff Müller")}, {a1, a2});
        w.uebertragen(alt, 9);
        const QString altId = QStringLiteral("20261215") + QString::number(alt);
        w.faxRecord(altId);

        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Wollen Sie das Fax erneut senden?"), vbYes);
        // Yes to the re-send, then the number box is answered with a new number. The prompt names
        // the old number, which is also the box's default.
        dialoge.expectInput(QStringLiteral("0711999"), QStringLiteral("Bitte Faxnummer bestätigen. Alt:071147110"));
        pruefen();
        QCOMPARE(dialoge.shown().at(1).title, QStringLiteral("Faxnummerbestätigung"));
        QCOMPARE(dialoge.shown().at(1).vorgabe, QStringLiteral("071147110"));

        // Item(1) of the root's subfolders holds the sent messages; after the re-send it has the
        // old message and the new one as Item(2).
        const faxclient::FaxFolder gesendet = globalVelmarisk::FaxSitzung->RootFolder().SubFolders().Item(1);
        const faxclient::FaxMessages alle = gesendet.Messages();
        QCOMPARE(alle.Count(), 2);
        const faxclient::FaxMessage neu = alle.Item(2);
        QCOMPARE(neu.Subject(), QStringLiteral("Angebot Zement"));
        QCOMPARE(neu.Body(), QStringLiteral("{\\rtf1 Sehr geehrte Damen und Herren}"));
        QCOMPARE(neu.Recipients().Item(1).Name(), QStringLiteral("Baustoff Müller"));
        QCOMPARE(neu.Recipients().Item(1).Name2(), QStringLiteral("z.Hd. Herrn Kurz"));
        QCOMPARE(neu.Recipients().Item(1).FaxNumber(), QStringLiteral("0711999"));
        QCOMPARE(neu.Attachments().Count(), 2);
        const QString kopie = w.pfad(QStringLiteral("kopie"));
        // The second attachment saved from the new message must carry the PDF bytes unchanged.
        neu.Attachments().Item(2).SaveToFile(kopie);
        QFile k(kopie);
        QVERIFY(k.open(QIODevice::ReadOnly));
        QCOMPARE(k.readAll(), QByteArray("%PDF-zwei"));

        // The new fax is registered as sent and gets a record of its own; the
        // failed one is registered with status 3 and its record is gone.
        const QString neueId = heute + QString::number(neu.Id());
        QCOMPARE(w.faxRecords(), QStringList{neueId});
        const auto r = w.registrierungen();
        // The first registration is the new fax with status 1, no document name and the old
        // identifier in its fifth field, dated by the running clock. The second is the old fax
        // with status 3.
        QCOMPARE(r.size(), 4);
        QCOMPARE(r.at(0).mid(0, 5),
                 (QStringList{"1|K|10001|ABC|B12", "FX|" + neueId + "|1", "MUELLER|Angebot Zement", "N||tif|J",
                              "FX|" + altId + "||"}));
        QCOMPARE(r.at(0).at(6), QStringLiteral("16.12.2026"));
        QCOMPARE(r.at(1).at(1), "FX|20261215" + QString::number(alt) + "|3");
        // Work files of the old message (oldABC prefix) are gone after the re-send.
        QVERIFY(QDir(w.arbeitsverzeichnis()).entryList({QStringLiteral("oldABC*")}, QDir::Files).isEmpty());
        const QStringList log = w.protokoll();
        // Each step of the re-send must appear in the log under FaxNochmalSenden. The steps are
        // keyed by the old number, and the archive hand-over by the new identifier.
        for (const QString &zeile :
             {QStringLiteral("Texte übernehmen;%1").arg(alt), QStringLiteral("Sendeanforderung;%1").arg(alt),
              QStringLiteral("Sendeanforderung übernommen;%1").arg(alt), QStringLiteral("Archivübergabe;") + neueId,
              QStringLiteral("Archivübergabe;abgeschlossen")}) {
            QVERIFY2(log.contains(QStringLiteral("frmFaxHintergrund.FaxNochmalSenden;") + zeile), qPrintable(zeile));
        }
    }

    void cancelledNumberBoxSendsWithEmptyNumber()
    {
        const LaufendeUhr uhr;
        const qint32 alt = w.senden(QStringLiteral("Angebot"));
        w.uebertragen(alt, 9);
        w.faxRecord(heute + QString::number(alt));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Wollen Sie das Fax erneut senden?"), vbYes);
        // Cancelling the number box gives an empty string, and the re-send still goes out, to an
        // empty number.
        dialoge.expectInput(QString());
        pruefen();
        const faxclient::FaxMessages alle = globalVelmarisk::FaxSitzung->RootFolder().SubFolders().Item(1).Messages();
        QCOMPARE(alle.Count(), 2);
        QCOMPARE(alle.Item(2).Recipients().Item(1).FaxNumber(), QString());
    }

    // The server refuses the new message: the user is told, and nothing is
    // registered as sent or left to check.
    void refusedResendRegistersNothingAsSent()
    {
        const LaufendeUhr uhr;
        const qint32 alt = w.senden(QStringLiteral("Angebot"));
        w.uebertragen(alt, 9);
        w.faxRecord(heute + QString::number(alt));
        // Where the server builds new messages there is now a file.
        QDir(w.spool + QStringLiteral("/tmp")).removeRecursively();
        datei(w.spool + QStringLiteral("/tmp"), "kein Verzeichnis");

        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Wollen Sie das Fax erneut senden?"), vbYes);
        dialoge.expectInput(QStringLiteral("0711999"));
        // The refusal is shown with the fax error number SpoolSchreibfehler, a critical icon and
        // the standard title.
        dialoge.expectBox(QStringLiteral("Fehler #%1 Beschreibung: ").arg(faxclient::Fehler::SpoolSchreibfehler));
        pruefen();
        QCOMPARE(dialoge.shown().at(2).icon, int(runtime::vbCritical));
        QCOMPARE(dialoge.shown().at(2).title, runtime::standardTitel());
        // The old record is removed and only its failure, with status 3, is registered; the
        // refused request is logged once.
        QVERIFY(w.faxRecords().isEmpty());
        const auto r = w.registrierungen();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).at(1), "FX|" + heute + QString::number(alt) + "|3");
        QVERIFY(w.protokoll().filter(QStringLiteral("Sendeanforderung Fehler ") + QString::number(alt)).size() == 1);
        // The timer is on again after a refused re-send too.
        QVERIFY(mailTimer.isActive());
    }

    // A message whose job is still running is left for a later check, and
    // settled once it has failed.
    void messageUnderWaySettledLater()
    {
        const qint32 id = w.senden(QStringLiteral("Angebot"));
        w.faxRecord(heute + QString::number(id));
        {
            ScriptedDialogs dialoge;
            pruefen();
        }
        QCOMPARE(w.faxRecords().size(), 1);
        // Result 21 now counts as a failed transmission, so the next check asks and removes the
        // record.
        w.uebertragen(id, 21);
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Fehler bei der Faxübermittlung!"), vbNo);
        pruefen();
        QVERIFY(w.faxRecords().isEmpty());
    }

    void noFaxServerFolderLogsAndSwitchesTimerOn()
    {
        w.faxRecord(heute + QStringLiteral("1"));
        // With the session logged off the check cannot read the server's folders. It logs that,
        // keeps the record and switches the timer on.
        globalVelmarisk::FaxSitzung->Logoff();
        ScriptedDialogs dialoge;
        pruefen();
        QVERIFY(mailTimer.isActive());
        QVERIFY(!w.protokoll().filter(QStringLiteral("Faxserver nicht lesbar")).isEmpty());
        QCOMPARE(w.faxRecords().size(), 1);
    }
};

VELMARISK_TEST_MAIN(TstSendepruefung)
#include "tst_sendepruefung.moc"
