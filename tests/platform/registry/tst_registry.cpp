/*
 * Tests a registry kept in text files: each Registry is built from a user-store path and a
 * machine-store path. Roots choose the store: AktuellerBenutzer writes the user file and
 * LokaleMaschine the machine file. Klassen merges desktop MIME data with Software\Classes from
 * both stores, and some roots accept no changes. Every call returns a runtime::Ergebnis whose code
 * the helper code() extracts for comparison. The tests cover typed round trips, recovery from
 * truncated, damaged and CRLF files with a ".defekt" copy, taking over a stale lock, and splitting
 * desktop Exec lines. initTestCase builds a private XDG desktop that the Klassen test relies on.
 */
#include "Dateigroessengrenze.h"
#include "TestMain.h"
#include "registry/Desktopzuordnung.h"
#include "registry/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace registry;

namespace {
// Truncates, so each call replaces the whole content. A failing QVERIFY here returns only from
// this helper.
void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}
// A file that cannot be opened reads as an empty array.
QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The code of a step, as the assertions compare it; with a value, the value
// goes to ziel (an empty one on a failure).
long code(const runtime::Ergebnis<void> &e) { return CodeVon(e); }
template<typename T>
long code(const runtime::Ergebnis<T> &e, T &ziel)
{
    ziel = e.ok() ? e.wert() : T();
    return CodeVon(e);
}
} // namespace

class TstRegistry : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString datei(const QString &name) const { return m_dir.filePath(name); }
    QString oeffnerVerzeichnis() const { return m_dir.filePath(QStringLiteral("mein programm")); }
    QString oeffner() const { return oeffnerVerzeichnis() + QStringLiteral("/oeffnen"); }

    // Removes both the user file and its ".lm" machine file so each test starts from empty stores.
    // The user path comes first, the machine path second.
    Registry neueRegistry(const QString &name)
    {
        QFile::remove(datei(name));
        QFile::remove(datei(name + QStringLiteral(".lm")));
        return Registry(datei(name), datei(name + QStringLiteral(".lm")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A desktop of our own: one MIME type for a made-up extension and a
        // default application for it, nothing from the machine.
        const QString daten = m_dir.filePath(QStringLiteral("xdg-data"));
        // The MIME package defines two types for made-up extensions, and only the first gets a
        // default application.
        QDir().mkpath(daten + QStringLiteral("/mime/packages"));
        QDir().mkpath(daten + QStringLiteral("/applications"));
        schreibe(
            daten + QStringLiteral("/mime/packages/velmarisk-test.xml"),
            "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "<mime-type type=\"application/x-velmarisk-test\"><comment>Test</comment><glob "
            "pattern=\"*.vmtest\"/></mime-type>\n"
            "<mime-type type=\"application/x-velmarisk-ohne\"><comment>Ohne</comment><glob "
            "pattern=\"*.vmohne\"/></mime-type>\n"
            "</mime-info>\n");
        // The desktop offers only applications whose program is there.
        QDir().mkpath(oeffnerVerzeichnis());
        // A shell script the owner may read and run. Only an application whose program exists
        // counts.
        schreibe(oeffner(), "#!/bin/sh\n");
        QFile(oeffner()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        schreibe(daten + QStringLiteral("/applications/vm-oeffner.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Oeffner\nExec=\"" + oeffner().toUtf8() + "\" --neu %f\n");
        schreibe(daten + QStringLiteral("/applications/vm-ohneprogramm.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Weg\nExec=/opt/gibt-es-nicht/oeffnen %f\n");
        // The defaults are tried in order. fehlt.desktop has no file, and vm-ohneprogramm's
        // program does not exist, so only vm-oeffner can serve.
        schreibe(m_dir.filePath(QStringLiteral("mimeapps.list")),
                 "[Default Applications]\napplication/x-velmarisk-test=fehlt.desktop;vm-ohneprogramm.desktop;"
                 "vm-oeffner.desktop;\n");
        // Every XDG variable points into m_dir. The config dirs point to a path that is never
        // created, so only this test's mimeapps.list is read.
        qputenv("XDG_DATA_HOME", daten.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", daten.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("nichts")).toLocal8Bit());
    }

    void keysAndTypedValuesRoundTrip()
    {
        Registry reg = neueRegistry(QStringLiteral("rt"));
        const auto hkcu = Wurzel::AktuellerBenutzer;
        QCOMPARE(code(reg.schluesselAnlegen(hkcu, QStringLiteral("Software\\Firma A\\Ünter"))), Code::Erfolg);
        // An empty value name writes the key's default value.
        QCOMPARE(code(reg.wertSchreiben(hkcu, QStringLiteral("Software\\Firma A\\Ünter"), QString(),
                                        Wert::alsText(QStringLiteral("standard")))),
                 Code::Erfolg);
        // The values press the file format. Text has a leading blank, '%', a backslash, a newline,
        // '=' and '-'. The others are empty text, binary bytes including zero and 0xff, the
        // largest DWORD, and an expandable text built directly from the struct.
        const QList<QPair<QString, Wert>> werte{
            {QStringLiteral("Text mit Blank"), Wert::alsText(QStringLiteral(" a%b\\c\nd = - "))},
            {QStringLiteral("leer"), Wert::alsText(QString())},
            {QStringLiteral("bin"), Wert::alsBinaer(QByteArray("\x00\x10\xff", 3))},
            {QStringLiteral("dw"), Wert::alsDoppelWort(0xffffffffu)},
            {QStringLiteral("exp"), Wert{Typ::ErweiterbarerText, QStringLiteral("%TEMP%\\x"), {}, 0}},
        };
        QCOMPARE(code(reg.werteSchreiben(hkcu, QStringLiteral("software\\FIRMA A"), werte)), Code::Erfolg);

        // Another object over the same file sees it all; names ignore case.
        Registry andere(datei(QStringLiteral("rt")), QString());
        for (const auto &[name, erwartet] : werte) {
            Wert w;
            // A trailing backslash and upper-cased value names still find each value. Because a
            // separate object reads them, the values must be in the file.
            QCOMPARE(code(andere.wertLesen(hkcu, QStringLiteral("SOFTWARE\\firma a\\"), name.toUpper()), w),
                     Code::Erfolg);
            QCOMPARE(w, erwartet);
        }
        QStringList namen;
        QCOMPARE(code(andere.unterschluessel(hkcu, QStringLiteral("Software")), namen), Code::Erfolg);
        // The listing returns the name as created, "Firma A", not as it was looked up.
        QCOMPARE(namen, QStringList{QStringLiteral("Firma A")});
        QCOMPARE(code(andere.unterschluessel(hkcu, QStringLiteral("Software\\Firma A\\Ünter")), namen), Code::Erfolg);
        QVERIFY(namen.isEmpty());
        QCOMPARE(code(andere.wertNamen(hkcu, QStringLiteral("Software\\Firma A")), namen), Code::Erfolg);
        QCOMPARE(namen.size(), werte.size());
        QStringList geschrieben;
        for (const auto &w : werte) {
            geschrieben << w.first;
        }
        // Both lists are sorted before comparing, so the order wertNamen returns is not part of
        // the check.
        namen.sort(Qt::CaseInsensitive);
        geschrieben.sort(Qt::CaseInsensitive);
        QCOMPARE(namen, geschrieben);

        // A key with sub-keys is not deleted; its leaves are; an invalid path is refused.
        QCOMPARE(code(reg.schluesselLoeschen(hkcu, QStringLiteral("Software\\Firma A"))), Code::ZugriffVerweigert);
        QCOMPARE(code(reg.schluesselLoeschen(hkcu, QStringLiteral("Software\\Firma A\\Ünter"))), Code::Erfolg);
        QCOMPARE(code(reg.schluesselPruefen(hkcu, QStringLiteral("Software\\Firma A\\Ünter"))), Code::NichtGefunden);
        QCOMPARE(code(reg.schluesselPruefen(hkcu, QStringLiteral("Software\\\\Firma A"))), Code::UngueltigerParameter);
        // Writing a value does not create a missing key.
        QCOMPARE(code(reg.wertSchreiben(hkcu, QStringLiteral("gibt\\es nicht"), QStringLiteral("x"),
                                        Wert::alsText(QStringLiteral("y")))),
                 Code::NichtGefunden);
        QCOMPARE(code(reg.baumLoeschen(hkcu, QStringLiteral("Software"))), Code::Erfolg);
        QCOMPARE(code(reg.schluesselPruefen(hkcu, QStringLiteral("Software\\Firma A"))), Code::NichtGefunden);

        // The user's store is readable only by the user.
        QCOMPARE(QFile::permissions(datei(QStringLiteral("rt"))) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // wegVomEnde is the number of bytes cut from the end of the file; lesbareWerte is how many
    // values must survive. Cutting 5 removes "ENDE\n" whole and cutting 3 leaves "EN", so all 3
    // values remain. Cutting 12 reaches into the v3 record and leaves 2.
    void truncatedStoreReadsWhatIsValid_data()
    {
        QTest::addColumn<int>("wegVomEnde");
        QTest::addColumn<int>("lesbareWerte");
        // The file ends "W ..v3..\nENDE\n": cut into the end mark, between
        // records, and inside the last record.
        QTest::newRow("ohne Endezeile") << 5 << 3;
        QTest::newRow("Ende angeschnitten") << 3 << 3;
        QTest::newRow("letzter Eintrag halb") << 12 << 2;
    }
    void truncatedStoreReadsWhatIsValid()
    {
        QFETCH(int, wegVomEnde);
        QFETCH(int, lesbareWerte);
        Registry reg = neueRegistry(QStringLiteral("kurz"));
        QCOMPARE(code(reg.werteSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("A"),
                                         {{QStringLiteral("v1"), Wert::alsText(QStringLiteral("eins"))},
                                          {QStringLiteral("v2"), Wert::alsText(QStringLiteral("zwei"))},
                                          {QStringLiteral("v3"), Wert::alsText(QStringLiteral("drei"))}})),
                 Code::Erfolg);
        const QByteArray ganz = lies(datei(QStringLiteral("kurz")));
        schreibe(datei(QStringLiteral("kurz")), ganz.left(ganz.size() - wegVomEnde));

        QString bericht;
        // ignoreMessage also fails the test if no warning naming the file arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Registry-Datei .*kurz")));
        const Baum b = reg.benutzer().lesen(&bericht);
        QVERIFY(!bericht.isEmpty());
        QCOMPARE(b.wertNamen(QStringLiteral("A")).size(), lesbareWerte);
        // v1 survives the cut in every row.
        QCOMPARE(b.wert(QStringLiteral("A"), QStringLiteral("v1"))->text, QStringLiteral("eins"));

        // The next write keeps what was readable, adds the new value and
        // leaves the damaged file beside the store.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Registry-Datei .*kurz")));
        QCOMPARE(code(reg.wertSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("A"), QStringLiteral("v4"),
                                        Wert::alsDoppelWort(4))),
                 Code::Erfolg);
        QString danach;
        // After the write the file is whole again, so the report stays empty. The value count
        // grows by the one written.
        QCOMPARE(reg.benutzer().lesen(&danach).wertNamen(QStringLiteral("A")).size(), lesbareWerte + 1);
        QVERIFY(danach.isEmpty());
        // The ".defekt" copy holds exactly the truncated bytes as they were before the write.
        QCOMPARE(lies(datei(QStringLiteral("kurz.defekt"))), ganz.left(ganz.size() - wegVomEnde));
    }

    // A damaged store that cannot be copied aside (no room) is not written
    // over: the write fails and says why; the earlier copy stays too.
    void damagedStoreThatCannotBeSetAsideStaysAsItIs()
    {
        Registry reg = neueRegistry(QStringLiteral("voll"));
        QCOMPARE(code(reg.werteSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("A"),
                                         {{QStringLiteral("v1"), Wert::alsText(QStringLiteral("eins"))}})),
                 Code::Erfolg);
        // What follows the valid records is large and unreadable.
        QByteArray kaputt = lies(datei(QStringLiteral("voll")));
        // Replaces the end mark with 256 KiB of '?'. The damaged file is then far larger than the
        // 64 KiB limit set below, so copying it aside cannot succeed.
        kaputt.replace("ENDE\n", QByteArray(256 * 1024, '?') + '\n');
        schreibe(datei(QStringLiteral("voll")), kaputt);
        // A ".defekt" from an earlier failure. The failed attempt must leave it untouched.
        schreibe(datei(QStringLiteral("voll.defekt")), "frueher\n");

        // The code is kept outside the block, so the size limit is lifted again before the checks
        // and the retry below.
        long geschrieben = Code::Erfolg;
        {
            // Limits the size of files this process may write while grenze is in scope.
            const testsupport::Dateigroessengrenze grenze(64 * 1024);
            QVERIFY(grenze.gesetzt());
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("voll: beschädigt und nicht nach .*voll.defekt zu "
                                                                   "sichern .*nicht geschrieben")));
            geschrieben = CodeVon(reg.wertSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("A"),
                                                    QStringLiteral("v2"), Wert::alsText(QStringLiteral("zwei"))));
        }
        // The write fails as SpeicherDefekt. The store keeps its damaged content, the earlier copy
        // stays, and no ".defekt.neu" remains.
        QCOMPARE(geschrieben, Code::SpeicherDefekt);
        QCOMPARE(lies(datei(QStringLiteral("voll"))), kaputt);
        QCOMPARE(lies(datei(QStringLiteral("voll.defekt"))), QByteArray("frueher\n"));
        QVERIFY(!QFile::exists(datei(QStringLiteral("voll.defekt.neu"))));

        // With room the copy is made and the store written.
        QCOMPARE(code(reg.wertSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("A"), QStringLiteral("v2"),
                                        Wert::alsText(QStringLiteral("zwei")))),
                 Code::Erfolg);
        // Without the limit the damaged content replaces the old ".defekt" copy. The store then
        // holds v1 and v2.
        QCOMPARE(lies(datei(QStringLiteral("voll.defekt"))), kaputt);
        QCOMPARE(reg.benutzer().lesen().wertNamen(QStringLiteral("A")).size(), 2);
    }

    void crlfStoreIsWhole()
    {
        Registry reg = neueRegistry(QStringLiteral("crlf"));
        QCOMPARE(code(reg.werteSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("A\\B"),
                                         {{QStringLiteral("t"), Wert::alsText(QStringLiteral("eins zwei"))},
                                          {QStringLiteral("d"), Wert::alsDoppelWort(7)}})),
                 Code::Erfolg);
        // The same file after a trip through a Windows editor.
        QByteArray windows = lies(datei(QStringLiteral("crlf")));
        // Every LF becomes CRLF, as a Windows editor would save the file.
        windows.replace("\n", "\r\n");
        schreibe(datei(QStringLiteral("crlf")), windows);

        // Any warning at all fails the test, so CRLF line ends must not count as damage.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QString bericht;
        const Baum b = reg.benutzer().lesen(&bericht);
        QCOMPARE(bericht, QString());
        QCOMPARE(b.wert(QStringLiteral("A\\B"), QStringLiteral("t"))->text, QStringLiteral("eins zwei"));
        QCOMPARE(b.wert(QStringLiteral("A\\B"), QStringLiteral("d"))->dword, 7u);
        // The next write keeps everything and sets nothing aside.
        QCOMPARE(code(reg.wertSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("A"), QStringLiteral("n"),
                                        Wert::alsText(QStringLiteral("neu")))),
                 Code::Erfolg);
        QCOMPARE(reg.benutzer().lesen().wertNamen(QStringLiteral("A\\B")).size(), 2);
        // Nothing is set aside, since the file was not damaged.
        QVERIFY(!QFile::exists(datei(QStringLiteral("crlf.defekt"))));
    }

    void lockOfACrashedWriterIsTakenOver()
    {
        Registry reg = neueRegistry(QStringLiteral("absturz"));
        const QString sperrdatei = datei(QStringLiteral("absturz.lock"));
        // The child takes the lock and leaves through _exit. _exit runs no destructors, so the
        // QLockFile never unlocks, and a lock file of a dead process stays behind.
        const pid_t kind = ::fork();
        if (kind == 0) {
            QLockFile verlassen(sperrdatei);
            ::_exit(verlassen.tryLock(0) ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(kind, &status, 0), kind);
        // Exit status 0 means the child did get the lock.
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(sperrdatei));
        // The write succeeds despite the leftover lock file, which is gone afterwards.
        QCOMPARE(code(reg.wertSchreiben(Wurzel::AktuellerBenutzer, QString(), QStringLiteral("v"),
                                        Wert::alsText(QStringLiteral("x")))),
                 Code::Erfolg);
        QVERIFY(!QFileInfo::exists(sperrdatei));
    }

    void garbageFileGivesEmptyStore()
    {
        Registry reg = neueRegistry(QStringLiteral("muell"));
        // The explicit length keeps the embedded zero byte and takes only 16 bytes, which drops
        // the final newline. The file has no valid header line.
        schreibe(datei(QStringLiteral("muell")),
                 QByteArray("\x7f"
                            "ELF\x00\x01 irgendwas\n",
                            16));
        // The missing header line is warned about, and the file reads as an empty store, so the
        // listing succeeds and is empty.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Kopfzeile fehlt")));
        QStringList namen;
        QCOMPARE(code(reg.unterschluessel(Wurzel::AktuellerBenutzer, QString()), namen), Code::Erfolg);
        QVERIFY(namen.isEmpty());
    }

    void readOnlyRoots()
    {
        Registry reg = neueRegistry(QStringLiteral("ro"));
        // On each of these roots the root itself exists, no sub-key does, and creating one is
        // refused.
        for (const Wurzel w : {Wurzel::Benutzer, Wurzel::DynamischeDaten, Wurzel::AktuelleKonfiguration}) {
            QCOMPARE(code(reg.schluesselPruefen(w, QString())), Code::Erfolg);
            QCOMPARE(code(reg.schluesselPruefen(w, QStringLiteral("x"))), Code::NichtGefunden);
            QCOMPARE(code(reg.schluesselAnlegen(w, QStringLiteral("x"))), Code::ZugriffVerweigert);
        }
        // The machine store filled by the administrator; the program may read it only.
        Registry admin(datei(QStringLiteral("admin.user")), datei(QStringLiteral("admin.lm")));
        QCOMPARE(code(admin.werteSchreiben(Wurzel::LokaleMaschine, QStringLiteral("Software\\Velmarisk"),
                                           {{QStringLiteral("Server"), Wert::alsText(QStringLiteral("db1"))}})),
                 Code::Erfolg);
        // A Speicher opened with true refuses aendern, even for a change that does nothing.
        Speicher nurLesen(datei(QStringLiteral("admin.lm")), true);
        QVERIFY(!nurLesen.beschreibbar());
        QCOMPARE(code(nurLesen.aendern([](Baum &) { return runtime::Ergebnis<void>(); })), Code::ZugriffVerweigert);
        // root ignores file permissions, so this part runs only for other users.
        if (::geteuid() != 0) {
            QFile::setPermissions(datei(QStringLiteral("admin.lm")), QFileDevice::ReadOwner);
            // On the owner-read-only file a new key is refused. Creating a key that already exists
            // still returns Erfolg.
            QCOMPARE(code(admin.schluesselAnlegen(Wurzel::LokaleMaschine, QStringLiteral("Neu"))),
                     Code::ZugriffVerweigert);
            QCOMPARE(code(admin.schluesselAnlegen(Wurzel::LokaleMaschine, QStringLiteral("Software\\Velmarisk"))),
                     Code::Erfolg);
        }
        Wert w;
        QCOMPARE(code(admin.wertLesen(Wurzel::LokaleMaschine, QStringLiteral("Software\\Velmarisk"),
                                      QStringLiteral("Server")),
                      w),
                 Code::Erfolg);
        QCOMPARE(w.text, QStringLiteral("db1"));
        // A missing machine file is an empty store, not an error.
        Registry ohne(datei(QStringLiteral("ohne.user")), datei(QStringLiteral("gibt/es/nicht")));
        QCOMPARE(code(ohne.schluesselPruefen(Wurzel::LokaleMaschine, QStringLiteral("Software"))), Code::NichtGefunden);
    }

    void classesRootFromDesktopAndStore()
    {
        Registry reg = neueRegistry(QStringLiteral("klassen"));
        const auto hkcr = Wurzel::Klassen;
        Wert w;
        // The extension's default value is the MIME type taken from the desktop's glob.
        QCOMPARE(code(reg.wertLesen(hkcr, QStringLiteral(".vmtest"), QString()), w), Code::Erfolg);
        QCOMPARE(w.text, QStringLiteral("application/x-velmarisk-test"));
        // Upper case and a trailing backslash still find the same key.
        QCOMPARE(code(reg.wertLesen(hkcr, QStringLiteral(".VMTEST\\"), QString()), w), Code::Erfolg);
        QCOMPARE(
            code(reg.wertLesen(hkcr, QStringLiteral("application/x-velmarisk-test\\shell\\open\\Command"), QString()),
                 w),
            Code::Erfolg);
        // The first listed application is not installed, the second one's
        // program is missing; the third one's Exec keeps its fixed argument
        // and passes the file as "%1".
        QCOMPARE(w.text, QStringLiteral("\"%1\" --neu \"%2\"").arg(oeffner(), QStringLiteral("%1")));
        QStringList namen;
        QCOMPARE(code(reg.unterschluessel(hkcr, QStringLiteral("application/x-velmarisk-test\\Shell")), namen),
                 Code::Erfolg);
        // The listing gives "Open", though the path was written "Shell".
        QCOMPARE(namen, QStringList{QStringLiteral("Open")});

        // A type without application has no command key; an unknown extension no key.
        QCOMPARE(code(reg.schluesselPruefen(hkcr, QStringLiteral(".vmohne"))), Code::Erfolg);
        QCOMPARE(
            code(reg.schluesselPruefen(hkcr, QStringLiteral("application/x-velmarisk-ohne\\Shell\\Open\\command"))),
            Code::NichtGefunden);
        QCOMPARE(code(reg.schluesselPruefen(hkcr, QStringLiteral(".vmgibtsnicht"))), Code::NichtGefunden);

        // An entry of the machine store overrides the desktop, one of the user's store overrides both.
        Registry admin(datei(QStringLiteral("klassen.lm")), QString());
        QCOMPARE(code(admin.werteSchreiben(Wurzel::AktuellerBenutzer, QStringLiteral("Software\\Classes\\.vmtest"),
                                           {{QString(), Wert::alsText(QStringLiteral("Admin.Typ"))}})),
                 Code::Erfolg);
        QCOMPARE(code(reg.wertLesen(hkcr, QStringLiteral(".vmtest"), QString()), w), Code::Erfolg);
        QCOMPARE(w.text, QStringLiteral("Admin.Typ"));
        QCOMPARE(code(reg.werteSchreiben(hkcr, QStringLiteral(".vmtest"),
                                         {{QString(), Wert::alsText(QStringLiteral("Benutzer.Typ"))}})),
                 Code::Erfolg);
        QCOMPARE(code(reg.wertLesen(hkcr, QStringLiteral(".vmtest"), QString()), w), Code::Erfolg);
        QCOMPARE(w.text, QStringLiteral("Benutzer.Typ"));
        QCOMPARE(
            code(reg.wertLesen(Wurzel::AktuellerBenutzer, QStringLiteral("Software\\Classes\\.vmtest"), QString()), w),
            Code::Erfolg);
    }

    // Each row gives a raw Exec text and the arguments it must split into. Field codes such as %f
    // and %U stay as arguments, and an unclosed quote yields an empty list.
    void execQuoting_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("einfach") << "prog %f" << QStringList{"prog", "%f"};
        // In the file a backslash inside quotes is written twice.
        QTest::newRow("gequotet") << "\"/a b/c\" \"--x=\\\\\"y\\\\\"\" %U" << QStringList{"/a b/c", "--x=\"y\"", "%U"};
        // Inside quotes the escape "\s" becomes a space, so the program name is "prog name".
        QTest::newRow("escape s") << "\"prog\\sname\" %u" << QStringList{"prog name", "%u"};
        QTest::newRow("offenes Quote") << "\"prog %f" << QStringList{};
    }
    void execQuoting()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, args);
        QCOMPARE(execArgumente(exec), args);
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
