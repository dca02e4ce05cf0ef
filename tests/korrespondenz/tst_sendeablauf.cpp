// The send workflow without a widget (a QCoreApplication): a window of data,
// the user as a script, the demo database, the fax server spool and the
// SMTP test server. The completeness check, each kind's road through the
// send button, the hand-over and its hold-back, and the error paths.
#include "TestMainKern.h"
#include "Testdienste.h"
#include "Testwelt.h"

#include "SmtpTestServer.h"
#include "korrespondenz/Sendeablauf.h"
#include "korrespondenz/Sendefenster.h"
#include "runtime/Laufzeitfehler.h"
#include "runtime/Uhr.h"
#include "session/UebergabeAusgang.h"
#include "zip/Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>

using korrespondenz::Sendeablauf;

namespace {

// Fixed moment the checks derive their numbers from: user ABC plus 2003-04-15 09:05:07 gives the
// voucher number ABC20030415090507, and a fax id starts with 20030415.
const QDateTime kJetzt(QDate(2003, 4, 15), QTime(9, 5, 7));
// Log prefix of the hand-over step. Success is checked by appending "Übergabe abgeschlossen"; a
// failure by chopped(1) dropping the trailing '|' and appending " Fehler|Druckerfehler".
const QString kUebergabe =
    QStringLiteral("fmstart.\u00dcbergabeZumDokumentRenderingF\u00fcrArchiv|\u00dcbergabe zum Archivsystem|");

// Yields an empty array when the file cannot be opened, so a missing file simply compares unequal
// to the expected content.
QByteArray lesen(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window as data: its boxes, the editor's text, the pages of an image
// document (their files in the folder given), and what was done to it.
struct Datenfenster : korrespondenz::Sendefenster {
    // Per-test folder of the page files; Seitendatei(n) names "<ordner>/seiteN" in it.
    QString ordner;
    // True is the rich-text mode with one page; false is an image document of `seiten` pages.
    bool normal = true;
    QString betreff = QStringLiteral("Angebot Zement");
    QString konto = QStringLiteral("10001");
    // "Anrede : Name : Nummer"; the checks expect " Max Müller ", the middle piece with its
    // spaces, as the recipient name.
    QString kontakt = QStringLiteral("Herr : Max M\u00fcller : 0511 4711");
    QString faxname = QStringLiteral("M\u00fcller Bau GmbH");
    // Written with separators; the fax test expects it dialled as "05114711".
    QString faxnummer = QStringLiteral("0511/47-11");
    QString email;
    QString text = QStringLiteral("Sehr geehrte Damen und Herren,\r\nANGEBOTSTEXT f\u00fcr Zement");
    // Appears in the fax record as suchbegriff MUELLER, linkbelart AU, linkbelnr 4711, linkbeldat
    // "150403" (dots gone) and baust 12.
    korrespondenz::Belegverknuepfung verknuepfung{QStringLiteral("MUELLER"), QStringLiteral("AU"),
                                                  QStringLiteral("4711"), QStringLiteral("15.04.03"),
                                                  QStringLiteral("12")};
    // Page count, the page the user selected and the page currently shown; SeiteZeigen moves
    // `gezeigt`.
    int seiten = 0;
    int ausgewaehlt = 0;
    int gezeigt = 0;
    // False makes SeiteSpeichern fail without writing, the "Seite nicht geschrieben" case.
    bool speichernGeht = true;
    // True makes Drucken throw after logging, the druckFehler case.
    bool druckFehler = false;
    // Lets a test change the world between the link question and the actual send.
    std::function<void()> beiVerknuepfung; // what happens while the user fills in the link
    // Ordered record of what the workflow did to the window, compared entry by entry.
    QStringList getan;

    bool NormalModus() const override { return normal; }
    QString Betreff() const override { return betreff; }
    QString Konto() const override { return konto; }
    QString Kontakt() const override { return kontakt; }
    QString Faxname() const override { return faxname; }
    QString Faxnummer() const override { return faxnummer; }
    QString EMail() const override { return email; }
    QString Benutzer() const override { return QStringLiteral("ABC"); }
    // The fax test expects the sent body to equal exactly this wrapping of `text`.
    QString Rtf() override { return QStringLiteral("{\\rtf1 ") + text + QLatin1Char('}'); }
    QString Text() const override { return text; }
    void BriefkopfEinfuegen() override { getan << QStringLiteral("Briefkopf"); }
    void Drucken() override
    {
        getan << QStringLiteral("Drucken");
        if (druckFehler) {
            // Only the text "Druckerfehler" is checked further on, in the box and the log line.
            throw runtime::Laufzeitfehler(482, QStringLiteral("Druckerfehler"));
        }
    }
    // Logs first, so a test can see that the link was asked for even when the hook breaks the
    // send.
    void VerknuepfungErfragen() override
    {
        getan << QStringLiteral("Verkn\u00fcpfung");
        if (beiVerknuepfung) {
            beiVerknuepfung();
        }
    }
    korrespondenz::Belegverknuepfung Verknuepfung() const override { return verknuepfung; }
    int Seitenzahl() const override { return seiten; }
    int AusgewaehlteSeite() const override { return ausgewaehlt; }
    int GezeigteSeite() const override { return gezeigt; }
    void SeiteZeigen(int seite) override
    {
        // Logged so the order of showing and saving pages can be compared.
        getan << QStringLiteral("zeigen %1").arg(seite);
        gezeigt = seite;
    }
    QString Seitendatei(int seite) const override { return ordner + QStringLiteral("/seite%1").arg(seite); }
    // Logs the page shown at call time, not one taken from the file name, so "speichern Seite 3 in
    // seite3" proves page 3 was shown before saving.
    bool SeiteSpeichern(const QString &datei) override
    {
        getan << QStringLiteral("speichern Seite %1 in ").arg(gezeigt) + QFileInfo(datei).fileName();
        if (!speichernGeht) {
            return false;
        }
        QFile f(datei);
        return f.open(QIODevice::WriteOnly) && f.write("Seite") > 0;
    }
    // Writes "NTF <anzahl>", so the page count can be read back: "NTF 4" for four pages, "NTF 1"
    // in rich-text mode.
    bool DokumentSpeichern(const QString &datei, qint16 anzahl) override
    {
        getan << QStringLiteral("Dokument %1").arg(anzahl);
        QFile f(datei);
        return f.open(QIODevice::WriteOnly) && f.write("NTF " + QByteArray::number(anzahl)) > 0;
    }
};

} // namespace

// Each test builds a fresh window, workflow and fixed clock in init on the world set up once, and
// cleanup releases the workflow and clock and checks the hourglass closed.
class TstSendeablauf : public QObject
{
    Q_OBJECT
    Testwelt welt;
    // Held by pointer so init can replace them; cleanup resets `ablauf`, built on *fenster, before
    // the next init replaces the window.
    std::unique_ptr<Datenfenster> fenster;
    std::unique_ptr<Sendeablauf> ablauf;
    // Exists while a test runs; the checks expect kJetzt in the numbers derived from the time.
    std::unique_ptr<runtime::FesteUhr> uhr;
    // Created by the first mail test and kept for the rest, mailFehler reuses it.
    std::unique_ptr<SmtpTestServer> smtp;

    Skriptnutzer &nutzer() { return welt.nutzer; }
    // Paths inside the document folder that vorbereiten sets as ParDirPdfFile.
    QString ntf() const { return welt.pfad(QStringLiteral("dokumente/ABC.ntf")); }
    QString zip() const { return welt.pfad(QStringLiteral("dokumente/ABC.zip")); }
    QList<QSqlRecord> auftraege() { return welt.zeilen(QStringLiteral("ftl_rtfdrucken")); }
    QList<QSqlRecord> faxsaetze() { return welt.zeilen(QStringLiteral("ftl_faxe")); }
    // Columns p1..p8 of a registration row in order; checks read index 1 (p2), for example
    // "FX|<faxid>|1".
    QStringList registrierung(const QSqlRecord &r)
    {
        QStringList p;
        for (int i = 1; i <= 8; ++i) {
            p << r.value(QStringLiteral("p%1").arg(i)).toString();
        }
        return p;
    }
    QList<QSqlRecord> registrierungen() { return welt.zeilen(QStringLiteral("ar_dokumente")); }
    // Hand-overs held back for this session's connection, company and personnel code.
    QList<globalVelmarisk::ZurueckgestellteUebergabe> zurueckgestellt()
    {
        const auto &s = cacheapi::Sitzungsdaten();
        return globalVelmarisk::UebergabeAusgang().eintraege(s.Verbindung, s.Firma, s.Personalcode);
    }
    // Messages in the spool of the server and user that einrichten created.
    QList<faxclient::NachrichtDaten> gesendeteFaxe()
    {
        return faxserver::Auflisten(QStringLiteral("FAXSRV01"), QStringLiteral("testnutzer"), nullptr);
    }
    // The zip file holds exactly the document file as written.
    void pruefeZip(const QByteArray &dokument)
    {
        // After zipping, the document file must be gone and the archive must hold only it, byte
        // for byte.
        QVERIFY(!QFile::exists(ntf()));
        QCOMPARE(ziparchiv::Eintraege(zip()), QStringList{QStringLiteral("ABC.ntf")});
        QCOMPARE(ziparchiv::Eintrag(zip(), QStringLiteral("ABC.ntf")), dokument);
    }
    // An image document of `anzahl` pages with page files for those given.
    void bilddokument(int anzahl, const QList<int> &mitDatei, int zeigen, int ausgewaehlt)
    {
        fenster->normal = false;
        fenster->seiten = anzahl;
        fenster->gezeigt = zeigen;
        fenster->ausgewaehlt = ausgewaehlt;
        for (int n : mitDatei) {
            QFile f(fenster->Seitendatei(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

private slots:
    // Built once for every test; on failure the reason shows which step of the log-on went wrong.
    void initTestCase()
    {
        QString grund;
        QVERIFY2(welt.einrichten(grund), qPrintable(grund));
    }
    void cleanupTestCase()
    {
        // The workflow goes before the world is torn down.
        ablauf.reset();
        welt.beenden();
    }
    void init()
    {
        welt.vorbereiten();
        // Every test starts logged on to the fax server; faxOhneFaxserver drops the session
        // itself.
        QVERIFY(globalVelmarisk::FaxSitzung);
        fenster = std::make_unique<Datenfenster>();
        // Named by test function, so data rows share one folder; clearing it first keeps page
        // files of an earlier row or run from counting as saved.
        fenster->ordner = welt.pfad(QStringLiteral("seiten/") + QTest::currentTestFunction());
        QDir(fenster->ordner).removeRecursively();
        QDir().mkpath(fenster->ordner);
        ablauf = std::make_unique<Sendeablauf>(*fenster, nutzer());
        uhr = std::make_unique<runtime::FesteUhr>(kJetzt);
        // Removed so the existence checks see only what this test wrote.
        QFile::remove(zip());
        QFile::remove(ntf());
    }
    void cleanup()
    {
        ablauf.reset();
        uhr.reset();
        // Each hourglass the workflow turned on must be off again, whether the test succeeded or
        // not.
        QCOMPARE(nutzer().sanduhr, 0);
    }

    // ------------------------------------------------------------ completeness

    // Rich-text mode: page file and document file, then the subject.
    void vollstaendigImRichtextModus_data()
    {
        QTest::addColumn<QString>("betreff");
        QTest::addColumn<bool>("speichernGeht");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("gezeigt");
        QTest::addColumn<QStringList>("getan");
        // Both files are written by the check, page 0 from the shown page and then the one-page
        // document.
        QTest::newRow("alles da") << "Angebot" << true << true << QStringList{}
                                  << QStringList{"speichern Seite 0 in seite0", "Dokument 1"};
        // The files are still written; only then is the missing subject reported.
        QTest::newRow("ohne Betreff") << "" << true << false
                                      << QStringList{"Melden!|Fehler!|Es wurde kein Betreff eingegeben"}
                                      << QStringList{"speichern Seite 0 in seite0", "Dokument 1"};
        // The saving procedure told the user; nothing more is asked or written.
        QTest::newRow("Seite nicht geschrieben")
            << "Angebot" << false << false << QStringList{} << QStringList{"speichern Seite 0 in seite0"};
    }
    // Besides the result, the document file exists exactly when the page could be written, and the
    // log line appears once only on failure.
    void vollstaendigImRichtextModus()
    {
        QFETCH(QString, betreff);
        QFETCH(bool, speichernGeht);
        QFETCH(bool, ok);
        QFETCH(QStringList, gezeigt);
        QFETCH(QStringList, getan);
        fenster->betreff = betreff;
        fenster->speichernGeht = speichernGeht;
        QCOMPARE(ablauf->VollstaendigAusgefuellt(), ok);
        QCOMPARE(nutzer().gezeigt, gezeigt);
        QCOMPARE(fenster->getan, getan);
        QCOMPARE(QFile::exists(ntf()), speichernGeht);
        QCOMPARE(protokollZeilen().filter(QStringLiteral("Datei nicht geschrieben, nichts gesendet")).size(),
                 speichernGeht ? 0 : 1);
    }

    // Image document: the cover page and every unedited page are asked for,
    // saved from their own page and the selected page is shown again.
    void vollstaendigAlsBilddokument()
    {
        // Trace: cover page 0 missing → asked, shown, saved, page 3 shown again; page 1 → asked,
        // shown, saved, back to 3; page 2 has a file; page 3 → asked, shown, saved, shown; then
        // four pages written. Three questions use the three answers.
        bilddokument(4, {2}, 3, 3);
        nutzer().antworten = {true, true, true};
        QVERIFY(ablauf->VollstaendigAusgefuellt());
        QCOMPARE(nutzer().gezeigt,
                 (QStringList{"Fragen||Achtung: Deckblatt wurde noch nicht gespeichert.\r\nSpeichern ?",
                              "Fragen||Achtung: Seite 1 wurde noch nicht bearbeitet.\r\nWeiter?",
                              "Fragen||Achtung: Seite 3 wurde noch nicht bearbeitet.\r\nWeiter?"}));
        QCOMPARE(fenster->getan,
                 (QStringList{"zeigen 0", "speichern Seite 0 in seite0", "zeigen 3", "zeigen 1",
                              "speichern Seite 1 in seite1", "zeigen 3", "zeigen 3", "speichern Seite 3 in seite3",
                              "zeigen 3", "Dokument 4"}));
        for (int n = 0; n < 4; ++n) {
            QVERIFY(QFile::exists(fenster->Seitendatei(n)));
        }
        // Four pages give "NTF 4".
        QCOMPARE(lesen(ntf()), QByteArray("NTF 4"));
    }

    // "Nein" to either question: nothing more is saved, nothing is sent.
    void bilddokumentAbgelehnt_data()
    {
        QTest::addColumn<QList<int>>("mitDatei");
        QTest::addColumn<QStringList>("getan");
        // No file at all: the cover question is the one answered with "Nein", nothing is shown or
        // saved.
        QTest::newRow("Deckblatt") << QList<int>{} << QStringList{};
        // Pages 0 and 1 exist: page 2 is shown for its question and, refused, not saved.
        QTest::newRow("Seite 2") << QList<int>{0, 1} << QStringList{"zeigen 2"};
    }
    void bilddokumentAbgelehnt()
    {
        QFETCH(QList<int>, mitDatei);
        QFETCH(QStringList, getan);
        bilddokument(3, mitDatei, 0, 0);
        nutzer().antworten = {false};
        // Without a subject, going on would show a second box, so a single box proves the workflow
        // stopped at the refusal.
        fenster->betreff.clear();
        Werte().Versandart = 2;
        ablauf->Senden();
        QCOMPARE(fenster->getan, getan);
        QCOMPARE(nutzer().gezeigt.size(), 1);
        QVERIFY(!QFile::exists(ntf()));
        QVERIFY(!QFile::exists(zip()));
    }

    // ------------------------------------------------------------ fax

    void faxAnDenFaxserver()
    {
        // Kind 0 is fax, 1 a letter and 2 mail in these tests.
        Werte().Versandart = 0;
        nutzer().antworten = {true};
        const int auftraegeVorher = auftraege().size();
        const int regVorher = registrierungen().size();
        const int faxeVorher = gesendeteFaxe().size();
        ablauf->Senden();
        QCOMPARE(nutzer().gezeigt, QStringList{"Fragen|Fax Senden|Fax Senden?"});
        // vorbereiten clears this flag, so it was set by this send.
        QVERIFY(globalVelmarisk::FaxPruefungOffen);
        QVERIFY(fenster->getan.contains(QStringLiteral("Verkn\u00fcpfung")));

        const auto faxe = gesendeteFaxe();
        QCOMPARE(faxe.size(), faxeVorher + 1);
        const auto &n = faxe.last();
        QCOMPARE(n.subject, QStringLiteral("Angebot Zement"));
        QCOMPARE(n.body, fenster->Rtf());
        QCOMPARE(n.recipients.size(), 1);
        QCOMPARE(n.recipients[0].name, QStringLiteral(" Max M\u00fcller "));
        QCOMPARE(n.recipients[0].name2, QStringLiteral("M\u00fcller Bau GmbH"));
        QCOMPARE(n.recipients[0].faxNumber, QStringLiteral("05114711"));

        // Date of kJetzt followed by the server's message id, e.g. id 7 gives "200304157".
        const QString faxid = QStringLiteral("20030415") + QString::number(n.id);
        const QSqlRecord s = faxsaetze().last();
        QStringList werte;
        for (const char *f : {"faxid", "pers", "kkr", "konto", "suchbegriff", "text", "linkbelart", "linkbelnr",
                              "linkbeldat", "baust"}) {
            werte << s.value(QLatin1String(f)).toString();
        }
        // The voucher date "15.04.03" is stored without dots.
        QCOMPARE(werte,
                 (QStringList{faxid, "ABC", "K", "10001", "MUELLER", "Angebot Zement", "AU", "4711", "150403", "12"}));
        // Zip file and registration, no rendering job.
        pruefeZip("NTF 1");
        QCOMPARE(auftraege().size(), auftraegeVorher);
        QCOMPARE(registrierungen().size(), regVorher + 1);
        // A fax registers under kind FX with its fax id.
        QCOMPARE(registrierung(registrierungen().last()).value(1), "FX|" + faxid + "|1");
        QVERIFY(protokollZeilen().contains(kUebergabe + QStringLiteral("\u00dcbergabe abgeschlossen")));
    }

    // A missing number is asked for and dialled as typed.
    void faxOhneNummer()
    {
        Werte().Versandart = 0;
        // "0" counts as no number, so the user is asked for one.
        fenster->faxnummer = QStringLiteral("0");
        nutzer().antworten = {true};
        nutzer().eingaben = {QStringLiteral("0711 99")};
        const int vorher = gesendeteFaxe().size();
        ablauf->Senden();
        QCOMPARE(nutzer().gezeigt,
                 (QStringList{"Fragen|Fax Senden|Fax Senden?",
                              "Eingeben|Faxnummer eingeben.|ACHTUNG: Es wurde keine Faxnummer "
                              "eingegeben."}));
        QCOMPARE(gesendeteFaxe().size(), vorher + 1);
        // The typed number is taken with its space, not turned into the dial form.
        QCOMPARE(gesendeteFaxe().last().recipients.value(0).faxNumber, QStringLiteral("0711 99"));
    }

    // Without a fax session nothing is sent or handed over; the document stays.
    void faxOhneFaxserver()
    {
        globalVelmarisk::FaxSitzung.reset();
        Werte().Versandart = 0;
        nutzer().antworten = {true};
        const int reg = registrierungen().size();
        ablauf->Senden();
        // The send question and then the unreachable box.
        QCOMPARE(nutzer().gezeigt.size(), 2);
        QVERIFY(nutzer().gezeigt.last().startsWith(
            QStringLiteral("Melden!|Fax Senden|Der Faxserver ist nicht erreichbar")));
        // The document file stays, no archive or registration is made and the link is never asked.
        QVERIFY(QFile::exists(ntf()));
        QVERIFY(!QFile::exists(zip()));
        QCOMPARE(registrierungen().size(), reg);
        QVERIFY(!fenster->getan.contains(QStringLiteral("Verkn\u00fcpfung")));
    }

    // The server refuses the message: the box, no fax record, handed over as failed.
    void faxVomServerAbgelehnt()
    {
        Werte().Versandart = 0;
        nutzer().antworten = {true};
        // The server's work folder turns into a file while the user fills
        // in the voucher link: the server cannot take the message.
        const QString arbeit = welt.pfad(QStringLiteral("spool/FAXSRV01/tmp"));
        fenster->beiVerknuepfung = [&] {
            QVERIFY(QDir(arbeit).removeRecursively());
            QFile f(arbeit);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        const int saetze = faxsaetze().size();
        const int reg = registrierungen().size();
        ablauf->Senden();
        // Back to a folder so later tests can send again.
        QVERIFY(QFile::remove(arbeit));
        QVERIFY(QDir().mkpath(arbeit));
        QCOMPARE(nutzer().gezeigt.size(), 2);
        QVERIFY2(nutzer().gezeigt.last().startsWith(QStringLiteral("Melden!||Fehler #-2147217148 Beschreibung: ")),
                 qPrintable(nutzer().gezeigt.last()));
        QCOMPARE(faxsaetze().size(), saetze);
        pruefeZip("NTF 1");
        QCOMPARE(registrierungen().size(), reg + 1);
        // The registration still happens, with the date of kJetzt followed by 0 as id and 3 as the
        // last field where a sent fax has 1.
        QCOMPARE(registrierung(registrierungen().last()).value(1), QStringLiteral("FX|200304150|3"));
    }

    // ------------------------------------------------------------ letter and hand-over

    // A letter: head, question, print, then zip file, job and registration.
    void briefDruckenUndUebergeben()
    {
        Werte().Versandart = 1;
        nutzer().antworten = {true};
        const int jobs = auftraege().size();
        const int reg = registrierungen().size();
        ablauf->Senden();
        QCOMPARE(nutzer().gezeigt.size(), 1);
        QVERIFY(nutzer().gezeigt.first().startsWith(QStringLiteral("Fragen|Brief Drucken|Wollen Sie den Brief")));
        // Page and document are saved by the completeness check before the letterhead is inserted
        // and printed.
        QCOMPARE(fenster->getan, (QStringList{"speichern Seite 0 in seite0", "Dokument 1", "Briefkopf", "Drucken"}));
        pruefeZip("NTF 1");
        QCOMPARE(auftraege().size(), jobs + 1);
        const QSqlRecord a = auftraege().last();
        QCOMPARE(a.value("belegart").toString(), QStringLiteral("BR"));
        // User ABC followed by kJetzt as digits.
        QCOMPARE(a.value("belegnummer").toString(), QStringLiteral("ABC20030415090507"));
        QCOMPARE(a.value("empfaenger_name").toString(), QStringLiteral(" Max M\u00fcller "));
        // A letter has no recipient number; a mail stores its address there.
        QCOMPARE(a.value("empfaenger_nummer").toString(), QString());
        QCOMPARE(registrierungen().size(), reg + 1);
        QCOMPARE(registrierung(registrierungen().last()).value(1), QStringLiteral("BR|ABC20030415090507|1"));
    }

    // Printing fails: the box names the step, nothing is handed over.
    void druckFehler()
    {
        Werte().Versandart = 1;
        fenster->druckFehler = true;
        nutzer().antworten = {true};
        const int jobs = auftraege().size();
        ablauf->Senden();
        QCOMPARE(nutzer().gezeigt.last(),
                 QStringLiteral("Melden!|Fehler!|\u00dcbergabe zum Archivsystem ist fehlgeschlagen:\r\nDruckerfehler"));
        QCOMPARE(auftraege().size(), jobs);
        // Printing failed before the hand-over, so the document file was not zipped away.
        QVERIFY(QFile::exists(ntf()));
        // kUebergabe without its trailing '|' plus " Fehler|Druckerfehler".
        QVERIFY(protokollZeilen().contains(kUebergabe.chopped(1) + QStringLiteral(" Fehler|Druckerfehler")));
    }

    // A zip file that cannot be written holds the piece back with its job
    // and registration; the next hand-over delivers it first.
    void zipfehlerHaeltZurueckUndLiefertNach()
    {
        Werte().Versandart = 2;
        fenster->normal = false;
        fenster->seiten = 1;
        // The single page already has a file, so no page question comes up.
        QVERIFY(QFile(fenster->Seitendatei(0)).open(QIODevice::WriteOnly));
        nutzer().antworten = {true};
        // A folder at the archive's path keeps the zip file from being written.
        QVERIFY(QDir().mkpath(zip()));
        const int jobs = auftraege().size();
        const int reg = registrierungen().size();
        ablauf->Senden();
        QCOMPARE(nutzer().gezeigt.last(), QStringLiteral("Melden!|Zippfehler|Fehler beim Zipfile erstellen"));
        QCOMPARE(auftraege().size(), jobs);
        QCOMPARE(registrierungen().size(), reg);
        // The document file is gone from the folder yet kept by the held entry, which still reads
        // "NTF 1".
        QVERIFY(!QFile::exists(ntf()));
        const auto gehalten = zurueckgestellt();
        QCOMPARE(gehalten.size(), 1);
        QCOMPARE(lesen(gehalten.first().dokument), QByteArray("NTF 1"));
        QVERIFY(gehalten.first().auftrag);
        QVERIFY(gehalten.first().registrierung);

        // The folder is gone: the held piece goes out first, then this one.
        QVERIFY(QDir(zip()).removeRecursively());
        // Writes a new document file for the second hand-over.
        QVERIFY(ablauf->VollstaendigAusgefuellt());
        // A number one second later than the held piece, so the two registrations can be told
        // apart.
        ablauf->Uebergabe(QStringLiteral("ABC20030415090508"), false, false);
        QVERIFY(zurueckgestellt().isEmpty());
        QCOMPARE(auftraege().size(), jobs + 2);
        QCOMPARE(registrierungen().size(), reg + 2);
        // The held piece (…507) is registered before the new one (…508).
        QCOMPARE(registrierung(registrierungen().at(reg)).value(1), QStringLiteral("EM|ABC20030415090507|1"));
        QCOMPARE(registrierung(registrierungen().at(reg + 1)).value(1), QStringLiteral("EM|ABC20030415090508|1"));
        pruefeZip("NTF 1");
    }

    // ------------------------------------------------------------ mail

    void mailSendenUndUebergeben()
    {
        smtp = std::make_unique<SmtpTestServer>();
        if (!smtp->grund().isEmpty()) {
            // Without the test server the test cannot run and is reported as such.
            VELMARISK_DIENST_FEHLT(smtp->grund());
        }
        Werte().Versandart = 2;
        Werte().ParMailServer = QStringLiteral("127.0.0.1");
        // The filing port accepts mail; fehlerPort is the one that refuses.
        Werte().ParMailSPort = smtp->ablagePort();
        // A unique address lets nachrichtAn find this test's message among earlier ones.
        fenster->email = SmtpTestServer::eindeutigerEmpfaenger(QStringLiteral("kunde"));
        nutzer().antworten = {true, true};
        const int jobs = auftraege().size();
        ablauf->Senden();
        QCOMPARE(nutzer().gezeigt,
                 (QStringList{"Fragen|Mail schicken|Wollen Sie das E-Mail abschicken?\r\nHinweis: Formatierungen "
                              "gehen verloren!",
                              "Fragen||Wollen Sie die Nachricht senden?"}));
        const auto n = smtp->nachrichtAn(fenster->email);
        QVERIFY(!n.eml.isEmpty());
        QCOMPARE(n.empfaenger, QStringList{fenster->email});
        QVERIFY(n.eml.contains("Angebot Zement"));
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmstart.Smtp1_progress|Nachricht senden|eledigt")));
        // No SMTP error remains after a successful send.
        QVERIFY(ablauf->SmtpFehlerText.isEmpty());
        pruefeZip("NTF 1");
        QCOMPARE(auftraege().size(), jobs + 1);
        // For mail the recipient number holds the address.
        QCOMPARE(auftraege().last().value("empfaenger_nummer").toString(), fenster->email);
    }

    // Every failure: the box of its kind, no hand-over.
    void mailFehler_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("fehlerServer");
        QTest::addColumn<int>("fragen");
        QTest::addColumn<QString>("box");
        // `fragen` counts the questions before the failure box: the server refusal comes after
        // both questions, the invalid and the empty address after only the first.
        QTest::newRow("vom Server abgelehnt")
            << "abgelehnt" << true << 2 << "Melden||Fehler Mailerstellung : #550 5.1.1 Empfaenger unbekannt";
        QTest::newRow("Adresse mit Zeilenumbruch") << "kunde@example.com\r\nBcc: opfer@example.com" << false << 1
                                                   << "Melden||Smtp Fehler : #Die E-Mail-Adresse";
        QTest::newRow("leere Adresse") << "" << false << 1 << "Melden||Smtp Fehler : #Es ist keine E-Mail-Adresse";
    }
    void mailFehler()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, fehlerServer);
        QFETCH(int, fragen);
        QFETCH(QString, box);
        // Reuses the server of an earlier test if there is one.
        if (!smtp) {
            smtp = std::make_unique<SmtpTestServer>();
        }
        if (!smtp->grund().isEmpty()) {
            VELMARISK_DIENST_FEHLT(smtp->grund());
        }
        Werte().Versandart = 2;
        Werte().ParMailServer = QStringLiteral("127.0.0.1");
        Werte().ParMailSPort = fehlerServer ? smtp->fehlerPort() : smtp->ablagePort();
        // Only the refusal row gets a unique address; the other rows send the address exactly as
        // given.
        fenster->email = adresse == u"abgelehnt" ? SmtpTestServer::eindeutigerEmpfaenger(adresse) : adresse;
        nutzer().antworten = {true, true};
        const int jobs = auftraege().size();
        ablauf->Senden();
        // The questions plus the one failure box.
        QCOMPARE(nutzer().gezeigt.size(), fragen + 1);
        QVERIFY2(nutzer().gezeigt.last().startsWith(box), qPrintable(nutzer().gezeigt.last()));
        // After the box no SMTP error text is left over.
        QVERIFY(ablauf->SmtpFehlerText.isEmpty());
        QCOMPARE(auftraege().size(), jobs);
        QVERIFY(!QFile::exists(zip()));
        // No hand-over: no archive, the document file stays.
        QVERIFY(QFile::exists(ntf()));
    }

private:
    // The global program values, reset by vorbereiten before each test.
    static globalVelmarisk::Programmwerte &Werte() { return globalVelmarisk::Werte(); }
};

VELMARISK_TEST_KERN_MAIN(TstSendeablauf)
#include "tst_sendeablauf.moc"
