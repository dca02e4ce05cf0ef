// The address fetch without a widget (a QCoreApplication) against the demo
// database: the boxes of each kind, warehouses, contacts, fax numbers in
// their dial form, and a database error.
#include "TestMainKern.h"
#include "Testwelt.h"

#include "korrespondenz/Adressabruf.h"

#include <QMap>
#include <QTest>

using korrespondenz::Adressfeld;

namespace {

// The window as data: each box by kind and field, the contact boxes, the
// warehouse the user picks and how the look-up was asked.
struct Datenfenster : korrespondenz::Adressfenster {
    QString konto;
    QMap<QPair<int, int>, QString> boxen;
    QMap<int, QStringList> kontakte;
    QMap<int, QString> kontaktText;
    QString lager; // the warehouse picked, "" none
    QStringList gefragt;

    QString box(Adressfeld feld, int art = 0) const { return boxen.value({int(feld), art}); }
    bool gesetzt(Adressfeld feld, int art) const { return boxen.contains({int(feld), art}); }

    QString Konto() const override { return konto; }
    void Setzen(Adressfeld feld, int art, const QString &text) override { boxen[{int(feld), art}] = text; }
    void KontakteLeeren(int art) override { kontakte[art].clear(); }
    void KontaktHinzufuegen(int art, const QString &eintrag) override { kontakte[art] << eintrag; }
    void KontaktVorgeben(int art, const QString &text) override { kontaktText[art] = text; }
    QString LagerWaehlen(const QString &firma, const QString &konto_) override
    {
        gefragt << firma + QLatin1Char('|') + konto_;
        return lager;
    }
};

} // namespace

class TstAdressabruf : public QObject
{
    Q_OBJECT
    Testwelt welt;
    Datenfenster f;

    void laden(int art, const QString &kreis, const QString &konto)
    {
        globalVelmarisk::Werte().Versandart = art;
        globalVelmarisk::Werte().AktKontoKreis = kreis;
        f.konto = konto;
        korrespondenz::Adressdaten(f);
    }

private slots:
    void initTestCase()
    {
        QString grund;
        QVERIFY2(welt.einrichten(grund), qPrintable(grund));
    }
    void cleanupTestCase() { welt.beenden(); }
    void init()
    {
        welt.vorbereiten();
        f = Datenfenster{};
    }

    void kundenbrief()
    {
        laden(1, QStringLiteral("K"), QStringLiteral("10001"));
        QCOMPARE(f.box(Adressfeld::Name, 1), QStringLiteral("Baugeschäft Müller GmbH & Co. KG"));
        QCOMPARE(f.box(Adressfeld::KurzAnrede, 1), QStringLiteral("Firma"));
        QCOMPARE(f.box(Adressfeld::Strasse, 1), QStringLiteral("Hauptstraße 12"));
        QCOMPARE(f.box(Adressfeld::PLZ, 1), QStringLiteral("31134"));
        QCOMPARE(f.box(Adressfeld::Ort, 1), QStringLiteral("Hildesheim"));
        QCOMPARE(f.box(Adressfeld::Anrede, 1), QStringLiteral("Sehr geehrter Herr Müller,"));
        QCOMPARE(f.box(Adressfeld::Rahmentitel, 1), QStringLiteral("Adressdaten Hauptadresse"));
        // Entry 0 is the customer's default contact; a letter has no fax number.
        QCOMPARE(f.kontakte[1], (QStringList{"Herr : Hans Müller : 123456", "Bauleitung : Peter Schäfer : 123457"}));
        QCOMPARE(f.kontaktText[1], QStringLiteral(" Hans Müller "));
        QCOMPARE(f.box(Adressfeld::Faxnummer), QString());
        QVERIFY(!f.gesetzt(Adressfeld::EMail, 1));
        QVERIFY(f.gefragt.isEmpty());
    }

    // A supplier's fax: the warehouse picked gives name and number, the
    // default contact (entry 2) the number dialled.
    void faxLieferantMitLager()
    {
        f.lager = QStringLiteral("1||L||70002||2");
        laden(0, QStringLiteral("L"), QStringLiteral("70002"));
        QCOMPARE(f.gefragt, QStringList{QStringLiteral("1|70002")});
        QCOMPARE(f.box(Adressfeld::Rahmentitel, 0), QStringLiteral("Adressdaten von Ausgewähltem Lager"));
        QCOMPARE(f.box(Adressfeld::Name, 0), QStringLiteral("Kalkwerk Süd - Lager Hildesheim"));
        QCOMPARE(f.box(Adressfeld::FaxnummerLager), QStringLiteral("600710"));
        QCOMPARE(f.box(Adressfeld::FaxnummerFirma), QStringLiteral("05382700"));
        QCOMPARE(f.box(Adressfeld::FaxnummerKontakt), QStringLiteral("0538270129"));
        QCOMPARE(f.box(Adressfeld::Faxnummer), QStringLiteral("0538270129"));
        QCOMPARE(f.box(Adressfeld::Sendenummer), QStringLiteral("Fax-Kontakt"));
        QCOMPARE(f.kontakte[0].size(), 4);
    }

    // No warehouse picked: the account's own address; a customer without
    // contacts gets the placeholder as the number dialled.
    void ohneLagerUndOhneKontakte()
    {
        laden(0, QStringLiteral("L"), QStringLiteral("70002"));
        QCOMPARE(f.box(Adressfeld::Rahmentitel, 0), QStringLiteral("Adressdaten Hauptadresse"));
        QCOMPARE(f.box(Adressfeld::Name, 0), QStringLiteral("Kalkwerk Süd AG"));
        QCOMPARE(f.box(Adressfeld::FaxnummerLager), QString());

        f = Datenfenster{};
        laden(0, QStringLiteral("K"), QStringLiteral("10004"));
        QCOMPARE(f.box(Adressfeld::FaxnummerFirma), QStringLiteral("445566"));
        QVERIFY(f.kontakte[0].isEmpty());
        QCOMPARE(f.box(Adressfeld::Faxnummer), QStringLiteral("FaxNummer"));
        QVERIFY(f.gefragt.isEmpty());
    }

    void mail()
    {
        laden(2, QStringLiteral("K"), QStringLiteral("10002"));
        QCOMPARE(f.box(Adressfeld::EMail, 2), QStringLiteral("schroeder@dach-schroeder.de"));
        QCOMPARE(f.box(Adressfeld::Anrede, 2), QStringLiteral("Sehr geehrter Herr Schröder,"));
        QVERIFY(f.kontakte.isEmpty());
    }

    // No account: nothing is touched, nothing is read.
    void ohneKonto_data()
    {
        QTest::addColumn<QString>("konto");
        QTest::newRow("leer") << QString();
        QTest::newRow("Null") << QStringLiteral("0");
    }
    void ohneKonto()
    {
        QFETCH(QString, konto);
        f.boxen[{int(Adressfeld::Faxnummer), 0}] = QStringLiteral("0511 4711");
        laden(0, QStringLiteral("K"), konto);
        QCOMPARE(f.boxen.size(), 1);
        QCOMPARE(f.box(Adressfeld::Faxnummer), QStringLiteral("0511 4711"));
        QVERIFY(protokollZeilen().filter(QStringLiteral("Adressdaten finden")).isEmpty());
    }

    // An account the database does not know: the session's error box, the
    // fax numbers of the previous account are gone, the access bracket closed.
    void unbekanntesKonto()
    {
        f.boxen[{int(Adressfeld::FaxnummerFirma), 0}] = QStringLiteral("05382700");
        laden(0, QStringLiteral("K"), QStringLiteral("99999"));
        QCOMPARE(welt.nutzer.gezeigt.size(), 1);
        QVERIFY2(welt.nutzer.gezeigt.first().contains(QStringLiteral("Adresse ermitteln")),
                 qPrintable(welt.nutzer.gezeigt.first()));
        QCOMPARE(f.box(Adressfeld::FaxnummerFirma), QString());
        QVERIFY(!f.gesetzt(Adressfeld::Name, 0));
        // The session goes on: the next fetch works.
        welt.nutzer.gezeigt.clear();
        laden(0, QStringLiteral("K"), QStringLiteral("10004"));
        QVERIFY(welt.nutzer.gezeigt.isEmpty());
        QCOMPARE(f.box(Adressfeld::FaxnummerFirma), QStringLiteral("445566"));
    }

    void faxnummer_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("waehlform");
        QTest::newRow("eigene Vorwahl") << "05121 / 88 30-0"
                                        << "88300";
        QTest::newRow("fremde Vorwahl") << "0511 4711"
                                        << "05114711";
        QTest::newRow("international") << "+49 (511) 4711"
                                       << "495114711";
        QTest::newRow("Null") << "0"
                              << "FaxNummer";
        QTest::newRow("leer") << ""
                              << "FaxNummer";
    }
    void faxnummer()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, waehlform);
        QCOMPARE(korrespondenz::Faxnummer(nummer), waehlform);
    }
};

VELMARISK_TEST_KERN_MAIN(TstAdressabruf)
#include "tst_adressabruf.moc"
