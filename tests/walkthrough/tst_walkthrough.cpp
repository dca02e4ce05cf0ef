// Whole-program walkthroughs: the real program on a fresh demo database,
// driven as a user drives it (real X input, dialogs answered from a
// script), each checking what left the program: the print queue, the
// database's rendering jobs and archive registrations, the zip file, the
// fax server's spool.

#include "Durchlauf.h"
#include "TestMain.h"

#include "zip/Zip.h"

#include <QDateTime>
#include <QDir>
#include <poppler-qt6.h>

using durchlauf::Programm;

namespace {

QJsonObject antwort(const char *text, const char *antwortText)
{
    return {{QStringLiteral("text"), QString::fromUtf8(text)}, {QStringLiteral("antwort"), QString::fromUtf8(antwortText)}};
}

// The PDFs the print queue finished after a point in time, with their text.
struct Gedruckt {
    int seiten = 0;
    QString text;
};
Gedruckt druckausgabe(const QDateTime &seit)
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
        for (int i = 0; i < doc->numPages(); ++i) {
            g.text += doc->page(i)->text(QRectF());
        }
        g.seiten += doc->numPages();
    }
    return g;
}

bool druckwarteschlangeDa()
{
    return qEnvironmentVariableIsSet("CUPS_SERVER") && !qEnvironmentVariable("VELMARISK_CUPS_PDF").isEmpty();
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
            QSKIP("Xvfb oder xdotool fehlen (scripts/install-deps.sh)");
        }
        if (drucken && !druckwarteschlangeDa()) {
            if (qEnvironmentVariable("VELMARISK_CUPS_PFLICHT") == QLatin1String("1")) {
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
        p.skript({{QStringLiteral("meldungen"),
                   QJsonArray{antwort("Wollen Sie an der Aktuellen Stelle einfügen", "ja"),
                              antwort("Wollen Sie den Brief Drucken und ins Archivsystem", "ja")}},
                  {QStringLiteral("formulare"),
                   QJsonObject{{QStringLiteral("frmVorlageEinfügen"),
                                QJsonObject{{QStringLiteral("felder"),
                                             QJsonArray{QJsonArray{QStringLiteral("O_BausteinAuswahl(2)"), true},
                                                        QJsonArray{QStringLiteral("txtVorlage"), QStringLiteral("Angebot Standard")},
                                                        QJsonArray{QStringLiteral("OKButton"), true}}}}},
                               {QStringLiteral("Druckerdialog"),
                                QJsonObject{{QStringLiteral("felder"), QJsonArray{QJsonArray{QStringLiteral("copies"), 2}}},
                                            {QStringLiteral("aktion"), QStringLiteral("annehmen")}}}}}});
        QVERIFY(p.starten());
        const QDateTime beginn = QDateTime::currentDateTime().addSecs(-1);

        p.klicken(QStringLiteral("FMStart/o_Art(1)"));
        p.klicken(QStringLiteral("FMStart/txt_KKRNr"));
        p.tippen(QStringLiteral("10001"));
        p.taste(QStringLiteral("Return"));
        // The salutation leaves the caret in the letter, behind it.
        p.taste(QStringLiteral("ctrl+e"));
        QVERIFY(p.warteAufDialog(QStringLiteral("frmVorlageEinfügen")));
        p.taste(QStringLiteral("ctrl+u"));
        p.klicken(QStringLiteral("FMStart/txt_Betreff"));
        p.tippen(QStringLiteral("Angebot Kalksandstein"));
        p.klicken(QStringLiteral("FMStart/cmdSend"));
        QVERIFY(p.warteAufDialog(QStringLiteral("Druckerdialog")));

        QVERIFY2(Programm::warte([&] { return !p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).isEmpty(); }, 30000),
                 qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
        const auto auftraege = p.sql(QStringLiteral("SELECT * FROM ftl_rtfdrucken"));
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().value(QStringLiteral("belegart")).toString(), QStringLiteral("BR"));
        QCOMPARE(auftraege.first().value(QStringLiteral("konto")).toString(), QStringLiteral("10001"));
        QCOMPARE(auftraege.first().value(QStringLiteral("betreff")).toString(), QStringLiteral("Angebot Kalksandstein"));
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
        QVERIFY(Programm::warte([&] { return (g = druckausgabe(beginn)).seiten >= 2; }, 60000));
        QCOMPARE(g.seiten, 2);
        QVERIFY2(g.text.contains(QStringLiteral("Anna Becker")), qPrintable(g.text + p.bericht()));
        QVERIFY2(g.text.contains(QStringLiteral("Müller")), qPrintable(g.text));
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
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
        p.skript({{QStringLiteral("meldungen"),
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
        p.klicken(QStringLiteral("FMStart/TXTEdit(2)"));
        p.tippen(QStringLiteral("Geprueft Becker"));
        p.klicken(QStringLiteral("FMStart/cmdSend"));

        QVERIFY2(Programm::warte([&] { return !p.sql(QStringLiteral("SELECT * FROM ar_dokumente")).isEmpty(); }, 30000),
                 qPrintable(p.bericht()));
        const auto auftraege = p.sql(QStringLiteral("SELECT * FROM ftl_rtfdrucken"));
        QCOMPARE(auftraege.size(), 1);
        QCOMPARE(auftraege.first().value(QStringLiteral("belegart")).toString(), QStringLiteral("BR"));
        QCOMPARE(ziparchiv::Eintraege(p.pfad(QStringLiteral("pdf/ABC.zip"))), QStringList{QStringLiteral("ABC.ntf")});

        // Cover page and the fax's page with the box's text.
        Gedruckt g;
        QVERIFY(Programm::warte([&] { return (g = druckausgabe(beginn)).seiten >= 2; }, 60000));
        QCOMPARE(g.seiten, 2);
        QVERIFY2(g.text.contains(QStringLiteral("Geprueft Becker")), qPrintable(g.text + p.bericht()));
        QVERIFY2(p.unerwartet().isEmpty(), qPrintable(p.unerwartet().join(QLatin1Char('\n'))));
    }
};

VELMARISK_TEST_MAIN(TstWalkthrough)
#include "tst_walkthrough.moc"
