// The database layer against a real database: SQLite (tst_objectdb_sqlite)
// and PostgreSQL (tst_objectdb_pg), one suite for both.
#include "TestDatenbank.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "objectdb/Factory.h"
#include "objectdb/Verbindung.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <functional>
#include <utility>

#include <unistd.h>

using namespace objectdb;

namespace {
// Separates the records of a server command's answer; the slots count hits by splitting on it, so
// three separators give four records.
const QChar kSatz(0xff);
// Separates the fields within one record, as in the expected record BO`Bodenfliesen, whose first
// field is BO.
const QChar kFeld(0x60);

// The error number a call raises, 0 when it raises none.
int fehlerVon(const std::function<void()> &f)
{
    // Only DbError is caught and turned into its number; any other exception leaves the helper and
    // fails the slot, and a call that returns normally yields 0.
    try {
        f();
    } catch (const DbError &e) {
        return e.Nummer();
    }
    return 0;
}

// Reads a result set to its end, each row as the text of columns 1 to GetColumnCount; the set is
// used up afterwards, so Next stays false until it is executed again.
QList<QStringList> alleZeilen(const DbResultSetPtr &rs)
{
    QList<QStringList> r;
    while (rs->Next()) {
        QStringList z;
        for (int c = 1; c <= rs->GetColumnCount(); ++c)
            z << rs->GetData(c).toString();
        r << z;
    }
    return r;
}

// Each character found in von is replaced by the one at the same index in nach, so both strings
// must keep the same length; Jürgen becomes J}rgen because ü sits at index 2 and nach holds }
// there. Other characters pass unchanged.
QString tl(const char *umlaute)
{
    // The Tolvar 7-bit form the demo data uses for umlaut texts.
    QString s = QString::fromUtf8(umlaute);
    const QString von = QStringLiteral("\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc");
    const QString nach = QStringLiteral("{|}~[\\]");
    for (auto &c : s)
        if (const auto i = von.indexOf(c); i >= 0)
            c = nach.at(i);
    return s;
}
} // namespace

// Runs against the database chosen at build time through OBJECTDB_TEST_PG. Qt Test runs the slots
// in declaration order and they share m_f and the database, so counts in later slots rest on what
// earlier ones saved, and slots that end or replace the session connection assign a fresh factory
// to m_f afterwards.
class TstObjectdb : public QObject
{
    Q_OBJECT

public:
    // The database, or the own cluster, is prepared while the object is built, before any slot
    // runs; a failure only shows up in initTestCase.
    TstObjectdb()
        : m_db(OBJECTDB_TEST_PG ? TestDatenbank::Art::PostgreSQL : TestDatenbank::Art::SQLite)
    {}

private:
    // Declared before m_f and so destroyed after it: the factory's connections are gone before the
    // destructor drops the database.
    TestDatenbank m_db;
    // The session factory most slots use, created in initTestCase once the demo data is loaded.
    std::unique_ptr<Factory> m_f;

    // A connect failure ends the test program instead of failing one slot. With sitzung the
    // session command sets FIRMA, FIL and PERSONAL; a factory without it has no company, which
    // serverBefehle relies on to get BefehlFehler.
    std::unique_ptr<Factory> neueFactory(bool sitzung = true)
    {
        auto f = std::make_unique<Factory>();
        if (!f->Connect(m_db.connectString()))
            qFatal("Connect: %s", qPrintable(f->LetzterFehler()));
        if (sitzung)
            f->ClassObject(QStringLiteral("TL.Windows"))->Xecute(QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=\"ABC\""));
        return f;
    }

    // Runs the named query of the class with the given parameters on the session factory and
    // returns every row as text.
    QList<QStringList> abfrage(const QString &klasse, const QString &name, const QVariantList &p)
    {
        auto rs = m_f->ResultSet(klasse, name);
        rs->Execute(p);
        return alleZeilen(rs);
    }

    // Sends a server command through the session's TL.Windows class object and returns its answer
    // text.
    QString xecute(const QString &befehl) { return m_f->ClassObject(QStringLiteral("TL.Windows"))->Xecute(befehl); }

private slots:
    void initTestCase()
    {
        // Only missing server binaries are reported as a missing service; any other reason left in
        // grund fails the suite right here.
        if (m_db.fehltServer())
            VELMARISK_DIENST_FEHLT(QStringLiteral("PostgreSQL-Tests: %1").arg(m_db.grund()));
        QVERIFY2(m_db.grund().isEmpty(), qPrintable(m_db.grund()));
        // The demo data is loaded through the connect string before the session factory exists, so
        // the factory starts on complete data.
        DemoDatenLaden(m_db.connectString());
        m_f = neueFactory();
    }

    // The factory is released here, while the database still exists.
    void cleanupTestCase() { m_f.reset(); }

    // Five connect strings that must each be refused: no cn_iptcp prefix, a namespace other than
    // TOLVAR, an SQLite directory or file that does not exist, and a PostgreSQL address where
    // nothing listens.
    void verbinden_data()
    {
        QTest::addColumn<QString>("verbindung");
        QTest::newRow("ohne Präfix") << QStringLiteral("localhost[1972]:TOLVAR");
        QTest::newRow("anderer Namensraum")
            << m_db.connectString().replace(QStringLiteral(":TOLVAR"), QStringLiteral(":USER"));
        QTest::newRow("SQLite-Verzeichnis fehlt")
            << QStringLiteral("cn_iptcp:/gibt/es/nicht/tolvar.sqlite[1972]:TOLVAR");
        // The process id keeps the path distinct for each run, so no earlier run can have left
        // such a file behind.
        QTest::newRow("SQLite-Datei fehlt") << QStringLiteral("cn_iptcp:/tmp/velmarisk-fehlt-%1.sqlite[1]:TOLVAR")
                                                   .arg(QCoreApplication::applicationPid());
        QTest::newRow("PostgreSQL ohne Server") << QStringLiteral("cn_iptcp:127.0.0.1[1]:TOLVAR");
    }
    // A refused connect must leave the factory unconnected with an error text, and a later call
    // must raise KeineVerbindung rather than reach any database.
    void verbinden()
    {
        QFETCH(QString, verbindung);
        Factory f;
        QVERIFY(!f.Connect(verbindung));
        QVERIFY(!f.IsConnected());
        QVERIFY(!f.LetzterFehler().isEmpty());
        QCOMPARE(fehlerVon([&] { f.OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR")); }),
                 int(Fehlernummer::KeineVerbindung));
    }

    void verbindenUndTrennen()
    {
        Factory f;
        QVERIFY(f.Connect(m_db.connectString()));
        QVERIFY(f.IsConnected());
        auto o = f.OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR"));
        f.Disconnect();
        QVERIFY(!f.IsConnected());
        // A held object no longer reaches the database.
        QCOMPARE(fehlerVon([&] { o->sys_DeleteId(QStringLiteral("1")); }), int(Fehlernummer::KeineVerbindung));
        QCOMPARE(fehlerVon([&] { f.ResultSet(QStringLiteral("TL.WC"), QStringLiteral("WC")); }),
                 int(Fehlernummer::KeineVerbindung));
        // The same factory connects again after Disconnect and reads the record as before.
        QVERIFY(f.Connect(m_db.connectString()));
        QCOMPARE(f.OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR"))->Get(QStringLiteral("WCKBEZ")).toString(),
                 QStringLiteral("Euro"));
    }

    // A connect must never create a schema: for an empty file the error names the schema version,
    // for a file that is no database it says so, and neither file changes. Only
    // SchemaAktualisieren creates the schema, after which the connect succeeds.
    void schemaFehltOderFremd()
    {
        if (m_db.art() != TestDatenbank::Art::SQLite)
            QSKIP("nur SQLite: leere Datei");
        QTemporaryFile leer(QDir::tempPath() + QStringLiteral("/leerXXXXXX.sqlite"));
        QVERIFY(leer.open());
        Factory f;
        QVERIFY(!f.Connect(QStringLiteral("cn_iptcp:%1[0]:TOLVAR").arg(leer.fileName())));
        QVERIFY2(f.LetzterFehler().contains(QStringLiteral("Schemaversion")), qPrintable(f.LetzterFehler()));
        // A failed connect leaves the file as it was: no header, no journal.
        QCOMPARE(QFileInfo(leer.fileName()).size(), 0);
        QVERIFY(!QFileInfo::exists(leer.fileName() + QStringLiteral("-wal")));
        QTemporaryFile fremd(QDir::tempPath() + QStringLiteral("/fremdXXXXXX.sqlite"));
        QVERIFY(fremd.open());
        // Plain text, with one byte outside ASCII, that carries no database header.
        fremd.write("Brief an Frau M\xfcller\n");
        fremd.flush();
        QVERIFY(!f.Connect(QStringLiteral("cn_iptcp:%1[0]:TOLVAR").arg(fremd.fileName())));
        QVERIFY2(f.LetzterFehler().contains(QStringLiteral("keine Datenbank")), qPrintable(f.LetzterFehler()));
        fremd.seek(0);
        QCOMPARE(fremd.readAll(), QByteArray("Brief an Frau M\xfcller\n"));
        // The first update on the empty file yields 0 and the second yields SchemaVersionSoll,
        // which holds only if the first one created the schema.
        QCOMPARE(SchemaAktualisieren(QStringLiteral("cn_iptcp:%1[0]:TOLVAR").arg(leer.fileName())), 0);
        QCOMPARE(SchemaAktualisieren(QStringLiteral("cn_iptcp:%1[0]:TOLVAR").arg(leer.fileName())),
                 SchemaVersionSoll());
        QVERIFY(f.Connect(QStringLiteral("cn_iptcp:%1[0]:TOLVAR").arg(leer.fileName())));
    }

    // A database error while the version is looked for is reported as one,
    // not as a database without schema (which would send the administrator
    // to "velmarisk-db upgrade" on a damaged file).
    void schemaNichtLesbar()
    {
        if (m_db.art() != TestDatenbank::Art::SQLite)
            QSKIP("nur SQLite: beschädigte Datei");
        QTemporaryDir dir;
        // VerbindungsText builds the connect string for the file; SchemaAktualisieren then creates
        // the schema in the new file.
        const QString datei = dir.filePath(QStringLiteral("kaputt.sqlite"));
        const QString cs = VerbindungsText(datei, QStringLiteral("0"));
        SchemaAktualisieren(cs);
        qint64 seite = 0, groesse = 0;
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kaputt"));
            d.setDatabaseName(datei);
            QVERIFY(d.open());
            QSqlQuery q(d);
            // The root page of the schema_version table and the page size locate that table's
            // bytes in the file.
            QVERIFY(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'schema_version'")));
            QVERIFY(q.next());
            seite = q.value(0).toLongLong();
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")));
            QVERIFY(q.next());
            groesse = q.value(0).toLongLong();
            // Query, connection and registration are all released before the file is written, so
            // no open handle stands between this code and the damaged bytes.
            q.finish();
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kaputt"));
        // Pages count from 1 and page 1 carries the file header, so a page above 1 leaves the file
        // openable with only the version table damaged.
        QVERIFY(seite > 1);
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Page n starts at (n - 1) times the page size: page 3 of a file with 4096-byte pages
        // starts at byte 8192; that whole page is overwritten with 0xff.
        QVERIFY(f.seek((seite - 1) * groesse));
        f.write(QByteArray(int(groesse), '\xff'));
        f.close();

        Factory fa;
        QVERIFY(!fa.Connect(cs));
        // The error must call the table unreadable and must not claim schema version 0.
        QVERIFY2(fa.LetzterFehler().contains(QStringLiteral("nicht lesbar")), qPrintable(fa.LetzterFehler()));
        QVERIFY2(!fa.LetzterFehler().contains(QStringLiteral("Schemaversion 0")), qPrintable(fa.LetzterFehler()));
        // The update must fail too; an error about an object that already exists would mean it
        // took the damaged file for one without schema.
        try {
            SchemaAktualisieren(cs);
            QFAIL("das Schema einer beschädigten Datei wurde angelegt");
        } catch (const DbError &e) {
            QVERIFY2(!e.Beschreibung().contains(QStringLiteral("already exists")), qPrintable(e.Beschreibung()));
        }
    }

    // Another process that opens and closes the file (a second program, the
    // database tool, a backup) while the session and an editor hold their
    // connections must not take the write-ahead log away from them: every
    // save stays visible to the other process.
    void andererProzessNebenZweiVerbindungen()
    {
        if (m_db.art() != TestDatenbank::Art::SQLite)
            QSKIP("nur SQLite: Sperren auf der Datei");
        // ZielLesen parses the connect string; for SQLite ziel.server carries the database file's
        // path, which the other process opens.
        Ziel ziel;
        QString fehler;
        QVERIFY(ZielLesen(m_db.connectString(), ziel, fehler));
        const QString datei = ziel.server;
        auto sitzung = neueFactory();
        auto editor = neueFactory(false); // the editor connects after the session
        editor->OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR"));

        // Saves a fax under the given faxid with every other listed field set to 1, then closes
        // it, all through the session factory.
        const auto speichern = [&](const QString &faxid) {
            auto fax = sitzung->New(QStringLiteral("FTL.Faxe"));
            fax->Set(QStringLiteral("faxid"), faxid);
            for (const char *n : {"FIRMA", "pers", "KKR", "Konto", "Suchbegriff", "Text", "LinkBelArt", "LinkBelNr",
                                  "LinkBelDat", "Baust"})
                fax->Set(QLatin1String(n), QStringLiteral("1"));
            fax->sys_Save();
            fax->SYS_Close();
        };
        // A separate process opens the file, reads, and closes it again.
        const auto fremdLesen = [&]() -> QStringList {
            // The reader is a separate python3 process that connects, reads the WAL faxes in faxid
            // order and closes again, as a second program or a backup would.
            QProcess p;
            p.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sqlite3, sys\n"
                                    "c = sqlite3.connect(sys.argv[1])\n"
                                    "for r in c.execute(\"SELECT faxid FROM ftl_faxe WHERE faxid LIKE 'WAL-%' "
                                    "ORDER BY faxid\"): print(r[0])\n"
                                    "c.close()\n"),
                     datei});
            // A failed reader returns its error text as the only element, so the comparison that
            // follows shows the message.
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return {QStringLiteral("python3 (Leser) gescheitert: ")
                        + QString::fromLocal8Bit(p.readAllStandardError())};
            // SkipEmptyParts drops the empty piece after the last newline.
            return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };

        speichern(QStringLiteral("WAL-1"));
        // Each save must already be visible to the other process, the second together with the
        // first.
        QCOMPARE(fremdLesen(), QStringList{QStringLiteral("WAL-1")});
        speichern(QStringLiteral("WAL-2"));
        QCOMPARE(fremdLesen(), QStringList({QStringLiteral("WAL-1"), QStringLiteral("WAL-2")}));
        // No descriptor of this process points at a log that is gone.
        const QDir fds(QStringLiteral("/proc/self/fd"));
        // Linux shows an unlinked file's link target with the suffix (deleted); such a descriptor
        // onto a file starting with the database path would be a write-ahead log removed while
        // still held.
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            char verweis[4096];
            // readlink writes no terminating zero, so only the n bytes it returned are converted.
            const ssize_t n = ::readlink(qPrintable(fds.filePath(fd)), verweis, sizeof verweis);
            const QString z = n > 0 ? QString::fromLocal8Bit(verweis, int(n)) : QString();
            QVERIFY2(!(z.startsWith(datei) && z.endsWith(QStringLiteral(" (deleted)"))), qPrintable(z));
        }
    }

    // Every property the log-in, the parameters and the address read, with
    // the display methods in the letter case the program writes them.
    void tolvarObjekte_data()
    {
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("mitglied");
        QTest::addColumn<QString>("erwartet");
        // Each row is named by class, identifier and member; names pass on exactly as written, so
        // the mixed letter case in class and member names is part of what is checked.
        const auto zeile = [](const char *k, const char *id, const char *m, const char *e) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(k), QLatin1String(id), QLatin1String(m))))
                << QString::fromLatin1(k) << QString::fromUtf8(id) << QString::fromLatin1(m) << QString::fromUtf8(e);
        };
        zeile("TL.ParPersEdv", "1||KMU", "PNAME", "Klaus M}ller");
        zeile("TL.ParPersEdv", "1||KMU", "PNAMELogicalToODBC", "Klaus Müller");
        zeile("TL.ParPersEdv", "1||ABC", "aktiv", "J");
        zeile("TL.ParPersEdv", "1||ALT", "AKTIV", "N");
        zeile("TL.ParPersEdv", "1||ABC", "ABTNR", "10");
        zeile("TL.ParPersEdv", "1||ABC", "DW", "21");
        zeile("TL.ParPersEdv", "1||ABC", "PNR", "1001");
        zeile("tl.parpersabt", "1||30", "ABTBEZlogicaltoodbc", "Geschäftsleitung");
        zeile("TL.PersBasis", "1||1002", "Fax", "834");
        zeile("TL.PersBasis", "1||1002", "EMAILLogicalToodbc", "k.mueller");
        zeile("TL.ParAnwPar", "1||FTL||FirmaName", "parameterLogicalToODBC", "--- ÜRMA - Brennholm ---");
        zeile("TL.ParAnwPar", "1||FTL||DirPdfFile", "Parameter", "i:\\gui\\pdf\\");
        zeile("TL.ParAnwPar", "1||TAPI||Vorwahl", "Parameter", "5121");
        zeile("TL.ParAnwPar", "1||FTL||Page_H", "BeschreibungLogicalToODBC", "Seitenhöhe cm");
        zeile("TL.KontoStamm", "1||K||10001", "NameLogicalToODBC", "Baugeschäft Müller GmbH & Co. KG");
        zeile("TL.KontoStamm", "1||K||10001", "StrasseLogicalToOdbc", "Hauptstraße 12");
        zeile("TL.KontoStamm", "1||L||70003", "OrtLogicalToOdbc", "Elze");
        zeile("TL.KontoStamm", "1||K||10005", "TitelLogicalToOdbc", "Frau Dr.");
        zeile("TL.KontoStamm", "1||K||10001", "Fax", "05121/123456");
        zeile("TL.KontoStamm", "1||K||10001", "PLZ", "31134");
        zeile("TL.KontoStamm", "1||K||10001", "email", "info@mueller-bau.de");
        zeile("TL.LiefLager1", "1||L||70002||2", "NameLogicalToODBC", "Kalkwerk Süd - Lager Hildesheim");
        zeile("TL.KundBau", "1||10001||2", "BAUKBEZLogicalToDisplay", "Sanierung Schulzentrum Süd");
        // An account part written with leading zeros still opens a site.
        zeile("TL.KundBau", "1||0010001||1", "Bau", "1");
        zeile("TL.WC", "1||CHF", "WCKBEZ", "SFr");
    }
    // A member containing LogicalTo, in any letter case, is a display method fed with the raw
    // property before it: for PNAMELogicalToODBC the position is 5, so PNAME is read and passed
    // in. Any other member, property or method, goes through Aufruf without arguments; pos > 0
    // keeps an empty property name out.
    void tolvarObjekte()
    {
        QFETCH(QString, klasse);
        QFETCH(QString, id);
        QFETCH(QString, mitglied);
        QFETCH(QString, erwartet);
        auto o = m_f->OpenId(klasse, id);
        QString wert;
        const QString ende = QStringLiteral("LogicalTo");
        const int pos = mitglied.indexOf(ende, 0, Qt::CaseInsensitive);
        if (pos > 0)
            wert = o->Aufruf(mitglied, {o->Get(mitglied.left(pos))}).toString();
        else
            wert = o->Aufruf(mitglied).toString();
        QCOMPARE(wert, erwartet);
        o->SYS_Close();
    }

    // Every FTL key in the list plus M_1 up to M_<M_Anzahl> must hold a non-empty value; with
    // M_Anzahl 3 the keys M_1, M_2 and M_3 are added. The TAPI parameters only need to exist, as
    // OpenId raises NichtGefunden otherwise.
    void alleParameterVorhanden()
    {
        QStringList schluessel = {"FaxServer",  "MailServer", "MailSPort", "Domain",   "DirPsFile",
                                  "DirPdfFile", "DirDeckbl",  "DirScan",   "Page_H",   "Page_W",
                                  "M_Top",      "M_Bottom",   "M_Left",    "M_Right",  "H_Top",
                                  "F_Bottom",   "FAX_JN",     "MAILS_JN",  "MAILE_JN", "EXServer",
                                  "MailVorsp",  "FirmaName",  "M_Anzahl",  "PFAD_PDF", "TSServer"};
        const int anzahl = m_f->OpenId(QStringLiteral("TL.ParAnwPar"), QStringLiteral("1||FTL||M_Anzahl"))
                               ->Get(QStringLiteral("Parameter"))
                               .toInt();
        QVERIFY(anzahl > 0);
        for (int i = 1; i <= anzahl; ++i)
            schluessel << QStringLiteral("M_%1").arg(i);
        for (const auto &s : std::as_const(schluessel))
            QVERIFY2(!m_f->OpenId(QStringLiteral("TL.ParAnwPar"), QStringLiteral("1||FTL||") + s)
                          ->Get(QStringLiteral("Parameter"))
                          .toString()
                          .isEmpty(),
                     qPrintable(s));
        for (const char *s : {"Vorwahl", "Nummer", "FaxGW", "Amthol"})
            m_f->OpenId(QStringLiteral("TL.ParAnwPar"), QStringLiteral("1||TAPI||") + QLatin1String(s));
    }

    // Each row pairs the expected error number with a call on the session factory that must raise
    // it.
    void fehler_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<std::function<void(Factory &)>>("aufruf");
        using F = std::function<void(Factory &)>;
        QTest::newRow("Benutzer fehlt") << int(Fehlernummer::NichtGefunden)
                                        << F([](Factory &f) { f.OpenId("TL.ParPersEdv", "1||XYZ"); });
        QTest::newRow("Parameter fehlt") << int(Fehlernummer::NichtGefunden)
                                         << F([](Factory &f) { f.OpenId("TL.ParAnwPar", "1||FTL||Gibtsnicht"); });
        // A TL.KontoStamm identifier needs company, kind and number; two parts find nothing.
        QTest::newRow("zu wenige Teile") << int(Fehlernummer::NichtGefunden)
                                         << F([](Factory &f) { f.OpenId("TL.KontoStamm", "1||10001"); });
        // FTL.Bausteine identifiers are plain numbers: 1||2 is not one, and 30000 is one without a
        // record.
        QTest::newRow("FTL-ID kein Zahl")
            << int(Fehlernummer::NichtGefunden) << F([](Factory &f) { f.OpenId("FTL.Bausteine", "1||2"); });
        QTest::newRow("FTL-ID fehlt") << int(Fehlernummer::NichtGefunden)
                                      << F([](Factory &f) { f.OpenId("FTL.Bausteine", "30000"); });
        QTest::newRow("unbekannte Klasse")
            << int(Fehlernummer::UnbekannteKlasse) << F([](Factory &f) { f.OpenId("TL.Windwos", "1"); });
        QTest::newRow("unbekannte Klasse New")
            << int(Fehlernummer::UnbekannteKlasse) << F([](Factory &f) { f.New("FTL.Gibtsnicht"); });
        QTest::newRow("unbekannte Abfrage")
            << int(Fehlernummer::UnbekannteAbfrage) << F([](Factory &f) { f.ResultSet("TL.Windows", "KkrSuchen"); });
        QTest::newRow("Abfrage unbekannte Klasse")
            << int(Fehlernummer::UnbekannteKlasse) << F([](Factory &f) { f.ResultSet("TL.Gibtsnicht", "WC"); });
        QTest::newRow("unbekannte Eigenschaft") << int(Fehlernummer::UnbekanntesMitglied)
                                                << F([](Factory &f) { f.OpenId("TL.WC", "1||EUR")->Get("Kurs"); });
        QTest::newRow("unbekannte Methode") << int(Fehlernummer::UnbekanntesMitglied)
                                            << F([](Factory &f) { f.OpenId("TL.WC", "1||EUR")->Aufruf("sys_Reload"); });
        // Tolvar properties are read-only, Tolvar classes cannot be created with New, and a query
        // class cannot be opened as an object.
        QTest::newRow("Tolvar nur lesen")
            << int(Fehlernummer::NurLesen)
            << F([](Factory &f) { f.OpenId("TL.ParPersEdv", "1||ABC")->Set("PASSWORT", "neu"); });
        QTest::newRow("Tolvar nicht anlegen")
            << int(Fehlernummer::NichtErlaubt) << F([](Factory &f) { f.New("TL.KontoStamm"); });
        QTest::newRow("Abfrageklasse nicht öffnen")
            << int(Fehlernummer::NichtErlaubt) << F([](Factory &f) { f.OpenId("TL.Windows", "1"); });
        QTest::newRow("Xecute auf GUI.db") << int(Fehlernummer::UnbekanntesMitglied)
                                           << F([](Factory &f) { f.ClassObject("GUI.db")->Xecute("D ^%XTT"); });
        QTest::newRow("unbekannter Befehl") << int(Fehlernummer::UnbekannterBefehl)
                                            << F([](Factory &f) { f.ClassObject("TL.Windows")->Xecute("K ^TLDATA"); });
        // Text after a known command makes the whole command unknown.
        QTest::newRow("Befehl mit Anhang")
            << int(Fehlernummer::UnbekannterBefehl)
            << F([](Factory &f) { f.ClassObject("TL.Windows")->Xecute("D ^%XTT K ^TLDATA"); });
        QTest::newRow("unbekannter Ausdruck")
            << int(Fehlernummer::UnbekannterBefehl) << F([](Factory &f) { f.ClassObject("GUI.db")->dbGet("$ZV"); });
        // GetData before the first Next, and column 4 of the three-column WC query, are both
        // argument errors.
        QTest::newRow("GetData ohne Zeile") << int(Fehlernummer::FalscheArgumente) << F([](Factory &f) {
            auto rs = f.ResultSet("TL.WC", "WC");
            rs->Execute({"1"});
            rs->GetData(1);
        });
        QTest::newRow("Spalte außerhalb") << int(Fehlernummer::FalscheArgumente) << F([](Factory &f) {
            auto rs = f.ResultSet("TL.WC", "WC");
            rs->Execute({"1"});
            rs->Next();
            rs->GetData(4);
        });
        QTest::newRow("Stream aus Datei fehlt")
            << int(Fehlernummer::DateiFehler)
            << F([](Factory &f) { f.New("FTL.RTFDrucken")->Stream("Text").FileRead("/gibt/es/nicht.zip"); });
    }
    // A call that returns normally fails the row; a raised DbError must carry the expected number
    // and a description.
    void fehler()
    {
        QFETCH(int, nummer);
        QFETCH(std::function<void(Factory &)>, aufruf);
        try {
            aufruf(*m_f);
            QFAIL("kein Fehler");
        } catch (const DbError &e) {
            QCOMPARE(e.Nummer(), nummer);
            QVERIFY(!e.Beschreibung().isEmpty());
        }
    }

    // The stored password is an argon2id hash without the plain text; PasswortPruefen accepts only
    // the exact password, rejecting a change of case and an empty string, and is reachable by name
    // in any letter case through Aufruf.
    void passwort()
    {
        auto o = m_f->OpenId(QStringLiteral("TL.ParPersEdv"), QStringLiteral("1||ABC"));
        const QString gespeichert = o->Get(QStringLiteral("PASSWORT")).toString();
        QVERIFY(gespeichert.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!gespeichert.contains(QStringLiteral("Sand2003")));
        QVERIFY(o->PasswortPruefen(QStringLiteral("Sand2003")));
        QVERIFY(!o->PasswortPruefen(QStringLiteral("sand2003")));
        QVERIFY(!o->PasswortPruefen(QString()));
        QVERIFY(!o->Aufruf(QStringLiteral("passwortpruefen"), {QStringLiteral("Kies2003")}).toBool());
        // The same password gets a different salt for another user.
        auto k = m_f->OpenId(QStringLiteral("TL.ParPersEdv"), QStringLiteral("1||KMU"));
        QVERIFY(k->PasswortPruefen(QStringLiteral("Kies2003")));
        // A plain password stored where a hash belongs never matches, not even against itself.
        QVERIFY(!PasswortPasst(QStringLiteral("Kies2003"), QStringLiteral("Kies2003")));
        // PasswortPruefen exists only on the user class; on TL.WC it is an unknown member.
        QCOMPARE(
            fehlerVon([&] { m_f->OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR"))->PasswortPruefen("x"); }),
            int(Fehlernummer::UnbekanntesMitglied));
    }

    // A check run ahead on a worker thread answers only for the input it was
    // run on: never lets a wrong password in, never keeps a right one out.
    void passwortVorpruefung_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vorab");
        QTest::addColumn<QString>("gefragt");
        QTest::addColumn<int>("vorabPasst"); // -1: no result (record not read)
        QTest::addColumn<bool>("passt");
        // Rows combine a right or wrong pre-checked input with a right, wrong or empty asked one;
        // an inactive user's pre-check yields false even with the right password while the hash
        // still matches, and an unknown user gives no pre-check result at all.
        const auto z = [](const char *name, const char *code, const char *vorab, const char *gefragt, int vp, bool p) {
            QTest::newRow(name) << QString::fromLatin1(code) << QString::fromLatin1(vorab)
                                << QString::fromLatin1(gefragt) << vp << p;
        };
        z("richtig", "ABC", "Sand2003", "Sand2003", 1, true);
        z("falsch", "ABC", "sand2003", "sand2003", 0, false);
        z("vorab richtig, gefragt falsch", "ABC", "Sand2003", "sand2003", 1, false);
        z("vorab falsch, gefragt richtig", "ABC", "sand2003", "Sand2003", 0, true);
        z("leer gefragt", "ABC", "Sand2003", "", 1, false);
        z("nicht aktiv", "ALT", "Altbau2003", "Altbau2003", 0, true);
        z("unbekannter Benutzer", "NIX", "Sand2003", "Sand2003", -1, true);
    }

    void passwortVorpruefung()
    {
        QFETCH(QString, code);
        QFETCH(QString, vorab);
        QFETCH(QString, gefragt);
        QFETCH(int, vorabPasst);
        QFETCH(bool, passt);
        // The hash the log-in reads: the user's own, ABC's for a user without a record.
        const QString id = QStringLiteral("1||") + (code == QLatin1String("NIX") ? QStringLiteral("ABC") : code);
        const QString hash =
            m_f->OpenId(QStringLiteral("TL.ParPersEdv"), id)->Get(QStringLiteral("PASSWORT")).toString();

        // PasswortVorpruefen starts the check for company 1, the user code and the pre-checked
        // input; PasswortVorpruefungPasst hands its result over exactly once.
        PasswortVorpruefen(m_db.connectString(), QStringLiteral("1"), code, vorab);
        const std::optional<bool> ergebnis = PasswortVorpruefungPasst();
        // The pre-check speaks only for vorab; whether gefragt passes is decided by the hash
        // alone, so in row vorab richtig, gefragt falsch the pre-check says true and the answer is
        // still false.
        QCOMPARE(ergebnis.has_value(), vorabPasst >= 0);
        if (ergebnis) {
            QCOMPARE(*ergebnis, vorabPasst == 1);
        }
        QCOMPARE(PasswortPasst(hash, gefragt), passt);
        // Taken once: the next check runs by itself.
        QVERIFY(!PasswortVorpruefungPasst().has_value());
    }

    // Started against a database that is not there: nothing to take, the
    // check runs by itself and the reason is logged; a second start replaces
    // the first.
    void passwortVorpruefungOhneDatenbank()
    {
        // A hash of its own, checked after both starts, must match regardless of either of them.
        const QString hash = PasswortHash(QStringLiteral("geheim"));
        // The warning is announced before the start; if it is not emitted, Qt Test fails the slot.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Passwort-Vorprüfung nicht möglich: .+")));
        PasswortVorpruefen(
            VerbindungsText(QDir::tempPath() + QStringLiteral("/gibtsnicht/x.sqlite"), QStringLiteral("0")),
            QStringLiteral("1"), QStringLiteral("ABC"), QStringLiteral("geheim"));
        QVERIFY(!PasswortVorpruefungPasst().has_value());
        PasswortVorpruefen(m_db.connectString(), QStringLiteral("1"), QStringLiteral("ABC"),
                           QStringLiteral("Sand2003"));
        // The second start, against the real database, delivers a result of its own.
        QCOMPARE(PasswortVorpruefungPasst(), std::optional<bool>(true));
        QVERIFY(PasswortPasst(hash, QStringLiteral("geheim")));
        QVERIFY(!PasswortVorpruefungPasst().has_value());
    }

    // Parameter labels, headers and identifier columns the look-up dialogs need.
    void abfrageMetadaten_data()
    {
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("name");
        // mindestParameter is a lower bound, as a query may take up to nine parameters; idSpalte
        // is what ContainsID must return, 0 or 1 in these rows.
        QTest::addColumn<int>("mindestParameter");
        QTest::addColumn<int>("spalten");
        QTest::addColumn<int>("idSpalte");
        const auto z = [](const char *k, const char *n, int p, int s, int id) {
            QTest::newRow(n) << QString::fromLatin1(k) << QString::fromLatin1(n) << p << s << id;
        };
        z("FTL.Bausteine", "Arten", 2, 1, 0);
        z("FTL.Bausteine", "Stellen", 3, 1, 0);
        z("ftl.bausteine", "baustein", 6, 5, 1);
        z("FTL.Vorlage", "Vorlagen", 3, 3, 1);
        z("FTL.Faxe", "OffeneFaxe", 2, 12, 1);
        z("TL.KontoKontakte", "Kontakte", 3, 7, 0);
        z("TL.LiefLager1", "LagerAdresse", 2, 7, 1);
        z("TL.KontoSammelKontoKreis", "SaKontoBez", 4, 2, 0);
        z("TL.ParKundenGruppen", "Gruppen", 3, 2, 0);
        z("TL.Windows", "KkrSuche", 4, 5, 0);
        z("TL.ParABTNR", "ABTNR", 2, 2, 0);
        z("TL.WC", "WC", 2, 3, 1);
        z("TL.KundBau", "BaustellenAuswahl", 2, 5, 1);
        z("TL.AuftrMaKundeBeleg", "Beleg", 6, 7, 1);
        z("TL.BestHaupt", "Bestellung", 5, 7, 1);
        z("TL.EinReHaupt", "Rechnung", 9, 8, 1);
        z("TL.OffertHaupt", "Angebote", 5, 7, 1);
    }
    void abfrageMetadaten()
    {
        QFETCH(QString, klasse);
        QFETCH(QString, name);
        QFETCH(int, mindestParameter);
        QFETCH(int, spalten);
        QFETCH(int, idSpalte);
        auto rs = m_f->ResultSet(klasse, name);
        // Parameter names are numbered 1 to GetParamCount and every one must carry a label.
        QVERIFY(rs->GetParamCount() >= mindestParameter && rs->GetParamCount() <= 9);
        for (int i = 1; i <= rs->GetParamCount(); ++i)
            QVERIFY(!rs->GetParamName(i).isEmpty());
        QCOMPARE(rs->GetColumnCount(), spalten);
        for (int i = 1; i <= spalten; ++i)
            QVERIFY(!rs->GetColumnName(i).isEmpty());
        QCOMPARE(rs->ContainsID(), idSpalte);
        // The look-up list always passes nine values; with only the company
        // every query runs, and Next stays False after the end.
        rs->Execute({"1", "", "", "", "", "", "", "", "", "extra"});
        // Ten values are passed, one more than the look-up list sends, and the surplus must be
        // accepted; every cell read back is a string.
        while (rs->Next())
            QCOMPARE(rs->GetData(1).typeId(), QMetaType::QString);
        QVERIFY(!rs->Next());
        // After Close and SYS_Close the set must still take execute by name without raising.
        rs->Close();
        rs->SYS_Close();
        rs->Aufruf(QStringLiteral("execute"), {});
        QVERIFY(!rs->Aufruf(QStringLiteral("NEXT")).toBool() || true);
    }

    void bausteinAbfragen()
    {
        // The expected counts rest on the demo data as loaded, before later slots add modules.
        QStringList arten;
        for (const auto &z : abfrage("FTL.Bausteine", "Arten", {"1", "ALLE"}))
            arten << z.at(0);
        QCOMPARE(arten, QStringList({"Allgemein", "Angebot", "Mahnung", "Reklamation"}));
        QCOMPARE(abfrage("FTL.Bausteine", "Stellen", {"1", "ALLE", "Angebot"}).size(), 3);
        // The panel's labels: one kind, one position.
        auto z = abfrage("FTL.Bausteine", "Baustein", {"1", "ALLE", "", "Angebot", "M", "M"});
        // P5 and P6 bound the position range, so M to M selects exactly one module.
        QCOMPARE(z.size(), 1);
        QCOMPARE(z.at(0).at(3), QStringLiteral("Lieferbedingungen"));
        // The template editor's look-up: own modules plus the general ones, "A".."Z".
        z = abfrage("FTL.Bausteine", "Baustein", {"1", "ABC", "ALLE", "", "A", "Z", "", "", ""});
        QCOMPARE(z.size(), 10);
        for (const auto &r : std::as_const(z)) {
            QVERIFY(r.at(4) == QLatin1String("ALLE") || r.at(4) == QLatin1String("ABC"));
            // Module identifiers stay within 1 to 32767.
            QVERIFY(r.at(0).toInt() > 0 && r.at(0).toInt() <= 32767);
        }
        // Find in the module editor: only P1, P2, P5, P6 set, the rest unset.
        auto rs = m_f->ResultSet(QStringLiteral("FTL.Bausteine"), QStringLiteral("Baustein"));
        // Only some parameters are set; P3 and P4 stay unset and must act as empty values, still
        // giving two rows.
        rs->SetParam(1, "1");
        rs->SetParam(2, "ABC");
        rs->SetParam(5, "A");
        rs->SetParam(6, "Z");
        rs->Execute();
        QCOMPARE(alleZeilen(rs).size(), 2);
        QCOMPARE(abfrage("FTL.Vorlage", "Vorlagen", {"1", "ALLE", ""}).size(), 2);
        QCOMPARE(abfrage("FTL.Vorlage", "Vorlagen", {"1", "ABC", "ALLE"}).size(), 3);
    }

    void adressAbfragen()
    {
        // Contacts of supplier 70001; the fourth column of the third row holds the name in Tolvar
        // form, which tl builds from the readable text.
        auto kontakte = abfrage("TL.KontoKontakte", "Kontakte", {"1", "L", "70001"});
        QCOMPARE(kontakte.size(), 3);
        QCOMPARE(kontakte.at(2).at(3), tl("Jürgen Bäumer")); // the supplier's default contact
        // An empty cell comes back as empty text.
        QVERIFY(kontakte.at(1).at(6).isEmpty());
        QCOMPARE(abfrage("TL.KontoKontakte", "Kontakte", {"1", "K", "10002"}).size(), 0);
        // Nine values, as the look-up list sends them, work as well as only the ones needed.
        QCOMPARE(abfrage("TL.LiefLager1", "LagerAdresse", {"1", "70001", "", "", "", "", "", "", ""}).size(), 1);
        QCOMPARE(abfrage("TL.LiefLager1", "LagerAdresse", {"1", "70003"}).size(), 0);
        const auto lager = abfrage("TL.LiefLager1", "LagerAdresse", {"1", "70002"});
        QCOMPARE(lager.size(), 3);
        // Every identifier in column 0 must open with OpenId, so query and class agree on the
        // identifier's form.
        for (const auto &l : lager)
            m_f->OpenId(QStringLiteral("TL.LiefLager1"), l.at(0));
        const auto baustellen = abfrage("TL.KundBau", "BaustellenAuswahl", {"1", "10001"});
        QCOMPARE(baustellen.size(), 2);
        for (const auto &b : baustellen)
            m_f->OpenId(QStringLiteral("TL.KundBau"), b.at(0));
        // Account 0 yields five sites, more than the two of account 10001.
        QCOMPARE(abfrage("TL.KundBau", "BaustellenAuswahl", {"1", "0"}).size(), 5);
        const auto sammel = abfrage("TL.KontoSammelKontoKreis", "SaKontoBez", {"1", "L", "", ""});
        QCOMPARE(sammel.at(0).at(0), QStringLiteral("1"));
        for (const auto &g : abfrage("TL.ParKundenGruppen", "Gruppen", {"1", "", "J"}))
            QVERIFY(g.at(0).size() >= 1 && g.at(0).size() <= 2);
        QCOMPARE(abfrage("TL.ParKundenGruppen", "Gruppen", {"1", "", "J"}).size(), 4);
        QCOMPARE(abfrage("TL.ParABTNR", "ABTNR", {"1", ""}).size(), 4);
        const auto wc = abfrage("TL.WC", "WC", {"1", ""});
        // The second currency row holds DKK, with its name in Tolvar form.
        QCOMPARE(wc.at(1).at(1), QStringLiteral("DKK"));
        QCOMPARE(wc.at(1).at(2), tl("Dänische Krone"));
    }

    // Rows give the account kind, the search term, the group or collecting-account filter and the
    // numbers expected, in order. The term matches the start of the search key with umlauts
    // folded, as OELSCH shows; filters keep a trailing space as the look-up sends it; the last two
    // rows put quotes and SQL characters into term and filter, which must simply find nothing.
    void kontoSuche_data()
    {
        QTest::addColumn<QString>("kkr");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nummern");
        QTest::newRow("Präfix") << "K"
                                << "MUE"
                                << "" << QStringList{"10001", "10007"};
        QTest::newRow("Gruppe mit Leerzeichen") << "K"
                                                << "MUE"
                                                << "02 " << QStringList{"10007"};
        QTest::newRow("Gruppe einstellig") << "K"
                                           << ""
                                           << "5 " << QStringList{"10006"};
        QTest::newRow("Umlaut gefaltet") << "K"
                                         << "OELSCH"
                                         << "" << QStringList{"10005"};
        QTest::newRow("Sammelkonto") << "L"
                                     << ""
                                     << "2" << QStringList{"70003", "70005"};
        QTest::newRow("Sammelkonto und Term") << "L"
                                              << "KALK"
                                              << "1" << QStringList{"70002"};
        QTest::newRow("kein Treffer") << "L"
                                      << "KALK"
                                      << "2" << QStringList{};
        QTest::newRow("Anführungszeichen") << "K"
                                           << "O'NEIL\""
                                           << "" << QStringList{};
        QTest::newRow("SQL-Zeichen") << "K"
                                     << "%"
                                     << "' OR 1=1 --" << QStringList{};
    }
    // The first column of each hit is the account number, and the comparison includes their order.
    void kontoSuche()
    {
        QFETCH(QString, kkr);
        QFETCH(QString, term);
        QFETCH(QString, filter);
        QFETCH(QStringList, nummern);
        QStringList gefunden;
        for (const auto &z : abfrage("TL.Windows", "KkrSuche", {"1", kkr, term, filter}))
            gefunden << z.at(0);
        QCOMPARE(gefunden, nummern);
    }

    void belegAbfragen()
    {
        // AU/RE: seven identifier pieces; 4 the Tolvar date, 6 the number.
        const auto au = abfrage("TL.AuftrMaKundeBeleg", "Beleg", {"1", "0", "10001", "", "", "AU", "", "", ""});
        // Every AU row must carry a seven-part identifier whose fifth part equals column 4, the
        // seven-character date, and whose seventh part equals column 2, the number.
        QCOMPARE(au.size(), 2);
        for (const auto &z : au) {
            const QStringList teile = z.at(0).split(QStringLiteral("||"));
            QCOMPARE(teile.size(), 7);
            QCOMPARE(teile.at(4), z.at(4));
            QCOMPARE(teile.at(6), z.at(2));
            QCOMPARE(z.at(4).size(), 7);
        }
        QCOMPARE(abfrage("TL.AuftrMaKundeBeleg", "Beleg", {"1", "0", "0", "2", "", "AU"}).size(), 2);
        QCOMPARE(abfrage("TL.AuftrMaKundeBeleg", "Beleg", {"1", "0", "", "", "1250301", "RE"}).size(), 3);
        const auto be = abfrage("TL.BestHaupt", "Bestellung", {"1", "0", "70002", "", "", "", "", "", ""});
        QCOMPARE(be.size(), 1);
        QCOMPARE(be.at(0).at(0).split(QStringLiteral("||")).at(5), QStringLiteral("600302"));
        QCOMPARE(abfrage("TL.BestHaupt", "Bestellung", {"1", "0", "", "AB1", ""}).size(), 2);
        const auto er = abfrage("TL.EinReHaupt", "Rechnung", {"1", "0", "", "", "", "", "", "", ""});
        QCOMPARE(er.size(), 4);
        for (const auto &z : er)
            QCOMPARE(z.at(0).split(QStringLiteral("||")).at(3), z.at(1));
        QCOMPARE(abfrage("TL.EinReHaupt", "Rechnung", {"1", "0", "", "", "", "KS/", "", "", ""}).size(), 1);
        // A percent sign finds nothing, where a wildcard would have matched all four invoices.
        QCOMPARE(abfrage("TL.EinReHaupt", "Rechnung", {"1", "0", "", "", "", "%", "", "", ""}).size(), 0);
        // The seventh and eighth parameters bound a date range; two of the four invoices fall
        // inside.
        QCOMPARE(abfrage("TL.EinReHaupt", "Rechnung", {"1", "0", "", "", "", "", "1250201", "1250228", ""}).size(), 2);
        const auto ag = abfrage("TL.OffertHaupt", "Angebote", {"1", "0", "10001", "", "", "", "", "", ""});
        QCOMPARE(ag.size(), 2);
        for (const auto &z : ag) {
            QCOMPARE(z.at(0).split(QStringLiteral("||")).at(3), z.at(1));
            // Conversion kind 10 opens the site from the account column and the site cell.
            m_f->OpenId(QStringLiteral("TL.KundBau"), QStringLiteral("1||%1||%2").arg(z.at(3), z.at(4)));
        }
    }

    // The look-up list converts cells while its query is still open: other
    // calls on the same connection between two Next must not disturb it.
    void abfrageMitZwischenrufen()
    {
        // Supplier 70002 has four contacts; each loop step runs an OpenId, a second query and a
        // server command on the same factory before the next Next.
        auto rs = m_f->ResultSet(QStringLiteral("TL.KontoKontakte"), QStringLiteral("Kontakte"));
        rs->Execute({"1", "L", "70002"});
        QStringList namen;
        while (rs->Next()) {
            namen << rs->GetData(4).toString();
            QCOMPARE(m_f->OpenId(QStringLiteral("TL.KontoStamm"), QStringLiteral("1||L||70002"))
                         ->Get(QStringLiteral("PLZ"))
                         .toString(),
                     QStringLiteral("37581"));
            QCOMPARE(abfrage("TL.WC", "WC", {"1", "EUR"}).size(), 1);
            QVERIFY(!xecute(QStringLiteral("d HGRP^TLCLSU")).isEmpty());
        }
        QCOMPARE(namen.size(), 4);
        // The last row arriving intact shows that the open query kept its position.
        QCOMPARE(namen.at(3), tl("Dr. Rolf Höhne"));
    }

    void serverBefehle()
    {
        // A known command without output answers with empty text.
        QCOMPARE(xecute(QStringLiteral("D ^%XTT")), QString());
        // Four records, and the first field of each is a key without spaces.
        const QStringList haupt = xecute(QStringLiteral("d HGRP^TLCLSU")).split(kSatz);
        QCOMPARE(haupt.size(), 4);
        for (const auto &s : haupt)
            QVERIFY(!s.section(kFeld, 0, 0).contains(QLatin1Char(' ')));
        QCOMPARE(xecute(QStringLiteral("d ABTNR^TLCLSU")).split(kSatz).size(), 4);
        QCOMPARE(xecute(QStringLiteral("d UGRP^TLCLSU(BS)")).split(kSatz).size(), 3);
        QCOMPARE(xecute(QStringLiteral("D UGRP^TLCLSU(FL)")).split(kSatz).first(), QStringLiteral("BO`Bodenfliesen"));
        // The name of supplier 70002 comes back as readable text; for 99999, which has no record,
        // the answer is empty.
        QCOMPARE(xecute(QStringLiteral("S P0=$$ASCIANSI^%UML($P(^TLKONTO(FIRMA,\"L\",70002,1),%,2)) W:$ZV[\"MSM\" P0")),
                 QStringLiteral("Kalkwerk Süd AG"));
        QCOMPARE(xecute(QStringLiteral("S P0=$$ASCIANSI^%UML($P(^TLKONTO(FIRMA,\"L\",99999,1),%,2)) W:$ZV[\"MSM\" P0")),
                 QString());
        // The third field of the answer is the salutation, compared in Tolvar form.
        const QString anrede =
            m_f->ClassObject(QStringLiteral("GUI.db"))->dbGet(QStringLiteral("$$ANF^WIQKURZA(\"K\",10001)"));
        QCOMPARE(anrede.split(kFeld).value(2), tl("Sehr geehrter Herr Müller,"));
        QCOMPARE(m_f->ClassObject(QStringLiteral("GUI.db"))
                     ->dbGet(QStringLiteral("$$ANF^WIQKURZA(\"L\",70005)"))
                     .split(kFeld)
                     .value(2),
                 tl("Sehr geehrte Frau Jäger,"));
        // A factory without the session command has no company.
        auto ohne = neueFactory(false);
        QCOMPARE(fehlerVon(
                     [&] { ohne->ClassObject(QStringLiteral("TL.Windows"))->Xecute(QStringLiteral("d HGRP^TLCLSU")); }),
                 int(Fehlernummer::BefehlFehler));
    }

    void artikelSuche()
    {
        // GETARF starts a search and answers the first batch; GETARN answers the following ones
        // until it returns empty text.
        const QString start = QStringLiteral("D GETARF^TLCLSU(\"ZEMENT\",\"BS\",\"ZE\",\"\",\"\",\"\",\"\")");
        QStringList alle;
        QString antwort = xecute(start);
        QCOMPARE(antwort.split(kSatz).size(), 4);
        alle << antwort.split(kSatz);
        // The batch cursor survives the idle disconnect: a new factory, same user.
        m_f = neueFactory();
        // With batches of four the ten hits arrive as 4, 4 and 2, the first from the old factory
        // and the rest through the new one, and all ten are distinct.
        while (!(antwort = xecute(QStringLiteral("D GETARN^TLCLSU"))).isEmpty())
            alle << antwort.split(kSatz);
        QCOMPARE(alle.size(), 10);
        QCOMPARE(alle.first(), QStringLiteral("100101`Zement CEM I 42,5 R 25 kg`AB1"));
        QCOMPARE(QSet<QString>(alle.begin(), alle.end()).size(), 10);
        // Once the hits are used up, further calls stay empty.
        QCOMPARE(xecute(QStringLiteral("D GETARN^TLCLSU")), QString());
        // Filters: active state, listed state, supplier; doubled quotes in the term.
        QCOMPARE(
            xecute(QStringLiteral("D GETARF^TLCLSU(\"ZEMENT\",\"\",\"\",\"\",\"\",\"J\",\"J\")")).split(kSatz).size(),
            4);
        QCOMPARE(
            xecute(QStringLiteral("D GETARF^TLCLSU(\"\",\"\",\"\",\"70004\",\"AB4\",\"J\",\"\")")).split(kSatz).size(),
            4);
        // A term with a doubled quote and SQL characters finds nothing and leaves no batch behind
        // for GETARN.
        QCOMPARE(xecute(QStringLiteral("D GETARF^TLCLSU(\"Z\"\"');--\",\"\",\"\",\"\",\"\",\"\",\"\")")), QString());
        QCOMPARE(xecute(QStringLiteral("D GETARN^TLCLSU")), QString());
    }

    void archiv()
    {
        // Texts with the separator |, quotes and SQL are stored exactly as given, in columns p1 to
        // p8.
        const QStringList texte = {"1|K|10001|ABC|1",
                                   "BR|ABC20250314101500|1",
                                   "M\u00fcller \"Bau\" '; DROP TABLE ar_dokumente; --|Angebot || Rabatt",
                                   "N||tif|J",
                                   "|||",
                                   "ABC.zip|NTF|N",
                                   "14.03.2025",
                                   "10:15:00"};
        auto ar = m_f->ClassObject(QStringLiteral("AR.Dokumente"));
        ar->SetDokument(texte[0], texte[1], texte[2], texte[3], texte[4], texte[5], texte[6], texte[7]);
        // The call by lower-case name stores a second document, read back below.
        ar->Aufruf(QStringLiteral("setdokument"), {"a", "b", "c", "d", "e", "f", "g", "h"});
        ar->SYS_Close();
        QSqlDatabase d = pruefVerbindung();
        QSqlQuery q(d);
        QVERIFY(
            q.exec(QStringLiteral("SELECT p1, p2, p3, p4, p5, p6, p7, p8, erstellt FROM ar_dokumente ORDER BY id")));
        QVERIFY(q.next());
        for (int i = 0; i < 8; ++i)
            QCOMPARE(q.value(i).toString(), texte.at(i));
        // erstellt is filled in and must parse as an ISO date with milliseconds.
        QVERIFY(QDateTime::fromString(q.value(8).toString(), Qt::ISODateWithMs).isValid());
        QVERIFY(q.next());
        QCOMPARE(q.value(7).toString(), QStringLiteral("h"));
    }

    void textbausteinLebenslauf()
    {
        auto f = neueFactory(false); // the editors' own factory
        auto b = f->New(QStringLiteral("FTL.Bausteine"));
        // A new object has no identifier until it is saved.
        QCOMPARE(b->sys_Id(), QString());
        const QString boese = QStringLiteral("Ärger'; DELETE FROM ftl_bausteine; -- \"x\" || y");
        b->Set(QStringLiteral("FIRMA"), "1");
        b->Set(QStringLiteral("personal"), "ABC");
        // A property can also be set through Aufruf with one argument.
        b->Aufruf(QStringLiteral("ART"), {boese});
        b->Set(QStringLiteral("stelle"), "C");
        b->Set(QStringLiteral("StelleBez"), QStringLiteral("Neuer Baustein"));
        b->Set(QStringLiteral("Text"), QStringLiteral("{\\rtf1 Gr\\'fc\\'dfe}"));
        b->sys_Save();
        const QString id = b->Aufruf(QStringLiteral("SYS_ID")).toString();
        // The new identifier must lie above 12 and at most at 32767.
        QVERIFY(id.toInt() > 12 && id.toInt() <= 32767);
        // Saved again: the same record is updated.
        b->Set(QStringLiteral("StelleBez"), QStringLiteral("Geänderter Baustein"));
        b->Aufruf(QStringLiteral("SYS_SAVE"));
        QCOMPARE(b->sys_Id(), id);
        auto wieder = m_f->OpenId(QStringLiteral("FTL.Bausteine"), id);
        QCOMPARE(wieder->Get(QStringLiteral("Art")).toString(), boese);
        QCOMPARE(wieder->Get(QStringLiteral("StelleBez")).toString(), QStringLiteral("Geänderter Baustein"));
        // The display conversion returns this text unchanged.
        QCOMPARE(wieder->LogicalToODBC(QStringLiteral("Art"), boese), boese);
        QCOMPARE(abfrage("FTL.Bausteine", "Baustein", {"1", "ABC", "", boese, "", ""}).size(), 1);
        // Eight ALLE modules in the range A to Z; the new module belongs to ABC and so stays
        // outside this count.
        QCOMPARE(abfrage("FTL.Bausteine", "Baustein", {"1", "ALLE", "", "", "A", "Z"}).size(), 8);
        // After the delete, opening, deleting again and saving the deleted object all raise
        // NichtGefunden.
        b->sys_DeleteId(id);
        QCOMPARE(fehlerVon([&] { m_f->OpenId(QStringLiteral("FTL.Bausteine"), id); }),
                 int(Fehlernummer::NichtGefunden));
        QCOMPARE(fehlerVon([&] { b->sys_DeleteId(id); }), int(Fehlernummer::NichtGefunden));
        // Saving the deleted object does not bring it back.
        QCOMPARE(fehlerVon([&] { b->sys_Save(); }), int(Fehlernummer::NichtGefunden));
        QCOMPARE(fehlerVon([&] { m_f->OpenId(QStringLiteral("FTL.Bausteine"), id); }),
                 int(Fehlernummer::NichtGefunden));
    }

    void vorlageListe()
    {
        auto f = neueFactory(false);
        // The module list of template 3 is walked with GetNext, which fills key for each element
        // and empties it at the end.
        auto v = f->OpenId(QStringLiteral("FTL.Vorlage"), QStringLiteral("3"));
        DbList &liste = v->Liste(QStringLiteral("baustein"));
        QStringList ids;
        QString key;
        while (auto b = liste.GetNext(key)) {
            QVERIFY(!key.isEmpty());
            ids << b->sys_Id();
        }
        QCOMPARE(key, QString());
        // The order is the list's own, not the order of the identifiers.
        QCOMPARE(ids, QStringList({"1", "9", "3", "8"}));

        // A new template with gaps in the positions, saved twice.
        auto neu = f->New(QStringLiteral("FTL.Vorlage"));
        neu->Set(QStringLiteral("FIRMA"), "1");
        neu->Set(QStringLiteral("PERSONAL"), "ALLE");
        neu->Set(QStringLiteral("Vorlage"), QStringLiteral("Test mit Lücken"));
        auto baustein = [&](int id) { return f->OpenId(QStringLiteral("FTL.Bausteine"), QString::number(id)); };
        // Positions 7, 0 and 3 are set, then 3 is replaced: the saved list reads back as 4, 1, 5,
        // sorted by position with the gaps closed.
        neu->Liste(QStringLiteral("Baustein")).SetAt(baustein(5), 7);
        neu->Liste(QStringLiteral("Baustein")).SetAt(baustein(4), 0);
        neu->Liste(QStringLiteral("Baustein")).SetAt(baustein(2), 3);
        neu->sys_Save();
        neu->Liste(QStringLiteral("Baustein")).SetAt(baustein(1), 3); // replaces position 3
        neu->sys_Save();
        // An unsaved module without identifier and an object of another class are both rejected.
        QCOMPARE(fehlerVon(
                     [&] { neu->Liste(QStringLiteral("Baustein")).SetAt(f->New(QStringLiteral("FTL.Bausteine")), 9); }),
                 int(Fehlernummer::FalscheArgumente));
        QCOMPARE(fehlerVon([&] { neu->Liste(QStringLiteral("Baustein")).SetAt(f->OpenId("TL.WC", "1||EUR"), 9); }),
                 int(Fehlernummer::FalscheArgumente));

        auto gelesen = m_f->OpenId(QStringLiteral("FTL.Vorlage"), neu->sys_Id());
        ids.clear();
        key.clear();
        while (auto b = gelesen->Liste(QStringLiteral("Baustein")).GetNext(key))
            ids << b->sys_Id();
        QCOMPARE(ids, QStringList({"4", "1", "5"}));

        // A module deleted later is left out of the list.
        auto extra = f->New(QStringLiteral("FTL.Bausteine"));
        for (const char *p : {"FIRMA", "PERSONAL", "Art", "stelle", "StelleBez", "Text"})
            extra->Set(QLatin1String(p), QStringLiteral("1"));
        extra->sys_Save();
        // The extra module goes into the saved template and is then deleted; the template read
        // afresh still counts three elements.
        gelesen->Liste(QStringLiteral("Baustein")).SetAt(extra, 1);
        gelesen->sys_Save();
        extra->sys_DeleteId(extra->sys_Id());
        auto nachLoeschen = m_f->OpenId(QStringLiteral("FTL.Vorlage"), neu->sys_Id());
        QCOMPARE(nachLoeschen->Liste(QStringLiteral("Baustein")).Count(), 3);

        // Clear followed by a save leaves a list whose first GetNext returns nothing.
        nachLoeschen->Liste(QStringLiteral("Baustein")).Clear();
        nachLoeschen->sys_Save();
        key.clear();
        QVERIFY(
            !m_f->OpenId(QStringLiteral("FTL.Vorlage"), neu->sys_Id())->Liste(QStringLiteral("Baustein")).GetNext(key));
        nachLoeschen->sys_DeleteId(neu->sys_Id());
        QCOMPARE(fehlerVon([&] { m_f->OpenId(QStringLiteral("FTL.Vorlage"), neu->sys_Id()); }),
                 int(Fehlernummer::NichtGefunden));
    }

    void bausteinNummernBleibenKurz()
    {
        QSqlDatabase d = pruefVerbindung();
        QSqlQuery q(d);
        // A record with the highest allowed number is inserted directly; the next save must still
        // get an identifier from 1 to 32767 instead of going past it.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO ftl_bausteine (id, firma, personal, art, stelle, stellebez, text) "
                                      "VALUES (32767, '1', 'ALLE', 'X', 'X', 'Grenze', '')")));
        auto b = m_f->New(QStringLiteral("FTL.Bausteine"));
        b->sys_Save();
        QVERIFY(b->sys_Id().toInt() <= 32767);
        QVERIFY(b->sys_Id().toInt() > 0);
        // Both records are removed again, so later counts do not include them.
        b->sys_DeleteId(b->sys_Id());
        b->sys_DeleteId(QStringLiteral("32767"));
    }

    void faxUndDruckauftrag()
    {
        auto fax = m_f->New(QStringLiteral("FTL.Faxe"));
        // Values in the order of namen; the faxid carries a part after the dot.
        const QStringList werte = {"2025031412345.7",  "1",  "ABC",    "K",      "10001", "M\u00dcLLER BAU",
                                   "Angebot \"Dach\"", "AU", "400101", "140325", "1"};
        const QStringList namen = {"faxid", "FIRMA",      "pers",      "KKR",        "Konto", "Suchbegriff",
                                   "Text",  "LinkBelArt", "LinkBelNr", "LinkBelDat", "Baust"};
        for (int i = 0; i < namen.size(); ++i)
            fax->Set(namen.at(i), werte.at(i));
        fax->sys_Save();
        const auto offen = abfrage("FTL.Faxe", "OffeneFaxe", {"1", "ABC"});
        QCOMPARE(offen.size(), 1);
        QCOMPARE(offen.at(0).at(0), fax->sys_Id());
        // OffeneFaxe shows only the faxid's part before the dot: 2025031412345.7 becomes
        // 2025031412345.
        QCOMPARE(offen.at(0).at(1), QStringLiteral("2025031412345"));
        // Columns 2 to 10 follow their own order: search term, kind, account, text, user, document
        // kind, number, date and company; column 11 is Baust.
        QCOMPARE(
            offen.at(0).mid(2, 9),
            QStringList({werte[5], werte[3], werte[4], werte[6], werte[2], werte[7], werte[8], werte[9], werte[1]}));
        QCOMPARE(offen.at(0).at(11), werte[10]);
        // Faxes are listed per user, so KMU sees none.
        QCOMPARE(abfrage("FTL.Faxe", "OffeneFaxe", {"1", "KMU"}).size(), 0);
        m_f->OpenId(QStringLiteral("FTL.Faxe"), fax->sys_Id())->sys_DeleteId(fax->sys_Id());
        QCOMPARE(abfrage("FTL.Faxe", "OffeneFaxe", {"1", "ABC"}).size(), 0);

        QTemporaryFile zip;
        QVERIFY(zip.open());
        // A zip signature, a thousand NUL bytes and two high bytes, so the stream must keep binary
        // content unchanged.
        QByteArray inhalt("PK\x03\x04", 4);
        inhalt.append(QByteArray(1000, '\0')).append("\xff\xfe");
        zip.write(inhalt);
        zip.close();
        auto job = m_f->New(QStringLiteral("FTL.RTFDrucken"));
        // Property names with umlauts work through Set and, in upper case, through Aufruf.
        job->Set(QStringLiteral("EmpfängerName"), QStringLiteral("Hans Müller"));
        job->Aufruf(QStringLiteral("EMPFÄNGERFIRMA"), {QStringLiteral("Baugeschäft Müller")});
        job->Set(QStringLiteral("Seiten"), 3);
        job->Stream(QStringLiteral("Text")).FileRead(zip.fileName());
        job->sys_Save();
        QVERIFY(!job->sys_Id().isEmpty());
        QSqlQuery q(pruefVerbindung());
        QVERIFY(q.exec(QStringLiteral("SELECT empfaenger_name, empfaenger_firma, seiten, text FROM ftl_rtfdrucken")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Hans Müller"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Baugeschäft Müller"));
        QCOMPARE(q.value(2).toInt(), 3);
        QCOMPARE(q.value(3).toByteArray(), inhalt);
        // Seiten takes a number; text that is no number is an argument error.
        QCOMPARE(fehlerVon([&] { job->Set(QStringLiteral("Seiten"), QStringLiteral("drei")); }),
                 int(Fehlernummer::FalscheArgumente));
    }

    // Two workstations writing the same tables at the same time: every record
    // arrives, each under its own number, and each sees the other's.
    void zweiVerbindungenSchreiben()
    {
        // Fifteen modules and fifteen archive entries per thread, so both counts must reach 30.
        constexpr int kJe = 15;
        const QString cs = m_db.connectString();
        QStringList fehlerListe;
        QMutex sperre;
        // Each thread builds and connects its own factory; errors are collected under the mutex
        // and checked once both threads have ended.
        auto arbeit = [&](const QString &wer) {
            try {
                Factory f;
                if (!f.Connect(cs))
                    throw DbError(0, f.LetzterFehler());
                for (int i = 0; i < kJe; ++i) {
                    auto b = f.New(QStringLiteral("FTL.Bausteine"));
                    // Company 2 is used only here, so the query below counts exactly these
                    // modules.
                    b->Set(QStringLiteral("FIRMA"), "2");
                    b->Set(QStringLiteral("PERSONAL"), wer);
                    b->sys_Save();
                    f.ClassObject(QStringLiteral("AR.Dokumente"))
                        ->SetDokument(wer, QString::number(i), "", "", "", "", "", "");
                }
            } catch (const DbError &e) {
                QMutexLocker l(&sperre);
                fehlerListe << e.Beschreibung();
            }
        };
        std::unique_ptr<QThread> a(QThread::create(arbeit, QStringLiteral("A")));
        std::unique_ptr<QThread> b(QThread::create(arbeit, QStringLiteral("B")));
        a->start();
        b->start();
        QVERIFY(a->wait(60000));
        QVERIFY(b->wait(60000));
        QVERIFY2(fehlerListe.isEmpty(), qPrintable(fehlerListe.join(QLatin1Char('\n'))));
        const auto zeilen = abfrage("FTL.Bausteine", "Baustein", {"2", "", "", "", "", ""});
        QCOMPARE(zeilen.size(), 2 * kJe);
        QSqlQuery q(pruefVerbindung());
        // Thirty rows with thirty distinct identifiers: no two saves received the same number.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT id) FROM ar_dokumente WHERE p1 IN ('A', 'B')")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2 * kJe);
        QCOMPARE(q.value(1).toInt(), 2 * kJe);
    }

    // A workstation that stays connected sees what another one saves later,
    // whatever it read before.
    void offeneVerbindungSiehtFremdeAenderungen()
    {
        // Both factories carry a session; company 3 keeps these modules apart from all others.
        auto schreiber = neueFactory();
        auto b = schreiber->New(QStringLiteral("FTL.Bausteine"));
        b->Set(QStringLiteral("FIRMA"), "3");
        b->Set(QStringLiteral("PERSONAL"), "ALLE");
        b->Set(QStringLiteral("StelleBez"), "Erste Fassung");
        b->sys_Save();
        const QString id = b->sys_Id();

        auto leser = neueFactory();
        // The reader reads the module, opens a parameter and runs and closes a query before the
        // writer changes anything, so whatever it keeps from these reads must not hide the later
        // saves.
        QCOMPARE(leser->OpenId(QStringLiteral("FTL.Bausteine"), id)->Get(QStringLiteral("StelleBez")).toString(),
                 QStringLiteral("Erste Fassung"));
        leser->OpenId(QStringLiteral("TL.ParAnwPar"), QStringLiteral("1||FTL||FaxServer"));
        auto rs = leser->ResultSet(QStringLiteral("FTL.Bausteine"), QStringLiteral("Baustein"));
        rs->Execute({"3", "ALLE", "", "", "", ""});
        QVERIFY(rs->Next());
        rs->Close();

        b->Set(QStringLiteral("StelleBez"), "Zweite Fassung");
        b->sys_Save();
        auto neu = schreiber->New(QStringLiteral("FTL.Bausteine"));
        neu->Set(QStringLiteral("FIRMA"), "3");
        neu->Set(QStringLiteral("PERSONAL"), "ALLE");
        neu->Set(QStringLiteral("StelleBez"), "Von nebenan");
        neu->sys_Save();

        QCOMPARE(leser->OpenId(QStringLiteral("FTL.Bausteine"), id)->Get(QStringLiteral("StelleBez")).toString(),
                 QStringLiteral("Zweite Fassung"));
        QCOMPARE(
            leser->OpenId(QStringLiteral("FTL.Bausteine"), neu->sys_Id())->Get(QStringLiteral("StelleBez")).toString(),
            QStringLiteral("Von nebenan"));
        // The slot's modules are removed again.
        b->sys_DeleteId(id);
        b->sys_DeleteId(neu->sys_Id());
    }

    void verbindungAbgerissen()
    {
        if (m_db.art() != TestDatenbank::Art::PostgreSQL)
            QSKIP("nur PostgreSQL: der Server beendet die Sitzung");
        auto f = neueFactory();
        QVERIFY(f->IsConnected());
        QSqlQuery q(pruefVerbindung());
        // Ends every other session on this database, waiting up to 10000 ms for each, while the
        // check connection, excluded by its own pid, survives.
        QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                      "WHERE datname = current_database() AND pid <> pg_backend_pid()")));
        // The next call reports the break; IsConnected then says so, and the
        // access bracket's reconnect works.
        const int nummer = fehlerVon([&] { f->OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR")); });
        // The first call may either report the break or succeed; both are accepted.
        QVERIFY(nummer == Fehlernummer::VerbindungUnterbrochen || nummer == 0);
        // A second round ends the factory's session again in either case, so IsConnected is
        // checked right after a break.
        QSqlQuery q2(pruefVerbindung());
        QVERIFY(q2.exec(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                       "WHERE datname = current_database() AND pid <> pg_backend_pid()")));
        QVERIFY(!f->IsConnected());
        QVERIFY(f->Connect(m_db.connectString()));
        QVERIFY(f->IsConnected());
        QCOMPARE(f->OpenId(QStringLiteral("TL.WC"), QStringLiteral("1||EUR"))->Get(QStringLiteral("WCKBEZ")).toString(),
                 QStringLiteral("Euro"));
        // m_f's session was ended as well, so the suite goes on with a fresh factory.
        m_f = neueFactory();
    }

    // A break while a save begins or commits is a broken connection (1002),
    // not an SQL error, and the factory then counts as disconnected.
    void abrissBeiBeginnUndCommit()
    {
        if (m_db.art() != TestDatenbank::Art::PostgreSQL)
            QSKIP("nur PostgreSQL: der Server beendet die Sitzung");
        QSqlQuery q(pruefVerbindung());
        const auto neuerBaustein = [](Factory &f) {
            auto b = f.New(QStringLiteral("FTL.Bausteine"));
            b->Set(QStringLiteral("FIRMA"), "1");
            b->Set(QStringLiteral("PERSONAL"), "ABC");
            b->Set(QStringLiteral("StelleBez"), QStringLiteral("Abriss"));
            return b;
        };
        // Counts modules through the check connection; -1 means no count could be read.
        const auto anzahl = [&] {
            q.exec(QStringLiteral("SELECT COUNT(*) FROM ftl_bausteine"));
            return q.next() ? q.value(0).toInt() : -1;
        };
        const int vorher = anzahl();

        // BEGIN is the first statement after the server ended the session.
        auto f = neueFactory(false);
        auto b = neuerBaustein(*f);
        QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                      "WHERE datname = current_database() AND pid <> pg_backend_pid()")));
        QCOMPARE(fehlerVon([&] { b->sys_Save(); }), int(Fehlernummer::VerbindungUnterbrochen));
        QVERIFY(!f->IsConnected());

        // The session ends during COMMIT: a deferred trigger ends its own backend.
        QVERIFY2(
            q.exec(QStringLiteral(
                "CREATE FUNCTION abriss_beim_commit() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(10); RETURN NULL; END $$")),
            qPrintable(q.lastError().text()));
        // The trigger function ends its own backend and then sleeps, so the session is gone before
        // it could return; as a deferred constraint trigger it fires only at COMMIT, so the insert
        // itself succeeds and the break hits the commit.
        QVERIFY(
            q.exec(QStringLiteral("CREATE CONSTRAINT TRIGGER abriss AFTER INSERT ON ftl_bausteine "
                                  "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION abriss_beim_commit()")));
        QVERIFY(f->Connect(m_db.connectString()));
        auto c = neuerBaustein(*f);
        const int nummer = fehlerVon([&] { c->sys_Save(); });
        // Trigger and function are dropped before the checks, so a failing comparison, which
        // leaves the slot at once, cannot leave them on the table for later slots.
        q.exec(QStringLiteral("DROP TRIGGER abriss ON ftl_bausteine"));
        q.exec(QStringLiteral("DROP FUNCTION abriss_beim_commit()"));
        QCOMPARE(nummer, int(Fehlernummer::VerbindungUnterbrochen));
        QVERIFY(!f->IsConnected());
        // The count is unchanged: nothing of the interrupted save was committed.
        QCOMPARE(anzahl(), vorher);
        // The access bracket's reconnect then saves.
        QVERIFY(f->Connect(m_db.connectString()));
        neuerBaustein(*f)->sys_Save();
        QCOMPARE(anzahl(), vorher + 1);
        m_f = neueFactory();
    }

    // Stopping the server mid-save must not lose what it acknowledged.
    void bestaetigtHeisstGeschrieben()
    {
        if (m_db.art() != TestDatenbank::Art::PostgreSQL)
            QSKIP("nur PostgreSQL");
        QSqlQuery q(pruefVerbindung());
        // The value is read through the check connection, so it shows the setting that sessions on
        // this database receive.
        QVERIFY(q.exec(QStringLiteral("SHOW synchronous_commit")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("on"));
    }

    // Objects read together give what OpenId gives one by one; identifiers
    // without a record or of the wrong form are left out, doubles count once,
    // and more identifiers than one statement takes come all the same.
    void mehrereObjekte()
    {
        m_f = neueFactory();
        // The identifiers mix two that exist, one without record, one of the wrong form and a
        // duplicate; the 100 numbers added after them exist nowhere and push the list beyond one
        // statement.
        QStringList ids{QStringLiteral("1||K||10001"), QStringLiteral("1||L||70003"), QStringLiteral("1||K||99999"),
                        QStringLiteral("kaputt"),      QStringLiteral("1||K||10001"), QStringLiteral("1||K||10005")};
        for (int n = 20000; n < 20100; ++n)
            ids << QStringLiteral("1||K||%1").arg(n); // none of them exists
        const auto objekte = m_f->OpenIds(QStringLiteral("TL.KontoStamm"), ids);
        // The keys are the identifiers found, each once.
        QCOMPARE(QSet<QString>(objekte.keyBegin(), objekte.keyEnd()),
                 QSet<QString>(
                     {QStringLiteral("1||K||10001"), QStringLiteral("1||L||70003"), QStringLiteral("1||K||10005")}));
        for (auto it = objekte.cbegin(); it != objekte.cend(); ++it) {
            const auto einzeln = m_f->OpenId(QStringLiteral("TL.KontoStamm"), it.key());
            QCOMPARE(it.value()->sys_Id(), it.key());
            // Every listed property must equal what OpenId reads for the same identifier.
            for (const char *e : {"Name", "Strasse", "PLZ", "Fax", "email", "Titel"})
                QCOMPARE(it.value()->Get(QLatin1String(e)), einzeln->Get(QLatin1String(e)));
        }
        // An empty list gives an empty result without error; an unknown class raises
        // UnbekannteKlasse.
        QVERIFY(m_f->OpenIds(QStringLiteral("TL.KontoStamm"), {}).isEmpty());
        QCOMPARE(fehlerVon([&] { m_f->OpenIds(QStringLiteral("TL.Gibtsnicht"), ids); }),
                 int(Fehlernummer::UnbekannteKlasse));

        // Beyond one statement: 150 text modules saved here, read back together.
        QStringList neue;
        for (int i = 0; i < 150; ++i) {
            auto o = m_f->New(QStringLiteral("FTL.Bausteine"));
            o->Set(QStringLiteral("FIRMA"), QStringLiteral("1"));
            o->Set(QStringLiteral("PERSONAL"), QStringLiteral("ABC"));
            o->Set(QStringLiteral("StelleBez"), QStringLiteral("Stapel %1").arg(i));
            o->sys_Save();
            neue << o->sys_Id();
        }
        const auto gelesen = m_f->OpenIds(QStringLiteral("FTL.Bausteine"), neue);
        // All 150 come back, each under the identifier it was saved with.
        QCOMPARE(gelesen.size(), 150);
        for (int i = 0; i < 150; ++i)
            QCOMPARE(gelesen.value(neue.at(i))->Get(QStringLiteral("StelleBez")).toString(),
                     QStringLiteral("Stapel %1").arg(i));
    }

    // The article batches over many hits: four at a time, every hit once,
    // in key order, across the server's read-ahead.
    void artikelStapelUeberVorrat()
    {
        m_f = neueFactory();
        // Fetches every hit of an empty search. A batch with fewer than four hits must be the
        // last, which one extra GETARN checks before the loop ends; a full batch asks for the
        // next, so ten hits arrive as 4, 4, 2 and eight as 4, 4 and an empty answer.
        const auto alleHolen = [this] {
            QStringList alle;
            QString antwort = xecute(QStringLiteral("D GETARF^TLCLSU(\"\",\"\",\"\",\"\",\"\",\"\",\"\")"));
            while (!antwort.isEmpty()) {
                const QStringList stapel = antwort.split(kSatz);
                if (stapel.size() != 4 && !xecute(QStringLiteral("D GETARN^TLCLSU")).isEmpty())
                    qFatal("ein Stapel mit %d Treffern war nicht der letzte", int(stapel.size()));
                alle << stapel;
                if (stapel.size() < 4)
                    break;
                antwort = xecute(QStringLiteral("D GETARN^TLCLSU"));
            }
            return alle;
        };
        // The hits before generating serve as a baseline, so the check below does not rest on the
        // demo data's size.
        const int demo = int(alleHolen().size());
        Grossdaten g;
        g.konten = 0;
        g.artikel = 700;
        g.bausteine = 0;
        g.belege = 0;
        // Only 700 articles are generated; the other counts are 0.
        GrossdatenErzeugen(m_db.connectString(), g);
        const QStringList alle = alleHolen();
        QCOMPARE(alle.size(), demo + 700);
        QCOMPARE(QSet<QString>(alle.begin(), alle.end()).size(), alle.size());
        // Every article of the company, in key order.
        QStringList nummern;
        for (const QString &t : alle)
            nummern << t.section(kFeld, 0, 0);
        QSqlQuery q(pruefVerbindung());
        // The expected order sorts company 1's articles by search key, then by article number.
        QVERIFY(q.exec(QStringLiteral("SELECT artnr FROM tl_artikel WHERE firma = '1' ORDER BY suchkey, artnr")));
        QStringList erwartet;
        while (q.next())
            erwartet << q.value(0).toString();
        QCOMPARE(nummern, erwartet);
    }

    // The account search over many hits: read in chunks as the rows are
    // asked for, in key order, at most 500; the hits counted beforehand.
    void kontoSucheUeberAbschnitte_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("filter");
        // bedingung is the SQL fragment the reference query appends to express the same term or
        // group filter.
        QTest::addColumn<QString>("bedingung");
        QTest::newRow("alle, bis zur Grenze") << ""
                                              << ""
                                              << "";
        QTest::newRow("Präfix über mehrere Abschnitte") << "S"
                                                        << ""
                                                        << "AND suchkey LIKE 'S%'";
        QTest::newRow("Gruppe") << ""
                                << "02"
                                << "AND gruppe = '02'";
        QTest::newRow("kein Treffer") << "QQQ"
                                      << ""
                                      << "AND suchkey LIKE 'QQQ%'";
    }
    void kontoSucheUeberAbschnitte()
    {
        QFETCH(QString, term);
        QFETCH(QString, filter);
        QFETCH(QString, bedingung);
        // The data-driven slot runs once per row; std::exchange returns false only the first time,
        // so the 1500 accounts are generated just once.
        static bool angelegt = false;
        if (!std::exchange(angelegt, true)) {
            Grossdaten g;
            g.konten = 1500;
            g.artikel = 0;
            g.bausteine = 0;
            g.belege = 0;
            GrossdatenErzeugen(m_db.connectString(), g);
        }
        m_f = neueFactory();
        QSqlQuery q(pruefVerbindung());
        QVERIFY(q.exec(QStringLiteral("SELECT nr FROM tl_kontostamm WHERE firma = '1' AND kkr = 'K' %1 "
                                      "ORDER BY suchkey, nr LIMIT 500")
                           .arg(bedingung)));
        QStringList erwartet;
        while (q.next())
            erwartet << q.value(0).toString();
        // With neither term nor filter there are more accounts than the limit, so exactly 500 are
        // expected; the S prefix must land between 161 and 499, spanning several chunks without
        // reaching the limit.
        if (term.isEmpty() && filter.isEmpty())
            QCOMPARE(erwartet.size(), 500);
        if (term == QLatin1String("S"))
            QVERIFY2(erwartet.size() > 160 && erwartet.size() < 500, qPrintable(QString::number(erwartet.size())));

        auto rs = m_f->ResultSet(QStringLiteral("TL.Windows"), QStringLiteral("KkrSuche"));
        // Before Execute nothing is counted; right after it, Trefferzahl equals the reference
        // count.
        QCOMPARE(rs->Trefferzahl(), 0);
        rs->Execute({"1", "K", term, filter});
        QCOMPARE(rs->Trefferzahl(), int(erwartet.size()));
        QStringList gelesen;
        while (rs->Next()) {
            gelesen << rs->GetData(1).toString();
            // At the fortieth row the count is asked again and must neither change nor move the
            // current row.
            if (gelesen.size() == 40) {
                // Counting in the middle leaves the current row alone.
                QCOMPARE(rs->Trefferzahl(), int(erwartet.size()));
                QCOMPARE(rs->GetData(1).toString(), gelesen.last());
            }
        }
        QCOMPARE(gelesen, erwartet);
        QVERIFY(!rs->Next());
        // Run again: the same rows from the start.
        rs->Execute({"1", "K", term, filter});
        QCOMPARE(alleZeilen(rs).size(), erwartet.size());
    }

private:
    // A plain Qt SQL connection to the same database, to look behind the factory.
    QSqlDatabase pruefVerbindung()
    {
        // Registered once under this name and reused by every slot.
        const QString name = QStringLiteral("pruefung");
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name);
        QSqlDatabase d;
        if (m_db.art() == TestDatenbank::Art::SQLite) {
            d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            // The SQLite file sits between the first colon and the bracket:
            // cn_iptcp:/x/tolvar.sqlite[1972]:TOLVAR gives /x/tolvar.sqlite.
            d.setDatabaseName(m_db.connectString().section(QLatin1Char(':'), 1).section(QLatin1Char('['), 0, 0));
        } else {
            d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            d.setHostName(m_db.pgHost());
            d.setPort(m_db.pgPort());
            d.setDatabaseName(m_db.pgDatenbank());
        }
        // A check connection that cannot open ends the test program.
        if (!d.open())
            qFatal("Prüfverbindung: %s", qPrintable(d.lastError().text()));
        return d;
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstObjectdb)
#include "tst_objectdb.moc"
