// Whole-program walkthroughs: the real program on a fresh demo database,
// driven as a user drives it (real X input, dialogs answered from a
// script), each checking what left the program: the print queue, the
// database's rendering jobs and archive registrations, the zip file, the
// fax server's spool.

#include "Fensterdurchlauf.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "EigenesX11.h"
#include "ImapTestServer.h"
#include "desktop/Fenster.h"
#include "fax_mail/Mailboxen.h"
#include "ntf/NtfFormat.h"
#include "settings/Einstellungen.h"
#include "textengine/TextInhalt.h"
#include "zip/Zip.h"

#include <QDateTime>
#include <QDir>

using namespace durchlauf;

namespace {

// The document file of the user's last hand-over, read from the zip file.
ntf::DokumentErgebnis archiviert(const Programm &p)
{
    return ntf::dokumentLesen(ziparchiv::Eintrag(p.pfad(QStringLiteral("pdf/ABC.zip")), QStringLiteral("ABC.ntf")));
}

// The plain text of a content blob.
QString blobText(const QByteArray &blob)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("blob"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(blob) != blob.size()) {
        return {};
    }
    f.close();
    textcontrol::TextInhalt inhalt;
    return inhalt.Load(datei, 0).ok() ? inhalt.Text() : QString();
}

// Completed log-ons of a user on the Dovecot test server: its sessions
// that logged out again.
int abmeldungen(const QString &benutzer)
{
    QFile f(qEnvironmentVariable("VELMARISK_IMAPDIR") + QStringLiteral("/log/dovecot.log"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray sitzung = "imap(" + benutzer.toUtf8() + ")";
    int n = 0;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        n += zeile.contains(sitzung) && zeile.contains("Logged out");
    }
    return n;
}

} // namespace

class TstWalkthrough : public QObject
{
    Q_OBJECT
    durchlauf::XServer x;
    bool xDa = false;

    void voraussetzungen(bool drucken)
    {
        if (!xDa) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("Xvfb oder xdotool fehlen (scripts/install-deps.sh)"));
        }
        if (drucken && !druckwarteschlangeDa()) {
            VELMARISK_DIENST_FEHLT(
                QStringLiteral("Kein CUPS-Testserver mit PDF-Warteschlange (scripts/test-services.sh)"));
        }
    }

private slots:
    void initTestCase() { xDa = x.starten(); }

    // What the runs count as gone wrong: a dialog the script did not expect,
    // and a scripted form with a field or signal it could not give.
    void scriptProblemsAreFound_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<bool>("problem");
        QTest::newRow("erwartete Meldung")
            << QByteArray(R"({"art":"meldung","text":"Fax Senden?","erwartet":true})") << false;
        QTest::newRow("unerwartete Meldung")
            << QByteArray(R"({"art":"meldung","text":"Sie haben ein Fax von 0511 4711 erhalten.","erwartet":false})")
            << true;
        QTest::newRow("Formular vollständig")
            << QByteArray(R"({"art":"formular","name":"frmMatch","erwartet":true,"fehlt":[]})") << false;
        QTest::newRow("Feld umbenannt") << QByteArray(
            R"({"art":"formular","name":"frmMatch","erwartet":true,"fehlt":["txt_LinkBelNr"]})")
                                        << true;
        QTest::newRow("unerwartetes Formular")
            << QByteArray(R"({"art":"formular","name":"frmVorlage","erwartet":false,"fehlt":[]})") << true;
    }
    void scriptProblemsAreFound()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(bool, problem);
        QCOMPARE(durchlauf::Probleme({QJsonDocument::fromJson(zeile).object()}).size(), problem ? 1 : 0);
    }

    // A letter to a customer: account, address and letter head, a template
    // and the signature, printed twice, handed to the archive.
    void letterToACustomer()
    {
        voraussetzungen(true);
        Programm p(x.display());
        // The mail timer ticks all through; with its fax checks off it has
        // nothing to ask.
        p.faxPruefungenAus();
        p.mailTimer(1000);
        p.skript(
            {{QStringLiteral("meldungen"),
              QJsonArray{antwort("Wollen Sie an der Aktuellen Stelle einfügen", "ja"),
                         antwort("Wollen Sie den Brief Drucken und ins Archivsystem", "ja")}},
             {QStringLiteral("formulare"),
              QJsonObject{
                  {QStringLiteral("frmVorlageEinfügen"),
                   QJsonObject{{QStringLiteral("felder"),
                                QJsonArray{QJsonArray{QStringLiteral("O_BausteinAuswahl(2)"), true},
                                           QJsonArray{QStringLiteral("txtVorlage"), QStringLiteral("Angebot Standard")},
                                           QJsonArray{QStringLiteral("OKButton"), true}}}}},
                  {QStringLiteral("Druckerdialog"),
                   QJsonObject{{QStringLiteral("felder"), QJsonArray{QJsonArray{QStringLiteral("copies"), 2}}},
                               {QStringLiteral("aktion"), QStringLiteral("annehmen")}}}}}});
        QVERIFY(p.starten());
        const QDateTime beginn = QDateTime::currentDateTime().addSecs(-1);
        const QString betreff = QStringLiteral("Angebot ") + marke("Kalksandstein");

        p.klicken(QStringLiteral("FMStart/o_Art(1)"));
        p.klicken(QStringLiteral("FMStart/txt_KKRNr"));
        p.tippen(QStringLiteral("10001"));
        p.taste(QStringLiteral("Return"));
        // The salutation leaves the caret in the letter, behind it.
        p.taste(QStringLiteral("ctrl+e"));
        WARTE(p, QStringLiteral("das Einfügen der Vorlage"),
              [&] { return p.dialogDa(QStringLiteral("frmVorlageEinfügen")); });
        p.taste(QStringLiteral("ctrl+u"));
        p.klicken(QStringLiteral("FMStart/txt_Betreff"));
        p.tippen(betreff);
        p.klicken(QStringLiteral("FMStart/cmdSend"));

        WARTE_LANG(p, QStringLiteral("die Archivmeldung"),
                   [&] { return !p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).isEmpty(); });
        QVERIFY2(p.dialogDa(QStringLiteral("Druckerdialog")), qPrintable(p.bericht()));
        const auto auftraege = p.sql(QStringLiteral("SELECT * FROM ftl_rtfdrucken"));
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().value(QStringLiteral("belegart")).toString(), QStringLiteral("BR"));
        QCOMPARE(auftraege.first().value(QStringLiteral("konto")).toString(), QStringLiteral("10001"));
        QCOMPARE(auftraege.first().value(QStringLiteral("betreff")).toString(), betreff);
        const QString beleg = auftraege.first().value(QStringLiteral("belegnummer")).toString();
        QVERIFY(beleg.startsWith(QStringLiteral("ABC")));
        const auto archiv = p.sql(QStringLiteral("SELECT * FROM ar_dokumente"));
        QCOMPARE(archiv.size(), 1);
        QStringList archivWerte;
        for (const QVariant &v : archiv.first())
            archivWerte << v.toString();
        QVERIFY2(archivWerte.join(QLatin1Char('|')).contains(beleg), qPrintable(archivWerte.join(QLatin1Char('|'))));

        // The document file in the zip: a letter of one page to the customer
        // with the postal address, no fax number and no e-mail address.
        QCOMPARE(ziparchiv::Eintraege(p.pfad(QStringLiteral("pdf/ABC.zip"))), QStringList{QStringLiteral("ABC.ntf")});
        const ntf::DokumentErgebnis ntf = archiviert(p);
        QVERIFY2(ntf.ok() && ntf.seitenFehler == ntf::Fehler::Keiner, qPrintable(ntf.beschreibung));
        const ntf::Kopf &kopf = ntf.dokument.kopf;
        QCOMPARE(kopf.seitenzahl, qint16(1));
        QCOMPARE(ntf.dokument.seiten.size(), 1);
        QCOMPARE(kopf.art, qint16(1));
        QCOMPARE(kopf.kunde, ntf::Wert::wahrheitswert(true));
        QCOMPARE(kopf.kontonummer, ntf::Wert::zeichenkette(QStringLiteral("10001")));
        QCOMPARE(kopf.betreff, ntf::Wert::zeichenkette(betreff));
        QVERIFY2(kopf.name.text.contains(QStringLiteral("Müller")), qPrintable(kopf.name.text));
        QCOMPARE(kopf.faxnummer, ntf::Wert::leer());
        QCOMPARE(kopf.email, ntf::Wert::leer());
        for (const ntf::Wert *w : {&kopf.strasse, &kopf.plz, &kopf.ort}) {
            QCOMPARE(w->tag, ntf::Wert::Zeichenkette);
            QVERIFY(!w->text.isEmpty());
        }

        Gedruckt g;
        WARTE_LANG(p, QStringLiteral("zwei gedruckte Seiten"),
                   [&] { return (g = druckausgabe(beginn, betreff)).seiten >= 2; });
        QCOMPARE(g.seiten, 2);
        QVERIFY2(g.text.contains(QStringLiteral("Anna Becker")), qPrintable(g.text + p.bericht()));
        QVERIFY2(g.text.contains(QStringLiteral("Müller")), qPrintable(g.text));
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }

    // A fax to a supplier with a voucher link: sent to the fax server,
    // transmitted with a failure, reported by the mail timer's send check
    // and sent again successfully; the fax and its failed transmission both
    // registered. The timer ticks every second: while the sent fax waits
    // for it every tick runs the send check, and the script answers its
    // boxes whichever tick brings them.
    void faxToASupplierSentAgain()
    {
        voraussetzungen(false);
        Programm p(x.display());
        p.mailTimer(1000);
        QJsonObject uebernehmen{{QStringLiteral("text"), QStringLiteral("Bitte Faxnummer bestätigen")},
                                {QStringLiteral("übernehmen"), true}};
        p.skript(
            {{QStringLiteral("meldungen"),
              QJsonArray{antwort("Fax Senden?", "ja"), antwort("Fehler bei der Faxübermittlung", "ja"), uebernehmen}},
             {QStringLiteral("formulare"),
              QJsonObject{
                  {QStringLiteral("frmMatch"),
                   QJsonObject{{QStringLiteral("felder"),
                                QJsonArray{QJsonArray{QStringLiteral("cmb_LinkBelArt"), QStringLiteral("AU Auftrag")},
                                           QJsonArray{QStringLiteral("txt_LinkBelNr"), QStringLiteral("4711")},
                                           QJsonArray{QStringLiteral("OKButton"), true}}}}}}}});
        QVERIFY(p.starten());
        p.klicken(QStringLiteral("FMStart/o_Art(0)"));
        p.klicken(QStringLiteral("FMStart/o_KontoKreis(1)"));
        p.klicken(QStringLiteral("FMStart/txt_KKRNr"));
        p.tippen(QStringLiteral("70001"));
        p.taste(QStringLiteral("Return"));
        p.tippen(QStringLiteral("bitte liefern Sie 20 Paletten Kalk."));
        p.klicken(QStringLiteral("FMStart/txt_Betreff"));
        p.tippen(QStringLiteral("Bestellung Kalk"));
        p.klicken(QStringLiteral("FMStart/cmdSend"));

        // The fax reaches the server and is stored as open.
        QList<faxclient::NachrichtDaten> gesendet;
        WARTE_LANG(p, QStringLiteral("das Fax am Faxserver"), [&] {
            gesendet =
                faxserver::Auflisten(QStringLiteral("FAXSRV01"), QString::fromLatin1(Programm::Benutzer), nullptr);
            return !gesendet.isEmpty();
        });
        WARTE(p, QStringLiteral("den Faxdatensatz"),
              [&] { return p.sql(QStringLiteral("SELECT * FROM ftl_faxe")).size() == 1; });
        const auto faxe = p.sql(QStringLiteral("SELECT * FROM ftl_faxe"));
        QCOMPARE(faxe.first().value(QStringLiteral("linkbelart")).toString(), QStringLiteral("AU"));
        QCOMPARE(faxe.first().value(QStringLiteral("linkbelnr")).toString(), QStringLiteral("4711"));
        QCOMPARE(faxe.first().value(QStringLiteral("konto")).toString(), QStringLiteral("70001"));
        const QString erstesFax = faxe.first().value(QStringLiteral("faxid")).toString();
        // The hand-over's document file: a fax to the supplier with its number.
        WARTE(p, QStringLiteral("die Archivmeldung des Faxes"),
              [&] { return !p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).isEmpty(); });
        const ntf::DokumentErgebnis ntf = archiviert(p);
        QVERIFY2(ntf.ok() && ntf.seitenFehler == ntf::Fehler::Keiner, qPrintable(ntf.beschreibung));
        QCOMPARE(ntf.dokument.kopf.seitenzahl, qint16(1));
        QCOMPARE(ntf.dokument.seiten.size(), 1);
        QCOMPARE(ntf.dokument.kopf.art, qint16(0));
        QCOMPARE(ntf.dokument.kopf.kunde, ntf::Wert::wahrheitswert(false));
        QCOMPARE(ntf.dokument.kopf.kontonummer, ntf::Wert::zeichenkette(QStringLiteral("70001")));
        QCOMPARE(ntf.dokument.kopf.betreff, ntf::Wert::zeichenkette(QStringLiteral("Bestellung Kalk")));
        QCOMPARE(ntf.dokument.kopf.faxnummer.tag, ntf::Wert::Zeichenkette);
        QVERIFY(!ntf.dokument.kopf.faxnummer.text.isEmpty());
        QCOMPARE(ntf.dokument.kopf.strasse, ntf::Wert::leer());

        // Transmitted with a failure (busy line): a tick's send check reports
        // it and the fax goes again.
        faxserver::Uebertragung fehler;
        fehler.ergebnis = 3;
        QCOMPARE(faxserver::Uebertragen(QStringLiteral("FAXSRV01"), fehler).size(), 1);
        WARTE_LANG(p, QStringLiteral("die Meldung des Sendefehlers"),
                   [&] { return p.dialogDa(QStringLiteral("Fehler bei der Faxübermittlung")); });
        WARTE_LANG(p, QStringLiteral("die Bestätigung der Faxnummer"),
                   [&] { return p.dialogDa(QStringLiteral("Bitte Faxnummer bestätigen")); });

        // The new message goes through.
        faxserver::Uebertragung gut;
        WARTE_LANG(p, QStringLiteral("das erneut gesendete Fax am Faxserver"),
                   [&] { return faxserver::Uebertragen(QStringLiteral("FAXSRV01"), gut).size() == 1; });
        WARTE_LANG(p, QStringLiteral("die Archivmeldungen beider Faxe"),
                   [&] { return p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).size() >= 2; });
        // The re-sent fax is the open one now; it went through.
        const auto offen = p.sql(QStringLiteral("SELECT * FROM ftl_faxe"));
        QCOMPARE(offen.size(), 1);
        const QString zweitesFax = offen.first().value(QStringLiteral("faxid")).toString();
        QVERIFY(zweitesFax != erstesFax);
        // The fax identifier: the date (eight digits) and the message number.
        int status = -1;
        for (const auto &n :
             faxserver::Auflisten(QStringLiteral("FAXSRV01"), QString::fromLatin1(Programm::Benutzer), nullptr))
            if (n.id == zweitesFax.mid(8).toInt())
                status = n.status;
        QCOMPARE(status, 1);
        // Both faxes registered: the first with its voucher link, the second
        // pointing back to the first.
        QStringList registriert;
        for (const auto &z : p.sql(QStringLiteral("SELECT p2, p5 FROM ar_dokumente ORDER BY id")))
            registriert << z.value(QStringLiteral("p2")).toString() + QLatin1Char('/')
                    + z.value(QStringLiteral("p5")).toString();
        QVERIFY2(registriert.contains(QStringLiteral("FX|%1|1/AU|4711|0|").arg(erstesFax)),
                 qPrintable(registriert.join(", ")));
        QVERIFY2(registriert.contains(QStringLiteral("FX|%1|1/FX|%2||").arg(zweitesFax, erstesFax)),
                 qPrintable(registriert.join(", ")));
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }

    // A mail to a customer: sent to the SMTP test server, which received it
    // with its recipient, subject and text; the piece handed to the archive.
    void mailToACustomer()
    {
        voraussetzungen(false);
        const QString ablage = qEnvironmentVariable("VELMARISK_SMTP_ABLAGE");
        if (ablage.isEmpty() || !qEnvironmentVariableIsSet("VELMARISK_SMTP_PORT")) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("Kein SMTP-Testserver (scripts/test-services.sh)"));
        }
        Programm p(x.display());
        p.faxPruefungenAus();
        p.mailTimer(1000);
        p.parameter(QStringLiteral("MailServer"), QStringLiteral("127.0.0.1"));
        p.parameter(QStringLiteral("MailSPort"), qEnvironmentVariable("VELMARISK_SMTP_PORT"));
        const QString betreff = QStringLiteral("Angebot %1").arg(QCoreApplication::applicationPid());
        p.skript({{QStringLiteral("meldungen"),
                   QJsonArray{antwort("Wollen Sie das E-Mail abschicken?", "ja"),
                              antwort("Wollen Sie die Nachricht senden?", "ja")}}});
        QVERIFY(p.starten());
        p.klicken(QStringLiteral("FMStart/o_Art(2)"));
        p.klicken(QStringLiteral("FMStart/txt_KKRNr"));
        p.tippen(QStringLiteral("10001"));
        p.taste(QStringLiteral("Return"));
        p.tippen(QStringLiteral("anbei unser Angebot fuer Kalksandstein."));
        p.klicken(QStringLiteral("FMStart/txt_Betreff"));
        p.tippen(betreff);
        p.klicken(QStringLiteral("FMStart/cmdSend"));

        QString mail;
        WARTE_LANG(p, QStringLiteral("die Mail am SMTP-Testserver"), [&] {
            for (const QFileInfo &fi : QDir(ablage).entryInfoList({QStringLiteral("*.eml")}, QDir::Files)) {
                QFile f(fi.absoluteFilePath());
                if (f.open(QIODevice::ReadOnly)) {
                    const QString text = QString::fromUtf8(f.readAll());
                    if (text.contains(betreff)) {
                        mail = text;
                        return true;
                    }
                }
            }
            return false;
        });
        QVERIFY2(mail.contains(QStringLiteral("To: info@mueller-bau.de")), qPrintable(mail));
        QVERIFY2(mail.contains(QStringLiteral("From: a.becker@uerma-baustoffe.de")), qPrintable(mail));
        QVERIFY2(mail.contains(QStringLiteral("Kalksandstein")), qPrintable(mail));
        WARTE(p, QStringLiteral("die Archivmeldung"),
              [&] { return p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).size() == 1; });
        const auto auftraege = p.sql(QStringLiteral("SELECT * FROM ftl_rtfdrucken"));
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().value(QStringLiteral("belegart")).toString(), QStringLiteral("EM"));
        // The document file: a mail with the e-mail address and no postal one.
        const ntf::DokumentErgebnis ntf = archiviert(p);
        QVERIFY2(ntf.ok() && ntf.seitenFehler == ntf::Fehler::Keiner, qPrintable(ntf.beschreibung));
        QCOMPARE(ntf.dokument.kopf.seitenzahl, qint16(1));
        QCOMPARE(ntf.dokument.seiten.size(), 1);
        QCOMPARE(ntf.dokument.kopf.art, qint16(2));
        QCOMPARE(ntf.dokument.kopf.email, ntf::Wert::zeichenkette(QStringLiteral("info@mueller-bau.de")));
        QCOMPARE(ntf.dokument.kopf.betreff, ntf::Wert::zeichenkette(betreff));
        QCOMPARE(ntf.dokument.kopf.strasse, ntf::Wert::leer());
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }

    // A received fax: in the list of received faxes, taken into the editor
    // as an image document, a text box written on its first page, printed
    // and handed to the archive. The fax stays unread while it is edited, so
    // a tick's receive check would announce it in the middle of the flow:
    // the mail timer's fax checks are off here.
    void receivedFaxEditedPrintedArchived()
    {
        voraussetzungen(true);
        Programm p(x.display());
        p.faxPruefungenAus();
        p.mailTimer(1000);
        durchlauf::faxEmpfangen(1);
        p.skript(durchlauf::empfangUebernehmenSkript(
            QJsonArray{antwort("Soll diese Dokument zur bearbeitung", "ja"),
                       antwort("Deckblatt wurde noch nicht gespeichert", "ja"),
                       // The shown page is written when it is left, so it is asked for too.
                       antwort("Seite 1 wurde noch nicht bearbeitet", "ja"),
                       antwort("Wollen Sie den Brief Drucken und ins Archivsystem", "ja")}));
        QVERIFY(p.starten());
        const QDateTime beginn = QDateTime::currentDateTime().addSecs(-1);

        p.klicken(QStringLiteral("FMStart/o_Art(1)"));
        p.klicken(QStringLiteral("FMStart/Menue/H_Edit(8)"));
        p.klicken(QStringLiteral("H_Edit(8)/H_Edit(8)/M_Edit(12)"));
        QVERIFY2(p.warteAufFenster(QStringLiteral("FMStart/LEADImgList1#1")), qPrintable(p.bericht()));
        p.klicken(QStringLiteral("FMStart/LEADImgList1#1"));
        // Once the page is shown, a timer puts the focus into its first box;
        // typing must not begin before it has, or the text is split.
        WARTE(p, QStringLiteral("den Fokus im ersten Textfeld der Faxseite"), [&] {
            return p.karte().value(QStringLiteral("fokus")).toString() == QStringLiteral("FMStart/TXTEdit(1)");
        });
        // A new box where the page is Ctrl-clicked; the text typed into it.
        QVERIFY(p.warteAufFenster(QStringLiteral("FMStart/RTXT")));
        const QJsonArray seite = p.karte().value(QStringLiteral("FMStart/RTXT")).toArray();
        p.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(seite.at(0).toInt() + 200),
                   QString::number(seite.at(1).toInt() + 150), QStringLiteral("keydown"), QStringLiteral("ctrl"),
                   QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("ctrl")});
        p.ruhe();
        const QString vermerk = marke("Geprueft");
        p.klicken(QStringLiteral("FMStart/TXTEdit(2)"));
        WARTE(p, QStringLiteral("den Fokus im neuen Textfeld"), [&] {
            return p.karte().value(QStringLiteral("fokus")).toString() == QStringLiteral("FMStart/TXTEdit(2)");
        });
        p.tippen(vermerk);
        p.klicken(QStringLiteral("FMStart/cmdSend"));

        WARTE_LANG(p, QStringLiteral("die Archivmeldung"),
                   [&] { return !p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).isEmpty(); });
        const auto auftraege = p.sql(QStringLiteral("SELECT * FROM ftl_rtfdrucken"));
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().value(QStringLiteral("belegart")).toString(), QStringLiteral("BR"));
        QCOMPARE(ziparchiv::Eintraege(p.pfad(QStringLiteral("pdf/ABC.zip"))), QStringList{QStringLiteral("ABC.ntf")});
        // The document file: a letter of the cover page and the fax's page,
        // which holds its first box and the new one with the text.
        const ntf::DokumentErgebnis ntf = archiviert(p);
        QVERIFY2(ntf.ok() && ntf.seitenFehler == ntf::Fehler::Keiner, qPrintable(ntf.beschreibung));
        QCOMPARE(ntf.dokument.kopf.seitenzahl, qint16(2));
        QCOMPARE(ntf.dokument.seiten.size(), 2);
        QCOMPARE(ntf.dokument.kopf.art, qint16(1));
        const ntf::Seite &faxseite = ntf.dokument.seiten.at(1);
        QCOMPARE(faxseite.boxen.size(), 2);
        QStringList boxTexte;
        for (const QByteArray &blob : faxseite.boxTexte)
            boxTexte << blobText(blob);
        QVERIFY2(boxTexte.join(QLatin1Char('|')).contains(vermerk), qPrintable(boxTexte.join(QLatin1Char('|'))));

        // Cover page and the fax's page with the box's text.
        Gedruckt g;
        WARTE_LANG(p, QStringLiteral("zwei gedruckte Seiten"),
                   [&] { return (g = druckausgabe(beginn, vermerk)).seiten >= 2; });
        QCOMPARE(g.seiten, 2);
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }

    // New mail in a watched mailbox on the Dovecot test server: the mail
    // timer's next tick shows the notice window.
    void newMailGivesANotice()
    {
        voraussetzungen(false);
        if (!imaptest::vorhanden()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("Kein Dovecot-Testserver (scripts/test-services.sh)"));
        }
        Programm p(x.display());
        p.parameter(QStringLiteral("MAILE_JN"), QStringLiteral("J"));
        p.parameter(QStringLiteral("EXServer"), imaptest::server());
        // Only the mailbox check runs on a tick.
        p.faxPruefungenAus();
        // The user's watched mailbox, and a tick every second.
        Mailboxen::Eintrag e;
        e.ntUser = QStringLiteral("carl");
        e.passwort = QStringLiteral("Ton2003");
        e.clientTE = true;
        QVERIFY(Mailboxen::Speichern(QStringLiteral("Carl"), e));
        settings::SaveSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Carl"),
                              QStringLiteral("Angezeigt"), Mailboxen::BoolText(true));
        p.mailTimer(1000);
        // Carl's inbox is empty (the mails of earlier runs go): two checks
        // pass without a notice.
        for (const char *ordner : {"new", "cur"}) {
            QDir d(qEnvironmentVariable("VELMARISK_IMAP_MAILDIR") + QStringLiteral("/carl/Maildir/")
                   + QLatin1String(ordner));
            for (const QString &f : d.entryList({QStringLiteral("*.velmarisk*")}, QDir::Files))
                d.remove(f);
        }
        const int vorher = abmeldungen(QStringLiteral("carl"));
        QVERIFY(p.starten());
        WARTE(p, QStringLiteral("zwei Prüfungen von Carls Postfach"),
              [&] { return abmeldungen(QStringLiteral("carl")) >= vorher + 2; });
        // A notice is shown before the log-off: the map after the marker has it.
        p.ruhe();
        QVERIFY2(!p.karte().contains(QStringLiteral("fmNewMail(1)/fmNewMail(1)")), qPrintable(p.bericht()));

        QVERIFY(imaptest::neueMail(QStringLiteral("carl")));
        QVERIFY2(p.warteAufFenster(QStringLiteral("fmNewMail(1)/fmNewMail(1)")), qPrintable(p.bericht()));
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }

    // The caret is in the letter after start-up; F1, F3 and F4 open the
    // about box and the two editors from there.
    void functionKeysFromTheEditor()
    {
        voraussetzungen(false);
        auto xw = mitFensterManager();
        if (!xw) {
            return;
        }
        Programm p(xw->display());
        // Nothing for the mail timer to ask in between.
        p.faxPruefungenAus();
        QVERIFY(p.starten());
        const struct {
            const char *taste;
            const char *fenster;
        } faelle[] = {
            {"F1", "frmAbout/frmAbout"}, {"F4", "frmVorlage/frmVorlage"}, {"F3", "frmBausteine/frmBausteine"}};
        for (const auto &fall : faelle) {
            // Back into the letter, where nothing else covers it.
            const QPoint stelle = freieStelle(p.karte(), QStringLiteral("FMStart/RTXT"));
            QVERIFY2(!stelle.isNull(), "Der Brief ist ganz verdeckt");
            klickenBei(p, stelle);
            WARTE(p, QStringLiteral("das aktive Hauptfenster"),
                  [] { return testsupport::AktivesFenster() == hauptfenster(); });
            p.taste(QString::fromLatin1(fall.taste));
            QVERIFY2(p.warteAufFenster(QString::fromLatin1(fall.fenster)),
                     qPrintable(QString::fromLatin1(fall.taste) + QStringLiteral(" öffnet nichts\n") + p.bericht()));
        }
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }

    // The program log belongs to the main window: the window manager is told
    // so and keeps it in front when the main window is clicked.
    void logWindowStaysInFrontOfTheMainWindow()
    {
        voraussetzungen(false);
        auto xw = mitFensterManager();
        if (!xw) {
            return;
        }
        Programm p(xw->display());
        // Nothing for the mail timer to ask in between.
        p.faxPruefungenAus();
        QVERIFY(p.starten());
        WARTE(p, QStringLiteral("das Hauptfenster"), [] { return hauptfenster() != 0; });
        const desktop::FensterId haupt = hauptfenster();
        p.klicken(QStringLiteral("FMStart/Menue/Hilfe"));
        p.klicken(QStringLiteral("Hilfe/Hilfe/mProgrammverlauf"));
        WARTE(p, QStringLiteral("das Fenster \"Programmverlauf\""),
              [] { return desktop::FensterMitTitel(QStringLiteral("Programmverlauf")) != 0; });
        const desktop::FensterId verlauf = desktop::FensterMitTitel(QStringLiteral("Programmverlauf"));
        QCOMPARE(testsupport::TransientFuer(verlauf), haupt);

        // One click on the main window, beside the log window.
        QVERIFY(p.warteAufFenster(QStringLiteral("frmProgrammverlauf/frmProgrammverlauf")));
        const QPoint stelle = freieStelle(p.karte(), QStringLiteral("FMStart/RTXT"));
        QVERIFY2(!stelle.isNull(), "Der Brief ist ganz verdeckt");
        klickenBei(p, stelle);
        WARTE(p, QStringLiteral("das aktive Hauptfenster"), [haupt] { return testsupport::AktivesFenster() == haupt; });
        const QList<desktop::FensterId> stapel = desktop::FensterVonOben();
        QVERIFY(stapel.contains(verlauf) && stapel.contains(haupt));
        QVERIFY2(stapel.indexOf(verlauf) < stapel.indexOf(haupt), "Der Programmverlauf liegt hinter dem Hauptfenster");
        DIALOGE_OK(p);
        QVERIFY(p.beenden());
    }
};

VELMARISK_TEST_MAIN(TstWalkthrough)
#include "tst_walkthrough.moc"
