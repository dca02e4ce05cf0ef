// The recipient in the main window against the demo database (SQLite, or
// PostgreSQL when run with VELMARISK_SITZUNG_DB=postgresql): addresses of
// customers, suppliers and warehouses, contacts, fax numbers, the letter
// head in the page header, and the four insertions into the editor.
#include "TestMain.h"
#include "TestUmgebung.h"
#include "Testdienste.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "TestDatenbank.h"
#include "datenbestand/Demodaten.h"
#include "lookups/frmLookup.h"
#include "objectdb/Datenbestand.h"
#include "runtime/Uhr.h"
#include "session/Anmeldung.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Sitzung.h"
#include "settings/Einstellungen.h"
#include "textcontrol/TextControl.h"
#include "textengine/Rtf.h"
#include "textengine/Zwischenablage.h"
#include "widgets/ListView.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocument>

#include <memory>

using textcontrol::TextControl;

namespace {

// These give the plain text of the editor's header part and main text part, and the tests compare
// whole documents through them.
QString Kopftext(FMStart &f) { return f.RTXT()->dokument(TextControl::TeilKopf)->toPlainText(); }
QString Haupttext(FMStart &f) { return f.RTXT()->dokument(TextControl::TeilText)->toPlainText(); }

} // namespace

class TstAdresse : public QObject
{
    Q_OBJECT
    TestUmgebung umgebung;
    // Created in initTestCase for the database kind that the environment asks for. sql() reads its
    // connection data, so it must exist before any helper call.
    std::unique_ptr<TestDatenbank> db;
    // Built fresh in init and destroyed in cleanup, so each test starts with a new main window.
    std::unique_ptr<FMStart> fenster;

    // Every choice between SQLite and PostgreSQL in this class goes through this check of the
    // environment.
    bool postgres() const { return qEnvironmentVariable("VELMARISK_SITZUNG_DB") == QLatin1String("postgresql"); }

    // Runs SQL on the demo database behind the program's back.
    void sql(const QString &befehl, const QVariantList &werte = {})
    {
        // Opens a named connection of its own for each statement, apart from the session's. The
        // inner block destroys the database handle and the query before removeDatabase, as Qt
        // expects for a connection that is still referenced.
        const QString name = QStringLiteral("testsql");
        {
            auto verbindung = postgres() ? QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name)
                                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            if (postgres()) {
                verbindung.setHostName(db->pgHost());
                verbindung.setPort(db->pgPort());
                verbindung.setDatabaseName(db->pgDatenbank());
            } else {
                const QString cs = db->connectString();
                // For SQLite, the database file is the part of the connect string from character 9
                // up to the last '['. initTestCase cuts the server the same way.
                verbindung.setDatabaseName(cs.mid(9, cs.lastIndexOf(QLatin1Char('[')) - 9));
            }
            // QVERIFY2 returns only from this helper and uses the driver's error text as the
            // failure message.
            QVERIFY2(verbindung.open(), qPrintable(verbindung.lastError().text()));
            QSqlQuery q(verbindung);
            q.prepare(befehl);
            // Values are bound in order to the '?' placeholders of the statement.
            for (const QVariant &w : werte) {
                q.addBindValue(w);
            }
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(name);
    }
    void parameter(const QString &gruppe, const QString &schluessel, const QString &wert)
    {
        // Changes one application parameter in the shared database, which lives for the whole test
        // program. kopfAbstaende and faxnummerEigeneVorwahl therefore set back what they change.
        sql(QStringLiteral("UPDATE tl_paranwpar SET parameter = ? WHERE gruppe = ? AND schluessel = ?"),
            {wert, gruppe, schluessel});
    }

    // Kind (0 fax, 1 letter, 2 mail), circle and account; then Enter.
    void laden(int art, const QString &kreis, const QString &konto, int shift = 0)
    {
        // Clears the account box, chooses kind and circle, enters the number, then sends key code
        // 13 with the given shift state. Any circle but "L" selects option 0. A shift of 1 is
        // Shift+Enter, which inserts no salutation in lieferantenbriefMitKontakt.
        fenster->txt_KKRNr()->clear();
        fenster->o_Art_Click(art);
        fenster->o_KontoKreis_Click(kreis == QLatin1String("L") ? 1 : 0);
        fenster->txt_KKRNr()->setText(konto);
        fenster->txt_KKRNr_KeyUp(13, shift);
    }

private slots:
    void initTestCase()
    {
        // The database kind follows VELMARISK_SITZUNG_DB. When no PostgreSQL server is available,
        // the reason is handed to VELMARISK_DIENST_FEHLT, and any other setup problem in grund()
        // fails the test case.
        db = std::make_unique<TestDatenbank>(postgres() ? TestDatenbank::Art::PostgreSQL : TestDatenbank::Art::SQLite);
        if (db->fehltServer()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein PostgreSQL auf diesem Rechner"));
        }
        QVERIFY2(db->grund().isEmpty(), qPrintable(db->grund()));
        // The schema comes first, then the demo rows that every test below reads by account
        // number.
        objectdb::SchemaAktualisieren(db->connectString());
        objectdb::DemoDatenLaden(db->connectString());
        const QString cs = db->connectString();
        const QString server = cs.mid(9, cs.lastIndexOf(QLatin1Char('[')) - 9);
        // The log-in line has the form "1 0 code password server port TOLVAR", as DemoSitzung
        // builds it. SQLite gets the fixed 1972, while PostgreSQL gets the test server's real
        // port.
        const QString port = postgres() ? QString::number(db->pgPort()) : QStringLiteral("1972");
        cacheapi::setzeProgrammEndeBeobachter([] {});
        cacheapi::setzeBefehlszeile(QStringLiteral("1 0 ABC Sand2003 %1 %2 TOLVAR").arg(server, port));
        // Logs in as ABC once for all tests. anredeAmAnfangSignaturAmEnde_data reads this
        // session's data, which works because QtTest runs initTestCase before any _data function.
        // The customer 10099 added next is used by sonderzeichenImNamen.
        QVERIFY(cacheapi::Anmelden());
        // A contact and a customer with characters that mean something in RTF.
        sql(QStringLiteral("INSERT INTO tl_kontostamm (firma, kkr, nr, kbez, suchkey, name, titel, strasse, plz, ort, "
                           "email, fax, sammelkonto, gruppe, anrede_kurz, anrede_name, anrede) VALUES "
                           "('1','K','10099','Klammer','KLAMMER','Bau \"Nord\"','Firma','Am Hang 1','31134',"
                           "'Hildesheim','','',0,'01','Herr','Klammer','Sehr geehrter Herr \"Klammer\",')"));
    }
    void cleanupTestCase() { cacheapi::Trennen(); }

    void init()
    {
        // Program values go back to their defaults before each test. The mail domain is set again
        // because the signatures expected in anredeAmAnfangSignaturAmEnde_data end their e-mail
        // address with it.
        globalVelmarisk::Werte() = globalVelmarisk::Programmwerte{};
        globalVelmarisk::Werte().ParDomain = QStringLiteral("@uerma-baustoffe.de");
        fenster = std::make_unique<FMStart>();
        fenster->resize(1200, 800);
        // Puts a known clipboard text in place, so tests can check that insertions passing through
        // the clipboard leave the user's own text there.
        QGuiApplication::clipboard()->setText(QStringLiteral("des Benutzers Ablage"));
    }
    void cleanup() { fenster.reset(); }

    void kundenbrief()
    {
        // Fixes the clock for this scope, so the date in the head is always "Donnerstag, 1. Mai
        // 2003".
        const runtime::FesteUhr uhr(QDateTime(QDate(2003, 5, 1), QTime(9, 0)));
        // The subject carries RTF paragraph marks, which become line breaks in the head:
        // "Angebot\n\nNr. 4711".
        fenster->txt_Betreff()->setText(QStringLiteral("Angebot\\par \\par Nr. 4711"));
        laden(1, QStringLiteral("K"), QStringLiteral("10001"));
        auto &u = ui(*fenster);
        QCOMPARE(fenster->txt_AdName(1)->text(), QStringLiteral("Baugeschäft Müller GmbH & Co. KG"));
        QCOMPARE(fenster->txt_AdKurzAnrede(1)->text(), QStringLiteral("Firma"));
        QCOMPARE(fenster->txt_AdStrasse(1)->text(), QStringLiteral("Hauptstraße 12"));
        QCOMPARE(fenster->txt_AdPLZ(1)->text(), QStringLiteral("31134"));
        QCOMPARE(fenster->txt_AdOrt(1)->text(), QStringLiteral("Hildesheim"));
        QCOMPARE(u.txt_AdAnrede[1]->text(), QStringLiteral("Sehr geehrter Herr Müller,"));
        QCOMPARE(u.fr_Adresse[1]->title(), QStringLiteral("Adressdaten Hauptadresse"));
        // Entry 0 is the customer's default contact.
        QCOMPARE(u.cmb_AdzuHanden[1]->count(), 2);
        QCOMPARE(u.cmb_AdzuHanden[1]->itemText(0), QStringLiteral("Herr : Hans Müller : 123456"));
        QCOMPARE(u.cmb_AdzuHanden[1]->itemText(1), QStringLiteral("Bauleitung : Peter Schäfer : 123457"));
        // The current text is the middle field of the entry with its spaces kept: "Herr : Hans
        // Müller : 123456" shows as " Hans Müller ".
        QCOMPARE(u.cmb_AdzuHanden[1]->currentText(), QStringLiteral(" Hans Müller "));
        // Loading an address marks the page as changed.
        QVERIFY(fenster->SeiteGeaendert);

        // The head: a customer letter has no contact line.
        QCOMPARE(Kopftext(*fenster),
                 QStringLiteral("Firma\nBaugeschäft Müller GmbH & Co. KG\n\nHauptstraße 12\n"
                                "31134  Hildesheim\tDonnerstag, 1. Mai 2003\n\t(K10001)\n\n\n"
                                "Angebot\n\nNr. 4711\n\n\n\n "));
        // These are the head and foot distances for the demo parameters; kopfAbstaende varies
        // them.
        QCOMPARE(fenster->RTXT()->HeaderFooterDistance(TextControl::TeilKopf), 2835);
        QCOMPARE(fenster->RTXT()->HeaderFooterDistance(TextControl::TeilFuss), 1134);
        // After the head is built, the editor is back in the text part. The byte comparison that
        // follows pins down the whole RTF of the head, with escaped non-ASCII letters, a right tab
        // for the date and the bold subject.
        QCOMPARE(fenster->RTXT()->aktiverTeil(), int(TextControl::TeilText));
        // The head went through the clipboard, byte for byte.
        QCOMPARE(textcontrol::rtfAusZwischenablage().value_or(QByteArray()),
                 QByteArray("{\\rtf1{\\fonttbl{\\f2\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1031"
                            "\\pard\\plain\\f2\\fs24 Firma\\par Baugesch\\'e4ft M\\'fcller GmbH & Co. KG\\par \\par "
                            "Hauptstra\\'dfe 12\\par 31134  Hildesheim\\tqr\\tx9355\\tab Donnerstag, 1. Mai 2003"
                            "\\par \\tab\\fs18 (K10001)\\fs24\\par\\par\\par{\\b\\fs24 Angebot\\par \\par Nr. 4711"
                            "\\par\\par\\par\\par} }"));
        // Enter without Shift put the salutation at the start of the text.
        QCOMPARE(Haupttext(*fenster), QStringLiteral("Sehr geehrter Herr Müller, \n\n\n"));
    }

    void lieferantenbriefMitKontakt()
    {
        // Loads supplier 70004 with Shift+Enter.
        laden(1, QStringLiteral("L"), QStringLiteral("70004"), 1);
        auto &u = ui(*fenster);
        // Entry 2 is the supplier's default contact; a supplier without
        // warehouse takes the account's address.
        QCOMPARE(u.cmb_AdzuHanden[1]->currentText(), QStringLiteral(" Gisela Großmann "));
        QCOMPARE(fenster->txt_AdName(1)->text(), QStringLiteral("Eisenwaren Großmann KG"));
        // The contact line is "z.Hd. " followed by the combo's text, so the leading space of "
        // Gisela Großmann " gives two spaces.
        QVERIFY(Kopftext(*fenster).startsWith(QStringLiteral("Firma\nEisenwaren Großmann KG\nz.Hd.  Gisela Großmann \n"
                                                             "Industriestraße 30\n")));
        // Shift+Enter inserts no salutation.
        QCOMPARE(Haupttext(*fenster), QString());
        // Another contact chosen and left: the head follows.
        u.cmb_AdzuHanden[1]->setEditText(QStringLiteral("Frau Lüdtke"));
        // Leaving the combo rebuilds the head from the typed text.
        fenster->cmb_AdzuHanden_LostFocus(1);
        QVERIFY(Kopftext(*fenster).contains(QStringLiteral("\nz.Hd. Frau Lüdtke\n")));
    }

    void faxLieferantMitEinemLager()
    {
        // One warehouse: the look-up takes it without showing itself.
        laden(0, QStringLiteral("L"), QStringLiteral("70001"));
        auto &u = ui(*fenster);
        // The frame title says that the address comes from the warehouse, not from the account.
        QCOMPARE(u.fr_Adresse[0]->title(), QStringLiteral("Adressdaten von Ausgewähltem Lager"));
        QCOMPARE(fenster->txt_AdName(0)->text(), QStringLiteral("Ziegelwerk Bäumer - Auslieferungslager"));
        QCOMPARE(u.txt_AdFaxnummerFa->text(), QStringLiteral("054319440"));
        QCOMPARE(u.txt_AdFaxnummerLa->text(), QStringLiteral("05431944300"));
        // The default contact (entry 2) has a fax number: it is dialled.
        QCOMPARE(u.cmb_AdzuHanden[0]->currentText(), QStringLiteral(" Jürgen Bäumer "));
        // The send number is copied from the contact's fax number.
        QCOMPARE(u.txt_AdFaxnummerK->text(), QStringLiteral("05431944199"));
        QCOMPARE(u.txt_AdFaxnummer[0]->text(), QStringLiteral("05431944199"));
        QCOMPARE(u.lbl_Sendenummer->text(), QStringLiteral("Fax-Kontakt"));
        QCOMPARE(u.txt_AdAnrede[0]->text(), QStringLiteral("Sehr geehrte Damen und Herren,"));
        // A contact without fax number chosen by hand empties the send number.
        QCOMPARE(u.cmb_AdzuHanden[0]->itemText(1), QStringLiteral("Buchhaltung : Erika Strauß : FaxNummer"));
        // Entry 1 has the placeholder "FaxNummer" in its fax field. Choosing it and leaving the
        // combo empties the send number, while the label still names the contact as the source.
        u.cmb_AdzuHanden[0]->setCurrentIndex(1);
        fenster->cmb_AdzuHanden_LostFocus(0);
        QCOMPARE(u.txt_AdFaxnummer[0]->text(), QString());
        // A fax document gets no head text.
        QCOMPARE(u.lbl_Sendenummer->text(), QStringLiteral("Fax-Kontakt"));
        // A fax has no head, but the distances are set.
        QCOMPARE(Kopftext(*fenster), QString());
    }

    void faxLieferantMitMehrerenLagern()
    {
        // Scripts the look-up: the handler runs when frmLookup opens, checks its title, picks row
        // 2 and confirms. gezeigt proves that the dialog opened exactly once for an account with
        // several warehouses.
        ScriptedDialogs dialoge;
        int gezeigt = 0;
        dialoge.onForm(QStringLiteral("frmLookup"), [&](QDialog &d) {
            ++gezeigt;
            QCOMPARE(d.windowTitle(), QStringLiteral("Auswahl Lageradressen"));
            auto &l = static_cast<frmLookup &>(d);
            // Row 2: the warehouse in Hildesheim, whose fax is local.
            l.ListView1()->setSelectedIndex(2);
            l.cmdSelect_Click();
        });
        laden(0, QStringLiteral("L"), QStringLiteral("70002"));
        auto &u = ui(*fenster);
        QCOMPARE(gezeigt, 1);
        QCOMPARE(fenster->txt_AdName(0)->text(), QStringLiteral("Kalkwerk Süd - Lager Hildesheim"));
        // The send number differs from both the warehouse fax and the firm fax shown in their
        // boxes.
        QCOMPARE(u.txt_AdFaxnummerLa->text(), QStringLiteral("600710"));
        QCOMPARE(u.txt_AdFaxnummerFa->text(), QStringLiteral("05382700"));
        QCOMPARE(u.txt_AdFaxnummer[0]->text(), QStringLiteral("0538270129"));
    }

    void faxKundeOhneKontakte()
    {
        laden(0, QStringLiteral("K"), QStringLiteral("10004"));
        auto &u = ui(*fenster);
        QCOMPARE(u.txt_AdFaxnummerFa->text(), QStringLiteral("445566"));
        // Customer 10004 has no contacts, so the combo is empty. The missing contact fax turns
        // into the placeholder, just as Faxnummer(QString()) returns "FaxNummer" in
        // faxnummerEigeneVorwahl.
        QCOMPARE(u.cmb_AdzuHanden[0]->count(), 0);
        QCOMPARE(u.cmb_AdzuHanden[0]->currentText(), QString());
        // The empty default entry gives the placeholder as send number.
        QCOMPARE(u.txt_AdFaxnummer[0]->text(), QStringLiteral("FaxNummer"));
        QCOMPARE(u.lbl_Sendenummer->text(), QStringLiteral("Fax-Kontakt"));
        // No warehouse is involved for a customer, so the warehouse fax box stays empty.
        QCOMPARE(u.txt_AdFaxnummerLa->text(), QString());
    }

    void mail()
    {
        laden(2, QStringLiteral("K"), QStringLiteral("10002"));
        QCOMPARE(fenster->txt_AdEMail(2)->text(), QStringLiteral("schroeder@dach-schroeder.de"));
        QCOMPARE(ui(*fenster).txt_AdAnrede[2]->text(), QStringLiteral("Sehr geehrter Herr Schröder,"));
    }

    void sonderzeichenImNamen()
    {
        // Account 10099 is the row that initTestCase inserted with double quotes in name and
        // salutation. The quotes must come through unchanged in the boxes, the head and the text.
        laden(1, QStringLiteral("K"), QStringLiteral("10099"));
        QCOMPARE(fenster->txt_AdName(1)->text(), QStringLiteral("Bau \"Nord\""));
        QCOMPARE(ui(*fenster).txt_AdAnrede[1]->text(), QStringLiteral("Sehr geehrter Herr \"Klammer\","));
        QVERIFY(Kopftext(*fenster).startsWith(QStringLiteral("Firma\nBau \"Nord\"\n")));
        QVERIFY(Haupttext(*fenster).startsWith(QStringLiteral("Sehr geehrter Herr \"Klammer\",")));
        // Braces and backslashes typed into a box keep the head whole.
        fenster->txt_AdName(1)->setText(QStringLiteral("Bau {Nord} }} C:\\ 5"));
        // BriefkopfEinfuegen rebuilds the head from the boxes. Braces and backslashes typed there
        // must not break the RTF that carries the head, so the name appears literally and the
        // account line still follows.
        fenster->BriefkopfEinfuegen();
        // On failure, the message shows the whole head.
        QVERIFY2(Kopftext(*fenster).startsWith(QStringLiteral("Firma\nBau {Nord} }} C:\\ 5\n")),
                 qPrintable(Kopftext(*fenster)));
        QVERIFY(Kopftext(*fenster).contains(QStringLiteral("(K10099)")));
    }

    void kontoFehltOderLeer()
    {
        {
            // Each ScriptedDialogs scope holds the expected error box only for the call inside it.
            // An unknown account brings "Adresse ermitteln".
            ScriptedDialogs dialoge;
            dialoge.expectBox(QStringLiteral("Adresse ermitteln"));
            laden(1, QStringLiteral("K"), QStringLiteral("99999"), 1);
        }
        // The window stays usable: the next account loads.
        laden(1, QStringLiteral("K"), QStringLiteral("10002"), 1);
        QCOMPARE(fenster->txt_AdName(1)->text(), QStringLiteral("Dachdeckerei Schröder"));
        // "0" and "" change nothing.
        for (const char *konto : {"0", ""}) {
            laden(1, QStringLiteral("K"), QString::fromLatin1(konto), 1);
            QCOMPARE(fenster->txt_AdName(1)->text(), QStringLiteral("Dachdeckerei Schröder"));
        }
        // Letters in the number never reach the server expression.
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(QStringLiteral("Adresse ermitteln"));
            // A number with quotes, a parenthesis and dollar signs is turned down with the same
            // box.
            laden(1, QStringLiteral("K"), QStringLiteral("1\")_$$X"), 1);
        }
        // The salutation of the last good account survives the rejected input.
        QCOMPARE(ui(*fenster).txt_AdAnrede[1]->text(), QStringLiteral("Sehr geehrter Herr Schröder,"));
    }

    void faxnummerEigeneVorwahl()
    {
        // With the own area code 5121, which is restored at the end, the prefix 05121 is cut:
        // "05121/123456" gives "123456". Other area codes stay and only separators go: "0511 / 98
        // 76 54" gives "0511987654". Empty input gives the placeholder, and letters give an empty
        // string.
        QCOMPARE(fenster->Faxnummer(QStringLiteral("05121/123456")), QStringLiteral("123456"));
        QCOMPARE(fenster->Faxnummer(QStringLiteral("0511 / 98 76 54")), QStringLiteral("0511987654"));
        QCOMPARE(fenster->Faxnummer(QString()), QStringLiteral("FaxNummer"));
        QCOMPARE(fenster->Faxnummer(QStringLiteral("abc")), QString());
        // With the own area code 12, "012 34-5" loses "012" and gives "345". "0043 1 23" does not
        // start with it and keeps all digits: "0043123".
        parameter(QStringLiteral("TAPI"), QStringLiteral("Vorwahl"), QStringLiteral("12"));
        QCOMPARE(fenster->Faxnummer(QStringLiteral("012 34-5")), QStringLiteral("345"));
        QCOMPARE(fenster->Faxnummer(QStringLiteral("0043 1 23")), QStringLiteral("0043123"));
        // Sets 5121 back, the value the first assertions rely on, so later tests see it.
        parameter(QStringLiteral("TAPI"), QStringLiteral("Vorwahl"), QStringLiteral("5121"));
    }

    void kopfAbstaende_data()
    {
        QTest::addColumn<QString>("oben");
        QTest::addColumn<QString>("unten");
        QTest::addColumn<int>("kopf");
        QTest::addColumn<int>("fuss");
        // The rows show "5" becoming 2835 and "2,2" becoming 1134 in either part. Text, "58" and
        // negative values fall back to 2835 for the head and 1134 for the foot.
        QTest::newRow("defaults") << "5"
                                  << "2,2" << 2835 << 1134;
        QTest::newRow("other") << "2,2"
                               << "5" << 1134 << 2835;
        QTest::newRow("abc") << "abc"
                             << "abc" << 2835 << 1134;
        QTest::newRow("58") << "58"
                            << "58" << 2835 << 1134;
        QTest::newRow("negative") << "-3"
                                  << "-1" << 2835 << 1134;
    }
    void kopfAbstaende()
    {
        QFETCH(QString, oben);
        QFETCH(QString, unten);
        QFETCH(int, kopf);
        QFETCH(int, fuss);
        // Sets both parameters and rebuilds the head of a letter. It restores the demo values
        // before comparing, so a failed comparison leaves no changed parameter behind for later
        // tests.
        parameter(QStringLiteral("FTL"), QStringLiteral("H_Top"), oben);
        parameter(QStringLiteral("FTL"), QStringLiteral("F_Bottom"), unten);
        fenster->o_Art_Click(1);
        // Cleared first, so the final check proves that BriefkopfEinfuegen itself marks the page
        // as changed.
        fenster->SeiteGeaendert = false;
        fenster->BriefkopfEinfuegen();
        parameter(QStringLiteral("FTL"), QStringLiteral("H_Top"), QStringLiteral("5"));
        parameter(QStringLiteral("FTL"), QStringLiteral("F_Bottom"), QStringLiteral("2,2"));
        QCOMPARE(fenster->RTXT()->HeaderFooterDistance(TextControl::TeilKopf), kopf);
        QCOMPARE(fenster->RTXT()->HeaderFooterDistance(TextControl::TeilFuss), fuss);
        QVERIFY(fenster->SeiteGeaendert);
    }

    void ohneKopfzeileNichts()
    {
        fenster->o_Art_Click(1);
        // With head and foot switched off, inserting the head must change nothing: the page stays
        // unchanged and the user's clipboard text is left alone.
        fenster->RTXT()->setHeaderFooter(TextControl::KopfFussAus);
        fenster->SeiteGeaendert = false;
        fenster->BriefkopfEinfuegen();
        QVERIFY(!fenster->SeiteGeaendert);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("des Benutzers Ablage"));
    }

    void anredeAmAnfangSignaturAmEnde_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("signatur");
        // The expected signatures are built from the session data of the log-in in initTestCase,
        // so they follow the demo user instead of fixed names.
        const auto &s = cacheapi::Sitzungsdaten();
        const QString kontakt =
            QStringLiteral("Tel.: 05121/8830-%1  Fax.: 05121/8830-88%2 \nE-Mail: %3@uerma-baustoffe.de")
                .arg(s.Durchwahl, s.FaxDurchwahl, s.EMailName);
        QTest::newRow("fax") << 0
                             << QStringLiteral("\n%1 (%2)\n(Keine Unterschrift da elektronisch erstellt)")
                                    .arg(s.PersonalName, s.AbteilungBez);
        QTest::newRow("letter") << 1
                                << QStringLiteral("\n\n\n\n%1\n(%2)\n%3 ").arg(s.PersonalName, s.AbteilungBez, kontakt);
        QTest::newRow("mail")
            << 2
            << QStringLiteral(" \n%1 (%2) \n-- \n--- ÜRMA - Brennholm --- \n%3 Internet: www.uerma-baustoffe.de ")
                   .arg(s.PersonalName, s.AbteilungBez, kontakt);
    }
    void anredeAmAnfangSignaturAmEnde()
    {
        QFETCH(int, art);
        QFETCH(QString, signatur);
        // An empty name would make the expected signature meaningless, so the session data must be
        // filled.
        QVERIFY(!cacheapi::Sitzungsdaten().PersonalName.isEmpty());
        fenster->o_Art_Click(art);
        ui(*fenster).txt_AdAnrede[art]->setText(QStringLiteral("Guten Tag,"));
        TextControl &t = *fenster->RTXT();
        // The cursor sits inside "Mitte". Button 3 still puts the salutation at the start and
        // button 2 the signature at the end, so the text becomes "Guten Tag, \n\n\nMitte" followed
        // by the signature.
        t.setText(QStringLiteral("Mitte"));
        t.setSelStart(2);
        fenster->b_Einfuegen_Click(3);
        t.setSelStart(3);
        fenster->b_Einfuegen_Click(2);
        QCOMPARE(Haupttext(*fenster), QStringLiteral("Guten Tag, \n\n\nMitte") + signatur);
        // The letter signature's contact lines are set smaller.
        if (art == 1) {
            // Font sizes are lost in plain text, so this check reads the RTF of the text part.
            QVERIFY(textcontrol::rtfDokument(*t.dokument(TextControl::TeilText)).contains("\\fs20 Tel.:"));
        }
        // Neither insertion may replace the user's clipboard text set in init.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("des Benutzers Ablage"));
    }

    void textbausteinUndVorlage()
    {
        fenster->o_Art_Click(1);
        auto &u = ui(*fenster);
        TextControl &t = *fenster->RTXT();
        // The panel lists as a pick leaves them: a module and a template's list.
        auto *bausteine = new QStandardItemModel(u.txtStelleBez);
        auto *modul = new QStandardItem(QStringLiteral("Modul"));
        // Two text modules of user ABC are inserted directly. The items below carry 9001 and 9002
        // in Qt::UserRole, which ties each item to one of these rows.
        sql(QStringLiteral("INSERT INTO ftl_bausteine (id, firma, personal, art, stelle, stellebez, text) VALUES "
                           "(9001, '1', 'ABC', 'Brief', 'Schluss', 'Dank', ?), (9002, '1', 'ABC', 'Brief', 'Schluss', "
                           "'Gruss', ?)"),
            {QStringLiteral("{\\rtf1 Vielen Dank f\\'fcr Ihre Anfrage.}"),
             QStringLiteral("{\\rtf1 Mit Gr\\'fc\\'dfen}")});
        modul->setData(9001, Qt::UserRole);
        bausteine->appendRow(modul);
        u.txtStelleBez->setModel(bausteine);
        u.txtStelleBez->setCurrentIndex(0);
        // The cursor sits between "A" and "B"; answering Yes inserts there, giving "AVielen Dank
        // für Ihre Anfrage.B".
        t.setText(QStringLiteral("AB"));
        t.setSelStart(1);
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(QStringLiteral("Wollen Sie an der Aktuellen Stelle einfügen (JA)"), runtime::vbYes);
            fenster->b_Einfuegen_Click(0);
            // The question has its own title, and its second line names the No answer.
            QCOMPARE(dialoge.shown().value(0).title, QStringLiteral("Einfügestelle"));
            QCOMPARE(dialoge.shown().value(0).text,
                     QStringLiteral("Wollen Sie an der Aktuellen Stelle einfügen (JA)\n"
                                    "Oder wollen Sie am Ende einfügen (NEIN)"));
        }
        QCOMPARE(Haupttext(*fenster), QStringLiteral("AVielen Dank für Ihre Anfrage.B"));

        auto *liste = new QStandardItemModel(u.lstBausteine);
        // The list order is 9002, then 9001. One No answer appends both at the end in list order,
        // "Mit Grüßen" before the thanks, even though the cursor is at 0.
        for (int id : {9002, 9001}) {
            auto *e = new QStandardItem(QString::number(id));
            e->setData(id, Qt::UserRole);
            liste->appendRow(e);
        }
        u.lstBausteine->setModel(liste);
        u.txtVorlage->setEditText(QStringLiteral("Schluss"));
        t.setSelStart(0);
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(QStringLiteral("Oder wollen Sie am Ende"), runtime::vbNo); // asked once
            fenster->b_Einfuegen_Click(1);
        }
        QCOMPARE(Haupttext(*fenster),
                 QStringLiteral("AVielen Dank für Ihre Anfrage.BMit GrüßenVielen Dank für Ihre Anfrage."));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("des Benutzers Ablage"));

        // A label typed that is no entry of the list: the error box.
        u.txtStelleBez->setEditText(QStringLiteral("Tippfehler"));
        {
            // A typed label that matches no entry of the module list brings the error box.
            ScriptedDialogs dialoge;
            dialoge.expectBox(QStringLiteral("Einfügen Textbaustein"));
            fenster->b_Einfuegen_Click(0);
        }
        // Nothing chosen: nothing happens.
        u.txtStelleBez->setEditText(QString());
        // An empty label inserts nothing, and the text stays as it was.
        fenster->b_Einfuegen_Click(0);
        QCOMPARE(Haupttext(*fenster),
                 QStringLiteral("AVielen Dank für Ihre Anfrage.BMit GrüßenVielen Dank für Ihre Anfrage."));
    }
};

VELMARISK_TEST_MAIN(TstAdresse)
#include "tst_adresse.moc"
