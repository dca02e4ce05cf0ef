// "&Druck ohne Archiv" in an image document through the real program,
// with a window manager: the user reads each question of the completeness
// check before answering it, and the fax page on screen keeps its note in
// view while the note goes to the printer.

#include "Druckausgabe.h"
#include "Durchlauf.h"
#include "EigenesX11.h"
#include "TestMain.h"
#include "Testdienste.h"

#include <QCoreApplication>
#include <QJsonArray>

using durchlauf::Programm;

namespace {

QJsonObject antwort(const QString &text, int offenMs = 0)
{
    QJsonObject a{{QStringLiteral("text"), text}, {QStringLiteral("antwort"), QStringLiteral("ja")}};
    if (offenMs > 0) {
        a.insert(QStringLiteral("offenMs"), offenMs);
    }
    return a;
}

} // namespace

class TstBilddruck : public QObject
{
    Q_OBJECT

private slots:
    void printKeepsTheShownPagesNoteInView()
    {
        testsupport::EigenesXvfb xw(QStringLiteral("1600x1000x24"));
        if (!xw.laeuft() || !xw.fensterManagerStarten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("Xvfb, xdotool oder openbox fehlen (scripts/install-deps.sh)"));
        }
        if (!durchlauf::druckwarteschlangeDa()) {
            VELMARISK_DIENST_FEHLT(
                QStringLiteral("Kein CUPS-Testserver mit PDF-Warteschlange (scripts/test-services.sh)"));
        }
        Programm p(xw.display());
        p.faxPruefungenAus();
        p.mailTimer(1000);
        durchlauf::faxEmpfangen(2);
        // Each question stays open longer than the focus timer's second,
        // as while the user reads it.
        const int lesenMs = 1500;
        p.skript(durchlauf::empfangUebernehmenSkript(
            QJsonArray{antwort(QStringLiteral("Soll diese Dokument zur bearbeitung")),
                       antwort(QStringLiteral("Deckblatt wurde noch nicht gespeichert"), lesenMs),
                       antwort(QStringLiteral("Seite 1 wurde noch nicht bearbeitet"), lesenMs),
                       antwort(QStringLiteral("Seite 2 wurde noch nicht bearbeitet"), lesenMs)}));
        QVERIFY(p.starten());
        const QDateTime beginn = QDateTime::currentDateTime().addSecs(-1);

        p.klicken(QStringLiteral("FMStart/Menue/H_Edit(8)"));
        p.klicken(QStringLiteral("H_Edit(8)/H_Edit(8)/M_Edit(12)"));
        QVERIFY2(p.warteAufFenster(QStringLiteral("FMStart/LEADImgList1#1")), qPrintable(p.bericht()));
        p.klicken(QStringLiteral("FMStart/LEADImgList1#1"));
        const auto fokusImErstenFeld = [&] {
            return p.karte().value(QStringLiteral("fokus")).toString() == QStringLiteral("FMStart/TXTEdit(1)");
        };
        QString fehler = p.warteAuf(QStringLiteral("den Fokus im ersten Textfeld der Faxseite"), fokusImErstenFeld);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        const QString vermerk = QStringLiteral("Geprueft%1x").arg(QCoreApplication::applicationPid());
        p.tippen(vermerk);

        p.taste(QStringLiteral("ctrl+p"));
        durchlauf::Gedruckt g;
        fehler = p.warteAuf(
            QStringLiteral("drei gedruckte Seiten mit dem Vermerk"),
            [&] { return (g = durchlauf::druckausgabe(beginn, vermerk)).seiten >= 3; }, durchlauf::ArbeitMs);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QCOMPARE(g.seiten, 3);
        QVERIFY(p.dialogDa(QStringLiteral("Deckblatt wurde noch nicht gespeichert")));
        QVERIFY(p.dialogDa(QStringLiteral("Seite 2 wurde noch nicht bearbeitet")));

        // The page on screen shows its note as before, and typing goes on in it.
        p.ruhe();
        QVERIFY2(p.karte().contains(QStringLiteral("FMStart/TXTEdit(1)")), qPrintable(p.bericht()));
        QVERIFY2(fokusImErstenFeld(), qPrintable(p.karte().value(QStringLiteral("fokus")).toString()));
        QVERIFY2(p.probleme().isEmpty(), qPrintable(p.probleme().join(QLatin1Char('\n'))));
        QVERIFY(p.beenden());
    }
};

VELMARISK_TEST_MAIN(TstBilddruck)
#include "tst_bilddruck.moc"
