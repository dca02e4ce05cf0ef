// Result sets of the class queries (internal).
#include "objectdb/ErgebnisMenge.h"

#include "objectdb/Abfragen.h"
#include "objectdb/DbError.h"
#include "objectdb/Objekt.h"
#include "objectdb/Verbindung.h"

#include <algorithm>
#include <array>

namespace objectdb {

namespace {

// Nine parameters, P1 to P9: Execute always builds nine texts, and SetParam rejects any number
// outside 1..9.
constexpr int kParameter = 9;
// Rows per chunk of a keyset-paged query: a look-up page of 100 and its
// look-ahead row come with the first chunk.
constexpr int kErsterAbschnitt = 128;
// Later chunks are at least this size and grow by the query's wachstum factor. With wachstum 2 and
// no limit, the chunks ask for 128, 256, 512 rows, and so on.
constexpr int kAbschnitt = 128;

// Rows are read past QtSql (Verbindung::lesen): a keyset-paged query by
// chunks, any other query (the code tables, the account search with its
// own limit of 500) whole at Execute, in one statement that leaves nothing
// open on the connection.
class ErgebnisMenge : public DbResultSet
{
public:
    // m_a is kept as a reference, so the query definition must outlive this result set.
    // SchluesselVon decides the reading mode: with a key, rows come in chunks; with nullptr,
    // Execute reads everything.
    ErgebnisMenge(std::shared_ptr<Verbindung> v, const AbfrageDef &a)
        : m_v(std::move(v))
        , m_a(a)
        , m_schluessel(SchluesselVon(a))
    {}

    void Execute(const QVariantList &parameter) override
    {
        // Closing first drops any buffered rows of an earlier run, so they can never mix with the
        // new ones.
        Close();
        QStringList p;
        for (int i = 0; i < kParameter; ++i) {
            // A value in the list wins over SetParam for its position, even when that value is
            // null; null becomes "". For example, Execute({"A"}) after SetParam(3, "X") builds
            // "A", "", "X", followed by six "".
            const QVariant w = i < parameter.size() ? parameter.at(i) : m_gesetzt[i];
            p << (w.isNull() ? QString() : w.toString());
        }
        const SqlText s = m_a.bauen(p);
        m_laeuft = true;
        m_nach.clear();
        m_gelesen = 0;
        m_treffer = -1;
        // Paged query: only the base statement is kept. The first Next reads the first chunk, and
        // nothing is read here.
        if (m_schluessel) {
            m_basis = s;
            m_letzterAbschnitt = false;
            return;
        }
        // Every row is buffered now, so the hit count is simply the buffer size and Trefferzahl
        // needs no statement.
        m_letzterAbschnitt = true;
        m_v->lesen(s.sql, s.werte, [this](const LeseZeile &z) { m_puffer << zeileLesen(z); });
        m_treffer = int(m_puffer.size());
    }

    int Trefferzahl() override
    {
        // The count runs at most once per Execute, and m_treffer caches it. It returns 0 before
        // any Execute because m_basis.sql is still empty. If the count statement yields no row,
        // m_treffer stays -1, 0 is returned, and the next call counts again.
        if (m_treffer < 0 && m_schluessel && !m_basis.sql.isEmpty()) {
            const SqlText t = Zaehlung(m_basis, m_schluessel->hoechstens);
            m_v->lesen(t.sql, t.werte, [this](const LeseZeile &z) { m_treffer = int(z.wert(0).toLongLong()); });
        }
        return std::max(m_treffer, 0);
    }

    void SetParam(int n, const QVariant &wert) override
    {
        if (n < 1 || n > kParameter)
            throw DbError(Fehlernummer::FalscheArgumente, QStringLiteral("Ungültige Parameternummer %1.").arg(n));
        // Values set here survive Execute and Close and are reused by every later Execute until
        // they are overwritten.
        m_gesetzt[n - 1] = wert;
    }

    bool Next() override
    {
        // The current row is cleared first, so after Next returns false, GetData throws "Keine
        // aktuelle Zeile."
        m_zeile.clear();
        if (!m_laeuft)
            return false;
        // A new chunk is read only when the buffer is empty. Because the query is then closed once
        // no row is left, every further Next returns false through m_laeuft.
        if (m_puffer.isEmpty() && !m_letzterAbschnitt)
            abschnittLesen();
        if (m_puffer.isEmpty()) {
            Close();
            return false;
        }
        m_zeile = m_puffer.takeFirst();
        return true;
    }

    QVariant GetData(int spalte) const override
    {
        if (m_zeile.isEmpty())
            throw DbError(Fehlernummer::FalscheArgumente, QStringLiteral("Keine aktuelle Zeile."));
        if (spalte < 1 || spalte > m_zeile.size())
            throw DbError(Fehlernummer::FalscheArgumente, QStringLiteral("Ungültige Spaltennummer %1.").arg(spalte));
        // Row values are the texts stored by zeileLesen, after any post-processing.
        return m_zeile.at(spalte - 1);
    }

    // These come from the definition alone and work before Execute.
    int GetColumnCount() const override { return int(m_a.spalten.size()); }
    QString GetColumnName(int n) const override { return nummer(m_a.spalten, n, "Spaltennummer"); }
    int GetParamCount() const override { return int(m_a.parameter.size()); }
    QString GetParamName(int n) const override { return nummer(m_a.parameter, n, "Parameternummer"); }
    int ContainsID() const override { return m_a.idSpalte; }

    void Close() override
    {
        // m_basis and m_treffer are kept, so Trefferzahl still answers after the rows are
        // exhausted.
        m_laeuft = false;
        m_zeile.clear();
        m_puffer.clear();
    }
    void SYS_Close() override { Close(); }

    QVariant Aufruf(const QString &mitglied, const QVariantList &args) override
    {
        // Names are trimmed and compared case-insensitively. A missing argument turns into 0
        // through toInt, and the numbered getters reject 0.
        const QString m = mitglied.trimmed();
        const auto ist = [&m](const char *n) { return m.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (ist("Execute")) {
            Execute(args);
            return {};
        }
        if (ist("SetParam")) {
            SetParam(args.value(0).toInt(), args.value(1));
            return {};
        }
        if (ist("Next"))
            return Next();
        if (ist("GetData"))
            return GetData(args.value(0).toInt());
        if (ist("GetColumnCount"))
            return GetColumnCount();
        if (ist("GetColumnName"))
            return GetColumnName(args.value(0).toInt());
        if (ist("GetParamCount"))
            return GetParamCount();
        if (ist("GetParamName"))
            return GetParamName(args.value(0).toInt());
        if (ist("ContainsID"))
            return ContainsID();
        if (ist("Close") || ist("SYS_Close")) {
            Close();
            return {};
        }
        UnbekanntesMitgliedWerfen(mitglied, QStringLiteral("Die Abfrage %1").arg(m_a.name));
    }

private:
    // The next chunk of a keyset-paged query, after the last key read.
    void abschnittLesen()
    {
        m_v->pruefeOffen();
        // The first chunk uses the query's own size when it has one, otherwise 128. The first
        // chunk is recognised by m_nach being empty.
        const int erster = m_schluessel->ersterAbschnitt > 0 ? m_schluessel->ersterAbschnitt : kErsterAbschnitt;
        int anzahl = m_nach.isEmpty() ? erster : std::max(kAbschnitt, m_abschnitt * m_schluessel->wachstum);
        // The query's limit caps each chunk. With hoechstens 300 and wachstum 2, the chunks are
        // 128, then min(256, 300 - 128) = 172, and then m_gelesen is 300, which ends the reading.
        if (m_schluessel->hoechstens > 0)
            anzahl = std::min(anzahl, m_schluessel->hoechstens - m_gelesen);
        if (anzahl <= 0) {
            m_letzterAbschnitt = true;
            return;
        }
        m_abschnitt = anzahl;
        // Abschnitt continues after the key in m_nach. Its rows carry the key columns after the
        // query's own columns, which is why they are read from index spalten + k.
        const SqlText t = Abschnitt(*m_schluessel, int(m_a.spalten.size()), m_basis, m_nach, anzahl);
        const int spalten = int(m_a.spalten.size());
        const int schluessel = int(m_schluessel->spalten.size());
        int n = 0;
        m_v->lesen(t.sql, t.werte, [&](const LeseZeile &z) {
            m_puffer << zeileLesen(z);
            // The key is overwritten for each row, so after the call m_nach holds the key of the
            // last row read, the starting point of the next chunk.
            m_nach.clear();
            for (int k = 0; k < schluessel; ++k)
                m_nach << z.wert(spalten + k);
            ++n;
        });
        m_gelesen += n;
        // A short chunk means the table has no more rows; reaching the limit also ends the
        // reading.
        m_letzterAbschnitt = n < anzahl || m_gelesen == m_schluessel->hoechstens;
    }

    QStringList zeileLesen(const LeseZeile &z) const
    {
        // Only the query's own columns are taken, as text, so the trailing key columns never reach
        // GetData.
        QStringList zeile;
        zeile.reserve(m_a.spalten.size());
        for (int i = 0; i < m_a.spalten.size(); ++i)
            zeile << z.text(i);
        // The optional nachbearbeiten hook may change the row in place before it is buffered.
        if (m_a.nachbearbeiten)
            m_a.nachbearbeiten(zeile);
        return zeile;
    }

    static QString nummer(const QStringList &l, int n, const char *was)
    {
        // For example, n = 0 with "Spaltennummer" throws "Ungültige Spaltennummer 0."
        if (n < 1 || n > l.size())
            throw DbError(Fehlernummer::FalscheArgumente,
                          QStringLiteral("Ungültige %1 %2.").arg(QLatin1String(was)).arg(n));
        return l.at(n - 1);
    }

    std::shared_ptr<Verbindung> m_v;
    const AbfrageDef &m_a;
    const Seitenschluessel *m_schluessel; // nullptr: the query streams
    // Parameters from SetParam, index n - 1 for parameter n; they stay null until set.
    std::array<QVariant, kParameter> m_gesetzt;
    bool m_laeuft = false;
    // Empty means there is no current row.
    QStringList m_zeile;
    // Rows read from the database but not yet handed out by Next.
    QList<QStringList> m_puffer;
    SqlText m_basis;     // keyset paging: the query without order and limit
    QVariantList m_nach; // the key of the last row read
    bool m_letzterAbschnitt = false;
    int m_gelesen = 0;   // rows read from the database since Execute
    int m_abschnitt = 0; // rows asked for by the last chunk
    int m_treffer = -1;  // counted rows, -1: not counted yet
};

} // namespace

DbResultSetPtr ErgebnisMengeErzeugen(const std::shared_ptr<Verbindung> &v, const QString &klasse,
                                     const QString &abfrage)
{
    // The connection is checked before the query is looked up. The definition that is found is
    // bound by reference to the new result set.
    v->pruefeOffen();
    const AbfrageDef *a = AbfrageFinden(klasse, abfrage);
    if (!a)
        throw DbError(Fehlernummer::UnbekannteAbfrage,
                      QStringLiteral("Die Klasse %1 hat keine Abfrage \"%2\".").arg(klasse, abfrage));
    return std::make_shared<ErgebnisMenge>(v, *a);
}

} // namespace objectdb
