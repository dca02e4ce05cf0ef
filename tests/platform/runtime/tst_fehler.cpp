// Every layer's errors reach a caller that knows only the common base, with
// number, German description and source intact.
#include "TestMain.h"
#include "faxclient/FaxError.h"
#include "faxclient/FaxSession.h"
#include "objectdb/Factory.h"
#include "runtime/Ergebnis.h"
#include "runtime/Laufzeitfehler.h"

#include <QTest>

#include <functional>

namespace {
struct Gefangen {
    qint32 nummer = 0;
    QString beschreibung, quelle;
    QByteArray what;
};

// Runs f and catches only runtime::Laufzeitfehler, so an error that gets through here proves it
// derives from that common base. Any other exception goes on to the test framework, and a normal
// return gives a default Gefangen with number 0 and empty texts.
Gefangen fangen(const std::function<void()> &f)
{
    try {
        f();
    } catch (const runtime::Laufzeitfehler &e) {
        // what() is copied into a QByteArray so the bytes can still be compared after the
        // exception object is gone.
        return {e.Nummer(), e.Beschreibung(), e.Quelle(), QByteArray(e.what())};
    }
    return {};
}
} // namespace

class TstFehler : public QObject
{
    Q_OBJECT
private slots:
    void layersRaiseTheCommonError()
    {
        objectdb::Factory f;
        // The Factory was never connected, so the test expects OpenId to fail with KeineVerbindung
        // whatever id is given.
        const Gefangen db = fangen([&] { f.OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR")); });
        QCOMPARE(db.nummer, int(objectdb::Fehlernummer::KeineVerbindung));
        QCOMPARE(db.beschreibung, QStringLiteral("Keine Verbindung zur Datenbank."));
        QCOMPARE(db.quelle, QStringLiteral("Datenbank"));
        // what() must be the UTF-8 form of the description, so a handler that only knows
        // std::exception still shows the German text.
        QCOMPARE(db.what, db.beschreibung.toUtf8());

        const Gefangen fax = fangen([] { faxclient::CreateObject(QStringLiteral("gibt.es.nicht")); });
        QCOMPARE(fax.nummer, faxclient::Fehler::ObjektErstellung);
        QCOMPARE(fax.quelle, QStringLiteral("Faxserver"));
        // The fax layer's exact wording is not fixed here, only that a description is present.
        QVERIFY(!fax.beschreibung.isEmpty());
        QCOMPARE(fax.what, fax.beschreibung.toUtf8());
    }

    // The umlaut shows that what() is UTF-8 and not Latin-1. Reading it again through a
    // std::exception reference shows that the virtual override is the one being called.
    void whatCarriesTheGermanText()
    {
        const runtime::Laufzeitfehler e(53, QStringLiteral("Datei nicht gefunden: Größe.txt"),
                                        QStringLiteral("AnwendungAufrufen"));
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Datei nicht gefunden: Größe.txt"));
        const std::exception &basis = e;
        QCOMPARE(QByteArray(basis.what()), QStringLiteral("Datei nicht gefunden: Größe.txt").toUtf8());
    }

    // An expected failure as a value: the caller sees number, description and
    // source; asking a failed result for its value throws the failure.
    void ergebnisTraegtDenFehler()
    {
        const runtime::Ergebnis<QString> gut(QStringLiteral("Wert"));
        QVERIFY(gut.ok());
        QCOMPARE(gut.wert(), QStringLiteral("Wert"));
        QCOMPARE(gut.wertOder(QStringLiteral("x")), QStringLiteral("Wert"));

        // A Fehlschlag carries number, description and source, and the Ergebnis built from it
        // stores that failure in place of a value.
        const runtime::Ergebnis<QString> schlecht(
            runtime::Fehlschlag{5001, QStringLiteral("kaputt"), QStringLiteral("Test")});
        // In a boolean test a failed Ergebnis is false, the same as ok() returning false.
        QVERIFY(!schlecht);
        QCOMPARE(schlecht.wertOder(QStringLiteral("x")), QStringLiteral("x"));
        // wert() on a failure throws a Laufzeitfehler built from the stored Fehlschlag, which
        // fangen turns back into its three fields.
        const Gefangen g = fangen([&] { (void)schlecht.wert(); });
        QCOMPARE(g.nummer, 5001);
        QCOMPARE(g.beschreibung, QStringLiteral("kaputt"));
        QCOMPARE(g.quelle, QStringLiteral("Test"));

        // A layer's own error keeps its data when it becomes a result.
        const runtime::Ergebnis<int> db(
            objectdb::DbError(objectdb::Fehlernummer::NichtGefunden, QStringLiteral("kein Eintrag")));
        // fehler() gives the stored error, and the DbError keeps the number and the source
        // "Datenbank" it had as an exception.
        QCOMPARE(db.fehler().Nummer(), int(objectdb::Fehlernummer::NichtGefunden));
        QCOMPARE(db.fehler().Quelle(), QStringLiteral("Datenbank"));

        // A default-constructed Ergebnis<void> counts as success, so pruefen() returns without
        // throwing.
        const runtime::Ergebnis<void> ohneWert;
        QVERIFY(ohneWert.ok());
        ohneWert.pruefen();
        // This Fehlschlag gives only number and description, with no source.
        const runtime::Ergebnis<void> fehlgeschlagen(runtime::Fehlschlag{-1, QStringLiteral("nein")});
        QVERIFY(!fehlgeschlagen.ok());
        QCOMPARE(fangen([&] { fehlgeschlagen.pruefen(); }).beschreibung, QStringLiteral("nein"));
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstFehler)
#include "tst_fehler.moc"
