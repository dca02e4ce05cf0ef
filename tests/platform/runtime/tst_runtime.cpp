/*
 * Tests the runtime and forms helpers with real Qt objects: scripted answers for message boxes,
 * input boxes and modal forms, a wait that keeps running events, a clock that can be set,
 * twips-to-pixel geometry, German date and number texts, and path and environment helpers. While a
 * ScriptedDialogs object is alive it is the active dialogHook. It answers each box from its queue
 * of expectations and records every box it sees. When it is destroyed it puts the previous hook
 * back and reports boxes that were never expected and expectations that were never met.
 * UmgebungSichern undoes the environment changes made by the path test.
 */
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "forms/DialogHook.h"
#include "forms/MessageBox.h"
#include "forms/TwipsGeometrie.h"
#include "runtime/Deutsch.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "runtime/Warten.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace runtime;

class TstRuntime : public QObject
{
    Q_OBJECT
private slots:
    void scriptedBoxesAreRecordedAndAnswered()
    {
        // Expectations are used in order: first a box matched by "verlassen" and answered Yes,
        // then an input box matched by "Faxnummer" and answered "0711 123".
        ScriptedDialogs dlg;
        dlg.expectBox(QStringLiteral("verlassen"), vbYes)
            .expectInput(QStringLiteral("0711 123"), QStringLiteral("Faxnummer"));
        // The flags sum is split back into buttons, icon and a zero-based default button 1. "\r\n"
        // is stored as "\n", and the empty title is replaced by the application's default title.
        const int r = MsgBox(QStringLiteral("Wollen Sie das Programm verlassen?\r\nZeile 2"),
                             vbYesNo + vbQuestion + vbDefaultButton2, QString());
        QCOMPARE(r, int(vbYes));
        QCOMPARE(InputBox(QStringLiteral("Bitte Faxnummer eingeben")), QStringLiteral("0711 123"));
        QCOMPARE(dlg.shown().size(), 2);
        const BoxRecord &b = dlg.shown().first();
        QCOMPARE(b.text, QStringLiteral("Wollen Sie das Programm verlassen?\nZeile 2"));
        QCOMPARE(b.title, QStringLiteral("Velmarisk"));
        QCOMPARE(b.buttons, int(vbYesNo));
        QCOMPARE(b.icon, int(vbQuestion));
        QCOMPARE(b.defaultButton, 1);
        QCOMPARE(dlg.shown().at(1).kind, BoxRecord::InputBox);
        // pending() is 0 once every queued expectation has been used.
        QCOMPARE(dlg.pending(), 0);
    }

    void unexpectedBoxFailsWithItsText()
    {
        QStringList fehler;
        DialogHook *const vorher = dialogHook();
        {
            ScriptedDialogs dlg;
            QCOMPARE(dialogHook(), &dlg);
            // Failure texts are collected in the list so the test can look at them.
            dlg.setFehlermelder([&](const QString &t) { fehler << t; });
            const int r = MsgBox(QStringLiteral("Faxnummer fehlt"), vbYesNo, QStringLiteral("Achtung"));
            // A box that was not expected is answered No, so an unplanned question is never
            // confirmed.
            QCOMPARE(r, int(vbNo)); // never a silent Yes
            // This expectation is still open when dlg is destroyed at the closing brace, which
            // produces the second failure text.
            dlg.expectBox(QStringLiteral("kommt nie"));
        }
        QCOMPARE(fehler.size(), 2);
        QVERIFY(fehler.at(0).contains(QStringLiteral("Faxnummer fehlt")));
        QVERIFY(fehler.at(1).contains(QStringLiteral("kommt nie")));
        QCOMPARE(dialogHook(), vorher); // the hook before it is back
    }

    void modalFormsGoThroughTheirHandler()
    {
        QDialog form;
        form.setObjectName(QStringLiteral("FMPass"));
        auto *feld = new QLineEdit(&form);
        feld->setObjectName(QStringLiteral("txtUser"));
        ScriptedDialogs dlg;
        // ZeigeModal goes through the hook, which picks the handler by the form's objectName. Here
        // the handler fills txtUser and accepts, so no user is needed.
        dlg.onForm(QStringLiteral("FMPass"), [](QDialog &f) {
            f.findChild<QLineEdit *>(QStringLiteral("txtUser"))->setText(QStringLiteral("MUE"));
            f.accept();
        });
        QCOMPARE(ZeigeModal(form), int(QDialog::Accepted));
        QCOMPARE(feld->text(), QStringLiteral("MUE"));

        QStringList fehler;
        dlg.setFehlermelder([&](const QString &t) { fehler << t; });
        QDialog fremd;
        fremd.setObjectName(QStringLiteral("FMServer"));
        // A form with no registered handler is rejected and reported exactly once.
        QCOMPARE(ZeigeModal(fremd), int(QDialog::Rejected));
        QCOMPARE(fehler.size(), 1);
    }

    // How much processor time a wait takes is measured in bench_runtime.
    void wartenRunsEventsUntilItsTimeIsUp()
    {
        bool gelaufen = false;
        // The timer fires 10 ms into the 200 ms wait, so gelaufen is only true if Warten processes
        // events while it waits.
        QTimer::singleShot(10, [&] { gelaufen = true; });
        QElapsedTimer uhr;
        uhr.start();
        Warten(200);
        QVERIFY(gelaufen);
        // Never early (a lower bound only: a loaded machine makes it later).
        QVERIFY2(uhr.elapsed() >= 190, qPrintable(QString::number(uhr.elapsed())));
    }

    // Once the application is quitting every nested event loop returns at
    // once; a wait still lasts its time, asleep.
    void wartenWaitsItsTimeWhileTheApplicationQuits()
    {
        qint64 vergangen = 0;
        double cpuMs = 0;
        // The lambda runs inside the exec() below. It calls exit(0) first, so Warten runs while
        // the event loop is already quitting.
        QTimer::singleShot(0, [&] {
            QCoreApplication::exit(0);
            QElapsedTimer uhr;
            uhr.start();
            const std::clock_t cpu0 = std::clock();
            Warten(200);
            vergangen = uhr.elapsed();
            // clock() measures processor time, so a wait that sleeps stays well under the 100 ms
            // limit, while one that polls the quitting loop would use most of the 200 ms.
            cpuMs = 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC;
        });
        QCoreApplication::exec();
        QVERIFY2(vergangen >= 190, qPrintable(QString::number(vergangen)));
        QVERIFY2(cpuMs < 100.0, qPrintable(QString::number(cpuMs)));
    }

    void clockCanBeSet()
    {
        const QDateTime vorMitternacht(QDate(2003, 4, 15), QTime(23, 59, 59));
        {
            // While uhr is alive, Jetzt, Heute and Zeit all read the fixed time. weiter(2000)
            // moves it on by 2000 ms, from 23:59:59 to 00:00:01 on the next day.
            FesteUhr uhr(vorMitternacht);
            QCOMPARE(Jetzt(), vorMitternacht);
            uhr.weiter(2000);
            QCOMPARE(Heute(), QDate(2003, 4, 16));
            QCOMPARE(Zeit(), QTime(0, 0, 1));
        }
        // Once the FesteUhr has been destroyed, Jetzt() is back within five seconds of the real
        // time.
        QVERIFY(qAbs(Jetzt().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void twipsRoundTrip_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixel");
        // Expected pixels are twips × dpi / 1440, rounded to the nearest: 375 × 96 / 1440 = 25,
        // and 11907 × 96 / 1440 = 793.8, which becomes 794. The negative row gives −960 × 96 /
        // 1440 = −64.
        QTest::newRow("eine Zeile") << 375 << 96.0 << 25;
        QTest::newRow("Zoll") << 1440 << 96.0 << 96;
        QTest::newRow("A4-Breite") << 11907 << 96.0 << 794;
        QTest::newRow("120 dpi") << 1440 << 120.0 << 120;
        QTest::newRow("negativ") << -960 << 96.0 << -64;
    }
    void twipsRoundTrip()
    {
        QFETCH(int, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixel);
        QCOMPARE(twipsZuPixel(twips, dpi), pixel);
        // Converting back may miss by at most the twips in one pixel: 1440 / dpi, which is 15 at
        // 96 dpi and 12 at 120 dpi.
        QVERIFY(qAbs(pixelZuTwips(pixel, dpi) - twips) <= 1440 / dpi);
    }

    void widgetKeepsExactTwips()
    {
        QWidget eltern;
        QWidget kind(&eltern);
        const TwipsRect r{960, 120, 3615, 375};
        // The exact twips are stored on the widget. At 96 dpi, 3615 and 3617 both come to about
        // 241 pixels, yet reading back gives 3617 after setzeWidth, so the value is not taken from
        // the pixels.
        setzeTwipsGeometrie(&kind, r);
        QCOMPARE(twipsGeometrie(&kind), r); // not rounded through pixels
        setzeWidth(&kind, 3617);
        QCOMPARE(twipsGeometrie(&kind).Width, 3617);
        QCOMPARE(twipsGeometrie(&kind).Left, 960);
        // A move made directly through Qt changes the pixel position, so Left is then worked out
        // from pixels.
        kind.move(10, 10); // moved by someone else: pixels win
        QCOMPARE(twipsGeometrie(&kind).Left, pixelZuTwips(10, dpiVon(&kind)));
        QCOMPARE(cmZuTwips(29.7), 16840);
        QCOMPARE(cmZuTwips(2.5), 1418);
    }

    void germanFormatting()
    {
        // KurzesDatum pads day and month to two digits, while LangesDatum writes the day without a
        // leading zero ("2. März").
        QCOMPARE(KurzesDatum(QDate(2003, 4, 5)), QStringLiteral("05.04.2003"));
        QCOMPARE(Uhrzeit(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
        QCOMPARE(LangesDatum(QDate(2003, 4, 15)), QStringLiteral("Dienstag, 15. April 2003"));
        QCOMPARE(LangesDatum(QDate(2026, 3, 2)), QStringLiteral("Montag, 2. März 2026"));
        // At midnight DatumZeitText leaves the time out, and at any other time it adds it.
        QCOMPARE(DatumZeitText(QDateTime(QDate(2003, 4, 15), QTime(0, 0))), QStringLiteral("15.04.2003"));
        QCOMPARE(DatumZeitText(QDateTime(QDate(2003, 4, 15), QTime(14, 5, 9))), QStringLiteral("15.04.2003 14:05:09"));
        // Zahl uses a decimal comma and no thousands separator, and writes decimal places only
        // when the value has a fraction or when a count of places is given.
        QCOMPARE(Zahl(2.5), QStringLiteral("2,5"));
        QCOMPARE(Zahl(1234567.0), QStringLiteral("1234567"));
        QCOMPARE(Zahl(29.7, 2), QStringLiteral("29,70"));
        bool ok = false;
        // ZahlAusText accepts both a decimal comma and a decimal point, and sets ok to false for
        // text that is not a number.
        QCOMPARE(ZahlAusText(QStringLiteral("29,7"), &ok), 29.7);
        QVERIFY(ok);
        QCOMPARE(ZahlAusText(QStringLiteral("1.5"), &ok), 1.5);
        ZahlAusText(QStringLiteral("abc"), &ok);
        QVERIFY(!ok);
        // A two-digit year "03" is read as 2003, and a date mask with no digits gives a null
        // QDate.
        QCOMPARE(DatumAusText(QStringLiteral("15.4.03")), QDate(2003, 4, 15));
        QVERIFY(DatumAusText(QStringLiteral("  .  .")).isNull());
    }

    void pfadVerbinden_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("pfad");
        // In these cases the seam gets exactly one slash, backslashes become slashes, doubled
        // slashes and "." parts are removed, a trailing slash on b is kept, and an empty side
        // gives the other side unchanged.
        QTest::newRow("Schrägstriche an der Naht") << "/tmp/"
                                                   << "/ImageEditDocSeite0"
                                                   << "/tmp/ImageEditDocSeite0";
        QTest::newRow("Wurzel") << "/"
                                << "etc"
                                << "/etc";
        QTest::newRow("Backslash am Ordner") << "/daten\\"
                                             << "\\ABC.ntf"
                                             << "/daten/ABC.ntf";
        QTest::newRow("doppelte und Punkt-Stücke") << "/a//./b"
                                                   << "c//d"
                                                   << "/a/b/c/d";
        QTest::newRow("Ordner bleibt Ordner") << "/a"
                                              << "b/"
                                              << "/a/b/";
        QTest::newRow("nur Schrägstrich") << "/a"
                                          << "/"
                                          << "/a/";
        QTest::newRow("relativ") << "ordner"
                                 << "datei"
                                 << "ordner/datei";
        QTest::newRow("links leer") << ""
                                    << "datei"
                                    << "datei";
        QTest::newRow("rechts leer") << "/a/"
                                     << ""
                                     << "/a/";
    }
    void pfadVerbinden()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, pfad);
        QCOMPARE(PfadVerbinden(a, b), pfad);
    }

    void paths()
    {
        // UmgebungSichern puts back the environment variables changed below when the test ends.
        const testsupport::UmgebungSichern umgebung;
        qputenv("XDG_DATA_HOME", "/tmp/xdg-daten");
        QCOMPARE(DatenVerzeichnis(), QStringLiteral("/tmp/xdg-daten/velmarisk"));
        // A drive letter is mapped in lower case to laufwerk-<letter> under DatenVerzeichnis, and
        // a trailing backslash stays as a trailing slash.
        QCOMPARE(WindowsPfadAbbilden(QStringLiteral("i:\\gui\\install")),
                 QStringLiteral("/tmp/xdg-daten/velmarisk/laufwerk-i/gui/install"));
        QCOMPARE(WindowsPfadAbbilden(QStringLiteral("I:\\scan\\")),
                 QStringLiteral("/tmp/xdg-daten/velmarisk/laufwerk-i/scan/"));
        // A UNC path is mapped under unc/. Here both ".." parts are dropped rather than resolved,
        // so the result is spool/etc under fax01.
        QCOMPARE(WindowsPfadAbbilden(QStringLiteral("\\\\fax01\\spool\\..\\..\\etc")),
                 QStringLiteral("/tmp/xdg-daten/velmarisk/unc/fax01/spool/etc"));
        // A path that is already POSIX comes back unchanged.
        QCOMPARE(WindowsPfadAbbilden(QStringLiteral("/srv/dokumente")), QStringLiteral("/srv/dokumente"));
        QCOMPARE(PfadVerbinden(QStringLiteral("/tmp/"), QStringLiteral("/ImageEditDocSeite0")),
                 QStringLiteral("/tmp/ImageEditDocSeite0"));
        // VELMARISK_USERNAME, when set, overrides the user name.
        qputenv("VELMARISK_USERNAME", "mueller");
        QCOMPARE(Benutzername(), QStringLiteral("mueller"));
        qunsetenv("VELMARISK_USERNAME");
        QVERIFY(!Benutzername().isEmpty());
        // Without the override: the log-in name the system knows.
        QProcess id;
        // Without the override, the name must equal the log-in name printed by "id -un".
        id.start(QStringLiteral("id"), {QStringLiteral("-un")});
        QVERIFY(id.waitForFinished(10000));
        QCOMPARE(Benutzername(), QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed());
        QVERIFY(!TempVerzeichnis().endsWith(QLatin1Char('/')));
        const QString tmp = QDir::cleanPath(QDir::currentPath());
        // A trailing slash in TMPDIR is removed, and without TMPDIR the directory falls back to
        // /tmp.
        qputenv("TMPDIR", QFile::encodeName(tmp + QStringLiteral("/")));
        QCOMPARE(TempVerzeichnis(), tmp);
        qunsetenv("TMPDIR");
        QCOMPARE(TempVerzeichnis(), QStringLiteral("/tmp"));
    }
};

VELMARISK_TEST_MAIN(TstRuntime)
#include "tst_runtime.moc"
