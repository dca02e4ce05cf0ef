// Sending from the main window against the demo database, the fax server
// spool and (where the test services run) the CUPS PDF queue: faxes, letters
// and image documents with their zip file, rendering job, fax record and
// archive registration, the completeness checks, and the failure paths.
#include "DemoSitzung.h"
#include "Tabellenzeilen.h"
#include "TestMain.h"

#include "DruckTestHilfen.h"
#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "Testbilder.h"
#include "documents/Bilddokument.h"
#include "druck/Druckerdialog.h"
#include "imagingwidgets/Bildliste.h"
#include "lookups/frmMatch.h"
#include "ntf/NtfFormat.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "session/UebergabeAusgang.h"
#include "session_forms/FMPass.h"
#include "settings/Einstellungen.h"
#include "textcontrol/TextControl.h"
#include "widgets/MaskEdit.h"
#include "zip/Zip.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using runtime::vbNo;
using runtime::vbYes;

namespace {

// The fixed moment every test runs at. kNummer is the piece number the tests expect for a piece
// made at that moment: "ABC" followed by year, month, day, hour, minute and second. A piece made
// one minute later gets ABC20030415090607.
const QDateTime kJetzt(QDate(2003, 4, 15), QTime(9, 5, 7));
const QString kNummer = QStringLiteral("ABC20030415090507");

// Returns an empty array when the file cannot be opened, so a missing file compares equal only to
// empty content.
QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A box with exactly this text, icon and title.
ScriptedDialogs::Pruefung box(const QString &text, int icon, const QString &titel)
{
    // All three fields must match exactly. The plain-string expectBox calls in this file pass
    // fragments such as "Seite 4 wurde", while this predicate also pins the icon and the title.
    return [=](const runtime::BoxRecord &b) { return b.text == text && b.icon == icon && b.title == titel; };
}

} // namespace

// Each test gets a fresh FMStart window and clock from init(), and cleanup() tears them down. Most
// checks count rows in the demo tables, server faxes or log lines before cmdSend is clicked. They
// then take the rows past that count, or the last row, as the ones the send produced.
class TstSenden : public QObject
{
    Q_OBJECT
    DemoSitzung demo;
    // Built in init() and destroyed in cleanup(), so u() and every helper that touches the window
    // are only valid inside a test.
    std::unique_ptr<FMStart> fenster;
    // Created once in initTestCase() and shared by every printing test; each print asks it for a
    // new title so its PDF can be told apart.
    std::unique_ptr<drucktest::PdfWarteschlange> schlange;
    // Fixes the program's time at kJetzt. Dropping it puts the real clock back, which is why
    // cleanup() and some tests reset it before anything else.
    std::unique_ptr<runtime::FesteUhr> uhr;
    // Path of the four-page fax TIFF written once in initTestCase() and loaded as the image
    // document.
    QString fax4;

    FMStartUi &u() { return ui(*fenster); }
    // Follows ParDirPdfFile from the program values, which init() resets and Form_Load fills, so
    // the paths are only meaningful after Form_Load. ntf() and zip() are the fixed names ABC.ntf
    // and ABC.zip in that folder.
    QString dokumentVerzeichnis() const { return runtime::WindowsPfadAbbilden(globalVelmarisk::Werte().ParDirPdfFile); }
    QString ntf() const { return runtime::PfadVerbinden(dokumentVerzeichnis(), QStringLiteral("ABC.ntf")); }
    QString zip() const { return runtime::PfadVerbinden(dokumentVerzeichnis(), QStringLiteral("ABC.zip")); }

    // Reads the whole table each time. Callers compare sizes before and after a send and use
    // mid(count) or last(), so they rely on rows coming back in insertion order.
    QList<QSqlRecord> zeilen(const QString &tabelle) { return testsupport::tabellenZeilen(demo.datenbank, tabelle); }
    QList<QSqlRecord> auftraege() { return zeilen(QStringLiteral("ftl_rtfdrucken")); }
    QList<QSqlRecord> faxsaetze() { return zeilen(QStringLiteral("ftl_faxe")); }
    // The registrations' eight parameters.
    QList<QStringList> registrierungen()
    {
        // Columns p1 to p8 become indexes 0 to 7. value(1) is the kind, number and status field,
        // such as "FX|200304150|3". value(5) is the zip file entry, and value(6) and value(7) are
        // the date and time.
        QList<QStringList> l;
        for (const QSqlRecord &r : zeilen(QStringLiteral("ar_dokumente"))) {
            QStringList p;
            for (int i = 1; i <= 8; ++i) {
                p << r.value(QStringLiteral("p%1").arg(i)).toString();
            }
            l << p;
        }
        return l;
    }
    QList<faxclient::NachrichtDaten> gesendeteFaxe()
    {
        // Lists the messages the fax server holds for user testnutzer on FAXSRV01. Only the count
        // and the last entry are used to find the message a send added.
        return faxserver::Auflisten(QStringLiteral("FAXSRV01"), QStringLiteral("testnutzer"), nullptr);
    }

    // The piece in the editor: kind, account, subject, the fax address box
    // (which every kind's job reads) and the letter's and mail's boxes.
    void fuellen(int art, const QString &betreff = QStringLiteral("Angebot Zement"))
    {
        // art 0 is the fax, 1 the letter and 2 the mail, as the questions each test expects show.
        // Box 0 holds the fax contact and number, box 1 the letter's firm and box 2 the mail
        // address. The contact "Herr : Max Müller : 0511 4711" gives the fax recipient " Max
        // Müller ", and "0511/47-11" is sent as "05114711".
        fenster->o_Art_Click(art);
        u().txt_KKRNr->setText(QStringLiteral("10001"));
        u().txt_Betreff->setText(betreff);
        u().cmb_AdzuHanden[0]->setEditText(QStringLiteral("Herr : Max M\u00fcller : 0511 4711"));
        u().txt_AdName[0]->setText(QStringLiteral("M\u00fcller Bau GmbH"));
        u().txt_AdFaxnummer[0]->setText(QStringLiteral("0511/47-11"));
        u().txt_AdName[1]->setText(QStringLiteral("Weber Holzbau KG"));
        u().txt_AdEMail[2]->setText(QStringLiteral("einkauf@weber-holzbau.de"));
        u().RTXT->setText(QStringLiteral("Sehr geehrte Damen und Herren,\nANGEBOTSTEXT f\u00fcr Zement"));
    }
    // The voucher link the user enters.
    void verknuepfen(ScriptedDialogs &d, const std::function<void()> &dabei = {})
    {
        // The frmMatch form is answered inside the send. The date "15.04.03" is stored as "150403"
        // in linkbeldat, and "12" ends up in baust and in the registration. dabei runs before
        // accept(), while the send is still waiting, so a test can change the surroundings at
        // exactly that point.
        d.onForm(QStringLiteral("frmMatch"), [dabei](QDialog &f) {
            auto &m = static_cast<frmMatch &>(f);
            m.txt_LinkBelNr()->setText(QStringLiteral("4711"));
            m.cmb_Datum()->setDateText(QStringLiteral("15.04.03"));
            m.txt_BAU()->setText(QStringLiteral("12"));
            m.cmb_Match()->setEditText(QStringLiteral("MUELLER"));
            if (dabei) {
                dabei();
            }
            f.accept();
        });
    }
    // An image document of four pages, page files written for the pages
    // given (0 the cover page), page `zeigen` shown.
    void bilddokument(const QList<int> &seitendateien, int zeigen)
    {
        // The four-page TIFF gives five list entries: index 0 is the cover page and 1 to 4 are the
        // fax pages.
        fenster->BilderLaden(fax4, 12);
        QCOMPARE(u().LEADImgList1->Count(), 5);
        // Selecting a page and saving the edit document writes that page's page file. Pages left
        // out of the list stay without one, which the completeness checks then ask about.
        for (int n : seitendateien) {
            fenster->LEADImgList1_ItemSelected(n);
            QVERIFY(FILE_::SaveEditDoc(fenster->Bildfenster(), FILE_::Seitendatei(n)));
        }
        // The page shown at the end is the one the send starts from; NormalModus() being false
        // confirms the window is in image mode.
        fenster->LEADImgList1_ItemSelected(zeigen);
        QVERIFY(!fenster->NormalModus());
    }
    QList<globalVelmarisk::ZurueckgestellteUebergabe> zurueckgestellt()
    {
        // Held pieces are looked up for the current session's connection, firm and personal code,
        // so they are per user. The list is empty once everything has been delivered.
        const auto &s = cacheapi::Sitzungsdaten();
        return globalVelmarisk::UebergabeAusgang().eintraege(s.Verbindung, s.Firma, s.Personalcode);
    }
    // The document file inside a job's zip content.
    QByteArray eintragImZip(const QByteArray &zipInhalt)
    {
        // Writes the job's zip bytes to a scratch file in the demo folder so the ABC.ntf entry can
        // be pulled out and compared with the held document file byte for byte.
        const QString pfad = demo.pfad(QStringLiteral("job.zip"));
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(zipInhalt);
        f.close();
        return ziparchiv::Eintrag(pfad, QStringLiteral("ABC.ntf"));
    }
    // A mail as image document whose zip file cannot be written (a folder
    // stands where it belongs): the box, the log lines, no job and no
    // registration; its document file is kept in the archive outbox and
    // read into gehalten. The folder is removed again unless told.
    void zipfehlerSenden(QByteArray &gehalten, bool zipFreigeben = true)
    {
        // The mail question is scripted before the image document is loaded. The dialog answers
        // are only consumed once cmdSend is clicked.
        ScriptedDialogs d;
        fuellen(2);
        d.expectBox(QStringLiteral("Wollen Sie das E-Mail abschicken?"), vbYes);
        bilddokument({0, 1, 2, 3, 4}, 0);
        // A folder at the zip file's path makes writing the zip fail.
        QDir().mkpath(zip());
        d.expectBox(
            box(QStringLiteral("Fehler beim Zipfile erstellen"), runtime::vbCritical, QStringLiteral("Zippfehler")),
            runtime::vbOK);
        // Counted after the folder is made but before the click, so the comparisons below see only
        // what this send did.
        const int reg = registrierungen().size();
        const int jobs = auftraege().size();
        u().cmdSend->click();
        // zipfehlerBleibtBisZipGeht passes false to keep the folder, so the next start still
        // cannot write the zip file.
        if (zipFreigeben) {
            QDir(zip()).removeRecursively();
        }
        QCOMPARE(d.pending(), 0);
        QVERIFY(!QFile::exists(ntf()));
        QCOMPARE(auftraege().size(), jobs);
        QCOMPARE(registrierungen().size(), reg);
        const QStringList log = protokollZeilen();
        // The zip error line ends with "Zippfehler:" and a number, so the pattern anchors on the
        // line end.
        QVERIFY(!log.filter(QRegularExpression(QStringLiteral("\\|Zippfehler:\\d+$"))).isEmpty());
        QVERIFY(!log.filter(QStringLiteral("im Archivausgang zur\u00fcckgestellt|EM ABC20030415090507")).isEmpty());
        const auto kept = zurueckgestellt();
        QCOMPARE(kept.size(), 1);
        gehalten = lesen(kept.first().dokument);
        const ntf::DokumentErgebnis n = ntf::dokumentLesen(gehalten);
        QVERIFY(n.ok());
        // Five pages: the cover page plus the four fax pages saved above.
        QCOMPARE(int(n.dokument.kopf.seitenzahl), 5);
    }
    void pruefeZip(int seiten)
    {
        // After a successful hand-over the loose document file is gone and the zip holds only
        // ABC.ntf. Its page count is 1 for text pieces and 5 for image documents.
        QVERIFY(!QFile::exists(ntf()));
        QCOMPARE(ziparchiv::Eintraege(zip()), QStringList{QStringLiteral("ABC.ntf")});
        const ntf::DokumentErgebnis d = ntf::dokumentLesen(ziparchiv::Eintrag(zip(), QStringLiteral("ABC.ntf")));
        QVERIFY(d.ok());
        QCOMPARE(int(d.dokument.kopf.seitenzahl), seiten);
    }

private slots:
    void initTestCase()
    {
        // Both live for the whole run. faxTiffSchreiben writes four pages, which bilddokument()
        // checks as five list entries.
        schlange = std::make_unique<drucktest::PdfWarteschlange>();
        fax4 = demo.pfad(QStringLiteral("fax4.tif"));
        QVERIFY(faxTiffSchreiben(fax4, 4));
    }
    void init()
    {
        // State from the previous test is cleared before the window is made. The settings are
        // deleted, the program values and fax check flag are reset, and the demo command line is
        // set so Form_Load connects to the demo database.
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        globalVelmarisk::FaxPruefungOffen = false;
        settings::DeleteSetting(QStringLiteral("Velmarisk"));
        cacheapi::setzeBefehlszeile(demo.Befehlszeile());
        fenster = std::make_unique<FMStart>();
        QVERIFY(fenster->Form_Load());
        // Form_Load must create the fax session. faxOhneFaxserver resets it afterwards to test the
        // missing-session path.
        QVERIFY(globalVelmarisk::FaxSitzung);
        globalVelmarisk::ProgrammverlaufEntladen();
        // The clock is fixed only after Form_Load, and leftover zip or document files are removed
        // so the existence checks start from nothing.
        uhr = std::make_unique<runtime::FesteUhr>(kJetzt);
        QFile::remove(zip());
        QFile::remove(ntf());
    }
    void cleanup()
    {
        // The clock goes first so the real one is back before the window is destroyed. Then the
        // match form, the session connection, the fax session and the demo forms are released. The
        // page files are deleted last so no test sees another's pages.
        uhr.reset();
        fenster.reset();
        frmMatchEntladen();
        cacheapi::Trennen();
        globalVelmarisk::FaxSitzung.reset();
        demo.formulare.Entladen();
        globalVelmarisk::ProgrammverlaufEntladen();
        FILE_::SeitendateienLoeschen();
    }

    // ------------------------------------------------------------ fax

    void faxAnDenFaxserver()
    {
        ScriptedDialogs d;
        fuellen(0);
        d.expectBox(box(QStringLiteral("Fax Senden?"), 0, QStringLiteral("Fax Senden")), vbYes);
        verknuepfen(d);
        const int auftraegeVorher = auftraege().size();
        const int regVorher = registrierungen().size();
        const int faxeVorher = gesendeteFaxe().size();
        const int saetzeVorher = faxsaetze().size();
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);
        // A fax send leaves the fax check flag set, which init() clears again for the next test.
        QVERIFY(globalVelmarisk::FaxPruefungOffen);

        const auto faxe = gesendeteFaxe();
        QCOMPARE(faxe.size(), faxeVorher + 1);
        const auto &n = faxe.last();
        QCOMPARE(n.subject, QStringLiteral("Angebot Zement"));
        QCOMPARE(n.profile, std::optional<QString>(QStringLiteral("Standard")));
        QVERIFY(n.body.startsWith(QLatin1String("{\\rtf")));
        QVERIFY(n.body.contains(QLatin1String("ANGEBOTSTEXT")));
        QCOMPARE(n.recipients.size(), 1);
        // The middle part of the contact is taken with its surrounding spaces. The number keeps
        // only its digits: "0511/47-11" becomes "05114711".
        QCOMPARE(n.recipients[0].name, QStringLiteral(" Max M\u00fcller "));
        QCOMPARE(n.recipients[0].name2, QStringLiteral("M\u00fcller Bau GmbH"));
        QCOMPARE(n.recipients[0].faxNumber, QStringLiteral("05114711"));
        // The whole text stays selected.
        QCOMPARE(u().RTXT->SelStart(), 0);
        // The selection length is counted without carriage returns, so the text is compared with
        // its '\r' characters removed.
        QCOMPARE(u().RTXT->SelLength(), u().RTXT->Text().remove(QLatin1Char('\r')).size());

        // The fax id is kJetzt's date followed by the server's message id. Id 7 would give
        // "200304157", and the rejected send in faxVomServerAbgelehnt yields "200304150".
        const QString faxid = QStringLiteral("20030415") + QString::number(n.id);
        const auto saetze = faxsaetze();
        QCOMPARE(saetze.size(), saetzeVorher + 1);
        const QSqlRecord &s = saetze.last();
        const QStringList felder{"faxid", "firma",      "pers",      "kkr",        "konto", "suchbegriff",
                                 "text",  "linkbelart", "linkbelnr", "linkbeldat", "baust"};
        QStringList werte;
        for (const QString &f : felder) {
            werte << s.value(f).toString();
        }
        // Firm "1", personal code "ABC", "K" and the account number from txt_KKRNr, the match term
        // and subject, then the voucher link as entered in verknuepfen().
        QCOMPARE(werte,
                 (QStringList{faxid, "1", "ABC", "K", "10001", "MUELLER", "Angebot Zement", frmMatchForm().LinkBelArt(),
                              "4711", "150403", "12"}));

        // Zip file and registration, no rendering job.
        pruefeZip(1);
        QCOMPARE(auftraege().size(), auftraegeVorher);
        const auto reg = registrierungen();
        QCOMPARE(reg.size(), regVorher + 1);
        // p1 joins firm, "K", account, personal code and site; p2 is kind, fax id and status 1; p3
        // is the match term and subject. p7 and p8 are kJetzt's date and time.
        QCOMPARE(
            reg.last(),
            (QStringList{"1|K|10001|ABC|12", "FX|" + faxid + "|1", "MUELLER|Angebot Zement", "N||tif|J",
                         frmMatchForm().LinkBelArt() + "|4711|150403|", "ABC.zip|NTF|N", "15.04.2003", "09:05:07"}));

        const QStringList log = protokollZeilen();
        const QString t =
            QStringLiteral("fmstart.\u00dcbergabeZumDokumentRenderingF\u00fcrArchiv|\u00dcbergabe zum Archivsystem|");
        const QStringList erwartet{
            "fmstart.cmdSend_Click|FaxSenden|",
            "fmstart.faxSenden|Text \u00fcbernehmen|",
            "fmstart.faxsenden|Faxserver Sendeaufforderung|",
            "fmstart.faxsenden|Faxserver Fax \u00fcbernommen|",
            "fmstart.faxsenden|\u00fcbergabe nach FTL.Faxe|",
            t,
            t + "Zippen",
            t + "\u00dcbergabe abgeschlossen",
        };
        // Each expected line is searched from just after the previous match, so the lines must
        // appear in this order. Other log lines may sit between them.
        int ab = 0;
        for (const QString &z : erwartet) {
            const int i = log.indexOf(z, ab);
            QVERIFY2(i >= 0, qPrintable("fehlt oder falsche Reihenfolge: " + z + "\n" + log.join('\n')));
            ab = i + 1;
        }
        // A fax is handed over without a rendering job, unlike letters and mails.
        QVERIFY(!log.contains(t + "Druckauftrag \u00fcbergeben"));
    }

    // The recipient's first line and number from the fax boxes; a missing
    // number is asked for and taken as typed.
    void faxEmpfaenger_data()
    {
        // Each row sets the contact and fax number boxes, an optional typed number, and the
        // recipient name and number the server must receive.
        QTest::addColumn<QString>("kontakt");
        QTest::addColumn<QString>("nummerBox");
        QTest::addColumn<QString>("eingabe"); // "-": no input box expected
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nummer");
        // Three parts: the middle one " b " is the name, and the number keeps only its digits.
        QTest::newRow("drei Teile") << "a : b : 0123"
                                    << "0711 12 34"
                                    << "-"
                                    << " b "
                                    << "07111234";
        // Without a colon the whole contact is the name; "+49 (711) 1234" becomes "497111234".
        QTest::newRow("ohne Doppelpunkt") << "Frau Weber"
                                          << "+49 (711) 1234"
                                          << "-"
                                          << "Frau Weber"
                                          << "497111234";
        // An empty contact gives the name "persönlich". The text "FaxNummer" counts as no number,
        // so the user is asked, and the typed "0123/456" is sent as typed, not reduced to digits.
        QTest::newRow("leer") << ""
                              << "FaxNummer"
                              << "0123/456"
                              << "pers\u00f6nlich"
                              << "0123/456";
        // "0" counts as no number. The empty middle part leaves the two spaces around it as the
        // name.
        QTest::newRow("Null") << "Herr :  : 1"
                              << "0"
                              << "0711 99"
                              << "  "
                              << "0711 99";
        // Two parts give " y". The input box is answered with an empty string and the fax still
        // goes out, with an empty number.
        QTest::newRow("abgebrochen") << "x : y"
                                     << ""
                                     << ""
                                     << " y"
                                     << "";
    }
    void faxEmpfaenger()
    {
        QFETCH(QString, kontakt);
        QFETCH(QString, nummerBox);
        QFETCH(QString, eingabe);
        QFETCH(QString, name);
        QFETCH(QString, nummer);
        ScriptedDialogs d;
        fuellen(0);
        u().cmb_AdzuHanden[0]->setEditText(kontakt);
        u().txt_AdFaxnummer[0]->setText(nummerBox);
        d.expectBox(QStringLiteral("Fax Senden?"), vbYes);
        // The voucher link is declined; the fax is sent all the same, as the count below shows.
        d.onForm(QStringLiteral("frmMatch"), [](QDialog &f) { f.reject(); });
        if (eingabe != QLatin1String("-")) {
            d.expectInput(eingabe, QStringLiteral("ACHTUNG: Es wurde keine Faxnummer eingegeben."));
        }
        const int vorher = gesendeteFaxe().size();
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);
        if (eingabe != QLatin1String("-")) {
            // The input box is the second dialog shown, after the send question.
            QCOMPARE(d.shown().at(1).title, QStringLiteral("Faxnummer eingeben."));
        }
        const auto faxe = gesendeteFaxe();
        QCOMPARE(faxe.size(), vorher + 1);
        QCOMPARE(faxe.last().recipients.value(0).name, name);
        QCOMPARE(faxe.last().recipients.value(0).faxNumber, nummer);
    }

    // The server does not take the message: the error box, no fax record,
    // but the piece is handed over under the day's number, with the failed
    // status.
    void faxVomServerAbgelehnt()
    {
        ScriptedDialogs d;
        fuellen(0);
        // The server's work folder turns into a file while the user fills
        // in the voucher link: the server cannot take the message.
        const QString arbeit = demo.pfad(QStringLiteral("spool/FAXSRV01/tmp"));
        d.expectBox(QStringLiteral("Fax Senden?"), vbYes);
        verknuepfen(d, [&] {
            QVERIFY(QDir(arbeit).removeRecursively());
            QFile f(arbeit);
            QVERIFY(f.open(QIODevice::WriteOnly));
        });
        d.expectBox(
            [](const runtime::BoxRecord &b) {
                // Matched only by the start of its text, the standard title and the critical icon;
                // the rest of the description is left open.
                return b.text.startsWith(QLatin1String("Fehler #-2147217148 Beschreibung: "))
                    && b.title == runtime::standardTitel() && b.icon == runtime::vbCritical;
            },
            runtime::vbOK);
        const int saetze = faxsaetze().size();
        const int reg = registrierungen().size();
        const int vorher = gesendeteFaxe().size();
        u().cmdSend->click();
        // The work folder is restored right after the click, before gesendeteFaxe() lists the
        // spool again and before later tests send.
        QVERIFY(QFile::remove(arbeit));
        QVERIFY(QDir().mkpath(arbeit));
        QCOMPARE(gesendeteFaxe().size(), vorher);
        QCOMPARE(d.pending(), 0);
        QCOMPARE(faxsaetze().size(), saetze);
        QVERIFY(
            protokollZeilen().filter(QStringLiteral("fmstart.faxsenden|Faxserver \u00dcbernahme verweigert|")).size()
            == 1);
        pruefeZip(1);
        // Handed over all the same, but registered as failed, not as sent.
        QCOMPARE(registrierungen().size(), reg + 1);
        // With no server id the fax id is the date plus "0", and status 3 marks the failure where
        // a sent fax gets 1.
        QCOMPARE(registrierungen().last().value(1), QStringLiteral("FX|200304150|3"));
    }

    // Without a fax session nothing is sent or handed over.
    void faxOhneFaxserver()
    {
        // Dropped after Form_Load, so the send finds no fax session.
        globalVelmarisk::FaxSitzung.reset();
        ScriptedDialogs d;
        fuellen(0);
        d.expectBox(QStringLiteral("Fax Senden?"), vbYes);
        d.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.text.contains(QLatin1String("Faxserver ist nicht erreichbar"))
                    && b.icon == runtime::vbCritical;
            },
            runtime::vbOK);
        const int reg = registrierungen().size();
        const int vorher = gesendeteFaxe().size();
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);
        QCOMPARE(gesendeteFaxe().size(), vorher);
        // The document file is still written, but it is neither zipped nor registered, and the
        // text stays in the editor.
        QVERIFY(QFile::exists(ntf()));
        QVERIFY(!QFile::exists(zip()));
        QCOMPARE(registrierungen().size(), reg);
        QVERIFY(!protokollZeilen().filter(QStringLiteral("fmstart.faxsenden|Keine Faxserver-Sitzung")).isEmpty());
        QVERIFY(u().RTXT->Text().contains(QLatin1String("ANGEBOTSTEXT")));
    }

    // ------------------------------------------------------------ letter

    void briefGedrucktUndUebergeben()
    {
        ScriptedDialogs d;
        fuellen(1);
        // The queue is prepared for the printer the window's print dialog uses, under a new title
        // so this print's PDF can be found.
        const QString titel = schlange->neuerTitel();
        schlange->vorbereiten(fenster->CmDialog1().Geraet(), titel);
        d.expectBox(box(QStringLiteral("Wollen Sie den Brief Drucken und ins Archivsystem \u00fcbernehmen?\n"
                                       "(Falls Sie nur Drucken wollen W\u00e4hlen Drucken in Men\u00fc Datei.)"),
                        0, QStringLiteral("Brief Drucken")),
                    vbYes);
        drucktest::druckdialogBeantworten(d, *schlange, titel, 1);
        const int jobs = auftraege().size();
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);

        // Printed, letter head included.
        const auto seiten = drucktest::pdfLesen(schlange->pdf(titel), false);
        QCOMPARE(seiten.size(), 1);
        QVERIFY(seiten[0].text.contains(QLatin1String("ANGEBOTSTEXT")));
        QVERIFY(seiten[0].text.contains(QLatin1String("Weber Holzbau KG")));

        pruefeZip(1);
        // Only the rows past the earlier count belong to this send.
        const auto a = auftraege().mid(jobs);
        QCOMPARE(a.size(), 1);
        const QSqlRecord &j = a.first();
        QStringList werte;
        for (const char *f : {"belegart", "belegnummer", "firma", "personal", "kkr", "konto", "betreff", "linkbeldat",
                              "empfaenger_name", "empfaenger_firma", "empfaenger_nummer", "doctype", "seiten"}) {
            werte << j.value(QLatin1String(f)).toString();
        }
        // No voucher link was entered: the dialog's defaults, "0" for the date.
        QCOMPARE(werte,
                 (QStringList{"BR", kNummer, "1", "ABC", "K", "10001", "Angebot Zement", "0", " Max M\u00fcller ", "",
                              "", "NTF", "1"}));
        // The job carries the zip file's exact bytes.
        QCOMPARE(j.value("text").toByteArray(), lesen(zip()));
        const auto reg = registrierungen();
        QCOMPARE(reg.last().value(1), "BR|" + kNummer + "|1");
        QCOMPARE(reg.last().value(5), QStringLiteral("ABC.zip|NTF|N"));
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmstart.cmdSend_Click|Brief Drucken|")));
    }

    // No: the letter head is rebuilt all the same, nothing else happens.
    void briefNichtGesendet()
    {
        ScriptedDialogs d;
        fuellen(1);
        // Old header text is put in place so the check below proves the header was rebuilt from
        // the letter's address box.
        u().RTXT->dokument(textcontrol::TextControl::TeilKopf)->setPlainText(QStringLiteral("ALTER KOPF"));
        d.expectBox(QStringLiteral("Wollen Sie den Brief Drucken"), vbNo);
        const int reg = registrierungen().size();
        const int jobs = auftraege().size();
        u().cmdSend->click();
        const QString kopf = u().RTXT->dokument(textcontrol::TextControl::TeilKopf)->toPlainText();
        QVERIFY2(kopf.contains(QLatin1String("Weber Holzbau KG")), qPrintable(kopf));
        QVERIFY(QFile::exists(ntf()));
        QVERIFY(!QFile::exists(zip()));
        QCOMPARE(auftraege().size(), jobs);
        QCOMPARE(registrierungen().size(), reg);
        // With No the send is not logged at all.
        QVERIFY(protokollZeilen().filter(QStringLiteral("cmdSend_Click")).isEmpty());
    }

    // A failed zip run: the error box and log line; neither job nor
    // registration refer to an old zip file. The piece waits in the archive
    // outbox with its document file and is delivered by the next hand-over,
    // before that hand-over's own piece.
    void zipfehler()
    {
        QByteArray gehalten;
        zipfehlerSenden(gehalten);
        // The helper's failures end the test here, since the delivery below depends on the held
        // piece.
        if (QTest::currentTestFailed()) {
            return;
        }
        const int reg = registrierungen().size();
        const int jobs = auftraege().size();

        // The next piece, a minute later, once the zip file can be written.
        uhr.reset(); // the old clock puts the real one back when it goes
        // One minute later, so the second piece gets ABC20030415090607 and cannot be confused with
        // the held one.
        uhr = std::make_unique<runtime::FesteUhr>(kJetzt.addSecs(60));
        ScriptedDialogs d;
        fuellen(2, QStringLiteral("Zweite Mail"));
        bilddokument({0, 1, 2, 3, 4}, 0);
        d.expectBox(QStringLiteral("Wollen Sie das E-Mail abschicken?"), vbYes);
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);

        const auto a = auftraege().mid(jobs);
        // The held piece is delivered first, with its own subject, number and five pages, and its
        // zip holds the document file kept at the failed send.
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[0].value("betreff").toString(), QStringLiteral("Angebot Zement"));
        QCOMPARE(a[0].value("belegnummer").toString(), kNummer);
        QCOMPARE(a[0].value("seiten").toInt(), 5);
        QCOMPARE(eintragImZip(a[0].value("text").toByteArray()), gehalten);
        QCOMPARE(a[1].value("betreff").toString(), QStringLiteral("Zweite Mail"));
        QCOMPARE(a[1].value("text").toByteArray(), lesen(zip()));
        const auto r = registrierungen().mid(reg);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].value(1), "EM|" + kNummer + "|1");
        // The held piece keeps the time of its first attempt, 09:05:07, not the time of delivery.
        QCOMPARE(r[0].value(7), QStringLiteral("09:05:07"));
        QCOMPARE(r[1].value(1), QStringLiteral("EM|ABC20030415090607|1"));
        // Delivery empties both the outbox list and its folder.
        QVERIFY(zurueckgestellt().isEmpty());
        QVERIFY(QDir(globalVelmarisk::UebergabeAusgang().ordner()).isEmpty());
        // The filter leaves off the first character of "Übergabe". Exactly one delivery line must
        // appear for the held number.
        QCOMPARE(protokollZeilen()
                     .filter(QStringLiteral("bergabe aus dem Archivausgang nachgeliefert|EM "
                                            "ABC20030415090507"))
                     .size(),
                 1);
    }

    // Held back, and delivered when the program starts again.
    void zipfehlerBeimStartNachgeliefert()
    {
        QByteArray gehalten;
        zipfehlerSenden(gehalten);
        if (QTest::currentTestFailed()) {
            return;
        }
        const int reg = registrierungen().size();
        const int jobs = auftraege().size();
        // cleanup() followed by init() stands in for a program restart with the zip folder already
        // removed.
        cleanup();
        init();
        // Delivery at start does not finish inside init(), so the job count is polled for up to
        // twenty seconds.
        QTRY_COMPARE_WITH_TIMEOUT(auftraege().size(), jobs + 1, 20000);
        QCOMPARE(eintragImZip(auftraege().last().value("text").toByteArray()), gehalten);
        QCOMPARE(registrierungen().size(), reg + 1);
        QCOMPARE(registrierungen().last().value(1), "EM|" + kNummer + "|1");
        QVERIFY(zurueckgestellt().isEmpty());
        // The zip file written at start now holds the held document file.
        QCOMPARE(ziparchiv::Eintrag(zip(), QStringLiteral("ABC.ntf")), gehalten);
    }

    // While the zip file still cannot be written, a start delivers nothing
    // and keeps the piece.
    void zipfehlerBleibtBisZipGeht()
    {
        QByteArray gehalten;
        // The folder stays, so the restart below still cannot write the zip file. On a failed
        // helper it is removed here so later tests can zip.
        zipfehlerSenden(gehalten, false);
        if (QTest::currentTestFailed()) {
            QDir(zip()).removeRecursively();
            return;
        }
        const int jobs = auftraege().size();
        cleanup();
        init();
        // The failed delivery is only seen through its log line, polled like the successful one.
        QTRY_VERIFY_WITH_TIMEOUT(
            !protokollZeilen().filter(QStringLiteral("Nachlieferung der \u00dcbergabe fehlgeschlagen")).isEmpty(),
            20000);
        QCOMPARE(auftraege().size(), jobs);
        QCOMPARE(zurueckgestellt().size(), 1);
        QVERIFY(QFile::exists(zurueckgestellt().first().dokument));
        // The folder and the held piece are removed so later tests start with an empty outbox.
        // zipfehlerSenden expects exactly one held piece.
        QDir(zip()).removeRecursively();
        globalVelmarisk::UebergabeAusgang ausgang;
        QVERIFY(ausgang.entfernen(zurueckgestellt().first()));
    }

    // ------------------------------------------------------------ image documents

    // A fax as image document: job with the asked number, no registration.
    void faxAlsBilddokument()
    {
        ScriptedDialogs d;
        fuellen(0);
        // Pages 1 to 4 are saved but not the cover page, and page 2 is shown, so the cover page
        // question comes first.
        bilddokument({1, 2, 3, 4}, 2);
        u().txt_AdName[0]->setText(QStringLiteral("M\u00fcller Bau GmbH"));
        // "FaxNummer" counts as no number, so the number is asked for after the send question.
        u().txt_AdFaxnummer[0]->setText(QStringLiteral("FaxNummer"));
        d.expectBox(QStringLiteral("Achtung: Deckblatt wurde noch nicht gespeichert.\nSpeichern ?"), vbYes);
        d.expectBox(QStringLiteral("Fax Senden?"), vbYes);
        d.expectInput(QStringLiteral("0511/99"), QStringLiteral("ACHTUNG: Es wurde keine Faxnummer eingegeben."));
        const int reg = registrierungen().size();
        const int faxe = gesendeteFaxe().size();
        const int jobs = auftraege().size();
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);
        // Yes to the cover page question wrote its page file, which makes the document five pages.
        QVERIFY(QFile::exists(FILE_::Seitendatei(0)));
        pruefeZip(5);
        QCOMPARE(gesendeteFaxe().size(), faxe);
        QCOMPARE(registrierungen().size(), reg);
        const auto a = auftraege().mid(jobs);
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].value("belegart").toString(), QStringLiteral("FX"));
        // The job keeps an empty voucher number. The typed number "0511/99" is stored as typed,
        // and neither the fax server nor the archive registration is used.
        QCOMPARE(a[0].value("belegnummer").toString(), QString());
        QCOMPARE(a[0].value("empfaenger_firma").toString(), QStringLiteral("M\u00fcller Bau GmbH"));
        QCOMPARE(a[0].value("empfaenger_nummer").toString(), QStringLiteral("0511/99"));
        QCOMPARE(a[0].value("seiten").toInt(), 5);
        QCOMPARE(a[0].value("text").toByteArray(), lesen(zip()));
        QVERIFY(globalVelmarisk::FaxPruefungOffen);
    }

    void mailAlsBilddokument()
    {
        ScriptedDialogs d;
        fuellen(2);
        bilddokument({0, 1, 2, 3, 4}, 0);
        // The mail address box is set again after the image document is loaded.
        u().txt_AdEMail[2]->setText(QStringLiteral("einkauf@weber-holzbau.de"));
        d.expectBox(box(QStringLiteral("Wollen Sie das E-Mail abschicken?\nHinweis: Formatierungen gehen verloren!"), 0,
                        QStringLiteral("Mail schicken")),
                    vbYes);
        const int jobs = auftraege().size();
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);
        pruefeZip(5);
        const auto a = auftraege().mid(jobs);
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].value("belegart").toString(), QStringLiteral("EM"));
        QCOMPARE(a[0].value("belegnummer").toString(), kNummer);
        // The mail job's recipient firm is the session's EMailName, not the address box's name.
        QCOMPARE(a[0].value("empfaenger_firma").toString(), cacheapi::Sitzungsdaten().EMailName);
        QCOMPARE(a[0].value("empfaenger_nummer").toString(), QStringLiteral("einkauf@weber-holzbau.de"));
        QCOMPARE(registrierungen().last().value(1), "EM|" + kNummer + "|1");
        QVERIFY(protokollZeilen().contains(QStringLiteral("fmstart.cmdSend_Click|Mail senden|")));
    }

    // ------------------------------------------------------------ completeness

    void ohneBetreff()
    {
        ScriptedDialogs d;
        fuellen(1, QString());
        d.expectBox(
            box(QStringLiteral("Es wurde kein Betreff eingegeben"), runtime::vbCritical, QStringLiteral("Fehler!")),
            runtime::vbOK);
        // The completeness check is called directly rather than through cmdSend.
        QVERIFY(!fenster->VollstaendigAusgefuellt());
        QCOMPARE(d.pending(), 0);
        QVERIFY(QFile::exists(ntf())); // written before the subject test
        const ntf::DokumentErgebnis doc = ntf::dokumentLesen(lesen(ntf()));
        QVERIFY(doc.ok());
        QCOMPARE(int(doc.dokument.kopf.seitenzahl), 1);
    }

    void deckblattNichtSpeichern()
    {
        ScriptedDialogs d;
        fuellen(2);
        // The cover page has no page file and page 1 is shown; No stops the send before any
        // document file or cover page file is written.
        bilddokument({1, 2, 3, 4}, 1);
        d.expectBox(box(QStringLiteral("Achtung: Deckblatt wurde noch nicht gespeichert.\nSpeichern ?"), 0,
                        runtime::standardTitel()),
                    vbNo);
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);
        QVERIFY(!QFile::exists(ntf()));
        QVERIFY(!QFile::exists(FILE_::Seitendatei(0)));
    }

    // No cover page file while the user writes on an attachment page: Yes
    // stores the cover page as page 0, the page written on keeps its text
    // as page 1 and is not asked about, and it is shown again.
    void deckblattSpeichernVonAnlageseite()
    {
        ScriptedDialogs d;
        fuellen(0);
        fenster->BilderLaden(fax4, 12);
        imaging::Bildliste &liste = *u().LEADImgList1;
        // A real mouse click selects the page, so the list's own selection handling runs.
        QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.visualItemRect(liste.item(1)).center());
        QCOMPARE(fenster->AktuelleSeite, 1);
        // The edit box appears only after the page has loaded, hence the wait before typing into
        // it.
        QTRY_VERIFY2(!u().TXTEdit[1]->isHidden(), "waiting for the page's first box to be shown");
        u().TXTEdit[1]->SetFocus();
        QTest::keyClicks(u().TXTEdit[1], QStringLiteral("Bitte zahlen"));
        // Typing marks the page as changed while it still has no page file.
        QVERIFY(fenster->SeiteGeaendert);
        QVERIFY(!QFile::exists(FILE_::Seitendatei(0)));

        QList<int> gefragt;
        // Each question records its page number when it is checked, so the order of the questions
        // can be compared afterwards.
        auto seite = [&](int n) {
            return [&, n](const runtime::BoxRecord &b) {
                gefragt << n;
                return b.text == QStringLiteral("Achtung: Seite %1 wurde noch nicht bearbeitet.\nWeiter?").arg(n);
            };
        };
        d.expectBox(QStringLiteral("Achtung: Deckblatt wurde noch nicht gespeichert.\nSpeichern ?"), vbYes);
        for (int n : {2, 3, 4})
            d.expectBox(seite(n), vbYes);
        // No to sending still leaves the document file written, which the checks below read.
        d.expectBox(QStringLiteral("Fax Senden?"), vbNo);
        u().cmdSend->click();
        QCOMPARE(d.pending(), 0);
        QCOMPARE(gefragt, (QList<int>{2, 3, 4}));
        QCOMPARE(fenster->AktuelleSeite, 1);
        QCOMPARE(u().TXTEdit[1]->Text(), QStringLiteral("Bitte zahlen"));

        const ntf::DokumentErgebnis doc = ntf::dokumentLesen(lesen(ntf()));
        QVERIFY2(doc.ok(), qPrintable(doc.beschreibung));
        QCOMPARE(doc.dokument.seiten.size(), 5);
        const ntf::Seite &deckblatt = doc.dokument.seiten.at(0);
        const ntf::Seite &anlage = doc.dokument.seiten.at(1);
        // "\pict" is the RTF picture keyword. The cover page must carry no page picture and none
        // of the attachment's text, while page 1 must carry both.
        QVERIFY2(!deckblatt.hintergrund.contains("\\pict"), "an attachment's picture on the cover page");
        QVERIFY(!deckblatt.boxTexte.join().contains("Bitte zahlen"));
        QVERIFY(anlage.hintergrund.contains("\\pict"));
        QVERIFY(anlage.boxTexte.at(0).contains("Bitte zahlen"));
    }

    // Pages 2 and 4 have no page file: each is shown while its question is
    // asked, and the page the user was on comes back after Yes.
    void fehlendeSeiten()
    {
        ScriptedDialogs d;
        fuellen(1);
        // Pages 0, 1 and 3 are saved and page 3 is shown, so pages 2 and 4 are missing.
        bilddokument({0, 1, 3}, 3);
        QList<int> gezeigt;
        auto frage = [&](int n) {
            return [&, n](const runtime::BoxRecord &b) {
                // Records the page shown when each question is asked, proving the missing page is
                // brought up first.
                gezeigt << fenster->AktuelleSeite;
                return b.text == QStringLiteral("Achtung: Seite %1 wurde noch nicht bearbeitet.\nWeiter?").arg(n)
                    && b.buttons == runtime::vbYesNo;
            };
        };
        d.expectBox(frage(2), vbYes);
        d.expectBox(frage(4), vbNo);
        // No at page 4 makes the check fail, and no document file is written.
        QVERIFY(!fenster->VollstaendigAusgefuellt());
        QCOMPARE(d.pending(), 0);
        QCOMPARE(gezeigt, (QList<int>{2, 4}));
        QCOMPARE(fenster->AktuelleSeite, 4); // stays on the page declined
        QVERIFY(u().LEADImgList1->ItemSelected(4));
        QVERIFY(!QFile::exists(ntf()));
        // the page let go with Yes has its page file now: it is not asked again
        QVERIFY(QFile::exists(FILE_::Seitendatei(2)));

        // Yes: back on page 3; the unedited pages go into the document as
        // shown (their picture, no text).
        d.expectBox(QStringLiteral("Seite 4 wurde"), vbYes);
        // Back on page 3, so a Yes to the remaining question must return there.
        fenster->LEADImgList1_ItemSelected(3);
        QVERIFY(fenster->VollstaendigAusgefuellt());
        QCOMPARE(d.pending(), 0);
        QCOMPARE(fenster->AktuelleSeite, 3);
        const ntf::DokumentErgebnis doc = ntf::dokumentLesen(lesen(ntf()));
        QVERIFY2(doc.ok(), qPrintable(doc.beschreibung));
        QCOMPARE(int(doc.dokument.kopf.seitenzahl), 5);
        QCOMPARE(doc.dokument.seiten.size(), 5);
        // Pages never edited still carry their picture in the document.
        for (int seite : {2, 4})
            QVERIFY2(doc.dokument.seiten.at(seite).hintergrund.contains("\\pict"), "the page's picture is missing");
    }

    // "&Druck ohne Archiv" with an image document: all pages after the
    // completeness check, nothing when it refuses, no registration.
    void druckOhneArchivBilddokument()
    {
        uhr.reset(); // printing waits for the clock to move on
        ScriptedDialogs d;
        fuellen(1);
        bilddokument({1, 2, 3, 4}, 0);
        // No to the cover page question stops the print before anything is written.
        d.expectBox(QStringLiteral("Deckblatt wurde noch nicht gespeichert"), vbNo);
        // M_File[6] is the "&Druck ohne Archiv" entry.
        u().M_File[6]->trigger();
        QCOMPARE(d.pending(), 0);
        QVERIFY(!QFile::exists(ntf()));

        const QString titel = schlange->neuerTitel();
        schlange->vorbereiten(fenster->CmDialog1().Geraet(), titel);
        d.expectBox(QStringLiteral("Deckblatt wurde noch nicht gespeichert"), vbYes);
        const int reg = registrierungen().size();
        u().M_File[6]->trigger();
        QCOMPARE(d.pending(), 0);
        // All five pages are printed, and the document file is written but never zipped or
        // registered.
        QCOMPARE(drucktest::pdfLesen(schlange->pdf(titel), false).size(), 5);
        QVERIFY(QFile::exists(ntf()));
        QCOMPARE(registrierungen().size(), reg);
        QVERIFY(!QFile::exists(zip()));
    }
};

// Builds the test program's main function around this class.
VELMARISK_TEST_MAIN(TstSenden)
#include "tst_senden.moc"
