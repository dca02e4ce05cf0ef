/*
 * Exercises the registry emulation clsRegistry, the file-type launcher KTWStandard and the
 * stored-password helpers inside one QTemporaryDir. initTestCase points the XDG variables and
 * VELMARISK_REGISTRY_MASCHINE into that directory. It also writes a MIME package, a desktop entry
 * and its mimeinfo cache there, so that files ending in .vmfax open with a small shell script.
 * That script writes its arguments to a file, which the launcher tests poll for and read back. The
 * error table runs each clsRegistry failure through one lambda per action and checks the number,
 * source and text of the thrown ObjektFehler.
 */
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "session/KTWStandard.h"
#include "session/Konvertierung.h"
#include "session/Passwortschutz.h"
#include "session/clsRegistry.h"
#include "session_forms/Anmeldeformulare.h"
#include "settings/Datenschutz.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
// Creates the parent folders, replaces the content and, only when rechte is non-empty, sets those
// permissions after writing. A failing QVERIFY returns from this helper alone, so the calling test
// records the failure but keeps running.
void schreibe(const QString &pfad, const QByteArray &inhalt, QFileDevice::Permissions rechte = {})
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
    f.close();
    if (rechte) {
        f.setPermissions(rechte);
    }
}
// Returns the whole file decoded as UTF-8, or an empty string when it cannot be opened, so a
// missing output file shows up as a failed comparison rather than an error here.
QString lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// Owner read, write and execute, so the written scripts can be started directly by their path.
constexpr auto ausfuehrbar = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

class TstClsRegistry : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    Anmeldeformulare m_formulare; // the boxes of the file-type look-up
    // Path of the script that the desktop entry names as the .vmfax opener.
    QString m_oeffner;
    // Output file of the opener script; tests remove it before each launch and then poll for it to
    // appear.
    QString m_ausgabe;

    // A script that records its arguments, one per line.
    QString skript(const QString &name, const QString &ausgabe)
    {
        const QString pfad = m_dir.filePath(name);
        // printf puts each argument on its own line into a .tmp file that mv then renames, so the
        // output file only appears once it is complete and a test polling QFile::exists never
        // reads half of it; %1 is quoted so blanks in the path survive.
        schreibe(pfad,
                 QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                     .arg(ausgabe)
                     .toUtf8(),
                 ausfuehrbar);
        return pfad;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // XDG_CONFIG_DIRS names a folder that is never created, so no system-wide configuration
        // enters; config, data and the machine store all live in the temporary directory.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("konfig")).toLocal8Bit());
        qputenv("VELMARISK_REGISTRY_MASCHINE", m_dir.filePath(QStringLiteral("maschine")).toLocal8Bit());
        const QString daten = m_dir.filePath(QStringLiteral("daten"));
        qputenv("XDG_DATA_HOME", daten.toLocal8Bit());
        // Without this, XDG_DATA_DIRS would fall back to the system folders; pointing it here
        // keeps system MIME types and applications out of the lookups.
        qputenv("XDG_DATA_DIRS", daten.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("keine")).toLocal8Bit());
        m_ausgabe = m_dir.filePath(QStringLiteral("aufruf.txt"));
        // The script name contains a blank, which is why the Exec line below must quote it.
        m_oeffner = skript(QStringLiteral("mein oeffner.sh"), m_ausgabe);
        // Registers the glob *.vmfax for the test's MIME type, so the launcher can map the
        // extension to a type.
        schreibe(
            daten + QStringLiteral("/mime/packages/vm.xml"),
            "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "<mime-type type=\"application/x-velmarisk-fax\"><comment>Fax</comment><glob "
            "pattern=\"*.vmfax\"/></mime-type>\n"
            "</mime-info>\n");
        // Exec quotes the script path and uses %f, so the script receives the file path as one
        // argument.
        schreibe(
            daten + QStringLiteral("/applications/vm-fax.desktop"),
            QStringLiteral(
                "[Desktop Entry]\nType=Application\nName=Fax\nMimeType=application/x-velmarisk-fax;\nExec=\"%1\" %f\n")
                .arg(m_oeffner)
                .toUtf8());
        // What update-desktop-database writes for it: the desktop finds
        // applications by type through this cache.
        schreibe(daten + QStringLiteral("/applications/mimeinfo.cache"),
                 "[MIME Cache]\napplication/x-velmarisk-fax=vm-fax.desktop;\n");
    }

    // Each row names an action from the map in errorTable, the key it is given, the expected
    // offset above ObjektFehlerBasis, the source and the description. Roots may be short (HKCU) or
    // long in any case (hkey_current_user), and a trailing separator makes the key itself the
    // target instead of a value.
    void errorTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("quelle");
        QTest::addColumn<QString>("beschreibung");
        // An empty key and a lone separator are already refused by setKey, with the source Let
        // Key.
        QTest::newRow("leerer Key") << ""
                                    << "Key" << 514 << "Let Key"
                                    << "Ungültiger Schlüssel";
        QTest::newRow("nur Trenner") << "\\"
                                     << "Key" << 514 << "Let Key"
                                     << "Ungültiger Schlüssel";
        // delKey rejects a key with no separator and one ending in two; its text ends in '!',
        // unlike the getValue and setValue texts, which quote the key.
        QTest::newRow("delKey ohne Trenner") << "HKCU"
                                             << "delKey" << 514 << "delKey"
                                             << "Ungültiger Schlüssel!";
        QTest::newRow("delKey zwei Trenner") << "HKCU\\Software\\\\"
                                             << "delKey" << 514 << "delKey"
                                             << "Ungültiger Schlüssel!";
        QTest::newRow("getValue ohne Trenner") << "HKCU"
                                               << "getValue" << 514 << "getValue"
                                               << "Ungültiger Schlüssel: \"HKCU\"";
        QTest::newRow("setValue ohne Trenner") << "HKLM"
                                               << "setValue" << 514 << "setValue"
                                               << "Ungültiger Schlüssel: \"HKLM\"";
        // An unknown root raises from getRoot, and the text quotes only the root.
        QTest::newRow("fremde Wurzel") << "HKEY_WHATEVER\\a\\b"
                                       << "getValue" << 515 << "getRoot"
                                       << "Unbekannter Hauptschlüssel: \"HKEY_WHATEVER\"";
        // The text names just the sub-path Gibt\Nicht, without the root or the value name,
        // together with the code 2.
        QTest::newRow("Schlüssel fehlt") << "HKCU\\Gibt\\Nicht\\wert"
                                         << "getValue" << 516 << "OpenKey"
                                         << "Kann Schlüssel nicht öffnen \"Gibt\\Nicht\", Error # 2";
        // With a trailing separator regEnum reports the whole path after the root; the lower-case
        // long root is accepted.
        QTest::newRow("regEnum fehlt") << "hkey_current_user\\Gibt\\"
                                       << "regEnum" << 516 << "OpenKey"
                                       << "Kann Schlüssel nicht öffnen \"Gibt\", Error # 2";
        // With autoCreate switched off, setValue under a missing key raises instead of creating
        // the key.
        QTest::newRow("nicht anlegen") << "HKCU\\Neu\\wert"
                                       << "setValueOhneAnlegen" << 517 << "setValue"
                                       << "Schlüssel wird nicht angelegt";
        // KeyExists can be read, but assigning it raises, with an empty description.
        QTest::newRow("KeyExists zuweisen") << "HKCU\\Software\\"
                                            << "setKeyExists" << 519 << "keyExists"
                                            << "";
        // The preparation in errorTable creates HKCU\Software, so here only the value is missing,
        // which gives offset 520 instead of the 516 of the missing-key rows.
        QTest::newRow("Wert fehlt") << "HKCU\\Software\\fehlt"
                                    << "getValue" << 520 << "getValue"
                                    << "Kann Schlüssel nicht lesen \"HKCU\\Software\\fehlt\"";
        // For type 3 each blank-separated hex byte must fit 0..255; 1FF is 511, so the call raises
        // and quotes the byte as written.
        QTest::newRow("Byte zu groß") << "HKCU\\Software\\bin"
                                      << "setBinaer" << 524 << "setValue"
                                      << "Ungültige Binärzahl (größer als 255): \"1FF\"";
        // Writing under HKU raises with the full key quoted and the code 5.
        QTest::newRow("Wurzel nur lesbar")
            << "HKU\\S-1\\wert"
            << "setValue" << 527 << "setValue"
            << "Fehler beim Erstellen/Zugriff auf Schlüssel \"HKU\\S-1\\wert\" Error #: 5";
    }
    void errorTable()
    {
        QFETCH(QString, key);
        QFETCH(QString, aktion);
        QFETCH(int, nummer);
        QFETCH(QString, quelle);
        QFETCH(QString, beschreibung);
        {
            // Makes sure HKCU\Software exists before every row; the inner scope ends this object
            // before the tested one is created.
            clsRegistry vorbereitung;
            vorbereitung.setKey(QStringLiteral("HKCU\\Software\\da"));
            QVERIFY(vorbereitung.setValue(QStringLiteral("x"), 1));
        }
        // One lambda per action name, each expected to throw ObjektFehler; delKey's return value
        // is discarded because only the exception matters.
        const QMap<QString, std::function<void(clsRegistry &)>> aktionen{
            {QStringLiteral("Key"), [&](clsRegistry &r) { r.setKey(key); }},
            {QStringLiteral("delKey"),
             [&](clsRegistry &r) {
                 r.setKey(key);
                 static_cast<void>(r.delKey());
             }},
            {QStringLiteral("getValue"),
             [&](clsRegistry &r) {
                 r.setKey(key);
                 r.getValue();
             }},
            {QStringLiteral("regEnum"),
             [&](clsRegistry &r) {
                 r.setKey(key);
                 r.regEnum();
             }},
            {QStringLiteral("setValue"),
             [&](clsRegistry &r) {
                 r.setKey(key);
                 r.setValue(QStringLiteral("v"), 1);
             }},
            {QStringLiteral("setValueOhneAnlegen"),
             [&](clsRegistry &r) {
                 r.setAutoCreate(false);
                 r.setKey(key);
                 r.setValue(QStringLiteral("v"), 1);
             }},
            {QStringLiteral("setKeyExists"),
             [&](clsRegistry &r) {
                 r.setKey(key);
                 r.setKeyExists(true);
             }},
            {QStringLiteral("setBinaer"),
             [&](clsRegistry &r) {
                 r.setKey(key);
                 r.setValue(QStringLiteral(" 00 10 1FF "), 3);
             }},
        };
        clsRegistry reg;
        // A new object starts with autoCreate on, which the setValue rows rely on.
        QVERIFY(reg.autoCreate());
        try {
            // QMap::value yields an empty std::function for an unknown name, and calling it throws
            // std::bad_function_call, which this handler does not catch, so a misspelt row still
            // fails.
            aktionen.value(aktion)(reg);
            QFAIL("kein Fehler ausgelöst");
        } catch (const ObjektFehler &f) {
            // The number is ObjektFehlerBasis plus the row's offset, e.g. base + 514 for the
            // invalid-key rows.
            QCOMPARE(f.Nummer(), ObjektFehlerBasis + nummer);
            QCOMPARE(f.Quelle(), quelle);
            QCOMPARE(f.Beschreibung(), beschreibung);
        }
    }

    // Fixes the base, so offset 514 (0x202) gives 0x80040202.
    void objectErrorBase() { QCOMPARE(static_cast<quint32>(ObjektFehlerBasis), 0x80040000u); }

    void typedValuesAndEnumeration()
    {
        clsRegistry reg;
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\dw"));
        // Type 4 needs numeric text; -1 is stored and reads back unchanged.
        QVERIFY(reg.setValue(QStringLiteral("-1"), 4));
        QCOMPARE(reg.getValue(), QStringLiteral("-1"));
        QVERIFY(!reg.setValue(QStringLiteral("zwölf"), 4)); // not a number: nothing written
        QCOMPARE(reg.getValue(), QStringLiteral("-1"));
        reg.setKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Test\\bin"));
        // Type 3 takes blank-separated hex bytes; reading back gives upper case, single blanks and
        // no outer blanks.
        QVERIFY(reg.setValue(QStringLiteral(" 00 10 ff "), 3));
        QCOMPARE(reg.getValue(), QStringLiteral("00 10 FF"));
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\leer"));
        // An empty binary string is accepted and reads back empty.
        QVERIFY(reg.setValue(QString(), 3));
        QCOMPARE(reg.getValue(), QString());
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\anders"));
        // Type 7 is refused: setValue returns false and nothing is written, so the value does not
        // exist afterwards.
        QVERIFY(!reg.setValue(QStringLiteral("x"), 7));
        QVERIFY(!reg.KeyExists());

        for (const QString &name : {QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}) {
            // The trailing separator makes each sub-key the target, so setValue sets its default
            // value.
            reg.setKey(QStringLiteral("HKCU\\Software\\Test\\Unter\\") + name + QStringLiteral("\\"));
            QVERIFY(reg.setValue(name, 1)); // the key's default value
            QCOMPARE(reg.getValue(), name);
        }
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\Unter\\"));
        // Sub-key names come back sorted, not in the order Eins, Zwei, Drei in which they were
        // created.
        QCOMPARE(reg.regEnum(), (QStringList{QStringLiteral("Drei"), QStringLiteral("Eins"), QStringLiteral("Zwei")}));
        QVERIFY(reg.KeyExists());
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\Unter\\Eins\\"));
        // Eins has a default value but no sub-keys, so the list is empty.
        QVERIFY(reg.regEnum().isEmpty());
        reg.setKey(QStringLiteral("HKCU\\Software\\Test"));
        // Without the trailing separator the value names under Test are listed: the sub-key Unter
        // and the refused value anders do not appear.
        QCOMPARE(reg.regEnum(), (QStringList{QStringLiteral("bin"), QStringLiteral("dw"), QStringLiteral("leer")}));

        // delKey: a value, then a key; a key with sub-keys stays.
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\dw"));
        // Deleting a single value gives code 0 through registry::CodeVon.
        QCOMPARE(registry::CodeVon(reg.delKey()), 0L);
        QVERIFY(!reg.KeyExists());
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\Unter\\"));
        // Unter still has sub-keys, so it is not removed and the code is 5.
        QCOMPARE(registry::CodeVon(reg.delKey()), 5L);
        reg.setKey(QStringLiteral("HKCU\\Software\\Test\\Unter\\Zwei\\"));
        // A key without sub-keys is removed together with its default value.
        QCOMPARE(registry::CodeVon(reg.delKey()), 0L);
        QVERIFY(!reg.KeyExists());
    }

    // The rows fix where ProgrammTeil cuts: a quoted program keeps its closing quote, an unquoted
    // one stops at % or at a quote with the trailing blank kept, a quoted placeholder alone leaves
    // just the opening quote, and a command without a placeholder comes back whole.
    void programPart_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("teil");
        QTest::newRow("gequotet") << "\"C:\\Prog\\x.exe\" \"%1\""
                                  << "\"C:\\Prog\\x.exe\"";
        QTest::newRow("ungequotet Prozent") << "C:\\Prog\\x.exe %1"
                                            << "C:\\Prog\\x.exe ";
        QTest::newRow("ungequotet Quote") << "x.exe /p \"%1\""
                                          << "x.exe /p ";
        QTest::newRow("nur Datei") << "\"%1\""
                                   << "\"";
        QTest::newRow("ohne Platzhalter") << "notepad.exe"
                                          << "notepad.exe";
    }
    void programPart()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, teil);
        QCOMPARE(KTWStandard::ProgrammTeil(befehl), teil);
    }

    void opensFileWithDesktopApplication()
    {
        QFile::remove(m_ausgabe);
        // A name with blanks and quotes reaches the program as one argument.
        const QString ohneEndung = m_dir.filePath(QStringLiteral("Fax \"1\" $(x)"));
        // The name has no extension, so AnwendungAufrufen appends .vmfax; the expected output
        // shows the quotes and $(x) arriving unchanged, so no shell expanded them.
        KTWStandard::AnwendungAufrufen(ohneEndung, QStringLiteral("vmfax"), false);
        // The program starts asynchronously, so the test polls for up to 20 s for the script's
        // output.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_ausgabe), 20000);
        QCOMPARE(lies(m_ausgabe), ohneEndung + QStringLiteral(".vmfax\n"));

        QFile::remove(m_ausgabe);
        // With true, the name already carries its extension and nothing is appended; the
        // upper-case VMFAX still finds the lower-case association.
        KTWStandard::AnwendungAufrufen(m_dir.filePath(QStringLiteral("b.VMFAX")), QStringLiteral("VMFAX"), true);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_ausgabe), 20000);
        QCOMPARE(lies(m_ausgabe), m_dir.filePath(QStringLiteral("b.VMFAX")) + QLatin1Char('\n'));
    }

    void userEntryOverridesDesktop()
    {
        const QString ausgabe = m_dir.filePath(QStringLiteral("eigener.txt"));
        const QString eigener = skript(QStringLiteral("eigener.sh"), ausgabe);
        clsRegistry reg;
        // A per-user class entry maps .vmfax to a class whose open command is a second script; the
        // expected output shows it wins over the desktop association from initTestCase.
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\.vmfax\\"));
        QVERIFY(reg.setValue(QStringLiteral("Velmarisk.Fax"), 1));
        reg.setKey(QStringLiteral("HKCR\\Velmarisk.Fax\\Shell\\Open\\command\\"));
        // The command quotes the script and %1, which becomes the file name with its extension,
        // c.vmfax here.
        QVERIFY(reg.setValue(QStringLiteral("\"%1\" \"%1\"").arg(eigener), 1));
        KTWStandard::AnwendungAufrufen(m_dir.filePath(QStringLiteral("c")), QStringLiteral("vmfax"), false);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ausgabe), 20000);
        QCOMPARE(lies(ausgabe), m_dir.filePath(QStringLiteral("c.vmfax\n")));
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\.vmfax\\"));
        // Removing the extension key undoes the override for .vmfax; the command key under HKCR is
        // left in place.
        QCOMPARE(registry::CodeVon(reg.delKey()), 0L);
    }

    void missingProgramPassesToCaller()
    {
        clsRegistry reg;
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\.vmweg\\"));
        QVERIFY(reg.setValue(QStringLiteral("Velmarisk.Weg"), 1));
        reg.setKey(QStringLiteral("HKCU\\Software\\Classes\\Velmarisk.Weg\\Shell\\Open\\command\\"));
        // An unquoted program path that does not exist.
        QVERIFY(reg.setValue(QStringLiteral("/gibt/es/nicht %1"), 1));
        try {
            KTWStandard::AnwendungAufrufen(m_dir.filePath(QStringLiteral("d")), QStringLiteral("vmweg"), false);
            QFAIL("kein Fehler");
        } catch (const ObjektFehler &f) {
            // Starting it raises ObjektFehler number 53 without ObjektFehlerBasis added, and the
            // text names the program.
            QCOMPARE(f.Nummer(), 53);
            QVERIFY(f.Beschreibung().contains(QStringLiteral("/gibt/es/nicht")));
        }
    }

    void extensionWithoutAssociation()
    {
        ScriptedDialogs dialoge;
        // Registers the box that the call must show for an extension without any association.
        dialoge.expectBox(QStringLiteral("Mit diesem Filetype ist keine Anwendung verbunden"));
        QFile::remove(m_ausgabe);
        KTWStandard::AnwendungAufrufen(m_dir.filePath(QStringLiteral("x")), QStringLiteral("gibtsnicht"), false);
        QCOMPARE(dialoge.shown().size(), 1);
        QCOMPARE(dialoge.shown().first().title, QStringLiteral("Anwendungsaufrauf?"));
        QCOMPARE(dialoge.shown().first().icon, int(runtime::vbCritical));
        // Waits briefly so a program started by mistake would have time to write its output.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(m_ausgabe));
    }

    void storedPasswordForms()
    {
        // The current stored form is recognised by settings::IstGeschuetzt and decodes back to the
        // plain password.
        const QString neu = cacheapi::PasswortFuerEinstellung(QStringLiteral("Geheim1"));
        QVERIFY(settings::IstGeschuetzt(neu));
        QCOMPARE(cacheapi::PasswortAusEinstellung(neu), QStringLiteral("Geheim1"));
        // Older settings hold the scrambled form.
        QCOMPARE(cacheapi::PasswortAusEinstellung(cacheapi::PasswortCodieren(QStringLiteral("Alt99"))),
                 QStringLiteral("Alt99"));
        // With two characters cut off, the stored form no longer decodes and the result is empty,
        // just as for an empty setting.
        QCOMPARE(cacheapi::PasswortAusEinstellung(neu.left(neu.size() - 2)), QString());
        QCOMPARE(cacheapi::PasswortAusEinstellung(QString()), QString());
    }
};

VELMARISK_TEST_MAIN(TstClsRegistry)
#include "tst_clsregistry.moc"
