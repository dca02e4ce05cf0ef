/*
 * Holds the keys in a QMap keyed by lower-case path. Each Eintrag keeps the path as first spelled
 * and its values keyed by lower-case name. Because the map is sorted, all sub-keys of a key sit in
 * one run right after the prefix "key\", and unterschluessel scans only that run. speichern writes
 * a line-based text form that laden reads back, skipping damaged records and describing them in
 * bericht. setzeWert needs an existing key, so laden always creates the key first.
 */
#include "registry/Baum.h"

#include <QByteArrayList>

namespace registry {

namespace {
// laden reads nothing from data whose first line is not exactly this.
const QByteArray kKopf = "VELMARISK-REGISTRY 1";
const QByteArray kEnde = "ENDE";
// Blank, "%" and control characters are percent-encoded so that a record
// stays one line of blank-separated fields.
QByteArray feld(const QString &text) { return text.toUtf8().toPercentEncoding("\\/:;,.-_~()[]{}@!$&'*+=?#<>|^`\""); }
// Reverses feld; optionalesFeld has already stripped the "-" or "=" marker before this runs.
QString textAus(const QByteArray &f) { return QString::fromUtf8(QByteArray::fromPercentEncoding(f)); }

// "a\b\c" gives "a\b"; "a" gives "", the top key, which ends the walk in schluesselAnlegen.
QString elternVon(const QString &pfad)
{
    const qsizetype pos = pfad.lastIndexOf(QLatin1Char('\\'));
    return pos < 0 ? QString() : pfad.left(pos);
}
// "a\b\c" gives "c"; this is the part unterschluessel reports.
QString letztesStueck(const QString &pfad)
{
    const qsizetype pos = pfad.lastIndexOf(QLatin1Char('\\'));
    return pos < 0 ? pfad : pfad.mid(pos + 1);
}
} // namespace

// The top key "" exists from the start, so values can be set on it; schluesselLoeschen refuses to
// remove it.
Baum::Baum() { m_schluessel.insert(QString(), Eintrag{}); }

// Only one trailing "\" is dropped. "a\b\" gives "a\b" and true, and "\" gives "" (the top) and
// true. "a\\" becomes "a\", which has an empty last piece, so the result is false.
bool Baum::normalisieren(QString &pfad)
{
    if (pfad.endsWith(QLatin1Char('\\'))) {
        pfad.chop(1);
    }
    if (pfad.isEmpty()) {
        return true;
    }
    const QStringList stuecke = pfad.split(QLatin1Char('\\'));
    for (const QString &s : stuecke) {
        if (s.isEmpty()) {
            return false;
        }
    }
    return true;
}

bool Baum::hatSchluessel(const QString &pfad) const { return m_schluessel.contains(schluesselVon(pfad)); }

// Walks upward until it finds an existing key or reaches "". With only the top present, "A\b"
// inserts "a\b" and then "a", both spelled as given. An existing key keeps its first spelling:
// adding "X" when "x" exists changes nothing.
void Baum::schluesselAnlegen(const QString &pfad)
{
    QString p = pfad;
    while (!p.isEmpty() && !hatSchluessel(p)) {
        m_schluessel.insert(schluesselVon(p), Eintrag{p, {}});
        p = elternVon(p);
    }
}

// The top is refused before existence is checked. Only keys with no sub-keys can be removed, and
// their values go with them.
runtime::Ergebnis<void> Baum::schluesselLoeschen(const QString &pfad)
{
    if (pfad.isEmpty()) {
        return Fehler(Code::ZugriffVerweigert);
    }
    if (!hatSchluessel(pfad)) {
        return Fehler(Code::NichtGefunden);
    }
    if (!unterschluessel(pfad).isEmpty()) {
        return Fehler(Code::ZugriffVerweigert);
    }
    m_schluessel.remove(schluesselVon(pfad));
    return {};
}

QStringList Baum::unterschluessel(const QString &pfad) const
{
    QStringList namen;
    // For the top the prefix is "", so every key matches and rest keeps only direct children. For
    // "a" the prefix is "a\": "a\b" leaves "b" and is listed, while "a\b\c" leaves "b\c" and is
    // skipped.
    const QString praefix = pfad.isEmpty() ? QString() : schluesselVon(pfad) + QLatin1Char('\\');
    for (auto it = m_schluessel.lowerBound(praefix); it != m_schluessel.cend(); ++it) {
        if (!it.key().startsWith(praefix)) {
            break;
        }
        const QString rest = it.key().mid(praefix.size());
        if (!rest.isEmpty() && !rest.contains(QLatin1Char('\\'))) {
            namen << letztesStueck(it->pfad);
        }
    }
    return namen;
}

// Returns names in their stored case, ordered by lower-case name. A missing key gives an empty
// list.
QStringList Baum::wertNamen(const QString &pfad) const
{
    QStringList namen;
    const auto it = m_schluessel.constFind(schluesselVon(pfad));
    if (it != m_schluessel.cend()) {
        for (const Benannt &b : it->werte) {
            namen << b.name;
        }
    }
    return namen;
}

const Wert *Baum::wert(const QString &pfad, const QString &name) const
{
    const auto it = m_schluessel.constFind(schluesselVon(pfad));
    if (it == m_schluessel.cend()) {
        return nullptr;
    }
    // The returned pointer points into the map, so it stays usable only until the tree changes.
    const auto w = it->werte.constFind(name.toLower());
    return w == it->werte.cend() ? nullptr : &w->wert;
}

// A missing key is ignored silently. An existing value keeps the name spelling it was created
// with; only its data is replaced.
void Baum::setzeWert(const QString &pfad, const QString &name, const Wert &wert)
{
    auto it = m_schluessel.find(schluesselVon(pfad));
    if (it == m_schluessel.end()) {
        return;
    }
    auto w = it->werte.find(name.toLower());
    if (w == it->werte.end()) {
        it->werte.insert(name.toLower(), Benannt{name, wert});
    } else {
        w->wert = wert;
    }
}

runtime::Ergebnis<void> Baum::wertLoeschen(const QString &pfad, const QString &name)
{
    auto it = m_schluessel.find(schluesselVon(pfad));
    // A missing key and a missing name both report NichtGefunden.
    if (it == m_schluessel.end() || it->werte.remove(name.toLower()) == 0) {
        return Fehler(Code::NichtGefunden);
    }
    return {};
}

// One line per key ("S path") and per value ("W path name type data"),
// then "ENDE": a file cut short lacks that line, a record cut short lacks
// its line end.
QByteArray Baum::speichern() const
{
    // Keys come in lower-case path order, so a parent always comes before its children. The top
    // key gets no "S" line, but its values are written.
    QByteArray out = kKopf + '\n';
    for (const Eintrag &e : m_schluessel) {
        if (!e.pfad.isEmpty()) {
            out += "S " + feld(e.pfad) + '\n';
        }
        for (const Benannt &b : e.werte) {
            QByteArray daten;
            switch (b.wert.typ) {
            case Typ::Text:
            case Typ::ErweiterbarerText:
                daten = feld(b.wert.text);
                break;
            case Typ::Binaer:
                // Binary data goes out as hex, which laden decodes with fromHex. DoppelWort goes
                // out as a decimal number.
                daten = b.wert.binaer.toHex();
                break;
            case Typ::DoppelWort:
                daten = QByteArray::number(b.wert.dword);
                break;
            }
            // An empty field is written as "-" so the record keeps five fields.
            const QByteArray name = b.name.isEmpty() ? QByteArray("-") : "=" + feld(b.name);
            // Optional fields carry a "=" prefix, so "-" stays distinct from a name that is
            // literally "-", which is written "=-". For example, value "Farbe" = "rot" on the top
            // key gives "W - =Farbe <type> =rot".
            out += "W " + (e.pfad.isEmpty() ? QByteArray("-") : "=" + feld(e.pfad)) + ' ' + name + ' '
                + QByteArray::number(static_cast<int>(b.wert.typ)) + ' '
                + (daten.isEmpty() ? QByteArray("-") : "=" + daten) + '\n';
        }
    }
    // When this line is missing, laden reports the file as cut short.
    out += kEnde + '\n';
    return out;
}

namespace {
// "-" means empty and "=x" means "x"; anything else makes the record unreadable.
bool optionalesFeld(const QByteArray &f, QByteArray &roh)
{
    if (f == "-") {
        roh.clear();
        return true;
    }
    if (!f.startsWith('=')) {
        return false;
    }
    roh = f.mid(1);
    return true;
}
} // namespace

Baum Baum::laden(const QByteArray &daten, QString *bericht)
{
    Baum baum;
    QStringList probleme;
    // Empty data gives only the top key and an empty report, not a damage report.
    if (daten.isEmpty()) {
        if (bericht) {
            bericht->clear();
        }
        return baum;
    }
    // "H\nS a\n" splits into "H", "S a" and "". The last piece is always dropped: it is empty when
    // the data ends in a line end, and otherwise it is the incomplete record being reported.
    QByteArrayList zeilen = daten.split('\n');
    const bool letzteVollstaendig = daten.endsWith('\n');
    zeilen.removeLast(); // the piece after the last line end (empty when whole)
    // A file edited or copied on Windows ends its lines with CR LF; fields
    // never hold a raw CR (control characters are percent-encoded).
    for (QByteArray &z : zeilen) {
        if (z.endsWith('\r')) {
            z.chop(1);
        }
    }
    if (!letzteVollstaendig) {
        probleme << QStringLiteral("unvollständiger letzter Eintrag verworfen");
    }
    // Without the header nothing is read, and the tree holds only the top.
    if (zeilen.isEmpty() || zeilen.first() != kKopf) {
        probleme << QStringLiteral("Kopfzeile fehlt");
        if (bericht) {
            *bericht = probleme.join(QStringLiteral("; "));
        }
        return baum;
    }
    bool endeGesehen = false;
    int defekt = 0;
    // Lines after the end line are ignored.
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QByteArray &z = zeilen.at(i);
        if (z == kEnde) {
            endeGesehen = true;
            break;
        }
        const QByteArrayList f = z.split(' ');
        // An "S" line that names the top or has an empty piece counts as unreadable.
        if (f.size() == 2 && f[0] == "S") {
            QString pfad = textAus(f[1]);
            if (normalisieren(pfad) && !pfad.isEmpty()) {
                baum.schluesselAnlegen(pfad);
                continue;
            }
        } else if (f.size() == 5 && f[0] == "W") {
            QByteArray pfadRoh, nameRoh, datenRoh;
            bool ok = optionalesFeld(f[1], pfadRoh) && optionalesFeld(f[2], nameRoh) && optionalesFeld(f[4], datenRoh);
            bool typOk = false;
            const int typ = f[3].toInt(&typOk);
            QString pfad = textAus(pfadRoh);
            // An empty path here means the value belongs to the top key.
            if (ok && typOk && normalisieren(pfad)) {
                Wert w;
                switch (typ) {
                case 1:
                case 2:
                    w = Wert{static_cast<Typ>(typ), textAus(datenRoh), {}, 0};
                    break;
                case 3:
                    w = Wert::alsBinaer(QByteArray::fromHex(datenRoh));
                    // A hex string of odd length is rejected.
                    ok = datenRoh.size() % 2 == 0;
                    break;
                case 4:
                    // toUInt fails on a value that is not a number or does not fit in 32 bits,
                    // such as "4294967296".
                    w = Wert::alsDoppelWort(datenRoh.toUInt(&ok));
                    break;
                default:
                    ok = false;
                }
                if (ok) {
                    // The key is created first because setzeWert ignores keys that do not exist.
                    baum.schluesselAnlegen(pfad);
                    baum.setzeWert(pfad, textAus(nameRoh), w);
                    continue;
                }
            }
        }
        // Each line that gets here, including a blank line, counts as one unreadable record.
        ++defekt;
    }
    if (defekt > 0) {
        probleme << QStringLiteral("%1 unlesbare Einträge übergangen").arg(defekt);
    }
    // Reported even when the last line was complete, because only the end line proves the file is
    // whole.
    if (!endeGesehen) {
        probleme << QStringLiteral("Dateiende fehlt (Datei abgeschnitten)");
    }
    if (bericht) {
        *bericht = probleme.join(QStringLiteral("; "));
    }
    return baum;
}

} // namespace registry
