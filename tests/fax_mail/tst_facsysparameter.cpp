/*
 * Checks the two code-to-text lookups, StatusText and ErgebnisText. A data-driven test sends each
 * row to one of them according to its status flag. A second test feeds codes outside both tables,
 * which come back as "Unbekannter Code" followed by the code as written.
 */
#include "TestMain.h"
#include "fax_mail/FacSysParameter.h"

#include <QTest>

#include <limits>

using namespace FacSysParameter;

class TstFacSysParameter : public QObject
{
    Q_OBJECT
private slots:
    // Rows flagged true go to StatusText and the rest to ErgebnisText. The code is a QVariant, so
    // one table covers int codes, numeric text such as "3" and a qint64 value.
    void texts_data()
    {
        QTest::addColumn<bool>("status");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("status 0") << true << QVariant(0) << "Senden";
        QTest::newRow("status 5 wie gespeichert") << true << QVariant(5) << "Sendeerlaubins?";
        QTest::newRow("status 7") << true << QVariant(7) << "Warten auf Gegenstelle";
        QTest::newRow("ergebnis 0") << false << QVariant(0) << "Senden";
        QTest::newRow("ergebnis text 3") << false << QVariant(QStringLiteral("3")) << "Telefon Fehler";
        QTest::newRow("ergebnis 16") << false << QVariant(16) << QString::fromUtf8("Wiederholungsanzahl überschritten");
        QTest::newRow("ergebnis 18") << false << QVariant(18) << "Verbindungsabrruch nach der Seite";
        QTest::newRow("ergebnis 50") << false << QVariant(50) << "Sendenerlaubnis?";
        QTest::newRow("ergebnis 53") << false << QVariant(53) << "Last";
        QTest::newRow("ergebnis long") << false << QVariant(qint64(1)) << "Erledigt";
    }
    void texts()
    {
        QFETCH(bool, status);
        QFETCH(QVariant, code);
        QFETCH(QString, erwartet);
        QCOMPARE(status ? StatusText(code) : ErgebnisText(code), erwartet);
    }

    void outsideTheTables()
    {
        // 8 and 54 lie just above the highest listed codes, 7 and 53, and -1 lies just below 0.
        QCOMPARE(StatusText(8), QStringLiteral("Unbekannter Code 8"));
        QCOMPARE(ErgebnisText(54), QStringLiteral("Unbekannter Code 54"));
        QCOMPARE(ErgebnisText(-1), QStringLiteral("Unbekannter Code -1"));
        QCOMPARE(ErgebnisText(QStringLiteral("abc")), QStringLiteral("Unbekannter Code abc"));
        // An empty string gets "(leer)" where the code would stand.
        QCOMPARE(ErgebnisText(QString()), QStringLiteral("Unbekannter Code (leer)"));
        // Only whole values match: 2.5 is unknown, while 53.0 at the end still finds "Last".
        QCOMPARE(StatusText(2.5), QStringLiteral("Unbekannter Code 2.5"));
        // Far outside every whole-number type (undefined to convert unchecked).
        QCOMPARE(StatusText(1e300), QStringLiteral("Unbekannter Code 1e+300"));
        QCOMPARE(ErgebnisText(-1e300), QStringLiteral("Unbekannter Code -1e+300"));
        // This is 2^64, one past the largest unsigned 64-bit value; it is printed with all its
        // digits rather than in exponent form.
        QCOMPARE(ErgebnisText(1.8446744073709552e19), QStringLiteral("Unbekannter Code 18446744073709552000"));
        QCOMPARE(ErgebnisText(std::numeric_limits<double>::infinity()), QStringLiteral("Unbekannter Code inf"));
        QCOMPARE(ErgebnisText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("Unbekannter Code nan"));
        QCOMPARE(ErgebnisText(53.0), QStringLiteral("Last"));
    }
};

VELMARISK_TEST_MAIN(TstFacSysParameter)
#include "tst_facsysparameter.moc"
