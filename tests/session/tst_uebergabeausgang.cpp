// The archive outbox's held-back hand-overs: what an entry keeps (document
// file, job, registration) survives the file, removing an entry removes
// only its own folder, and a damaged file is set aside before it is
// written anew.
#include "TestMain.h"
#include "session/UebergabeAusgang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace globalVelmarisk;

namespace {

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

ZurueckgestellteUebergabe uebergabe()
{
    ZurueckgestellteUebergabe u;
    u.verbindung = QStringLiteral("sqlite:/tmp/tolvar.sqlite");
    u.firma = QStringLiteral("1");
    u.personalcode = QStringLiteral("ABC");
    u.zipDatei = QStringLiteral("/daten/pdf/ABC.zip");
    versand::Druckauftrag a;
    a.beleg.BelegArt = QStringLiteral("BR");
    a.beleg.BelegNummer = QStringLiteral("ABC20030415090507");
    a.beleg.Betreff = QStringLiteral("Angebot; \"Zement\"");
    a.beleg.LinkBelDat = QStringLiteral("0");
    a.EmpfaengerName = QStringLiteral(" Max Müller ");
    a.EmpfaengerNummer = QString();
    a.Seiten = 5;
    u.auftrag = a;
    ArchivDokument d;
    d.BelegArt = QStringLiteral("BR");
    d.BelegNummer = QStringLiteral("ABC20030415090507");
    d.Dokumentstatus = QStringLiteral("1");
    d.Dokumentzeit = QStringLiteral("09:05:07");
    d.Archivdatei = QStringLiteral("ABC.zip");
    u.registrierung = d;
    return u;
}

} // namespace

class TstUebergabeAusgang : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    UebergabeAusgang ausgang() const
    {
        return UebergabeAusgang(dir.filePath(QStringLiteral("uebergaben.json")),
                                dir.filePath(QStringLiteral("ausgang")));
    }

private slots:
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    void entryKeepsDocumentJobAndRegistration()
    {
        const QString dokument = dir.filePath(QStringLiteral("ABC.ntf"));
        schreiben(dokument, "NTF-Inhalt");
        ZurueckgestellteUebergabe u = uebergabe();
        QVERIFY(ausgang().ablegen(u, dokument));
        QVERIFY(!QFile::exists(dokument));
        QCOMPARE(QFileInfo(u.dokument).fileName(), QStringLiteral("ABC.ntf"));
        QCOMPARE(lesen(u.dokument), QByteArray("NTF-Inhalt"));

        const auto liste = ausgang().eintraege(u.verbindung, u.firma, u.personalcode);
        QCOMPARE(liste.size(), 1);
        const ZurueckgestellteUebergabe &e = liste.first();
        QCOMPARE(e.id, u.id);
        QCOMPARE(e.dokument, u.dokument);
        QCOMPARE(e.zipDatei, u.zipDatei);
        QVERIFY(e.auftrag && e.registrierung);
        QCOMPARE(e.auftrag->beleg.Betreff, u.auftrag->beleg.Betreff);
        QCOMPARE(e.auftrag->beleg.BelegNummer, u.auftrag->beleg.BelegNummer);
        QCOMPARE(e.auftrag->EmpfaengerName, u.auftrag->EmpfaengerName);
        QVERIFY(!e.auftrag->EmpfaengerFirma); // a letter's stays unset
        QCOMPARE(e.auftrag->Seiten, 5);
        QCOMPARE(e.auftrag->zipDatei, u.zipDatei);
        QCOMPARE(e.registrierung->Dokumentzeit, QStringLiteral("09:05:07"));
        QCOMPARE(e.registrierung->Archivdatei, QStringLiteral("ABC.zip"));

        // Another user, company or database does not see it.
        QVERIFY(ausgang().eintraege(u.verbindung, u.firma, QStringLiteral("KMU")).isEmpty());
        QVERIFY(ausgang().eintraege(u.verbindung, QStringLiteral("2"), u.personalcode).isEmpty());
        QVERIFY(ausgang().eintraege(QStringLiteral("andere"), u.firma, u.personalcode).isEmpty());

        QVERIFY(ausgang().entfernen(e));
        QVERIFY(ausgang().eintraege(u.verbindung, u.firma, u.personalcode).isEmpty());
        QVERIFY(!QFile::exists(u.dokument));
        QVERIFY(QDir(dir.filePath(QStringLiteral("ausgang"))).isEmpty());
    }

    // An entry whose id would name a folder elsewhere is not taken, so
    // removing it cannot delete anything outside the outbox.
    void damagedFileSetAsideAndForeignFolderKept()
    {
        const QString fremd = dir.filePath(QStringLiteral("fremd"));
        QDir().mkpath(fremd);
        schreiben(fremd + QStringLiteral("/ABC.ntf"), "fremd");
        schreiben(ausgang().datei(),
                  QStringLiteral("[{\"id\":\"../fremd\",\"dokument\":\"%1/ABC.ntf\",\"zip\":\"x.zip\","
                                 "\"verbindung\":\"v\",\"firma\":\"1\",\"personalcode\":\"ABC\"}]")
                      .arg(fremd)
                      .toUtf8());
        QVERIFY(ausgang().eintraege(QStringLiteral("v"), QStringLiteral("1"), QStringLiteral("ABC")).isEmpty());

        const QString dokument = dir.filePath(QStringLiteral("ABC.ntf"));
        schreiben(dokument, "neu");
        ZurueckgestellteUebergabe u = uebergabe();
        QVERIFY(ausgang().ablegen(u, dokument));
        const QStringList beiseite =
            QDir(dir.path()).entryList({QStringLiteral("uebergaben.json.defekt-*")}, QDir::Files);
        QCOMPARE(beiseite.size(), 1);
        QVERIFY(lesen(dir.filePath(beiseite.first())).contains("../fremd"));
        QCOMPARE(ausgang().eintraege(u.verbindung, u.firma, u.personalcode).size(), 1);
        QCOMPARE(lesen(fremd + QStringLiteral("/ABC.ntf")), QByteArray("fremd"));
    }

    // The file of entries cannot be written (its folder is a file): the
    // document goes back where it was. When it cannot go back either, it
    // stays in its folder in the outbox, and the failure names both faults
    // and where the document is. Here the document is named through itself
    // ("ABC.ntf/../ABC.ntf", a folder standing in for the file): once moved,
    // that name leads nowhere, as when its place is gone or taken meanwhile.
    void unwritableListKeepsTheDocument_data()
    {
        QTest::addColumn<bool>("zurueck");
        QTest::newRow("moved back") << true;
        QTest::newRow("cannot be moved back") << false;
    }
    void unwritableListKeepsTheDocument()
    {
        QFETCH(bool, zurueck);
        const QString imWeg = dir.filePath(QStringLiteral("liste"));
        schreiben(imWeg, "kein Ordner");
        UebergabeAusgang ausgang(imWeg + QStringLiteral("/uebergaben.json"), dir.filePath(QStringLiteral("ausgang")));
        QString dokument = dir.filePath(QStringLiteral("ABC.ntf"));
        QString inhalt = dokument;
        if (!zurueck) {
            QVERIFY(QDir().mkpath(dokument));
            inhalt = dokument + QStringLiteral("/Seite");
            dokument += QStringLiteral("/../ABC.ntf");
        }
        schreiben(inhalt, "NTF-Inhalt");
        ZurueckgestellteUebergabe u = uebergabe();
        const auto abgelegt = ausgang.ablegen(u, dokument);
        QVERIFY(!abgelegt.ok());
        QCOMPARE(abgelegt.fehler().Quelle(), QStringLiteral("Archivausgang"));
        const QString text = abgelegt.fehler().Beschreibung();
        QVERIFY2(text.startsWith(QStringLiteral("Der Archivausgang ") + ausgang.datei()), qPrintable(text));
        const QStringList ordner = QDir(ausgang.ordner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (zurueck) {
            QCOMPARE(u.dokument, dokument);
            QCOMPARE(lesen(dokument), QByteArray("NTF-Inhalt"));
            QVERIFY(ordner.isEmpty());
            QVERIFY(!text.contains(QStringLiteral("zurückverschoben")));
        } else {
            QCOMPARE(ordner, QStringList{u.id});
            QCOMPARE(u.dokument, QDir(ausgang.ordner()).filePath(u.id + QStringLiteral("/ABC.ntf")));
            QCOMPARE(lesen(u.dokument + QStringLiteral("/Seite")), QByteArray("NTF-Inhalt"));
            QVERIFY2(text.contains(QStringLiteral("; die Datei %1 kann auch nicht nach %2 zurückverschoben werden")
                                       .arg(u.dokument, dokument)),
                     qPrintable(text));
            QVERIFY2(text.endsWith(QStringLiteral("und bleibt in %1.").arg(u.dokument)), qPrintable(text));
        }
        QVERIFY(ausgang.eintraege(u.verbindung, u.firma, u.personalcode).isEmpty());
    }

    // A document file that cannot be moved leaves no entry and stays.
    void missingDocumentLeavesNoEntry()
    {
        ZurueckgestellteUebergabe u = uebergabe();
        const auto abgelegt = ausgang().ablegen(u, dir.filePath(QStringLiteral("fehlt.ntf")));
        QVERIFY(!abgelegt.ok());
        QVERIFY(abgelegt.fehler().Beschreibung().contains(QStringLiteral("fehlt.ntf")));
        QCOMPARE(abgelegt.fehler().Quelle(), QStringLiteral("Archivausgang"));
        QVERIFY(ausgang().eintraege(u.verbindung, u.firma, u.personalcode).isEmpty());
        QVERIFY(QDir(dir.filePath(QStringLiteral("ausgang"))).isEmpty());
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstUebergabeAusgang)
#include "tst_uebergabeausgang.moc"
