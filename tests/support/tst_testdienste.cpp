// A missing test service: skipped loudly on a developer's run, a failure
// where the switch says every service must be there.
#include "TestMain.h"
#include "Testdienste.h"

#include <QProcess>
#include <QProcessEnvironment>

class TstTestdienste : public QObject
{
    Q_OBJECT
private slots:
    // The rows cover the switch unset, empty, "0" and "1"; only "1" should turn the skip into a
    // failure.
    void missingServiceSkipsOrFails_data()
    {
        QTest::addColumn<QString>("schalter"); // "-": not set
        QTest::addColumn<bool>("scheitert");
        QTest::newRow("ohne Schalter") << QStringLiteral("-") << false;
        QTest::newRow("Schalter leer") << QString() << false;
        QTest::newRow("Schalter 0") << QStringLiteral("0") << false;
        QTest::newRow("Schalter 1") << QStringLiteral("1") << true;
    }
    void missingServiceSkipsOrFails()
    {
        QFETCH(QString, schalter);
        QFETCH(bool, scheitert);
        // Starts from this runner's own environment with the switch removed, so a switch set for
        // the whole run cannot leak into the rows that expect it unset.
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.remove(QStringLiteral("VELMARISK_TESTDIENSTE_PFLICHT"));
        if (schalter != QLatin1String("-")) {
            umgebung.insert(QStringLiteral("VELMARISK_TESTDIENSTE_PFLICHT"), schalter);
        }
        QProcess probe;
        probe.setProcessEnvironment(umgebung);
        // VELMARISK_PROBE expands to a string literal naming the probe program.
        probe.start(QStringLiteral(VELMARISK_PROBE));
        QVERIFY2(probe.waitForFinished(300000), "die Probe endet nicht binnen 300 s");
        const QString aus = QString::fromLocal8Bit(probe.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
        const QString alles = aus + err;
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        // The probe's QFAIL after the macro must never run, because the macro ends the test
        // function in either case.
        QVERIFY2(!alles.contains(QStringLiteral("weitergelaufen")), qPrintable(alles));
        // A failure shows as QTest's FAIL! line with the switch text on stdout and a nonzero exit
        // code. A skip gives exit code 0, a SKIP line on stdout and the warning on stderr.
        if (scheitert) {
            QVERIFY2(probe.exitCode() != 0, qPrintable(alles));
            QVERIFY2(aus.contains(QStringLiteral("FAIL!")), qPrintable(alles));
            QVERIFY2(aus.contains(QStringLiteral("Probedienst fehlt – hier aber Pflicht")), qPrintable(alles));
        } else {
            QVERIFY2(probe.exitCode() == 0, qPrintable(alles));
            QVERIFY2(aus.contains(QStringLiteral("SKIP")), qPrintable(alles));
            QVERIFY2(err.contains(QStringLiteral("ÜBERSPRUNGEN: Probedienst fehlt")), qPrintable(alles));
        }
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstTestdienste)
#include "tst_testdienste.moc"
