/*
 * Tests the settings store kept in a registry file under a temporary XDG_CONFIG_HOME. The cases
 * cover reading, saving and deleting through separate store objects, two processes saving to one
 * file at the same time, and the protection of stored values with a key file. initTestCase has to
 * run first, because the default registry file is expected inside the temporary directory. All the
 * tests share that directory, so the protection tests share one key file, and
 * lostKeyReadsEmptyAndNewKeyIsMade deletes it and makes a new one.
 */
#include "TestMain.h"
#include "registry/Registry.h"
#include "settings/Datenschutz.h"
#include "settings/Einstellungen.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>

using namespace settings;

class TstSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The variable is set before any store object is created, so Einstellungen() without a
        // file uses the temporary directory.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    }

    void getSaveDeleteAcrossStoreObjects()
    {
        const QString datei = m_dir.filePath(QStringLiteral("velmarisk/registry"));
        QCOMPARE(registry::Registry::standardBenutzerDatei(), datei);
        Einstellungen schreiber;
        QCOMPARE(schreiber.GetSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Port"),
                                      QStringLiteral("1973")),
                 QStringLiteral("1973"));
        QVERIFY(schreiber.SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Port"),
                                      QStringLiteral("1975")));
        QVERIFY(schreiber.SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Name"),
                                      QStringLiteral("MUE")));
        QVERIFY(schreiber.SaveSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Büro Nord"),
                                      QStringLiteral("Angezeigt"), QStringLiteral("Wahr")));

        // A second store object (what another window or instance would use).
        Einstellungen leser(datei);
        // Application, section and key names are matched without regard to case.
        QCOMPARE(leser.GetSetting(QStringLiteral("cache login"), QStringLiteral("LOGIN"), QStringLiteral("port")),
                 QStringLiteral("1975"));
        // Name comes before Port, not in the order the two were saved.
        QCOMPARE(leser.GetAllSettings(QStringLiteral("Cache Login"), QStringLiteral("Login")),
                 (QList<QPair<QString, QString>>{{QStringLiteral("Name"), QStringLiteral("MUE")},
                                                 {QStringLiteral("Port"), QStringLiteral("1975")}}));
        // The free GetSetting reads the default file, which is the one schreiber wrote.
        QCOMPARE(GetSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Büro Nord"),
                            QStringLiteral("Angezeigt")),
                 QStringLiteral("Wahr"));

        // The sections of an application are the sub-keys under our fixed key.
        QStringList abschnitte;
        // Settings live in the current-user root under Software\Velmarisk\Einstellungen. A
        // backslash in the application name creates nested keys, and each section becomes a
        // sub-key.
        registry::Registry reg;
        const auto gelesen =
            reg.unterschluessel(registry::Wurzel::AktuellerBenutzer,
                                QStringLiteral("Software\\Velmarisk\\Einstellungen\\Mail Benachrichtigung\\Benutzer"));
        QCOMPARE(registry::CodeVon(gelesen), registry::Code::Erfolg);
        abschnitte = gelesen.wert();
        QCOMPARE(abschnitte, QStringList{QStringLiteral("Büro Nord")});
        QCOMPARE(RegistryPfad(QStringLiteral("Mail Benachrichtigung\\Benutzer")),
                 QStringLiteral("HKCU\\Software\\Velmarisk\\Einstellungen\\Mail Benachrichtigung\\Benutzer\\"));

        // Delete a key, then a section; deleting what is gone is no error.
        QVERIFY(leser.DeleteSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Port")));
        // schreiber sees leser's deletion at once, so a store object holds no stale copy.
        QCOMPARE(schreiber.GetSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Port"),
                                      QStringLiteral("d")),
                 QStringLiteral("d"));
        QCOMPARE(schreiber.GetSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QStringLiteral("Name")),
                 QStringLiteral("MUE"));
        QVERIFY(leser.DeleteSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Büro Nord")));
        // Deleting a section that is already gone still returns true.
        QVERIFY(leser.DeleteSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Büro Nord")));
        QVERIFY(leser.GetAllSettings(QStringLiteral("Mail Benachrichtigung\\Benutzer"), QStringLiteral("Büro Nord"))
                    .isEmpty());
        const auto danach =
            reg.unterschluessel(registry::Wurzel::AktuellerBenutzer,
                                QStringLiteral("Software\\Velmarisk\\Einstellungen\\Mail Benachrichtigung\\Benutzer"));
        QVERIFY(registry::CodeVon(danach) == registry::Code::Erfolg);
        abschnitte = danach.wert();
        QVERIFY(abschnitte.isEmpty());

        // Names that cannot be keys are refused, not stored somewhere else.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nicht gespeichert")));
        QVERIFY(!schreiber.SaveSetting(QStringLiteral("A\\\\B"), QStringLiteral("S"), QStringLiteral("k"),
                                       QStringLiteral("v")));
        QCOMPARE(schreiber.GetSetting(QString(), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void twoProcessesSavingAtOnceLoseNothing()
    {
        const QString datei = m_dir.filePath(QStringLiteral("parallel"));
        constexpr int anzahl = 60;
        QProcess a;
        QProcess b;
        // SCHREIBER is the path of einstellungen_schreiber. Both processes write 60 keys each to
        // the same file at the same time.
        a.start(QStringLiteral(SCHREIBER), {datei, QStringLiteral("a"), QString::number(anzahl)});
        b.start(QStringLiteral(SCHREIBER), {datei, QStringLiteral("b"), QString::number(anzahl)});
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        auto alle = Einstellungen(datei).GetAllSettings(QStringLiteral("Velmarisk"), QStringLiteral("Parallel"));
        // 120 entries can only be there if neither process overwrote what the other had saved.
        QCOMPARE(alle.size(), 2 * anzahl);
        QList<QPair<QString, QString>> erwartet;
        for (const QString &praefix : {QStringLiteral("a"), QStringLiteral("b")}) {
            for (int i = 0; i < anzahl; ++i) {
                erwartet.append({praefix + QString::number(i), QString::number(i)});
            }
        }
        // Both lists are sorted so the comparison does not depend on the order GetAllSettings
        // returns.
        std::sort(alle.begin(), alle.end());
        std::sort(erwartet.begin(), erwartet.end());
        QCOMPARE(alle, erwartet);
    }

    void protectionRoundTrip()
    {
        bool ok = false;
        // The protected text has a marker that IstGeschuetzt recognises and does not contain the
        // plain text. An empty input stays empty.
        const QString geschuetzt = Schuetzen(QStringLiteral("Geheim-ÄÖÜ 1"), &ok);
        QVERIFY(ok);
        QVERIFY(IstGeschuetzt(geschuetzt));
        QVERIFY(!geschuetzt.contains(QStringLiteral("Geheim")));
        QVERIFY(Schuetzen(QStringLiteral("Geheim-ÄÖÜ 1")) != geschuetzt); // fresh nonce each time
        QCOMPARE(Entschuetzen(geschuetzt, &ok), QStringLiteral("Geheim-ÄÖÜ 1"));
        QVERIFY(ok);
        QCOMPARE(Schuetzen(QString()), QString());

        // The key file: only its owner may read or write it.
        struct stat st {};
        // The key file must exist with mode 0600 and hold exactly 32 bytes.
        QCOMPARE(::stat(QFile::encodeName(SchluesselDatei()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(st.st_size, 32);
    }

    void damagedOrForeignValuesReadEmpty_data()
    {
        QTest::addColumn<QString>("wert");
        const QString gut = Schuetzen(QStringLiteral("passwort"));
        QString gekippt = gut;
        const qsizetype mitte = gut.size() / 2;
        // The middle character becomes B if it was A and A otherwise, so one character always
        // changes.
        gekippt[mitte] = gut.at(mitte) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QTest::newRow("verändert") << gekippt;
        // Cutting off the last six characters leaves a value that cannot be read.
        QTest::newRow("gekürzt") << gut.left(gut.size() - 6);
        QTest::newRow("nur Präfix") << QString::fromLatin1(SchutzPraefix);
        QTest::newRow("kein Base64") << QString::fromLatin1(SchutzPraefix) + QStringLiteral("!!!");
        QTest::newRow("ohne Präfix") << QStringLiteral("klartext");
    }
    void damagedOrForeignValuesReadEmpty()
    {
        QFETCH(QString, wert);
        bool ok = true;
        QCOMPARE(Entschuetzen(wert, &ok), QString());
        QVERIFY(!ok);
    }

    void lostKeyReadsEmptyAndNewKeyIsMade()
    {
        const QString geschuetzt = Schuetzen(QStringLiteral("vorher"));
        QVERIFY(QFile::remove(SchluesselDatei()));
        bool ok = true;
        // Without the key file the old value reads as empty with ok set to false, and reading does
        // not create a new key.
        QCOMPARE(Entschuetzen(geschuetzt, &ok), QString());
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(SchluesselDatei())); // reading never makes a key
        // Saving creates a new key, and the value protected with the old key stays unreadable.
        const QString neu = Schuetzen(QStringLiteral("nachher"));
        QCOMPARE(Entschuetzen(neu), QStringLiteral("nachher"));
        QCOMPARE(Entschuetzen(geschuetzt), QString());
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
