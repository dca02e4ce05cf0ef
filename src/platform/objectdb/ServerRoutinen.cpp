// The server commands (Xecute) and the expression (dbGet) the program sends.
// Not an interpreter: each known form is recognised by its exact shape and
// answered from the tables; anything else is refused.
#include "objectdb/KlassenObjekt.h"

#include "objectdb/DbError.h"
#include "objectdb/Tolvar.h"
#include "objectdb/Verbindung.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>

namespace objectdb {

namespace {

const QChar kSatzTrenner(0xff);
const QChar kFeldTrenner(0x60);
constexpr int kStapel = 4;

// MUMPS string literal (inner quotes doubled) or a bare word.
const QString kWert = QStringLiteral("(\"(?:[^\"]|\"\")*\"|[^,\"()\\s]*)");
const QString kText = QStringLiteral("(\"(?:[^\"]|\"\")*\")");

QRegularExpression muster(const QString &m)
{
    return QRegularExpression(QLatin1Char('^') + m + QLatin1Char('$'), QRegularExpression::CaseInsensitiveOption);
}

QString entquoten(const QString &w)
{
    if (w.size() >= 2 && w.startsWith(QLatin1Char('"')) && w.endsWith(QLatin1Char('"')))
        return w.mid(1, w.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return w;
}

// The article search position, kept per database and user so that it
// survives the idle disconnect (the next command comes on a new connection).
struct ArtikelCursor {
    QString firma;
    QStringList kriterien;  // term, main group, sub-group, supplier, department, active, listed
    QString letzterSuchkey; // of the last hit read from the table
    QString letzteArtNr;
    QStringList vorrat;         // hits read ahead, not sent yet
    bool tabelleFertig = false; // the table has nothing after letzteArtNr
    bool fertig = false;
};

// The first batch is read alone (it is all a small search needs); further
// batches come out of a read-ahead of this many hits, so that scrolling
// through a large result costs one statement per 256 hits, not per four.
constexpr int kVorrat = 256;

QMutex s_cursorSperre;
QHash<QString, ArtikelCursor> s_cursor;

QString cursorSchluessel(const Verbindung &v)
{
    return v.ziel().schluessel() + QLatin1Char('\n') + v.firma + QLatin1Char('\n') + v.personal;
}

QString sitzungsFirma(const Verbindung &v)
{
    if (v.firma.isEmpty())
        throw DbError(Fehlernummer::BefehlFehler,
                      QStringLiteral("Die Sitzungsvariable FIRMA ist nicht gesetzt (S FIRMA=... fehlt)."));
    return v.firma;
}

QString saetze(QSqlQuery &q, int felder)
{
    QStringList s;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < felder; ++i)
            f << q.value(i).toString();
        s << f.join(kFeldTrenner);
    }
    q.finish();
    return s.join(kSatzTrenner);
}

void artikelVorratLesen(Verbindung &v, ArtikelCursor &c, int anzahl)
{
    QStringList teile{QStringLiteral("firma = ?")};
    QVariantList werte{c.firma};
    // One index range: from the term (or after the last hit read) to the
    // end of the term's keys.
    const QString term = tolvar::Suchform(c.kriterien.at(0));
    if (!c.letzteArtNr.isNull()) {
        teile << QStringLiteral("(suchkey, artnr) > (?, ?)");
        werte << c.letzterSuchkey << c.letzteArtNr;
    } else if (!term.isEmpty()) {
        teile << QStringLiteral("suchkey >= ?");
        werte << term;
    }
    if (!term.isEmpty()) {
        teile << QStringLiteral("suchkey < ?");
        werte << tolvar::PrefixObergrenze(term);
    }
    static const char *const spalten[] = {nullptr, "hgrp", "ugrp", "lief", "abtnr", "aktiv", "gelistet"};
    for (int i = 1; i < 7; ++i) {
        if (!c.kriterien.at(i).isEmpty()) {
            teile << QString::fromLatin1(spalten[i]) + QLatin1String(" = ?");
            werte << c.kriterien.at(i);
        }
    }
    int n = 0;
    v.lesen(QStringLiteral("SELECT artnr, bezeichnung, abtnr, suchkey FROM tl_artikel WHERE ")
                + teile.join(QLatin1String(" AND ")) + QStringLiteral(" ORDER BY suchkey, artnr LIMIT ?"),
            werte << anzahl, [&](const LeseZeile &z) {
                c.vorrat << z.text(0) + kFeldTrenner + z.text(1) + kFeldTrenner + z.text(2);
                c.letzteArtNr = z.text(0);
                c.letzterSuchkey = z.text(3);
                ++n;
            });
    if (n < anzahl)
        c.tabelleFertig = true;
}

QString artikelStapel(Verbindung &v, ArtikelCursor &c, bool erster)
{
    if (c.fertig)
        return QString();
    if (c.vorrat.size() < kStapel && !c.tabelleFertig)
        artikelVorratLesen(v, c, erster ? kStapel : kVorrat);
    const QStringList s = c.vorrat.mid(0, kStapel);
    c.vorrat.remove(0, s.size());
    if (s.size() < kStapel)
        c.fertig = true;
    return s.join(kSatzTrenner);
}

} // namespace

QString ServerBefehl(Verbindung &v, const QString &befehl)
{
    v.pruefeOffen();
    const QString b = befehl.trimmed();
    static const QRegularExpression sitzung =
        muster(QStringLiteral("S(?:ET)?\\s+FIRMA=%1\\s*,\\s*FIL=%1\\s*,\\s*PERSONAL=%1").arg(kWert));
    static const QRegularExpression xtt = muster(QStringLiteral("D(?:O)?\\s+\\^%XTT"));
    static const QRegularExpression hgrp = muster(QStringLiteral("D(?:O)?\\s+HGRP\\^TLCLSU"));
    static const QRegularExpression abtnr = muster(QStringLiteral("D(?:O)?\\s+ABTNR\\^TLCLSU"));
    static const QRegularExpression ugrp = muster(QStringLiteral("D(?:O)?\\s+UGRP\\^TLCLSU\\(%1\\)").arg(kWert));
    static const QRegularExpression getarf =
        muster(QStringLiteral("D(?:O)?\\s+GETARF\\^TLCLSU\\(%1,%1,%1,%1,%1,%1,%1\\)").arg(kText));
    static const QRegularExpression getarn = muster(QStringLiteral("D(?:O)?\\s+GETARN\\^TLCLSU"));
    static const QRegularExpression lieferant =
        muster(QStringLiteral("S(?:ET)?\\s+P0=\\$\\$ASCIANSI\\^%UML\\(\\$P(?:IECE)?\\(\\^%?[A-Za-z][A-Za-z0-9]*\\("
                              "FIRMA,\"L\",(\\d+),1\\),%,2\\)\\)"
                              "\\s+W(?:RITE)?:\\$ZV(?:ERSION)?\\[\"MSM\"\\s+P0"));

    QRegularExpressionMatch m;
    if ((m = sitzung.match(b)).hasMatch()) {
        v.firma = entquoten(m.captured(1));
        v.filiale = entquoten(m.captured(2));
        v.personal = entquoten(m.captured(3));
        return QString();
    }
    if (xtt.match(b).hasMatch())
        return QString();
    if (hgrp.match(b).hasMatch())
        return saetze(v.ausfuehren(QStringLiteral("SELECT code, text FROM tl_arthgrp WHERE firma = ? ORDER BY code"),
                                   {sitzungsFirma(v)}),
                      2);
    if (abtnr.match(b).hasMatch())
        return saetze(v.ausfuehren(QStringLiteral("SELECT abtnr, bez FROM tl_parabtnr WHERE firma = ? ORDER BY abtnr"),
                                   {sitzungsFirma(v)}),
                      2);
    if ((m = ugrp.match(b)).hasMatch())
        return saetze(v.ausfuehren(QStringLiteral("SELECT code, text FROM tl_artugrp WHERE firma = ? AND hgrp = ? "
                                                  "ORDER BY code"),
                                   {sitzungsFirma(v), entquoten(m.captured(1))}),
                      2);
    if ((m = getarf.match(b)).hasMatch()) {
        ArtikelCursor c;
        c.firma = sitzungsFirma(v);
        for (int i = 1; i <= 7; ++i)
            c.kriterien << entquoten(m.captured(i));
        const QString antwort = artikelStapel(v, c, true);
        QMutexLocker sperre(&s_cursorSperre);
        s_cursor.insert(cursorSchluessel(v), std::move(c));
        return antwort;
    }
    if (getarn.match(b).hasMatch()) {
        ArtikelCursor c;
        const QString schluessel = cursorSchluessel(v);
        {
            QMutexLocker sperre(&s_cursorSperre);
            const auto it = s_cursor.find(schluessel);
            if (it == s_cursor.end())
                return QString();      // no search started: nothing more
            c = std::move(it.value()); // moved, so that taking hits copies no read-ahead
        }
        // The cursor goes back when this ends, also on an error: the search
        // then stays where it was.
        const auto zurueck = qScopeGuard([&c, &schluessel] {
            QMutexLocker sperre(&s_cursorSperre);
            s_cursor.insert(schluessel, std::move(c));
        });
        return artikelStapel(v, c, false);
    }
    if ((m = lieferant.match(b)).hasMatch()) {
        QSqlQuery &q =
            v.ausfuehren(QStringLiteral("SELECT name FROM tl_kontostamm WHERE firma = ? AND kkr = 'L' AND nr = ?"),
                         {sitzungsFirma(v), m.captured(1)});
        const QString name = q.next() ? tolvar::Anzeigeform(q.value(0).toString()) : QString();
        q.finish();
        return name;
    }
    throw DbError(Fehlernummer::UnbekannterBefehl,
                  QStringLiteral("Unbekannter Serverbefehl: %1").arg(befehl.left(200)));
}

QString ServerAusdruck(Verbindung &v, const QString &ausdruck)
{
    v.pruefeOffen();
    static const QRegularExpression anf =
        muster(QStringLiteral("\\$\\$ANF\\^WIQKURZA\\(\\s*%1\\s*,\\s*(\\d+)\\s*\\)").arg(kText));
    const auto m = anf.match(ausdruck.trimmed());
    if (!m.hasMatch())
        throw DbError(Fehlernummer::UnbekannterBefehl,
                      QStringLiteral("Unbekannter Serverausdruck: %1").arg(ausdruck.left(200)));
    QSqlQuery &q = v.ausfuehren(QStringLiteral("SELECT anrede_kurz, anrede_name, anrede FROM tl_kontostamm "
                                               "WHERE firma = ? AND kkr = ? AND nr = ?"),
                                {sitzungsFirma(v), entquoten(m.captured(1)), m.captured(2)});
    QString antwort;
    if (q.next())
        antwort = q.value(0).toString() + kFeldTrenner + q.value(1).toString() + kFeldTrenner + q.value(2).toString();
    q.finish();
    return antwort;
}

} // namespace objectdb
