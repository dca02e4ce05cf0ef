// Whole-program walkthroughs: the real program on a fresh demo database,
// driven as a user drives it (real X input, dialogs answered from a
// script), each checking what left the program: the print queue, the
// database's rendering jobs and archive registrations, the zip file, the
// fax server's spool.

#include "Durchlauf.h"
#include "TestMain.h"

#include "EigenesX11.h"
#include "ImapTestServer.h"
#include "desktop/Fenster.h"
#include "fax_mail/Mailboxen.h"
#include "settings/Einstellungen.h"
#include "zip/Zip.h"

#include <QDateTime>
#include <QDir>
#include <QRect>
#include <algorithm>
#include <poppler-qt6.h>

using durchlauf::Programm;

namespace {

QJsonObject antwort(const char *text, const char *antwortText)
{
    return {{QStringLiteral("text"), QString::fromUtf8(text)},
            {QStringLiteral("antwort"), QString::fromUtf8(antwortText)}};
}

// The PDFs the print queue finished after a point in time that carry a
// mark of this run (other programs print to the same queue meanwhile).
struct Gedruckt {
    int seiten = 0;
    QString text;
};
Gedruckt druckausgabe(const QDateTime &seit, const QString &marke)
{
    Gedruckt g;
    const QDir ausgabe(qEnvironmentVariable("VELMARISK_CUPS_PDF"));
    for (const QFileInfo &fi : ausgabe.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        if (fi.lastModified() < seit) {
            continue;
        }
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(fi.absoluteFilePath());
        if (!doc) {
            continue;
        }
        QString text;
        for (int i = 0; i < doc->numPages(); ++i) {
            text += doc->page(i)->text(QRectF());
        }
        if (text.contains(marke)) {
            g.text += text;
            g.seiten += doc->numPages();
        }
    }
    return g;
}

// A word no other run prints.
QString marke(const char *wort)
{
    static int n = 0;
    return QStringLiteral("%1%2x%3").arg(QLatin1String(wort)).arg(QCoreApplication::applicationPid()).arg(++n);
}

bool druckwarteschlangeDa()
{
    return qEnvironmentVariableIsSet("CUPS_SERVER") && !qEnvironmentVariable("VELMARISK_CUPS_PDF").isEmpty();
}

// The program's main window on the desktop; 0 until it is there.
desktop::FensterId hauptfenster()
{
    for (desktop::FensterId f : desktop::FensterVonOben()) {
        if (desktop::Titel(f).startsWith(QLatin1String("TOLVAR Velmarisk"))) {
            return f;
        }
    }
    return 0;
}

QRect rechteck(const QJsonObject &karte, const QString &name)
{
    const QJsonArray r = karte.value(name).toArray();
    return {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()};
}

// A point of the named widget that no other window of the program covers.
QPoint freieStelle(const QJsonObject &karte, const QString &name)
{
    const QString eigenes = name.section(QLatin1Char('/'), 0, 0);
    QList<QRect> andere;
    for (auto it = karte.begin(); it != karte.end(); ++it) {
        const QString fenster = it.key().section(QLatin1Char('/'), 0, 0);
        if (fenster != eigenes && it.key() == fenster + QLatin1Char('/') + fenster) {
            andere << rechteck(karte, it.key());
        }
    }
    const QRect r = rechteck(karte, name).adjusted(10, 10, -10, -10);
    for (int y = r.top(); y <= r.bottom(); y += 20) {
        for (int x = r.left(); x <= r.right(); x += 20) {
            if (std::none_of(andere.begin(), andere.end(), [&](const QRect &a) { return a.contains(x, y); })) {
                return {x, y};
            }
        }
    }
    return {};
}

} // namespace

class TstWalkthrough : public QObject
{
    Q_OBJECT
    durchlauf::XServer x;
    bool xDa = false;

    // A server of the test's own with a window manager, for what only a
    // window manager shows (ownership of windows, their stacking).
    std::unique_ptr<testsupport::EigenesXvfb> mitFensterManager()
    {
        auto xw = std::make_unique<testsupport::EigenesXvfb>(QStringLiteral("1600x1000x24"));
        if (!xw->laeuft() || !xw->fensterManagerStarten()) {
            if (qEnvironmentVariable("VELMARISK_CUPS_PFLICHT") == QLatin1String("1")) {
                QTest::qFail("Xvfb oder openbox fehlen (scripts/install-deps.sh), hier aber Pflicht", __FILE__,
                             __LINE__);
            } else {
                QTest::qSkip("Xvfb oder openbox fehlen (scripts/install-deps.sh)", __FILE__, __LINE__);
            }
            return nullptr;
        }
        return xw;
    }

    void klickenBei(Programm &p, QPoint stelle)
    {
        // A move with --sync waits for the pointer to move: it must not be
        // there already.
        p.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(stelle.x() + 5),
                   QString::number(stelle.y() + 5)});
        p.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(stelle.x()),
                   QString::number(stelle.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    void voraussetzungen(bool drucken)
    {
        const bool pflicht = qEnvironmentVariable("VELMARISK_CUPS_PFLICHT") == QLatin1String("1");
        if (!xDa) {
            if (pflicht) {
                QFAIL("Xvfb oder xdotool fehlen (scripts/install-deps.sh), hier aber Pflicht");
            }
            QSKIP("Xvfb oder xdotool fehlen (scripts/install-deps.sh)");
        }
        if (drucken && !druckwarteschlangeDa()) {
            if (pflicht) {
                QFAIL("Kein CUPS-Testserver (scripts/test-services.sh), hier aber Pflicht");
            }
            QSKIP("Kein CUPS-Testserver mit PDF-Warteschlange (scripts/test-services.sh)");
        }
    }

private slots:
    void initTestCase() { xDa = x.starten(); }

    // A letter to a customer: account, address and letter head, a template
    // and the signature, printed twice, handed to the archive.
    void letterToACustomer()
    {
        voraussetzungen(true);
        Programm p(x.display());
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
        QVERIFY(p.warteAufDialog(QStringLiteral("frmVorlageEinfügen")));
        p.taste(QStringLiteral("ctrl+u"));
        p.klicken(QStringLiteral("FMStart/txt_Betreff"));
        p.tippen(betreff);
        p.klicken(QStringLiteral("FMStart/cmdSend"));
        QVERIFY(p.warteAufDialog(QStringLiteral("Druckerdialog")));

        QVERIFY2(Programm::warte([&] { return !p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).isEmpty(); }, 30000),
                 qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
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

        const QString zip = p.pfad(QStringLiteral("pdf/ABC.zip"));
        QCOMPARE(ziparchiv::Eintraege(zip), QStringList{QStringLiteral("ABC.ntf")});
        QVERIFY(ziparchiv::Eintrag(zip, QStringLiteral("ABC.ntf")).size() > 100);

        Gedruckt g;
        QVERIFY(Programm::warte([&] { return (g = druckausgabe(beginn, betreff)).seiten >= 2; }, 60000));
        QCOMPARE(g.seiten, 2);
        QVERIFY2(g.text.contains(QStringLiteral("Anna Becker")), qPrintable(g.text + p.bericht()));
        QVERIFY2(g.text.contains(QStringLiteral("Müller")), qPrintable(g.text));
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
        QVERIFY(p.beenden());
    }

    // A fax to a supplier with a voucher link: sent to the fax server,
    // transmitted with a failure, reported by the send check and sent again
    // successfully; the fax and its failed transmission both registered.
    void faxToASupplierSentAgain()
    {
        voraussetzungen(false);
        Programm p(x.display());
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
        const auto ausgang = [&] {
            gesendet =
                faxserver::Auflisten(QStringLiteral("FAXSRV01"), QString::fromLatin1(Programm::Benutzer), nullptr);
            return !gesendet.isEmpty();
        };
        QVERIFY2(Programm::warte(ausgang, 30000), qPrintable(p.bericht()));
        QVERIFY2(Programm::warte([&] { return p.sql(QStringLiteral("SELECT * FROM ftl_faxe")).size() == 1; }, 10000),
                 qPrintable(p.bericht()));
        const auto faxe = p.sql(QStringLiteral("SELECT * FROM ftl_faxe"));
        QCOMPARE(faxe.first().value(QStringLiteral("linkbelart")).toString(), QStringLiteral("AU"));
        QCOMPARE(faxe.first().value(QStringLiteral("linkbelnr")).toString(), QStringLiteral("4711"));
        QCOMPARE(faxe.first().value(QStringLiteral("konto")).toString(), QStringLiteral("70001"));
        const QString erstesFax = faxe.first().value(QStringLiteral("faxid")).toString();

        // Transmitted with a failure (busy line), then the check from the menu.
        faxserver::Uebertragung fehler;
        fehler.ergebnis = 3;
        QCOMPARE(faxserver::Uebertragen(QStringLiteral("FAXSRV01"), fehler).size(), 1);
        p.klicken(QStringLiteral("FMStart/Menue/H_FaxServer"));
        p.klicken(QStringLiteral("H_FaxServer/H_FaxServer/M_FaxServer(1)"));
        QVERIFY2(p.warteAufDialog(QStringLiteral("Fehler bei der Faxübermittlung")), qPrintable(p.bericht()));
        QVERIFY2(p.warteAufDialog(QStringLiteral("Bitte Faxnummer bestätigen")), qPrintable(p.bericht()));

        // The new message goes through.
        faxserver::Uebertragung gut;
        QVERIFY2(
            Programm::warte([&] { return faxserver::Uebertragen(QStringLiteral("FAXSRV01"), gut).size() == 1; }, 20000),
            qPrintable(p.bericht()));
        QVERIFY2(
            Programm::warte([&] { return p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).size() >= 2; }, 20000),
            qPrintable(p.bericht()));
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
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
        QVERIFY(p.beenden());
    }

    // A mail to a customer: sent to the SMTP test server, which received it
    // with its recipient, subject and text; the piece handed to the archive.
    void mailToACustomer()
    {
        voraussetzungen(false);
        const QString ablage = qEnvironmentVariable("VELMARISK_SMTP_ABLAGE");
        if (ablage.isEmpty() || !qEnvironmentVariableIsSet("VELMARISK_SMTP_PORT")) {
            QSKIP("Kein SMTP-Testserver (scripts/test-services.sh)");
        }
        Programm p(x.display());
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
        const auto angekommen = [&] {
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
        };
        QVERIFY2(Programm::warte(angekommen, 30000), qPrintable(p.bericht()));
        QVERIFY2(mail.contains(QStringLiteral("To: info@mueller-bau.de")), qPrintable(mail));
        QVERIFY2(mail.contains(QStringLiteral("From: a.becker@uerma-baustoffe.de")), qPrintable(mail));
        QVERIFY2(mail.contains(QStringLiteral("Kalksandstein")), qPrintable(mail));
        QVERIFY2(
            Programm::warte([&] { return p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).size() == 1; }, 20000),
            qPrintable(p.bericht()));
        const auto auftraege = p.sql(QStringLiteral("SELECT * FROM ftl_rtfdrucken"));
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().value(QStringLiteral("belegart")).toString(), QStringLiteral("EM"));
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
        QVERIFY(p.beenden());
    }

    // A received fax: in the list of received faxes, taken into the editor
    // as an image document, a text box written on its first page, printed
    // and handed to the archive.
    void receivedFaxEditedPrintedArchived()
    {
        voraussetzungen(true);
        Programm p(x.display());
        faxserver::Empfang e;
        e.benutzer = QString::fromLatin1(Programm::Benutzer);
        e.absender = QStringLiteral("0511 4711");
        e.text = QStringLiteral("Lieferschein 4711");
        e.seiten = 1;
        faxserver::Empfangen(QStringLiteral("FAXSRV01"), e);
        p.skript(
            {{QStringLiteral("meldungen"),
              QJsonArray{antwort("Soll diese Dokument zur bearbeitung", "ja"),
                         antwort("Deckblatt wurde noch nicht gespeichert", "ja"),
                         // The shown page is written when it is left, so it is asked for too.
                         antwort("Seite 1 wurde noch nicht bearbeitet", "ja"),
                         antwort("Wollen Sie den Brief Drucken und ins Archivsystem", "ja")}},
             {QStringLiteral("formulare"),
              QJsonObject{{QStringLiteral("frmFaxHintergrund"),
                           QJsonObject{{QStringLiteral("signale"),
                                        QJsonArray{QJsonObject{{QStringLiteral("objekt"), QStringLiteral("lstMsgs")},
                                                               {QStringLiteral("signal"), QStringLiteral("DblClick")},
                                                               {QStringLiteral("argument"), 0}}}}}}}}});
        QVERIFY(p.starten());
        const QDateTime beginn = QDateTime::currentDateTime().addSecs(-1);

        p.klicken(QStringLiteral("FMStart/o_Art(1)"));
        p.klicken(QStringLiteral("FMStart/Menue/H_Edit(8)"));
        p.klicken(QStringLiteral("H_Edit(8)/H_Edit(8)/M_Edit(12)"));
        QVERIFY2(p.warteAufFenster(QStringLiteral("FMStart/LEADImgList1#1")), qPrintable(p.bericht()));
        p.klicken(QStringLiteral("FMStart/LEADImgList1#1"));
        // A new box where the page is Ctrl-clicked; the text typed into it.
        QVERIFY(p.warteAufFenster(QStringLiteral("FMStart/RTXT")));
        const QJsonArray seite = p.karte().value(QStringLiteral("FMStart/RTXT")).toArray();
        p.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(seite.at(0).toInt() + 200),
                   QString::number(seite.at(1).toInt() + 150), QStringLiteral("keydown"), QStringLiteral("ctrl"),
                   QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("ctrl")});
        const QString vermerk = marke("Geprueft");
        p.klicken(QStringLiteral("FMStart/TXTEdit(2)"));
        p.tippen(vermerk);
        p.klicken(QStringLiteral("FMStart/cmdSend"));

        QVERIFY2(Programm::warte([&] { return !p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).isEmpty(); }, 30000),
                 qPrintable(p.bericht()));
        const auto auftraege = p.sql(QStringLiteral("SELECT * FROM ftl_rtfdrucken"));
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().value(QStringLiteral("belegart")).toString(), QStringLiteral("BR"));
        QCOMPARE(ziparchiv::Eintraege(p.pfad(QStringLiteral("pdf/ABC.zip"))), QStringList{QStringLiteral("ABC.ntf")});

        // Cover page and the fax's page with the box's text.
        Gedruckt g;
        QVERIFY2(Programm::warte([&] { return (g = druckausgabe(beginn, vermerk)).seiten >= 2; }, 60000),
                 qPrintable(p.bericht()));
        QCOMPARE(g.seiten, 2);
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
        QVERIFY(p.beenden());
    }

    // New mail in a watched mailbox on the Dovecot test server: the mail
    // timer's next tick shows the notice window.
    void newMailGivesANotice()
    {
        voraussetzungen(false);
        if (!imaptest::vorhanden()) {
            QSKIP("Kein Dovecot-Testserver (scripts/test-services.sh)");
        }
        Programm p(x.display());
        p.parameter(QStringLiteral("MAILE_JN"), QStringLiteral("J"));
        p.parameter(QStringLiteral("EXServer"), imaptest::server());
        // The user's watched mailbox, and a tick every second.
        Mailboxen::Eintrag e;
        e.ntUser = QStringLiteral("carl");
        e.passwort = QStringLiteral("Ton2003");
        e.clientTE = true;
        QVERIFY(Mailboxen::Speichern(QStringLiteral("Carl"), e));
        settings::SaveSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Carl"),
                              QStringLiteral("Angezeigt"), Mailboxen::BoolText(true));
        settings::SaveSetting(QStringLiteral("Mail Benachrichtigung"), QStringLiteral("Timer"),
                              QStringLiteral("Timer1"), QStringLiteral("1000"));
        // Carl's inbox is empty (the mails of earlier runs go): two ticks
        // pass without a notice.
        for (const char *ordner : {"new", "cur"}) {
            QDir d(qEnvironmentVariable("VELMARISK_IMAP_MAILDIR") + QStringLiteral("/carl/Maildir/")
                   + QLatin1String(ordner));
            for (const QString &f : d.entryList({QStringLiteral("*.velmarisk*")}, QDir::Files))
                d.remove(f);
        }
        QVERIFY(p.starten());
        QTest::qWait(2500);
        QVERIFY2(!p.karte().contains(QStringLiteral("fmNewMail(1)/fmNewMail(1)")), qPrintable(p.bericht()));

        QVERIFY(imaptest::neueMail(QStringLiteral("carl")));
        QVERIFY2(p.warteAufFenster(QStringLiteral("fmNewMail(1)/fmNewMail(1)"), 20000), qPrintable(p.bericht()));
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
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
            QVERIFY2(Programm::warte([] { return testsupport::AktivesFenster() == hauptfenster(); }, 10000),
                     "Das Hauptfenster wurde nicht aktiv");
            p.taste(QString::fromLatin1(fall.taste));
            QVERIFY2(p.warteAufFenster(QString::fromLatin1(fall.fenster), 20000),
                     qPrintable(QString::fromLatin1(fall.taste) + QStringLiteral(" öffnet nichts\n") + p.bericht()));
        }
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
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
        QVERIFY(p.starten());
        QVERIFY(Programm::warte([] { return hauptfenster() != 0; }, 20000));
        const desktop::FensterId haupt = hauptfenster();
        p.klicken(QStringLiteral("FMStart/Menue/Hilfe"));
        p.klicken(QStringLiteral("Hilfe/Hilfe/mProgrammverlauf"));
        QVERIFY2(
            Programm::warte([] { return desktop::FensterMitTitel(QStringLiteral("Programmverlauf")) != 0; }, 20000),
            "Das Fenster \"Programmverlauf\" erscheint nicht");
        const desktop::FensterId verlauf = desktop::FensterMitTitel(QStringLiteral("Programmverlauf"));
        QCOMPARE(testsupport::TransientFuer(verlauf), haupt);

        // One click on the main window, beside the log window.
        QVERIFY(p.warteAufFenster(QStringLiteral("frmProgrammverlauf/frmProgrammverlauf")));
        const QPoint stelle = freieStelle(p.karte(), QStringLiteral("FMStart/RTXT"));
        QVERIFY2(!stelle.isNull(), "Der Brief ist ganz verdeckt");
        klickenBei(p, stelle);
        QVERIFY2(Programm::warte([haupt] { return testsupport::AktivesFenster() == haupt; }, 10000),
                 "Das Hauptfenster wurde nicht aktiv");
        const QList<desktop::FensterId> stapel = desktop::FensterVonOben();
        QVERIFY(stapel.contains(verlauf) && stapel.contains(haupt));
        QVERIFY2(stapel.indexOf(verlauf) < stapel.indexOf(haupt), "Der Programmverlauf liegt hinter dem Hauptfenster");
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
        QVERIFY(p.beenden());
    }
};

VELMARISK_TEST_MAIN(TstWalkthrough)
#include "tst_walkthrough.moc"
