// Schema creation and upgrade from the SQL files in schema/ (compiled in).
#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/Verbindung.h"
#include "objectdb/WerkzeugVerbindung.h"
#include "runtime/Pfade.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace objectdb {

namespace {
// One file per version, applied in order.
const char *const kSchemaDateien[] = {":/objectdb/schema/001_grundschema.sql", ":/objectdb/schema/002_suchindizes.sql"};

// Splits a schema file into statements. Only a line holding nothing but ";" ends a statement, so
// semicolons inside a line never split one. Lines starting with "--" are dropped, and blank
// statements are skipped.
QStringList anweisungen(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(Fehlernummer::SchemaFehler, QStringLiteral("Schemadatei %1 fehlt.").arg(datei));
    QStringList r;
    QString aktuell;
    for (const QString &zeile : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (zeile.trimmed() == QLatin1String(";")) {
            if (!aktuell.trimmed().isEmpty())
                r << aktuell;
            aktuell.clear();
        } else if (!zeile.trimmed().startsWith(QLatin1String("--"))) {
            aktuell += zeile + QLatin1Char('\n');
        }
    }
    // Text after the last ";" line still counts as a statement.
    if (!aktuell.trimmed().isEmpty())
        r << aktuell;
    return r;
}

} // namespace

QString StandardDatenbank()
{
    return runtime::PfadVerbinden(runtime::DatenVerzeichnis(), QStringLiteral("tolvar.sqlite"));
}

QString VerbindungsText(const QString &server, const QString &port)
{
    return QStringLiteral("cn_iptcp:") + server + QLatin1Char('[') + port + QStringLiteral("]:TOLVAR");
}

// The target version is the number of schema files: file N brings the database to version N.
int SchemaVersionSoll() { return int(std::size(kSchemaDateien)); }

std::shared_ptr<Verbindung> WerkzeugVerbinden(const QString &connectString, bool anlegen)
{
    Ziel ziel;
    QString fehler;
    if (!ZielLesen(connectString, ziel, fehler))
        throw DbError(Fehlernummer::KeineVerbindung, fehler);
    auto v = std::make_shared<Verbindung>(ziel);
    fehler = v->oeffnen(anlegen);
    // An open error that mentions "Schemaversion" is reported as a schema fault; any other is
    // reported as a missing connection.
    if (!fehler.isEmpty())
        throw DbError(fehler.contains(QLatin1String("Schemaversion")) ? Fehlernummer::SchemaFehler
                                                                      : Fehlernummer::KeineVerbindung,
                      fehler);
    return v;
}

int SchemaAktualisieren(const QString &connectString)
{
    // With anlegen set, opening skips the version check, so an empty or new database can be
    // upgraded from version 0.
    auto v = WerkzeugVerbinden(connectString, true);
    const int vorher = v->schemaVersion();
    if (vorher > SchemaVersionSoll())
        throw DbError(Fehlernummer::SchemaFehler,
                      QStringLiteral("Die Datenbank hat die neuere Schemaversion %1; dieses Programm kennt %2.")
                          .arg(vorher)
                          .arg(SchemaVersionSoll()));
    // Each missing version is applied in its own transaction. Example: at 0 both files run, giving
    // 1 and then 2; at 2 nothing runs and 2 is returned.
    for (int version = vorher + 1; version <= SchemaVersionSoll(); ++version) {
        Transaktion t(*v);
        for (const QString &a : anweisungen(QString::fromLatin1(kSchemaDateien[version - 1])))
            v->direkt(a);
        // Version 1 creates schema_version, so the old row is cleared only from version 2 on,
        // which keeps a single row.
        if (version > 1)
            v->direkt(QStringLiteral("DELETE FROM schema_version"));
        v->ausfuehren(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {version});
        // If a statement throws, Transaktion's destructor rolls back, and the database stays at
        // the last completed version.
        t.bestaetigen();
    }
    return vorher;
}

} // namespace objectdb
