// The session core on its own: no widget exists (a QCoreApplication), the
// user is a test double of cacheapi::Rueckfrage.
#include "TestDatenbank.h"
#include "TestMain.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "registry/Registry.h"
#include "session/Anmeldung.h"
#include "session/DBZugriff.h"
#include "session/Passwortschutz.h"
#include "session/Sitzung.h"
#include "settings/Einstellungen.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cacheapi;

namespace {

// The user as the core sees it: what was shown, what was asked, and a
// scripted answer to the log-in question.
struct Nutzer : Rueckfrage {
    // Each entry is "title|text", so the server test can compare exact title and text pairs in the
    // order they were shown.
    QStringList meldungen;
    // Counts calls of AnmeldungErfragen; the command-line test expects 0 when the line is taken as
    // log-in data and 1 otherwise.
    int anmeldungen = 0;
    int serverdialoge = 0;
    int markiert = 0;
    // By default the double declines without typing anything; a test replaces this before it calls
    // Anmelden.
    std::function<bool(Nutzer &)> antwort = [](Nutzer &) { return false; };

    void Melden(const QString &text, Symbol, const QString &titel) override
    {
        meldungen << titel + QLatin1Char('|') + text;
    }
    bool AnmeldungErfragen() override
    {
        ++anmeldungen;
        // The scripted answer runs inside the question, so it can fill the fields or cancel while
        // the core waits, as a dialog would.
        return antwort(*this);
    }
    void ServerdialogZeigen() override { ++serverdialoge; }
    void PasswortMarkieren() override { ++markiert; }

    // Types code and password and presses "Anmelden".
    void tippen(const QString &code, const QString &passwort)
    {
        // Starts from the current fields so only code and password change; the second Felder()
        // call then saves what FelderZeigen left in the fields.
        Anmeldefelder f = Felder();
        f.Personalcode = code;
        f.Passwort = passwort;
        FelderZeigen(f, true);
        AnmeldungSichern(Felder());
    }
};

// Reads from the "Login" group of the "Cache Login" settings, which init deletes before each test.
QString einstellung(const char *schluessel)
{
    return settings::GetSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"),
                                QString::fromLatin1(schluessel));
}

} // namespace

class TstSitzungskern : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatenbank> m_db;
    std::unique_ptr<Nutzer> m_nutzer;
    QString m_server;
    int m_enden = 0;
    // The first demo user; initTestCase checks that it is active, because the successful log-in
    // needs an account the database accepts.
    const objectdb::DemoBenutzer &m_benutzer = objectdb::DemoBenutzerListe[0];

private slots:
    void initTestCase()
    {
        // Settings, data and the machine registry all go into the temporary folder, so the tests
        // never write the real user's.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("konfig")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("daten")).toLocal8Bit());
        qputenv("VELMARISK_REGISTRY_MASCHINE", m_dir.filePath(QStringLiteral("maschine")).toLocal8Bit());
        m_db = std::make_unique<TestDatenbank>(TestDatenbank::Art::SQLite);
        QVERIFY2(m_db->grund().isEmpty(), qPrintable(m_db->grund()));
        objectdb::SchemaAktualisieren(m_db->connectString());
        objectdb::DemoDatenLaden(m_db->connectString());
        const QString cs = m_db->connectString();
        // Keeps the connect string from character 9 up to just before its last '['; for example,
        // with that '[' at index 30, mid(9, 21) returns characters 9 to 29.
        m_server = cs.mid(9, cs.lastIndexOf(QLatin1Char('[')) - 9);
        // Stores that server as StandardServer in a registry rooted at the same "maschine" folder
        // that the environment variable names.
        QVERIFY(registry::Registry(m_dir.filePath(QStringLiteral("maschine")), QString())
                    .werteSchreiben(registry::Wurzel::AktuellerBenutzer, QStringLiteral("Software\\Velmarisk"),
                                    {{QStringLiteral("StandardServer"), registry::Wert::alsText(m_server)}})
                    .ok());
        QVERIFY(m_benutzer.aktiv);
        // Counts program-end notifications so a test can check that the program ended exactly
        // once.
        setzeProgrammEndeBeobachter([this] { ++m_enden; });
    }
    void init()
    {
        // Disconnects first, then clears the session data, the stored log-in, the command line and
        // the program-end state, so no test inherits another's connection or ending.
        Trennen();
        Sitzungsdaten() = SitzungsdatenTyp{};
        settings::DeleteSetting(QStringLiteral("Cache Login"));
        setzeBefehlszeile(QString());
        ProgrammEndeZuruecksetzen();
        m_enden = 0;
        m_nutzer = std::make_unique<Nutzer>();
        // The core reaches the user only through this double; a new one for each test starts every
        // counter at zero.
        setzeRueckfrage(m_nutzer.get());
    }
    void cleanup()
    {
        Trennen();
        // Disconnects while the double still exists; init installs the next double before any
        // further call.
        m_nutzer.reset();
    }

    void loginAsksThroughTheRueckfrageAndDropsThePassword()
    {
        const QString code = QString::fromLatin1(m_benutzer.code);
        const QString pw = QString::fromLatin1(m_benutzer.passwort);
        // Captures code and pw by reference, which works because Anmelden runs the answer before
        // this scope ends.
        m_nutzer->antwort = [&](Nutzer &n) {
            n.tippen(code, pw);
            return true;
        };
        QVERIFY(Anmelden());
        QCOMPARE(m_nutzer->anmeldungen, 1);
        // The personnel code is the first '|'-separated field of BenutzerKennung.
        QCOMPARE(Sitzungsdaten().BenutzerKennung.section(QLatin1Char('|'), 0, 0), code);
        QVERIFY(Sitzungsdaten().Passwort.isEmpty());
        // The stored setting must not contain the plain password, yet PasswortAusEinstellung must
        // recover it from that setting.
        QVERIFY(!einstellung("Passwort").contains(pw));
        QCOMPARE(PasswortAusEinstellung(einstellung("Passwort")), pw);
        QVERIFY(Leerlauf()->isActive()); // the bracket ended: the idle count runs
        // A reconnect after the idle pause needs no password.
        Trennen();
        // This reconnect asks nothing: the meldungen check below confirms that no message was
        // shown.
        DBBeginn(false);
        QVERIFY(Sitzungsdaten().CacheFactory->IsConnected());
        DBEnde(false);
        QVERIFY(m_nutzer->meldungen.isEmpty());
    }

    void refusedPasswordIsReportedAndMarked()
    {
        m_nutzer->antwort = [&](Nutzer &n) {
            n.tippen(QString::fromLatin1(m_benutzer.code), QStringLiteral("falsch"));
            return true;
        };
        // A wrong password gives false, one message, one marking of the password field and
        // PasswortFalsch set, and the typed password is not kept.
        QVERIFY(!Anmelden());
        QCOMPARE(m_nutzer->meldungen,
                 QStringList{QStringLiteral("Anmeldung an Caché.|Passwort Falsch oder Benutzer nicht Aktiv.")});
        QCOMPARE(m_nutzer->markiert, 1);
        QVERIFY(Sitzungsdaten().PasswortFalsch);
        QVERIFY(Sitzungsdaten().Passwort.isEmpty());
    }

    void cancelEndsTheProgramWithoutException()
    {
        m_nutzer->antwort = [](Nutzer &) {
            // Cancelling from inside the question: Anmelden returns false without throwing, the
            // end observer fires once and no factory is made.
            AnmeldungAbbrechen();
            return false;
        };
        QVERIFY(!Anmelden());
        QVERIFY(ProgrammEndet());
        QCOMPARE(m_enden, 1);
        QVERIFY(!Sitzungsdaten().CacheFactory);
        QVERIFY(m_nutzer->meldungen.isEmpty());
    }

    void serverDownEndsTheProgramAfterThreeAttempts()
    {
        // A database path in a folder that does not exist, so every connection attempt fails.
        Sitzungsdaten().Verbindung =
            Verbindungstext(QStringLiteral("/gibt/es/nicht/tolvar.sqlite"), QStringLiteral("1972"));
        // The first two failures each show a countdown message and the server dialog; the third
        // shows the final message and throws ProgrammEnde.
        QVERIFY_THROWS_EXCEPTION(ProgrammEnde, DBBeginn(false));
        const QString anfang = QStringLiteral("Anmeldung an Caché|Server nicht erreicht! Bitte überprüfen Sie die "
                                              "Verbindungseinstellungen\r\nWenn die Verbindungseinstellung korrekt ist "
                                              "sind wahrscheinlich keine Lizenzen frei.\r\n");
        QCOMPARE(
            m_nutzer->meldungen,
            (QStringList{anfang + QStringLiteral("Noch 2 Verbindungsversuche bis zum Abbruch."),
                         anfang + QStringLiteral("Noch 1 Verbindungsversuche bis zum Abbruch."),
                         QStringLiteral("Anmeldung an Caché|Server nach 3 Versuchen nicht erreichbar!\r\nAbbruch")}));
        QCOMPARE(m_nutzer->serverdialoge, 2);
        QVERIFY(ProgrammEndet());
        QCOMPARE(m_enden, 1);
    }

    void companyOnTheCommandLineIsDigitsOnly_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<bool>("anmeldedaten");
        // 400 sevens are accepted, so the check has no length limit and does not convert the
        // company to a number.
        QTest::newRow("Ziffern") << "1" << true;
        QTest::newRow("sehr lang") << QString(400, QLatin1Char('7')) << true;
        // "nan", "inf" and "1e3" would pass a floating-point parse, but they are still refused.
        QTest::newRow("nan") << "nan" << false;
        QTest::newRow("inf") << "inf" << false;
        QTest::newRow("Exponent") << "1e3" << false;
        QTest::newRow("Vorzeichen") << "-1" << false;
        QTest::newRow("Komma") << "1,5" << false;
        QTest::newRow("Datei") << "/home/x/brief.vmd" << false;
    }
    void companyOnTheCommandLineIsDigitsOnly()
    {
        QFETCH(QString, firma);
        QFETCH(bool, anmeldedaten);
        // A four-part line: company, "0", personnel code and password.
        const QString zeile = firma + QStringLiteral(" 0 ABC geheim");
        QCOMPARE(IstAnmeldezeile(zeile), anmeldedaten);
        setzeBefehlszeile(zeile);
        m_nutzer->antwort = [](Nutzer &) { return false; };
        LoginDatenErmitteln();
        // Log-in data are taken as they stand; anything else is no log-in
        // data: the settings are read and the log-in dialog asked.
        QCOMPARE(Sitzungsdaten().Firma, anmeldedaten ? firma : QStringLiteral("1"));
        QCOMPARE(m_nutzer->anmeldungen, anmeldedaten ? 0 : 1);
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstSitzungskern)
#include "tst_sitzungskern.moc"
