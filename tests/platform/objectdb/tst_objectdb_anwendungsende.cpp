// A connection still open when the application object goes is closed then,
// its own prepared statements first: QtSql's later teardown cannot close a
// SQLite handle with statements still prepared and drops it unfreed.
// Its own main, because the application object must end inside the test.
#include "TestDatenbank.h"

#include "objectdb/Datenbestand.h"
#include "objectdb/Verbindung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {
// Descriptors of this process on the database file (the -wal and -shm
// files count too).
int offeneDateien(const QString &pfad)
{
    int n = 0;
    const QString kanonisch = QFileInfo(pfad).canonicalFilePath();
    const auto eintraege = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo &fd : eintraege) {
        if (fd.symLinkTarget().startsWith(kanonisch))
            ++n;
    }
    return n;
}

int fehler(const char *text)
{
    std::fprintf(stderr, "FAIL: %s\n", text);
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<TestDatenbank> db;
    std::unique_ptr<objectdb::Verbindung> v;
    QString pfad;
    {
        QCoreApplication app(argc, argv);
        db = std::make_unique<TestDatenbank>(TestDatenbank::Art::SQLite);
        if (!db->grund().isEmpty())
            return fehler(qPrintable(db->grund()));
        objectdb::SchemaAktualisieren(db->connectString());
        objectdb::Ziel ziel;
        QString grund;
        if (!objectdb::ZielLesen(db->connectString(), ziel, grund))
            return fehler(qPrintable(grund));
        pfad = ziel.server;
        v = std::make_unique<objectdb::Verbindung>(ziel);
        grund = v->oeffnen();
        if (!grund.isEmpty())
            return fehler(qPrintable(grund));
        int zeilen = 0;
        v->lesen(QStringLiteral("SELECT version FROM schema_version"), {},
                 [&](const objectdb::LeseZeile &) { ++zeilen; });
        if (zeilen == 0)
            return fehler("the direct read returned no row");
        if (offeneDateien(pfad) == 0)
            return fehler("the open connection holds no descriptor on the file");
    }
    if (v->offen())
        return fehler("the connection is still open after the application object ended");
    if (offeneDateien(pfad) != 0)
        return fehler("the database file is still open after the application object ended");
    std::puts("PASS: the connection was closed with the application object");
    return 0;
}
