// The zip layer with real files: what it packs reads back byte for byte, a
// new archive replaces the old one, and a failure leaves the old archive
// whole under its name.
#include "TestMain.h"

#include "zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstZip : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString pfad(const QString &name) const { return dir.filePath(name); }

private slots:
    void packenUndLesen()
    {
        // Text that compresses well and noise that does not, and an empty file.
        QByteArray text;
        for (int i = 0; i < 2000; ++i) {
            text += "Zeile " + QByteArray::number(i) + " \xc3\xa4\xc3\xb6\xc3\xbc\n";
        }
        QByteArray rauschen(300000, Qt::Uninitialized);
        QRandomGenerator zufall(7);
        for (auto &c : rauschen) {
            c = char(zufall.bounded(256));
        }
        schreiben(pfad("ABC.ntf"), text);
        schreiben(pfad("bild.bin"), rauschen);
        schreiben(pfad("leer"), QByteArray());

        const auto e = ziparchiv::Packen(pfad("ABC.zip"), {pfad("ABC.ntf"), pfad("bild.bin"), pfad("leer")}, 9);
        QVERIFY2(e.ok(), qPrintable(e.ok() ? QString() : e.fehler().Beschreibung()));
        QCOMPARE(ziparchiv::Eintraege(pfad("ABC.zip")), (QStringList{"ABC.ntf", "bild.bin", "leer"}));
        QCOMPARE(ziparchiv::Eintrag(pfad("ABC.zip"), "ABC.ntf"), text);
        QCOMPARE(ziparchiv::Eintrag(pfad("ABC.zip"), "bild.bin"), rauschen);
        const QByteArray leer = ziparchiv::Eintrag(pfad("ABC.zip"), "leer");
        QVERIFY(!leer.isNull() && leer.isEmpty());
        QVERIFY(ziparchiv::Eintrag(pfad("ABC.zip"), "fehlt").isNull());
        // Compressed: the text takes a fraction of its size.
        QVERIFY(QFileInfo(pfad("ABC.zip")).size() < text.size() / 3 + rauschen.size() + 1000);
        // Nothing but the archive is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList({"ABC.zip*"}, QDir::Files | QDir::Hidden), QStringList{"ABC.zip"});
    }

    void neuesArchivErsetztDasAlte()
    {
        schreiben(pfad("a.ntf"), "erstes");
        schreiben(pfad("b.ntf"), "zweites");
        QVERIFY(ziparchiv::Packen(pfad("r.zip"), {pfad("a.ntf")}).ok());
        QVERIFY(ziparchiv::Packen(pfad("r.zip"), {pfad("b.ntf")}).ok());
        QCOMPARE(ziparchiv::Eintraege(pfad("r.zip")), QStringList{"b.ntf"});
        QCOMPARE(ziparchiv::Eintrag(pfad("r.zip"), "b.ntf"), QByteArray("zweites"));
    }

    // A run that fails leaves the previous archive untouched and no
    // temporary file behind; the error names the file.
    void fehlerLaesstDasAlteArchiv_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("genannt");
        QTest::newRow("Datei fehlt") << "f.zip"
                                     << "fehlt.ntf"
                                     << "fehlt.ntf";
        QTest::newRow("Ziel ist ein Ordner") << "ordner.zip"
                                             << "a.ntf"
                                             << "ordner.zip";
        QTest::newRow("Ordner des Ziels fehlt") << "nichtda/f.zip"
                                                << "a.ntf"
                                                << "nichtda/f.zip";
    }
    void fehlerLaesstDasAlteArchiv()
    {
        QFETCH(QString, ziel);
        QFETCH(QString, datei);
        QFETCH(QString, genannt);
        schreiben(pfad("a.ntf"), "alt");
        QDir(dir.path()).mkpath("ordner.zip");
        QFile::remove(pfad("f.zip"));
        if (ziel == "f.zip") {
            QVERIFY(ziparchiv::Packen(pfad(ziel), {pfad("a.ntf")}).ok());
        }
        const QByteArray vorher = lesen(pfad(ziel));

        const auto e = ziparchiv::Packen(pfad(ziel), {pfad(datei)});
        QVERIFY(!e.ok());
        QVERIFY(e.fehler().Nummer() != 0);
        QVERIFY2(e.fehler().Beschreibung().contains(genannt), qPrintable(e.fehler().Beschreibung()));
        QCOMPARE(lesen(pfad(ziel)), vorher);
        if (ziel == "f.zip") {
            QCOMPARE(ziparchiv::Eintrag(pfad(ziel), "a.ntf"), QByteArray("alt"));
        }
        QCOMPARE(QDir(dir.path()).entryList({"*.zip.*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstZip)
#include "tst_zip.moc"
