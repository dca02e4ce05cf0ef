/*
 * Provides the class-level objects that scripts call by member name, and the archive insert behind
 * one of their methods. KlassenObjektErzeugen checks that the connection is open and the class is
 * known, then creates a KlassenObjekt that holds the class list's spelling of the name. Aufruf
 * maps a member name to one of four methods. Each method first checks through erwarte that the
 * object belongs to the one class that offers it, and otherwise reports the member as unknown.
 * ArchivEintragen stores eight texts and a timestamp under a newly drawn number, retrying when
 * another insert has taken that number.
 */
#include "objectdb/KlassenObjekt.h"

#include "objectdb/DbError.h"
#include "objectdb/Klassen.h"
#include "objectdb/Objekt.h"
#include "objectdb/Verbindung.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QtDebug>

namespace objectdb {

namespace {

// Shares the connection with its creator; m_klasse is the class list's spelling, so a comparison
// in erwarte does not depend on how the caller wrote the name.
class KlassenObjekt : public DbClassObject
{
public:
    KlassenObjekt(std::shared_ptr<Verbindung> v, QString klasse)
        : m_v(std::move(v))
        , m_klasse(std::move(klasse))
    {}

    QString Xecute(const QString &befehl) override
    {
        // Only an object of class TL.Windows answers Xecute; on any other class it fails exactly
        // as an unknown member would.
        erwarte("TL.Windows", "Xecute");
        return ServerBefehl(*m_v, befehl);
    }

    QString dbGet(const QString &ausdruck) override
    {
        erwarte("GUI.db", "dbGet");
        return ServerAusdruck(*m_v, ausdruck);
    }

    void SetDokument(const QString &p1, const QString &p2, const QString &p3, const QString &p4, const QString &p5,
                     const QString &p6, const QString &p7, const QString &p8) override
    {
        erwarte("AR.Dokumente", "SetDokument");
        ArchivEintragen(*m_v, {p1, p2, p3, p4, p5, p6, p7, p8});
    }

    void SYS_Close() override {}

    // Names are trimmed and compared case-insensitively, so " xecute " reaches Xecute; missing
    // arguments reach the methods as null strings through ArgText.
    QVariant Aufruf(const QString &mitglied, const QVariantList &args) override
    {
        const QString m = mitglied.trimmed();
        const auto ist = [&m](const char *n) { return m.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (ist("Xecute"))
            return Xecute(ArgText(args, 0));
        if (ist("dbGet"))
            return dbGet(ArgText(args, 0));
        if (ist("SetDokument")) {
            SetDokument(ArgText(args, 0), ArgText(args, 1), ArgText(args, 2), ArgText(args, 3), ArgText(args, 4),
                        ArgText(args, 5), ArgText(args, 6), ArgText(args, 7));
            return {};
        }
        if (ist("SYS_Close")) {
            SYS_Close();
            return {};
        }
        // Throws for any name not matched above, so control never leaves the end of the method
        // without a value.
        UnbekanntesMitgliedWerfen(mitglied, m_klasse);
    }

private:
    void erwarte(const char *klasse, const char *methode) const
    {
        if (m_klasse.compare(QLatin1String(klasse), Qt::CaseInsensitive) != 0)
            UnbekanntesMitgliedWerfen(QLatin1String(methode), m_klasse);
    }

    std::shared_ptr<Verbindung> m_v;
    QString m_klasse;
};

} // namespace

DbClassObjectPtr KlassenObjektErzeugen(const std::shared_ptr<Verbindung> &v, const QString &klasse)
{
    v->pruefeOffen();
    const Klasse *k = KlasseFinden(klasse);
    if (!k)
        throw DbError(Fehlernummer::UnbekannteKlasse, QStringLiteral("Unbekannte Klasse \"%1\".").arg(klasse));
    // Stores k->name rather than the caller's text, so erwarte and error messages use the class
    // list's spelling.
    return std::make_shared<KlassenObjekt>(v, k->name);
}

void ArchivEintragen(Verbindung &v, const QStringList &texte)
{
    // Null texts become empty strings, so the eight p columns receive "" rather than SQL NULL.
    QVariantList werte;
    for (const QString &t : texte)
        werte << (t.isNull() ? QString(QLatin1String("")) : t);
    // The creation time is the tenth bound value, after p1 to p8, in ISO form with milliseconds.
    werte << QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    // Registrations from several workstations at once: the unique key
    // refuses a doubled number and the next one is tried, so none is lost.
    for (int versuch = 0;; ++versuch) {
        try {
            Transaktion t(v);
            const qint64 id = v.neueId(QStringLiteral("ar_dokumente"), 0);
            v.ausfuehren(QStringLiteral("INSERT INTO ar_dokumente (id, p1, p2, p3, p4, p5, p6, p7, p8, erstellt) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         QVariantList{id} + werte);
            t.bestaetigen();
            return;
        } catch (const DbError &e) {
            // Gives up after the attempt with versuch 20, which is 21 tries in all, and at once on
            // any error that is not a duplicate-key database error; the transaction t of that
            // attempt is left without bestaetigen.
            if (versuch >= 20 || e.Nummer() != Fehlernummer::Datenbankfehler || !v.letzterFehlerDoppelt())
                throw;
            qInfo().noquote()
                << QStringLiteral("ar_dokumente: Nummer schon vergeben, neuer Versuch (%1)").arg(e.Beschreibung());
        }
    }
}

} // namespace objectdb
