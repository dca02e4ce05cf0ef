// Removing the user's work files when the program ends, and nothing else.
#include "TestMain.h"
#include "main_window/Arbeitsdateien.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Creates any missing parent folders first, so a nested path such as "AB_ordner/innen.txt" can be
// written, then puts one byte in the file. A failed open is recorded by QVERIFY, which returns
// from this helper only, so the calling test goes on.
void anlegen(const QString &pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
// Lists every entry name of dir, hidden entries and subfolders included, without "." and "..". The
// names are sorted case-sensitively, so upper-case names come first, as in {"Dummy.bmp",
// "ImageEditDoc", "xdummy"}.
QStringList dateien(const QString &dir)
{
    QStringList l;
    for (const QFileInfo &fi :
         QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        l << fi.fileName();
    }
    return l;
}
} // namespace

// All tests share one temporary root that lives as long as this object. dok, tmp and daneben are
// the document folder, the temporary folder and a neighbour folder whose content must never
// change.
class TstArbeitsdateien : public QObject
{
    Q_OBJECT
    QTemporaryDir wurzel;
    QString dok, tmp, daneben;

private slots:
    // Runs before each test function: removing and recreating the three folders gives every test
    // empty folders, whatever an earlier test left.
    void init()
    {
        dok = wurzel.path() + "/pdf";
        tmp = wurzel.path() + "/tmp";
        daneben = wurzel.path() + "/daneben";
        for (const QString &d : {dok, tmp, daneben}) {
            QDir(d).removeRecursively();
            QDir().mkpath(d);
        }
    }

    // In the document folder, only plain files whose name starts with the code are removed,
    // compared case-sensitively, and the bare name "AB" counts. In the temporary folder, only
    // "dummy", "dummy.bmp" and "ImageEditDocSeite" followed by a number are removed, so
    // "Dummy.bmp", "xdummy" and "ImageEditDoc" stay.
    void deletesExactlyThePatterns()
    {
        for (const char *n : {"AB20261216120000.ntf", "AB20261216120000.zip", "AB", "ABC.txt", "XY1.zip", "ab1.zip"}) {
            anlegen(dok + '/' + n);
        }
        anlegen(dok + "/AB_ordner/innen.txt"); // a directory with the prefix stays, with its content
        for (const char *n : {"dummy.bmp", "dummy", "ImageEditDocSeite0", "ImageEditDocSeite12", "Dummy.bmp", "xdummy",
                              "ImageEditDoc"}) {
            anlegen(tmp + '/' + n);
        }
        anlegen(daneben + "/AB1.zip");
        anlegen(daneben + "/dummy.bmp");

        // Loeschen returns the paths it removed: four in each folder, eight in all. The document
        // folder is passed with a trailing slash here.
        const QStringList weg = Arbeitsdateien::Loeschen(dok + '/', QStringLiteral("AB"), tmp);
        QCOMPARE(weg.size(), 8);
        QStringList geloescht;
        for (const QString &pfad : weg) {
            const QFileInfo fi(pfad);
            // Reduces each path to its folder name and file name, e.g. ".../tmp/dummy" to
            // "tmp/dummy". Then neither the form of the absolute path nor the order of the
            // returned list matters.
            geloescht << QDir(fi.path()).dirName() + '/' + fi.fileName();
        }
        geloescht.sort();
        QCOMPARE(geloescht,
                 (QStringList{"pdf/AB", "pdf/AB20261216120000.ntf", "pdf/AB20261216120000.zip", "pdf/ABC.txt",
                              "tmp/ImageEditDocSeite0", "tmp/ImageEditDocSeite12", "tmp/dummy", "tmp/dummy.bmp"}));
        // The prefixed subfolder with its file, the other code "XY" and the lower-case "ab1.zip"
        // all remain.
        QCOMPARE(dateien(dok), (QStringList{"AB_ordner", "XY1.zip", "ab1.zip"}));
        QCOMPARE(dateien(dok + "/AB_ordner"), QStringList{"innen.txt"});
        QCOMPARE(dateien(tmp), (QStringList{"Dummy.bmp", "ImageEditDoc", "xdummy"}));
        QCOMPARE(dateien(daneben), (QStringList{"AB1.zip", "dummy.bmp"}));
    }

    // An empty code and a code of blanks both remove nothing, although an empty prefix would match
    // every name.
    void emptyCodeOrDirectoryDeletesNothingThere()
    {
        anlegen(dok + "/AB1.zip");
        anlegen(dok + "/XY1.zip");
        Arbeitsdateien::Loeschen(dok, QString(), tmp);
        Arbeitsdateien::Loeschen(dok, QStringLiteral("  "), tmp);
        QCOMPARE(dateien(dok), (QStringList{"AB1.zip", "XY1.zip"}));
        // An empty document directory is not the working directory.
        const QString vorher = QDir::currentPath();
        // The working directory is switched to dok, so resolving an empty document folder against
        // it would remove AB1.zip. It is restored before the comparison, so a failing QCOMPARE,
        // which returns at once, cannot leave it changed.
        QDir::setCurrent(dok);
        Arbeitsdateien::Loeschen(QString(), QStringLiteral("AB"), tmp);
        QDir::setCurrent(vorher);
        QCOMPARE(dateien(dok), (QStringList{"AB1.zip", "XY1.zip"}));
    }

    // Pattern characters and path pieces in the code match nothing. As glob patterns, "*", "?" and
    // "[AB]" would match A1.zip or B1.zip, and "../daneben/" or ".." joined into a path would
    // reach the neighbour folder.
    void codeIsTakenLiterally()
    {
        anlegen(dok + "/A1.zip");
        anlegen(dok + "/B1.zip");
        anlegen(daneben + "/x.zip");
        for (const char *code : {"*", "?", "[AB]", "../daneben/", ".."}) {
            Arbeitsdateien::Loeschen(dok, QString::fromLatin1(code), tmp);
        }
        QCOMPARE(dateien(dok), (QStringList{"A1.zip", "B1.zip"}));
        QCOMPARE(dateien(daneben), QStringList{"x.zip"});
    }

    void linkIsRemovedNotItsTarget()
    {
        anlegen(daneben + "/wichtig.txt");
        QVERIFY(QFile::link(daneben + "/wichtig.txt", tmp + "/dummy_link"));
        Arbeitsdateien::Loeschen(dok, QStringLiteral("AB"), tmp);
        // exists() follows the link and is false for a dangling one, so isSymLink() is checked as
        // well: the link itself must be gone while its target stays.
        QVERIFY(!QFileInfo::exists(tmp + "/dummy_link") && !QFileInfo(tmp + "/dummy_link").isSymLink());
        QVERIFY(QFileInfo::exists(daneben + "/wichtig.txt"));
    }

    // A stored drive-letter path is expected under XDG_DATA_HOME: drive "i" maps to a folder
    // "laufwerk-i" below the program's data folder, and each backslash piece becomes a subfolder.
    void storedWindowsPathIsMapped()
    {
        // Pointing XDG_DATA_HOME into the temporary root keeps the mapped folder inside the test's
        // own tree.
        qputenv("XDG_DATA_HOME", (wurzel.path() + "/data").toUtf8());
        const QString abgebildet = wurzel.path() + "/data/velmarisk/laufwerk-i/ftl/pdf";
        anlegen(abgebildet + "/AB1.zip");
        Arbeitsdateien::Loeschen(QStringLiteral("i:\\ftl\\pdf\\"), QStringLiteral("AB"), tmp);
        QVERIFY(!QFileInfo::exists(abgebildet + "/AB1.zip"));
    }
};

VELMARISK_TEST_GUILESS_MAIN(TstArbeitsdateien)
#include "tst_arbeitsdateien.moc"
