// The about box and the system-information tool named in the local machine's registry.
#include "TestMain.h"
#include "TestUmgebung.h"

#include "ScriptedDialogs.h"
#include "registry/Registry.h"
#include "session_forms/frmAbout.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TstAbout : public QObject
{
    Q_OBJECT
    TestUmgebung umgebung;

    // Writes one named value under the local-machine root of the registry, which TestUmgebung
    // points into the test's own folder. The test fails unless the write reports success. QCOMPARE
    // returns only from this helper, so the caller goes on after a failure.
    void maschinenWert(const QString &schluessel, const QString &name, const registry::Wert &wert)
    {
        registry::Registry reg;
        QCOMPARE(registry::CodeVon(reg.werteSchreiben(registry::Wurzel::LokaleMaschine, schluessel, {{name, wert}})),
                 registry::Code::Erfolg);
    }

private slots:
    void initTestCase()
    {
        // The about box takes its texts from these application settings: contents expects the
        // version "0.1" to be shown as "0.1.0".
        QApplication::setApplicationName(QStringLiteral("Velmarisk"));
        QApplication::setApplicationVersion(QStringLiteral("0.1"));
    }

    void contents()
    {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Info zu Velmarisk"));
        QCOMPARE(about.lblTitle->text(), QStringLiteral("Velmarisk"));
        QCOMPARE(about.lblVersion->text(), QStringLiteral("0.1.0"));
        QCOMPARE(about.lblDescription->text(),
                 QStringLiteral("Programm zur Fax Brief Mailerstellung im Brennholm Stiel"));
        QCOMPARE(about.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(about.cmdSysInfo->text(), QStringLiteral("&Systeminfo..."));
        QStringList texte;
        // Gathers the text of every label so that the fixed captions are found wherever they sit
        // in the layout.
        for (auto *l : about.findChildren<QLabel *>()) {
            texte << l->text();
        }
        QVERIFY(texte.contains(QStringLiteral("Produktname")));
        QVERIFY(texte.contains(QStringLiteral("Beschreibung")));
        QVERIFY(texte.contains(QStringLiteral("Version ")));
        about.show();
        // OK must hide the box.
        about.cmdOK->click();
        QVERIFY(!about.isVisible());
    }

    void noToolConfiguredSaysSo()
    {
        // With no system-information entry in the registry, asking for the tool must show the "not
        // available" box with only an OK button. A pending count of zero afterwards proves that
        // the scripted box was used up.
        ScriptedDialogs dialoge;
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.text == QStringLiteral("Systeminformationen sind momentan nicht verfügbar")
                    && b.buttons == runtime::vbOKOnly;
            },
            runtime::vbOK);
        frmAbout about;
        about.cmdSysInfo->click();
        QCOMPARE(dialoge.pending(), 0);
    }

    void locationWithoutTheProgramSaysSo()
    {
        // The shared tools location names a folder under the test root that nothing creates. No
        // tool is found there, so the same box follows.
        maschinenWert(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                      registry::Wert::alsText(umgebung.pfad(QStringLiteral("leer"))));
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Systeminformationen sind momentan nicht verfügbar"));
        frmAbout about;
        about.StartSysInfo();
        QCOMPARE(dialoge.pending(), 0);
    }

    void configuredToolIsStarted()
    {
        // A tool that leaves a mark when it runs.
        const QString marke = umgebung.pfad(QStringLiteral("gestartet"));
        const QString werkzeug = umgebung.pfad(QStringLiteral("sysinfo.sh"));
        QFile f(werkzeug);
        // The shell script only touches the marker file, so the file's existence proves that the
        // configured path was started.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marke).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        maschinenWert(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                      registry::Wert::alsText(werkzeug));
        ScriptedDialogs dialoge; // no box expected
        frmAbout about;
        about.StartSysInfo();
        // The tool runs as its own process, so QTRY_VERIFY keeps waiting for the marker instead of
        // checking once.
        QTRY_VERIFY(QFile::exists(marke));
    }

    void getKeyValue()
    {
        QString wert = QStringLiteral("alt");
        // A missing key returns false and empties the out value, so the "alt" set before must not
        // survive.
        QVERIFY(!frmAbout::GetKeyValue(registry::Wurzel::LokaleMaschine, QStringLiteral("SOFTWARE\\Gibtsnicht"),
                                       QStringLiteral("X"), wert));
        QCOMPARE(wert, QString());
        // A double-word value of 255 is read back as lowercase hex without a prefix: "ff".
        maschinenWert(QStringLiteral("SOFTWARE\\Test"), QStringLiteral("Zahl"), registry::Wert::alsDoppelWort(255));
        QVERIFY(frmAbout::GetKeyValue(registry::Wurzel::LokaleMaschine, QStringLiteral("SOFTWARE\\Test"),
                                      QStringLiteral("Zahl"), wert));
        QCOMPARE(wert, QStringLiteral("ff"));
    }
};

VELMARISK_TEST_MAIN(TstAbout)
#include "tst_about.moc"
