// The large data set for benchmarks: deterministic accounts, articles and
// text modules on top of the demo data, written in multi-row batches.
#include "datenbestand/Demodaten.h"
#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/Tolvar.h"
#include "objectdb/Verbindung.h"
#include "objectdb/WerkzeugVerbindung.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

namespace objectdb {

namespace {

constexpr int kStapel = 100;

// The generators index these tables with fixed moduli (kNamen by i % 40, kGewerke and kOrte by %
// 20, kGruppen by % 4, kWaren by % 20), so each modulus must equal its table's length or the index
// runs past the end.
const char *const kNamen[] = {
    "Müller",  "Schmidt", "Schneider", "Fischer",  "Weber",  "Meyer",    "Wagner",   "Becker",  "Schulz",  "Hoffmann",
    "Schäfer", "Koch",    "Bauer",     "Richter",  "Klein",  "Wolf",     "Schröder", "Neumann", "Schwarz", "Zimmermann",
    "Braun",   "Krüger",  "Hofmann",   "Hartmann", "Lange",  "Schmitt",  "Werner",   "Schmitz", "Krause",  "Meier",
    "Lehmann", "Schmid",  "Schulze",   "Maier",    "Köhler", "Herrmann", "König",    "Walter",  "Mayer",   "Huber"};
const char *const kGewerke[] = {"Bau",      "Dach",        "Holzbau", "Fliesen",  "Garten",    "Hochbau",    "Tiefbau",
                                "Maler",    "Sanitär",     "Elektro", "Zimmerei", "Ausbau",    "Trockenbau", "Pflaster",
                                "Fassaden", "Innenausbau", "Estrich", "Putz",     "Gerüstbau", "Abbruch"};
const char *const kOrte[] = {"Hildesheim", "Hannover",    "Göttingen",   "Braunschweig", "Salzgitter",
                             "Peine",      "Sarstedt",    "Alfeld",      "Elze",         "Bad Salzdetfurth",
                             "Holle",      "Söhlde",      "Nordstemmen", "Gronau",       "Lamspringe",
                             "Bockenem",   "Algermissen", "Harsum",      "Giesen",       "Diekholzen"};
const char *const kGruppen[] = {"01", "02", "03", "5"};
const char *const kWaren[] = {"Zement",     "Mörtel",     "Ziegel", "Kalksandstein", "Porenbeton",  "Estrich",  "Putz",
                              "Dämmplatte", "Gipskarton", "Fliese", "Kleber",        "Fugenmörtel", "Schraube", "Dübel",
                              "Kelle",      "Latte",      "Balken", "Platte",        "Rohr",        "Folie"};

// The tables hold UTF-8 literals with umlauts, so they go through fromUtf8 rather than a Latin-1
// conversion.
QString U(const char *t) { return QString::fromUtf8(t); }

// Writes rows in batches of kStapel through one prepared multi-row INSERT.
class StapelSchreiber
{
public:
    // Builds the INSERT head once, plus one row template with a "?" per column. For example, three
    // columns give "(?, ?, ?)".
    StapelSchreiber(Verbindung &v, const char *tabelle, const QStringList &spalten)
        : m_v(v)
        , m_kopf(QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                     .arg(QLatin1String(tabelle), spalten.join(QLatin1String(", "))))
        , m_zeile(QLatin1Char('(') + QStringList(spalten.size(), QStringLiteral("?")).join(QLatin1String(", "))
                  + QLatin1Char(')'))
    {}
    // Values are appended flat, so each call must pass exactly one value per column, in the order
    // of spalten. Otherwise the placeholders and the bound values no longer line up.
    void zeile(const QVariantList &werte)
    {
        m_werte << werte;
        if (++m_zeilen == kStapel)
            schreiben();
    }
    // Flushes a partial batch. The caller must call it after the last row, or up to kStapel - 1
    // rows are never written. With no pending rows it sends nothing.
    void schreiben()
    {
        if (m_zeilen == 0)
            return;
        // Repeats the row template once per pending row, so a final batch of 37 rows becomes one
        // INSERT with 37 groups.
        m_v.ausfuehren(m_kopf + QStringList(m_zeilen, m_zeile).join(QLatin1String(", ")), m_werte);
        m_werte.clear();
        m_zeilen = 0;
    }

private:
    Verbindung &m_v;
    QString m_kopf, m_zeile;
    QVariantList m_werte;
    int m_zeilen = 0;
};

// Splits [0, anzahl) into chunks of 50000 rows, each written and confirmed in its own transaction
// before progress is reported. For example, 120000 rows give chunks ending at 50000, 100000 and
// 120000, reported in that order. With anzahl 0, no transaction is opened and nothing is reported.
template<typename F>
void inTransaktionen(Verbindung &v, qint64 anzahl, const QString &schritt,
                     const std::function<void(const QString &, qint64)> &fortschritt, F zeileSchreiben)
{
    constexpr qint64 kJeTransaktion = 50000;
    for (qint64 ab = 0; ab < anzahl; ab += kJeTransaktion) {
        Transaktion t(v);
        zeileSchreiben(ab, std::min(anzahl, ab + kJeTransaktion));
        t.bestaetigen();
        if (fortschritt)
            fortschritt(schritt, std::min(anzahl, ab + kJeTransaktion));
    }
}

} // namespace

void GrossdatenErzeugen(const QString &connectString, const Grossdaten &umfang,
                        const std::function<void(const QString &, qint64)> &fortschritt)
{
    auto v = WerkzeugVerbinden(connectString, false);
    // Account numbers are 2000000 + i. The name changes every row, the trade every 40 rows, the
    // town every 800 rows and the kbez suffix every 16000 rows. Example i = 845: name kNamen[5]
    // "Meyer", trade kGewerke[21 % 20 = 1] "Dach", town kOrte[1] "Hannover", suffix 0.
    inTransaktionen(*v, umfang.konten, QStringLiteral("Konten"), fortschritt, [&](qint64 von, qint64 bis) {
        StapelSchreiber s(*v, "tl_kontostamm",
                          {"firma", "kkr", "nr", "kbez", "suchkey", "name", "titel", "strasse", "plz", "ort", "email",
                           "fax", "sammelkonto", "gruppe", "anrede_kurz", "anrede_name", "anrede"});
        for (qint64 i = von; i < bis; ++i) {
            const QString name = U(kNamen[i % 40]);
            const QString gewerk = U(kGewerke[(i / 40) % 20]);
            const QString ort = U(kOrte[(i / 800) % 20]);
            const QString kbez = name + QLatin1Char(' ') + gewerk + QLatin1Char(' ') + QString::number(i / 16000);
            // The values follow the 17 columns in order. sammelkonto is the integer 1, the
            // postcode is 31000 + i % 999 and the group cycles through the four kGruppen entries.
            s.zeile({U("1"), U("K"), QString::number(2000000 + i), kbez, tolvar::Suchform(kbez),
                     tolvar::Siebenbit(gewerk + QStringLiteral(" ") + name + QStringLiteral(" GmbH")), U("Firma"),
                     tolvar::Siebenbit(QStringLiteral("Hauptstraße %1").arg(i % 200 + 1)),
                     QString::number(31000 + i % 999), tolvar::Siebenbit(ort), QStringLiteral(""),
                     QStringLiteral("05121/%1").arg(100000 + i % 900000), 1, U(kGruppen[i % 4]), U("Herr"),
                     tolvar::Siebenbit(name), tolvar::Siebenbit(QStringLiteral("Sehr geehrter Herr %1,").arg(name))});
        }
        s.schreiben();
    });
    // Vouchers for the look-up list: orders and invoices of the first 10,000
    // large-set customers over ten years, newest numbers last.
    inTransaktionen(*v, umfang.belege, QStringLiteral("Belege"), fortschritt, [&](qint64 von, qint64 bis) {
        StapelSchreiber s(*v, "tl_auftrmakundebeleg",
                          {"firma", "fil", "konto", "datum", "typ", "nr", "status", "text"});
        for (qint64 i = von; i < bis; ++i) {
            const int tag = int(i % 3650);
            const QDate d = QDate(2015, 1, 1).addDays(tag);
            // Dates are stored as (year - 1900) * 10000 + month * 100 + day. For example,
            // 2015-03-05 becomes 115 * 10000 + 300 + 5 = 1150305.
            const int datum = (d.year() - 1900) * 10000 + d.month() * 100 + d.day();
            s.zeile({U("1"), U("0"), QString::number(2000000 + i % 10000), datum, i % 2 ? U("RE") : U("AU"),
                     QString::number(1000000 + i), QString::number(1 + i % 2),
                     tolvar::Siebenbit(QStringLiteral("Lieferung %1 %2").arg(U(kWaren[i % 20])).arg(i))});
        }
        s.schreiben();
    });
    // Article numbers are 9000000 + i, and every tenth article (i % 10 == 0) is written with aktiv
    // "N".
    inTransaktionen(*v, umfang.artikel, QStringLiteral("Artikel"), fortschritt, [&](qint64 von, qint64 bis) {
        StapelSchreiber s(
            *v, "tl_artikel",
            {"firma", "artnr", "bezeichnung", "suchkey", "hgrp", "ugrp", "lief", "abtnr", "aktiv", "gelistet"});
        for (qint64 i = von; i < bis; ++i) {
            const QString bez = QStringLiteral("%1 Typ %2").arg(U(kWaren[i % 20])).arg(i);
            s.zeile({U("1"), QString::number(9000000 + i), bez, tolvar::Suchform(bez), U("BS"), U("ZE"), U("70002"),
                     U("AB1"), i % 10 == 0 ? U("N") : U("J"), U("J")});
        }
        s.schreiben();
    });
    // Text module ids continue after the current maximum. COALESCE turns an empty table into 0, so
    // numbering then starts at 1.
    QSqlQuery &q = v->ausfuehren(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM ftl_bausteine"));
    const qint64 erste = q.next() ? q.value(0).toLongLong() + 1 : 1;
    q.finish();
    // The id limit is checked before any text module is written, for example max id 30000 plus
    // 10000 modules gives 40000 and throws. The accounts, vouchers and articles are already
    // confirmed by then.
    if (erste + umfang.bausteine - 1 > 32767)
        throw DbError(Fehlernummer::KeineFreieNummer, QStringLiteral("Höchstens 32767 Textbausteine."));
    inTransaktionen(*v, umfang.bausteine, QStringLiteral("Textbausteine"), fortschritt, [&](qint64 von, qint64 bis) {
        StapelSchreiber s(*v, "ftl_bausteine", {"id", "firma", "personal", "art", "stelle", "stellebez", "text"});
        for (qint64 i = von; i < bis; ++i)
            s.zeile({erste + i, U("1"), i % 2 ? U("ALLE") : U("ABC"), QStringLiteral("Art %1").arg(i % 50),
                     QString(QChar(char16_t(u'A' + i % 26))), QStringLiteral("Baustein %1").arg(i),
                     QStringLiteral("{\\rtf1\\ansi\\f0\\fs20 Textbaustein %1\\par}").arg(i)});
        s.schreiben();
    });
}

} // namespace objectdb
