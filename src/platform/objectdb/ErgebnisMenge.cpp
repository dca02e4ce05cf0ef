// Result sets of the class queries (internal).
#include "objectdb/ErgebnisMenge.h"

#include "objectdb/Abfragen.h"
#include "objectdb/DbError.h"
#include "objectdb/Objekt.h"
#include "objectdb/Verbindung.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <optional>

namespace objectdb {

namespace {

constexpr int kParameter = 9;
// Rows per chunk of a keyset-paged query: a look-up page of 100 and its
// look-ahead row come with the first chunk.
constexpr int kAbschnitt = 128;

class ErgebnisMenge
    : public DbResultSet
    , public OffenerStrom
{
public:
    ErgebnisMenge(std::shared_ptr<Verbindung> v, const AbfrageDef &a)
        : m_v(std::move(v))
        , m_a(a)
        , m_schluessel(SchluesselVon(a))
    {}
    ~ErgebnisMenge() override { m_v->stromAbmelden(this); }

    void puffern() override
    {
        if (!m_abfrage)
            return;
        while (m_abfrage->next())
            m_puffer << zeileLesen();
        const bool fehler = m_abfrage->lastError().isValid();
        const QString text = m_abfrage->lastError().text();
        m_abfrage.reset();
        if (fehler)
            m_pufferFehler = text;
    }

    void Execute(const QVariantList &parameter) override
    {
        Close();
        QStringList p;
        for (int i = 0; i < kParameter; ++i) {
            const QVariant w = i < parameter.size() ? parameter.at(i) : m_gesetzt[i];
            p << (w.isNull() ? QString() : w.toString());
        }
        const SqlText s = m_a.bauen(p);
        m_laeuft = true;
        if (m_schluessel) {
            m_basis = s;
            m_nach.clear();
            m_letzterAbschnitt = false;
            return;
        }
        m_abfrage = m_v->neueAbfrage(s.sql, s.werte);
        m_v->stromAnmelden(this);
    }

    void SetParam(int n, const QVariant &wert) override
    {
        if (n < 1 || n > kParameter)
            throw DbError(Fehlernummer::FalscheArgumente, QStringLiteral("Ungültige Parameternummer %1.").arg(n));
        m_gesetzt[n - 1] = wert;
    }

    bool Next() override
    {
        m_zeile.clear();
        if (!m_laeuft)
            return false;
        if (m_schluessel && m_puffer.isEmpty() && !m_letzterAbschnitt)
            abschnittLesen();
        if (!m_abfrage) { // read ahead, by chunks or because another call needed the connection
            if (!m_pufferFehler.isEmpty()) {
                const QString text = m_pufferFehler;
                Close();
                throw DbError(Fehlernummer::Datenbankfehler, QStringLiteral("Datenbankfehler: %1").arg(text));
            }
            if (m_puffer.isEmpty()) {
                Close();
                return false;
            }
            m_zeile = m_puffer.takeFirst();
            return true;
        }
        m_v->pruefeOffen();
        if (!m_abfrage->next()) {
            if (m_abfrage->lastError().isValid())
                m_v->fehler(*m_abfrage, QString());
            Close();
            return false;
        }
        m_zeile = zeileLesen();
        return true;
    }

    QVariant GetData(int spalte) const override
    {
        if (m_zeile.isEmpty())
            throw DbError(Fehlernummer::FalscheArgumente, QStringLiteral("Keine aktuelle Zeile."));
        if (spalte < 1 || spalte > m_zeile.size())
            throw DbError(Fehlernummer::FalscheArgumente, QStringLiteral("Ungültige Spaltennummer %1.").arg(spalte));
        return m_zeile.at(spalte - 1);
    }

    int GetColumnCount() const override { return int(m_a.spalten.size()); }
    QString GetColumnName(int n) const override { return nummer(m_a.spalten, n, "Spaltennummer"); }
    int GetParamCount() const override { return int(m_a.parameter.size()); }
    QString GetParamName(int n) const override { return nummer(m_a.parameter, n, "Parameternummer"); }
    int ContainsID() const override { return m_a.idSpalte; }

    void Close() override
    {
        m_v->stromAbmelden(this);
        m_abfrage.reset();
        m_laeuft = false;
        m_zeile.clear();
        m_puffer.clear();
        m_pufferFehler.clear();
    }
    void SYS_Close() override { Close(); }

    QVariant Aufruf(const QString &mitglied, const QVariantList &args) override
    {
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
        const SqlText t = Abschnitt(*m_schluessel, int(m_a.spalten.size()), m_basis, m_nach, kAbschnitt);
        QSqlQuery &q = m_v->ausfuehren(t.sql, t.werte);
        const int spalten = int(m_a.spalten.size());
        int n = 0;
        while (q.next()) {
            m_puffer << zeileLesen(q);
            m_nach.clear();
            for (int k = 0; k < m_schluessel->spalten.size(); ++k)
                m_nach << q.value(spalten + k);
            ++n;
        }
        q.finish();
        m_letzterAbschnitt = n < kAbschnitt;
    }

    QStringList zeileLesen() const { return zeileLesen(*m_abfrage); }
    QStringList zeileLesen(const QSqlQuery &q) const
    {
        QStringList z;
        for (int i = 0; i < m_a.spalten.size(); ++i) {
            const QVariant w = q.value(i);
            z << (w.isNull() ? QString() : w.toString());
        }
        if (m_a.nachbearbeiten)
            m_a.nachbearbeiten(z);
        return z;
    }

    static QString nummer(const QStringList &l, int n, const char *was)
    {
        if (n < 1 || n > l.size())
            throw DbError(Fehlernummer::FalscheArgumente,
                          QStringLiteral("Ungültige %1 %2.").arg(QLatin1String(was)).arg(n));
        return l.at(n - 1);
    }

    std::shared_ptr<Verbindung> m_v;
    const AbfrageDef &m_a;
    const Seitenschluessel *m_schluessel; // nullptr: the query streams
    std::array<QVariant, kParameter> m_gesetzt;
    std::optional<QSqlQuery> m_abfrage;
    bool m_laeuft = false;
    QStringList m_zeile;
    QList<QStringList> m_puffer;
    QString m_pufferFehler;
    SqlText m_basis;     // keyset paging: the query without order and limit
    QVariantList m_nach; // the key of the last row read
    bool m_letzterAbschnitt = false;
};

} // namespace

DbResultSetPtr ErgebnisMengeErzeugen(const std::shared_ptr<Verbindung> &v, const QString &klasse,
                                     const QString &abfrage)
{
    v->pruefeOffen();
    const AbfrageDef *a = AbfrageFinden(klasse, abfrage);
    if (!a)
        throw DbError(Fehlernummer::UnbekannteAbfrage,
                      QStringLiteral("Die Klasse %1 hat keine Abfrage \"%2\".").arg(klasse, abfrage));
    return std::make_shared<ErgebnisMenge>(v, *a);
}

} // namespace objectdb
