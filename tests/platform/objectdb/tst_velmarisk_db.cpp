// The database tool as an administrator runs it, on a SQLite file.
#include "TestMain.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "objectdb/Factory.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Every slot starts the tool named by the environment variable VELMARISK_DB_TOOL on files inside
// m_dir. m_dir lives as long as the test object, so all slots share one temporary directory.
class TstVelmariskDb : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Starts the tool with args and merges its stdout and stderr into one text for ausgabe. It
    // writes eingabe to the tool's stdin and returns the exit code. Returns -1 if the process does
    // not start within 10 s, and waits up to 60 s for it to end.
    int werkzeug(const QStringList &args, QString *ausgabe = nullptr, const QByteArray &eingabe = {})
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable("VELMARISK_DB_TOOL"), args);
        if (!p.waitForStarted(10000))
            return -1;
        p.write(eingabe);
        // Closing stdin right after the input lets a tool that reads a line see the end of input
        // instead of waiting.
        p.closeWriteChannel();
        p.waitForFinished(60000);
        if (ausgabe)
            *ausgabe = QString::fromUtf8(p.readAll());
        return p.exitCode();
    }

private slots:
    void demoUndPasswort()
    {
        const QString datei = m_dir.filePath(QStringLiteral("firma.sqlite"));
        QString aus;
        // The first upgrade of a missing file reports "Version 0 -> soll". The second run reports
        // the same version on both sides, so upgrading twice is harmless.
        QCOMPARE(werkzeug({QStringLiteral("upgrade"), datei}, &aus), 0);
        const int soll = objectdb::SchemaVersionSoll();
        QVERIFY2(aus.contains(QStringLiteral("Version 0 -> %1").arg(soll)), qPrintable(aus));
        QCOMPARE(werkzeug({QStringLiteral("upgrade"), datei}, &aus), 0);
        QVERIFY2(aus.contains(QStringLiteral("Version %1 -> %1").arg(soll)), qPrintable(aus));
        QCOMPARE(werkzeug({QStringLiteral("demo"), datei}), 0);
        QCOMPARE(werkzeug({QStringLiteral("passwort"), datei, QStringLiteral("JOE")}, &aus, "Neu'Pass\"wort\n"), 0);
        // An unknown user makes the tool exit with 1, and its output must contain "2004".
        QCOMPARE(werkzeug({QStringLiteral("passwort"), datei, QStringLiteral("XYZ")}, &aus, "egal\n"), 1);
        QVERIFY2(aus.contains(QStringLiteral("2004")), qPrintable(aus));

        // The file is then opened in-process to check what the tool wrote.
        objectdb::Factory f;
        QVERIFY2(f.Connect(objectdb::VerbindungsText(datei, QStringLiteral("1973"))), qPrintable(f.LetzterFehler()));
        auto joe = f.OpenId(QStringLiteral("TL.ParPersEdv"), QStringLiteral("1||JOE"));
        QVERIFY(joe->PasswortPruefen(QStringLiteral("Neu'Pass\"wort")));
        // JOE's old password no longer matches, while ABC keeps its own. So passwort changes only
        // the user it names.
        QVERIFY(!joe->PasswortPruefen(QStringLiteral("Zement2003")));
        QVERIFY(f.OpenId(QStringLiteral("TL.ParPersEdv"), QStringLiteral("1||ABC"))
                    ->PasswortPruefen(QStringLiteral("Sand2003")));
    }

    // The default embedded database is created with the demo data on first use.
    void standardDatenbankEntstehtBeimErstenConnect()
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("daten")).toUtf8());
        const QString datei = objectdb::StandardDatenbank();
        QVERIFY(datei.startsWith(m_dir.path()));
        QVERIFY(!QFile::exists(datei));
        // Without the program's loader the missing default file is an error too.
        objectdb::SetzeStandardErstanlage({});
        QVERIFY(!objectdb::Factory().Connect(objectdb::VerbindungsText(datei, QStringLiteral("1973"))));
        QVERIFY(!QFile::exists(datei));
        // With DemoDatenLaden registered as the first-creation loader, Connect creates the default
        // file and loads the demo data. The demo password of KMU proves it.
        objectdb::SetzeStandardErstanlage(objectdb::DemoDatenLaden);
        objectdb::Factory f;
        QVERIFY2(f.Connect(objectdb::VerbindungsText(datei, QStringLiteral("1973"))), qPrintable(f.LetzterFehler()));
        QVERIFY(f.OpenId(QStringLiteral("TL.ParPersEdv"), QStringLiteral("1||KMU"))
                    ->PasswortPruefen(QStringLiteral("Kies2003")));
        // Any other missing file is not created.
        objectdb::Factory g;
        QVERIFY(
            !g.Connect(objectdb::VerbindungsText(m_dir.filePath(QStringLiteral("daten/andere.sqlite")), QString())));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("daten/andere.sqlite"))));
    }

    // Usage errors exit with 2. A well-formed call on a file whose directory is missing exits with
    // 1.
    void falscheAufrufe()
    {
        QString aus;
        QCOMPARE(werkzeug({}, &aus), 2);
        QVERIFY(aus.contains(QStringLiteral("Aufruf")));
        // --konten is refused both with no value and with a value that is not a number.
        QCOMPARE(werkzeug({QStringLiteral("gross"), QStringLiteral("--konten")}, &aus), 2);
        QCOMPARE(werkzeug({QStringLiteral("gross"), QStringLiteral("--konten=viele")}, &aus), 2);
        QVERIFY2(aus.contains(QStringLiteral("--konten erwartet eine Anzahl")), qPrintable(aus));
        QCOMPARE(werkzeug({QStringLiteral("upgrade"), QStringLiteral("--unbekannt")}, &aus), 2);
        QVERIFY2(aus.contains(QStringLiteral("Aufruf")), qPrintable(aus));
        // upgrade takes a single file, so a second path is a usage error.
        QCOMPARE(werkzeug({QStringLiteral("upgrade"), QStringLiteral("a.sqlite"), QStringLiteral("b.sqlite")}, &aus),
                 2);
        QCOMPARE(werkzeug({QStringLiteral("demo"), m_dir.filePath(QStringLiteral("fehlt/x.sqlite"))}, &aus), 1);
        QVERIFY2(aus.contains(QStringLiteral("existiert nicht")), qPrintable(aus));
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstVelmariskDb)
#include "tst_velmarisk_db.moc"
