#pragma once
// A test's own demo world: the embedded demo database, a fax server spool
// with the test user, per-user settings in a temporary folder, and the
// log-in data of a demo user on the command line.

#include "TestUmgebung.h"

#include "FaxServerSimulator.h"
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "session/DBZugriff.h"
#include "session/Sitzung.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

struct DemoSitzung : TestUmgebung {
    QString datenbank;

    DemoSitzung()
    {
        qputenv("VELMARISK_FAXSPOOL", pfad(QStringLiteral("spool")).toUtf8());
        qputenv("TMPDIR", pfad(QStringLiteral("tmp")).toUtf8());
        QDir().mkpath(pfad(QStringLiteral("tmp")));
        datenbank = pfad(QStringLiteral("tolvar.sqlite"));
        objectdb::DemoDatenLaden(objectdb::VerbindungsText(datenbank, QStringLiteral("1972")));
        faxserver::ServerAnlegen(QStringLiteral("FAXSRV01"), {QStringLiteral("testnutzer")});
    }

    // "1 0 ABC Sand2003 <db> 1972 TOLVAR"
    QString Befehlszeile(const QString &code = QStringLiteral("ABC"),
                         const QString &pw = QStringLiteral("Sand2003")) const
    {
        return QStringLiteral("1 0 %1 %2 %3 1972 TOLVAR").arg(code, pw, datenbank);
    }

    // Changes an application parameter of the demo data behind the program's back.
    void ParameterSetzen(const QString &schluessel, const QString &wert, bool loeschen = false) const
    {
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("testparameter"));
            db.setDatabaseName(datenbank);
            db.open();
            QSqlQuery q(db);
            if (loeschen) {
                q.prepare(QStringLiteral("DELETE FROM tl_paranwpar WHERE gruppe = 'FTL' AND schluessel = ?"));
                q.addBindValue(schluessel);
            } else {
                q.prepare(
                    QStringLiteral("UPDATE tl_paranwpar SET parameter = ? WHERE gruppe = 'FTL' AND schluessel = ?"));
                q.addBindValue(wert);
                q.addBindValue(schluessel);
            }
            q.exec();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("testparameter"));
    }
};
