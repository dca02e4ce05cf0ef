/*
 * Implements stored objects whose properties map to the columns of one table. ObjektImpl keeps
 * each property value in m_werte at that property's index in the class list. It loads a row
 * through a per-class cached SELECT, and on sys_Save it writes the row back by UPDATE or INSERT,
 * retrying the INSERT when another writer took the number. ListeImpl reads the object's
 * ftl_vorlage_baustein links on first use and writes them back inside the owner's save
 * transaction. StreamImpl reads and writes the owner's binary slot. ObjektOeffnen, ObjekteOeffnen
 * and ObjektNeu check that the connection is open and the class allows the operation before
 * building objects.
 */
#include "objectdb/Objekt.h"

#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/Klassen.h"
#include "objectdb/Tolvar.h"
#include "objectdb/Verbindung.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

namespace objectdb {

// An index past the end of the list gives a null QString instead of throwing, so optional script
// arguments can be left off.
QString ArgText(const QVariantList &argumente, int n)
{
    return n < argumente.size() ? argumente.at(n).toString() : QString();
}

// The message reads "<was> hat kein Mitglied "<mitglied>"", with was usually a class name.
void UnbekanntesMitgliedWerfen(const QString &mitglied, const QString &was)
{
    throw DbError(Fehlernummer::UnbekanntesMitglied, QStringLiteral("%1 hat kein Mitglied \"%2\".").arg(was, mitglied));
}

namespace {

// Lists only properties that have a column, in class order; uebernehmen and the key-column offset
// in ObjekteOeffnen depend on this same order.
QString spaltenListe(const Klasse &k)
{
    QStringList s;
    for (const auto &e : k.eigenschaften)
        if (!e.spalte.isEmpty())
            s << e.spalte;
    return s.join(QLatin1String(", "));
}

// Gives one "column = ?" per key column in identifier order; keys {"kunde","nr"} give "kunde = ?
// AND nr = ?", bound with the values from schluesselWerte in the same order.
QString schluesselBedingung(const Klasse &k)
{
    QStringList s;
    for (const auto &c : k.schluessel)
        s << c + QLatin1String(" = ?");
    return s.join(QLatin1String(" AND "));
}

// The statement that loads one object of a class, built once per class.
QString ladeSql(const Klasse &k)
{
    // The cache is keyed by the Klasse's address, and the mutex protects the shared hash when
    // several threads load at once.
    static QMutex sperre;
    static QHash<const Klasse *, QString> sql;
    QMutexLocker l(&sperre);
    auto it = sql.find(&k);
    if (it == sql.end()) // fixed table and column names from the class list; values bound
        it = sql.insert(
            &k, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(spaltenListe(k), k.tabelle, schluesselBedingung(k)));
    return it.value();
}

// Splits an identifier into its key values; false when it cannot name a record.
bool schluesselWerte(const Klasse &k, const QString &id, QVariantList &werte)
{
    werte.clear();
    // Correspondence identifiers are a single positive whole number: " 42 " gives 42, while "0",
    // "-3" and "abc" give false.
    if (k.korrespondenz) {
        bool ok = false;
        const qint64 n = id.trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            return false;
        werte << n;
        return true;
    }
    // Other identifiers have one "||"-separated part per key column; "123||7" suits keys
    // {"kunde","nr"}, and "123" alone gives false.
    const QStringList teile = id.split(QStringLiteral("||"));
    if (teile.size() != k.schluessel.size())
        return false;
    for (int i = 0; i < teile.size(); ++i) {
        QString t = teile.at(i);
        // Building sites are keyed by the customer account as a whole number.
        if (k.schluessel.at(i) == QLatin1String("kunde")) {
            static const QRegularExpression ziffern(QStringLiteral("^0*(\\d+)$"));
            const auto m = ziffern.match(t);
            if (m.hasMatch())
                t = QString::number(m.captured(1).toLongLong());
        }
        werte << t;
    }
    return true;
}

class ObjektImpl;

// Keeps the link rows of one object in a QMap, so they come out in ascending position order; it
// holds a reference to its owner and exists only as the owner's member.
class ListeImpl : public DbList
{
public:
    ListeImpl(ObjektImpl &o)
        : m_o(o)
    {}
    void Clear() override;
    void SetAt(const DbObjectPtr &obj, int pos) override;
    DbObjectPtr GetNext(QString &key) override;
    int Count() const override;

    void laden();
    void speichern(qint64 id);

    QMap<int, qint64> eintraege; // position -> module identifier
    // Once true, laden reads nothing further and every save of the owner rewrites the stored links
    // from eintraege.
    bool geladen = false;

private:
    ObjektImpl &m_o;
};

// Holds only its owner and an index into the owner's values; the bytes themselves live in the
// owner's m_werte.
class StreamImpl : public DbStream
{
public:
    StreamImpl(ObjektImpl &o, int index)
        : m_o(o)
        , m_index(index)
    {}
    void FileRead(const QString &pfad) override;
    QByteArray Inhalt() const override;

private:
    ObjektImpl &m_o;
    int m_index;
};

class ObjektImpl : public DbObject
{
public:
    // Starting values are 0 for Zahl, an empty byte array for Stream, and "" for every other kind,
    // list and password slots included; m_liste keeps only the reference to *this.
    ObjektImpl(std::shared_ptr<Verbindung> v, const objectdb::Klasse &k)
        : m_v(std::move(v))
        , m_k(k)
        , m_werte(k.eigenschaften.size())
        , m_liste(*this)
    {
        for (int i = 0; i < k.eigenschaften.size(); ++i) {
            const Art a = k.eigenschaften.at(i).art;
            m_werte[i] = a == Art::Zahl ? QVariant(0)
                : a == Art::Stream      ? QVariant(QByteArray())
                                        : QVariant(QStringLiteral(""));
            // Stream() hands out this object, which points at the slot of the Stream property.
            if (a == Art::Stream)
                m_stream = std::make_unique<StreamImpl>(*this, i);
        }
    }

    // An identifier that cannot name a record and an identifier with no row both end in
    // NichtGefunden.
    void laden(const QString &id)
    {
        QVariantList schluessel;
        if (!schluesselWerte(m_k, id, schluessel))
            nichtGefunden(id);
        bool gefunden = false;
        m_v->lesen(ladeSql(m_k), schluessel, [&](const LeseZeile &z) {
            // Only the first row is taken; any further rows matching the key are ignored.
            if (!gefunden)
                uebernehmen(z);
            gefunden = true;
        });
        if (!gefunden)
            nichtGefunden(id);
        geladen(id, schluessel);
    }

    // The property values from a row of the class's column list.
    void uebernehmen(const LeseZeile &z)
    {
        // spalte counts only properties with a column, matching spaltenListe, so s is the
        // property's position in the SELECT list.
        int spalte = 0;
        for (int i = 0; i < m_k.eigenschaften.size(); ++i) {
            const Eigenschaft &e = m_k.eigenschaften.at(i);
            if (e.spalte.isEmpty())
                continue;
            const int s = spalte++;
            if (e.art == Art::Zahl) {
                m_werte[i] = QVariant(z.wert(s).toInt());
            } else if (e.art == Art::Stream) {
                m_werte[i] = QVariant(z.wert(s).toByteArray());
            } else {
                const QString t = z.text(s);
                // A NULL text column becomes "", which is the same value a new object starts with.
                m_werte[i] = QVariant(t.isNull() ? QStringLiteral("") : t);
            }
        }
    }

    void geladen(const QString &id, const QVariantList &schluessel)
    {
        m_schluessel = schluessel;
        // Correspondence identifiers are kept in normalised form, so loading " 0042 " gives sys_Id
        // "42"; other identifiers are kept as the caller wrote them.
        m_id = m_k.korrespondenz ? QString::number(schluessel.first().toLongLong()) : id;
    }

    QVariant Get(const QString &name) const override
    {
        const int i = indexOder(name);
        const Eigenschaft &e = m_k.eigenschaften.at(i);
        if (e.art == Art::Liste)
            throw DbError(Fehlernummer::FalscheArgumente,
                          QStringLiteral("\"%1\" ist eine Listeneigenschaft.").arg(e.name));
        return m_werte.at(i);
    }

    void Set(const QString &name, const QVariant &wert) override
    {
        const int i = indexOder(name);
        // indexOder runs first, so an unknown name is reported before the read-only refusal.
        if (!m_k.korrespondenz)
            throw DbError(Fehlernummer::NurLesen, QStringLiteral("%1 kann nur gelesen werden.").arg(m_k.name));
        const Eigenschaft &e = m_k.eigenschaften.at(i);
        switch (e.art) {
        case Art::Zahl: {
            bool ok = false;
            // Blank or whitespace-only input stores 0 and "12" stores 12; any other input that
            // toInt does not accept throws.
            const int n = wert.toString().trimmed().isEmpty() ? 0 : wert.toInt(&ok);
            if (!ok && !wert.toString().trimmed().isEmpty())
                throw DbError(Fehlernummer::FalscheArgumente,
                              QStringLiteral("\"%1\" ist keine ganze Zahl.").arg(wert.toString()));
            m_werte[i] = n;
            break;
        }
        case Art::Stream:
            m_werte[i] = wert.toByteArray();
            break;
        case Art::Liste:
            throw DbError(Fehlernummer::FalscheArgumente,
                          QStringLiteral("\"%1\" ist eine Listeneigenschaft.").arg(e.name));
        default:
            // Text, Tolvar and Passwort values are stored as their string form, with null turned
            // into "".
            m_werte[i] = wert.isNull() ? QStringLiteral("") : wert.toString();
        }
    }

    QString LogicalToODBC(const QString &name, const QVariant &wert) const override
    {
        // Only checks that the property exists; the conversion applies to the value passed in, not
        // to the stored one.
        indexOder(name);
        const QString t = wert.toString();
        return m_k.korrespondenz ? t : tolvar::Anzeigeform(t);
    }

    // Builds the column list in class order; a null stream is bound as an empty, non-null byte
    // array.
    void sys_Save() override
    {
        m_v->pruefeOffen();
        if (!m_k.korrespondenz)
            throw DbError(Fehlernummer::NurLesen, QStringLiteral("%1 kann nur gelesen werden.").arg(m_k.name));
        QStringList spalten;
        QVariantList werte;
        for (int i = 0; i < m_k.eigenschaften.size(); ++i) {
            const Eigenschaft &e = m_k.eigenschaften.at(i);
            if (e.spalte.isEmpty())
                continue;
            spalten << e.spalte;
            werte << (e.art == Art::Stream && m_werte.at(i).toByteArray().isNull() ? QVariant(QByteArray(""))
                                                                                   : m_werte.at(i));
        }
        // An empty m_id means the object was neither loaded nor inserted yet; einfuegen sets m_id,
        // so a second save of the same object updates.
        if (!m_id.isEmpty())
            aktualisieren(spalten, werte);
        else
            einfuegen(spalten, werte);
    }

    void SYS_Close() override {}

    // Deletes the record named by id, not this object's own record, and also removes link rows on
    // either side of the template/module list in the same transaction.
    void sys_DeleteId(const QString &id) override
    {
        m_v->pruefeOffen();
        if (!m_k.korrespondenz)
            throw DbError(Fehlernummer::NurLesen, QStringLiteral("%1 kann nur gelesen werden.").arg(m_k.name));
        QVariantList schluessel;
        if (!schluesselWerte(m_k, id, schluessel))
            nichtGefunden(id);
        Transaktion t(*m_v);
        QSqlQuery &q = m_v->ausfuehren(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_k.tabelle), schluessel);
        // When no row was deleted, the method throws before bestaetigen, so the transaction is not
        // confirmed.
        if (q.numRowsAffected() < 1)
            nichtGefunden(id);
        if (m_k.tabelle == QLatin1String("ftl_vorlage"))
            m_v->ausfuehren(QStringLiteral("DELETE FROM ftl_vorlage_baustein WHERE vorlage_id = ?"), schluessel);
        else if (m_k.tabelle == QLatin1String("ftl_bausteine"))
            m_v->ausfuehren(QStringLiteral("DELETE FROM ftl_vorlage_baustein WHERE baustein_id = ?"), schluessel);
        t.bestaetigen();
    }

    QString sys_Id() const override { return m_id; }

    DbList &Liste(const QString &name) override
    {
        const int i = indexOder(name);
        if (m_k.eigenschaften.at(i).art != Art::Liste)
            throw DbError(Fehlernummer::FalscheArgumente,
                          QStringLiteral("\"%1\" ist keine Listeneigenschaft.").arg(m_k.eigenschaften.at(i).name));
        // Only the first call reads the links; later calls return the same entries, including
        // unsaved changes.
        m_liste.laden();
        return m_liste;
    }

    DbStream &Stream(const QString &name) override
    {
        const int i = indexOder(name);
        if (m_k.eigenschaften.at(i).art != Art::Stream)
            throw DbError(Fehlernummer::FalscheArgumente,
                          QStringLiteral("\"%1\" ist keine Stream-Eigenschaft.").arg(m_k.eigenschaften.at(i).name));
        return *m_stream;
    }

    bool PasswortPruefen(const QString &eingabe) const override
    {
        // Objects without a PASSWORT property of kind Passwort answer as if the method did not
        // exist.
        const int i = m_k.index(QStringLiteral("PASSWORT"));
        if (i < 0 || m_k.eigenschaften.at(i).art != Art::Passwort)
            UnbekanntesMitgliedWerfen(QStringLiteral("PasswortPruefen"), m_k.name);
        return PasswortPasst(m_werte.at(i).toString(), eingabe);
    }

    // Fixed names are checked first, then the …LogicalToODBC and …LogicalToDisplay suffixes, then
    // property names; a property named like a fixed method cannot be reached here.
    QVariant Aufruf(const QString &mitglied, const QVariantList &args) override
    {
        const QString m = mitglied.trimmed();
        const auto ist = [&m](const char *n) { return m.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (ist("sys_Save")) {
            sys_Save();
            return {};
        }
        if (ist("SYS_Close")) {
            SYS_Close();
            return {};
        }
        if (ist("sys_DeleteId")) {
            sys_DeleteId(ArgText(args, 0));
            return {};
        }
        if (ist("sys_Id"))
            return sys_Id();
        if (ist("PasswortPruefen"))
            return PasswortPruefen(ArgText(args, 0));
        for (const char *endung : {"LogicalToODBC", "LogicalToDisplay"}) {
            const QLatin1String e(endung);
            // "NameLogicalToDisplay" calls LogicalToODBC("Name", first argument); the length test
            // rejects a bare suffix with nothing before it.
            if (m.endsWith(e, Qt::CaseInsensitive) && m.size() > e.size())
                return LogicalToODBC(m.left(m.size() - e.size()), args.value(0));
        }
        // A property name without arguments reads the value; with arguments it sets the value from
        // the first one.
        if (m_k.index(m) >= 0) {
            if (args.isEmpty())
                return Get(m);
            Set(m, args.first());
            return {};
        }
        UnbekanntesMitgliedWerfen(mitglied, m_k.name);
    }

    QString Klasse() const override { return m_k.name; }

    Verbindung &verbindung() { return *m_v; }
    const std::shared_ptr<Verbindung> &verbindungPtr() const { return m_v; }
    const objectdb::Klasse &klasse() const { return m_k; }
    QVariantList &werte() { return m_werte; }

private:
    int indexOder(const QString &name) const
    {
        const int i = m_k.index(name.trimmed());
        if (i < 0)
            UnbekanntesMitgliedWerfen(name, m_k.name);
        return i;
    }

    [[noreturn]] void nichtGefunden(const QString &id) const
    {
        throw DbError(Fehlernummer::NichtGefunden,
                      QStringLiteral("%1: kein Eintrag mit der ID \"%2\".").arg(m_k.name, id));
    }

    // werte is taken by copy so the id can be appended as the last bound value, for the WHERE
    // clause.
    void aktualisieren(const QStringList &spalten, QVariantList werte)
    {
        QStringList zuweisung;
        for (const auto &s : spalten)
            zuweisung << s + QLatin1String(" = ?");
        werte << m_id.toLongLong();
        Transaktion t(*m_v);
        QSqlQuery &q = m_v->ausfuehren(
            QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(m_k.tabelle, zuweisung.join(QLatin1String(", "))),
            werte);
        // Saving after the record was deleted must not bring it back silently.
        if (q.numRowsAffected() < 1)
            throw DbError(Fehlernummer::NichtGefunden,
                          QStringLiteral("Der Eintrag %1 wurde gelöscht und kann nicht gesichert werden.").arg(m_id));
        // The links are rewritten only if the list was read or changed, and within the same
        // transaction as the row.
        if (m_liste.geladen)
            m_liste.speichern(m_id.toLongLong());
        t.bestaetigen();
    }

    void einfuegen(const QStringList &spalten, const QVariantList &werte)
    {
        // There is one placeholder more than there are columns, for the id; three columns give "?,
        // ?, ?, ?".
        const QString platz = QStringList(spalten.size() + 1, QStringLiteral("?")).join(QLatin1String(", "));
        const QString sql = QStringLiteral("INSERT INTO %1 (id, %2) VALUES (%3)")
                                .arg(m_k.tabelle, spalten.join(QLatin1String(", ")), platz);
        // Another workstation may take the same number between our look-up and
        // the insert; the unique key refuses it and we try the next one.
        for (int versuch = 0;; ++versuch) {
            try {
                Transaktion t(*m_v);
                // A new number is drawn on every attempt, so a retry does not reuse the refused
                // one.
                const qint64 id = m_v->neueId(m_k.tabelle, m_k.idGrenze);
                m_v->ausfuehren(sql, QVariantList{id} + werte);
                if (m_liste.geladen)
                    m_liste.speichern(id);
                t.bestaetigen();
                // m_id is set only after bestaetigen, so an attempt that fails leaves the object
                // still unsaved.
                m_id = QString::number(id);
                return;
            } catch (const DbError &e) {
                if (versuch >= 20 || e.Nummer() != Fehlernummer::Datenbankfehler || !m_v->letzterFehlerDoppelt())
                    throw;
                qInfo().noquote() << QStringLiteral("%1: Nummer schon vergeben, neuer Versuch (%2)")
                                         .arg(m_k.tabelle, e.Beschreibung());
            }
        }
    }

    std::shared_ptr<Verbindung> m_v;
    const objectdb::Klasse &m_k;
    QVariantList m_werte;
    QVariantList m_schluessel;
    QString m_id;
    ListeImpl m_liste;
    std::unique_ptr<StreamImpl> m_stream;
};

// An unsaved object gets an empty list; the join leaves out links whose module row no longer
// exists.
void ListeImpl::laden()
{
    if (geladen)
        return;
    eintraege.clear();
    if (!m_o.sys_Id().isEmpty()) {
        QSqlQuery &q = m_o.verbindung().ausfuehren(
            QStringLiteral("SELECT l.pos, l.baustein_id FROM ftl_vorlage_baustein l "
                           "JOIN ftl_bausteine b ON b.id = l.baustein_id WHERE l.vorlage_id = ? ORDER BY l.pos"),
            {m_o.sys_Id().toLongLong()});
        while (q.next())
            eintraege.insert(q.value(0).toInt(), q.value(1).toLongLong());
        q.finish();
    }
    geladen = true;
}

// Deletes and reinserts every link; both callers have already opened the transaction this runs in.
void ListeImpl::speichern(qint64 id)
{
    Verbindung &v = m_o.verbindung();
    v.ausfuehren(QStringLiteral("DELETE FROM ftl_vorlage_baustein WHERE vorlage_id = ?"), {id});
    for (auto it = eintraege.cbegin(); it != eintraege.cend(); ++it)
        v.ausfuehren(QStringLiteral("INSERT INTO ftl_vorlage_baustein (vorlage_id, pos, baustein_id) VALUES (?, ?, ?)"),
                     {id, it.key(), it.value()});
}

void ListeImpl::Clear()
{
    // Loading first marks the list as read, so the next save stores the empty list and removes the
    // stored links.
    laden();
    eintraege.clear();
}

// An entry at an occupied position replaces it; the class test compares the exact spelling
// "FTL.Bausteine".
void ListeImpl::SetAt(const DbObjectPtr &obj, int pos)
{
    laden();
    if (!obj || obj->Klasse() != QLatin1String("FTL.Bausteine"))
        throw DbError(Fehlernummer::FalscheArgumente,
                      QStringLiteral("Die Liste nimmt nur Textbausteine (FTL.Bausteine) auf."));
    if (pos < 0)
        throw DbError(Fehlernummer::FalscheArgumente, QStringLiteral("Ungültige Listenposition %1.").arg(pos));
    if (obj->sys_Id().isEmpty())
        throw DbError(Fehlernummer::FalscheArgumente,
                      QStringLiteral("Der Textbaustein ist noch nicht gesichert und hat keine ID."));
    eintraege.insert(pos, obj->sys_Id().toLongLong());
}

// key works as a cursor: with entries {0:17, 5:9}, "" returns 17 and sets key to "1"; "1" returns
// 9 and sets "6"; "6" clears key and returns nullptr.
DbObjectPtr ListeImpl::GetNext(QString &key)
{
    laden();
    int ab = 0; // first position to look at
    if (!key.isEmpty()) {
        bool ok = false;
        ab = key.toInt(&ok); // key = position + 1
        if (!ok || ab < 1)
            throw DbError(Fehlernummer::FalscheArgumente,
                          QStringLiteral("Ungültiger Listenschlüssel \"%1\".").arg(key));
    }
    const Klasse *bs = KlasseFinden(QStringLiteral("FTL.Bausteine"));
    for (auto it = eintraege.lowerBound(ab); it != eintraege.cend(); ++it) {
        try {
            DbObjectPtr o = ObjektOeffnen(m_o.verbindungPtr(), *bs, QString::number(it.value()));
            key = QString::number(it.key() + 1);
            return o;
        } catch (const DbError &e) {
            // A module deleted since the list was read is left out.
            if (e.Nummer() != Fehlernummer::NichtGefunden)
                throw;
            qInfo().noquote() << QStringLiteral("Baustein %1 übergangen: %2").arg(it.value()).arg(e.Beschreibung());
        }
    }
    key.clear();
    return nullptr;
}

// Counts the entries read or set, so it can exceed what GetNext returns when a module was deleted
// after the list was read.
int ListeImpl::Count() const { return eintraege.size(); }

void StreamImpl::FileRead(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(Fehlernummer::DateiFehler,
                      QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(pfad, f.errorString()));
    // The file replaces the whole value in memory; the database changes only on the owner's next
    // sys_Save.
    m_o.werte()[m_index] = f.readAll();
}

QByteArray StreamImpl::Inhalt() const { return m_o.werte().at(m_index).toByteArray(); }

} // namespace

DbObjectPtr ObjektOeffnen(const std::shared_ptr<Verbindung> &v, const Klasse &k, const QString &id)
{
    v->pruefeOffen();
    if (!k.speicherbar())
        throw DbError(Fehlernummer::NichtErlaubt,
                      QStringLiteral("Die Klasse %1 hat keine gespeicherten Objekte.").arg(k.name));
    // laden throws NichtGefunden before the object is returned, so callers never see a half-loaded
    // object.
    auto o = std::make_shared<ObjektImpl>(v, k);
    o->laden(id);
    return o;
}

QHash<QString, DbObjectPtr> ObjekteOeffnen(const std::shared_ptr<Verbindung> &v, const Klasse &k,
                                           const QStringList &ids)
{
    v->pruefeOffen();
    if (!k.speicherbar())
        throw DbError(Fehlernummer::NichtErlaubt,
                      QStringLiteral("Die Klasse %1 hat keine gespeicherten Objekte.").arg(k.name));
    // The key values of each identifier, joined, find the row again.
    QHash<QString, std::pair<QString, QVariantList>> gesucht; // key text -> identifier, key values
    // Identifiers that cannot name a record are skipped; two identifiers with the same key text,
    // such as "007||x" and "7||x", keep only the later one.
    for (const QString &id : ids) {
        QVariantList werte;
        if (!schluesselWerte(k, id, werte))
            continue;
        QStringList text;
        for (const QVariant &w : std::as_const(werte))
            text << w.toString();
        gesucht.insert(text.join(QStringLiteral("||")), {id, werte});
    }
    QHash<QString, DbObjectPtr> ergebnis;
    if (gesucht.isEmpty())
        return ergebnis;
    // Identifiers that differ only in their last key go into one statement
    // each: the leading keys equal, the last one IN a list (one index range
    // per value in SQLite and PostgreSQL, and cheap to plan). The list has a
    // fixed length, the last value repeated, so that the prepared statement
    // is used again.
    constexpr int kJeAnweisung = 64;
    // vorn is the number of leading keys; correspondence classes have only {"id"}, so vorn is 0
    // and every identifier falls into one group.
    const qsizetype vorn = k.schluessel.size() - 1;
    QStringList bedingung;
    for (qsizetype i = 0; i < vorn; ++i)
        bedingung << k.schluessel.at(i) + QLatin1String(" = ?");
    // Keys {"kunde","nr"} give "kunde = ? AND nr IN (?, …, ?)" with 64 placeholders.
    bedingung << k.schluessel.last() + QLatin1String(" IN (")
            + QStringList(kJeAnweisung, QStringLiteral("?")).join(QLatin1String(", ")) + QLatin1Char(')');
    // The key columns come after the property columns, so a result row carries its own identifier.
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                            .arg(spaltenListe(k), k.schluessel.join(QLatin1String(", ")), k.tabelle,
                                 bedingung.join(QLatin1String(" AND ")));
    // spalten is the number of property columns, which is the index of the first key column in
    // each row.
    int spalten = 0;
    for (const auto &e : k.eigenschaften)
        spalten += e.spalte.isEmpty() ? 0 : 1;
    QMap<QString, std::pair<QVariantList, QVariantList>> gruppen; // leading keys -> them, last keys
    for (const auto &[id, werte] : std::as_const(gesucht)) {
        Q_UNUSED(id);
        const QVariantList kopf = werte.mid(0, vorn);
        QStringList text;
        for (const QVariant &w : kopf)
            text << w.toString();
        auto &g = gruppen[text.join(QStringLiteral("||"))];
        g.first = kopf;
        g.second << werte.last();
    }
    for (const auto &[kopf, letzte] : std::as_const(gruppen)) {
        // The values go in chunks of 64, and a short chunk is filled by repeating its last value:
        // 70 values give 0–63, then 64–69 followed by 58 copies of value 69.
        for (qsizetype von = 0; von < letzte.size(); von += kJeAnweisung) {
            QVariantList werte = kopf;
            for (int i = 0; i < kJeAnweisung; ++i)
                werte << letzte.at(std::min(von + i, letzte.size() - 1));
            v->lesen(sql, werte, [&](const LeseZeile &z) {
                QStringList text;
                for (int i = 0; i < k.schluessel.size(); ++i)
                    text << z.text(spalten + i);
                // A row is matched only when its key texts, joined with "||", equal the text built
                // from the identifier; a second row for an identifier already found is ignored.
                const auto it = gesucht.constFind(text.join(QStringLiteral("||")));
                if (it == gesucht.constEnd() || ergebnis.contains(it->first))
                    return;
                auto o = std::make_shared<ObjektImpl>(v, k);
                o->uebernehmen(z);
                o->geladen(it->first, it->second);
                ergebnis.insert(it->first, o);
            });
        }
    }
    return ergebnis;
}

// The new object has an empty m_id, so its first sys_Save inserts it.
DbObjectPtr ObjektNeu(const std::shared_ptr<Verbindung> &v, const Klasse &k)
{
    v->pruefeOffen();
    if (!k.korrespondenz)
        throw DbError(Fehlernummer::NichtErlaubt,
                      QStringLiteral("Von der Klasse %1 können keine Objekte angelegt werden.").arg(k.name));
    return std::make_shared<ObjektImpl>(v, k);
}

} // namespace objectdb
