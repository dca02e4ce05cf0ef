#pragma once
// The rows of a table in a SQLite file, read through a connection of the
// test's own beside the program's, in id order.
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

namespace testsupport {

inline QList<QSqlRecord> tabellenZeilen(const QString &datenbank, const QString &tabelle)
{
    const QString name = QStringLiteral("testsupport_lesen");
    QList<QSqlRecord> l;
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(datenbank);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(tabelle));
        while (q.next()) {
            l << q.record();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return l;
}

} // namespace testsupport
