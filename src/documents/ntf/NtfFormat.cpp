/*
 * Writes and reads the two binary image-document formats declared in NtfFormat.h. Schreiber
 * appends little-endian integers, float bits, tagged values and whole pages to a byte array. Leser
 * walks a byte view with a cursor and checks bounds before each read. On the first problem it
 * stores a German error text and returns false. The public functions wrap these helpers: the page
 * file uses a plain 16-bit box count, while document page records store the count as a tagged
 * integer. The header fields must be written and read in the same fixed order.
 */
#include "ntf/NtfFormat.h"

#include "runtime/Windows1252.h"
#include "textengine/TextInhalt.h"

#include <QtEndian>

#include <cstring>
#include <utility>

namespace ntf {

namespace {

// The smallest blob the engine accepts: "{\rtf}".
constexpr qsizetype MinBlob = 6;
// One rectangle on disk is four 32-bit floats.
constexpr qsizetype RechteckBytes = 16;
// A text's length is an unsigned 16-bit count.
constexpr qsizetype MaxTextLaenge = 65535;

// Appends to daten only; every write goes to the end in little-endian order, with no alignment
// padding.
class Schreiber
{
public:
    void i16(qint16 v) { roh(qToLittleEndian(v)); }
    void u16(quint16 v) { roh(qToLittleEndian(v)); }
    void i32(qint32 v) { roh(qToLittleEndian(v)); }
    // The float's bit pattern is copied into an integer so that it can be byte-swapped like one;
    // memcpy avoids aliasing problems.
    void f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        roh(qToLittleEndian(bits));
    }
    // False when the value does not fit the format; nothing is written then.
    bool wert(const Wert &w)
    {
        // The text is encoded first, because the limit applies to encoded bytes: for example,
        // 65536 Windows-1252 bytes fail here before the tag is written.
        const QByteArray b = w.tag == Wert::Zeichenkette ? runtime::Windows1252Kodieren(w.text) : QByteArray();
        if (b.size() > MaxTextLaenge)
            return false; // cutting it would lose text without anyone noticing
        i16(w.tag);
        switch (w.tag) {
        case Wert::Leer:
            break;
        case Wert::Ganzzahl:
        case Wert::Wahrheitswert:
            i16(w.zahl);
            break;
        case Wert::Zeichenkette:
            u16(quint16(b.size()));
            daten += b;
            break;
        }
        return true;
    }
    void seite(const Seite &s, bool satz)
    {
        // Every page, whether page file or page record, starts with the file-type id.
        i32(DateiTypId);
        const qint16 m = qint16(s.boxen.size());
        // In a page record the count is the tagged value: tag 2, then the count, which is 4 bytes
        // in all; in a page file it is the bare 2-byte count. A count always fits, so wert's
        // result needs no check here.
        if (satz)
            wert(Wert::ganzzahl(m));
        else
            i16(m);
        for (const Rechteck &r : s.boxen) {
            f32(r.Left);
            f32(r.Top);
            f32(r.Width);
            f32(r.Height);
        }
        // Blobs are written back as stored, with no length prefix; the reader finds each one's end
        // by parsing it.
        for (const QByteArray &t : s.boxTexte)
            daten += t;
        daten += s.hintergrund;
    }

    QByteArray daten;

private:
    template<typename T>
    void roh(T v)
    {
        daten.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
};

class Leser
{
public:
    // Holds only a view, so the bytes must outlive the reader.
    explicit Leser(QByteArrayView d)
        : m_d(d)
    {}

    qsizetype rest() const { return m_d.size() - m_pos; }
    qsizetype position() const { return m_pos; }

    bool i16(qint16 &v) { return roh(v); }
    bool u16(quint16 &v) { return roh(v); }
    bool i32(qint32 &v) { return roh(v); }
    bool f32(float &v)
    {
        quint32 bits;
        if (!roh(bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }

    // Reads the 2-byte tag and then the payload the tag calls for; any other tag fails with the
    // unknown-field message.
    bool wert(Wert &w)
    {
        qint16 tag;
        if (!i16(tag))
            return fehler(QStringLiteral("Ein Feld ist abgeschnitten."));
        switch (tag) {
        case Wert::Leer:
            w = Wert::leer();
            return true;
        case Wert::Ganzzahl:
        case Wert::Wahrheitswert:
            w.tag = Wert::Tag(tag);
            return i16(w.zahl) || fehler(QStringLiteral("Ein Feld ist abgeschnitten."));
        case Wert::Zeichenkette: {
            quint16 n;
            // The length is checked against what is left before slicing, so a damaged length can
            // never read past the end.
            if (!u16(n) || n > rest())
                return fehler(QStringLiteral("Ein Text ist länger als der Rest der Datei."));
            w.tag = Wert::Zeichenkette;
            w.text = runtime::Windows1252Dekodieren(m_d.sliced(m_pos, n));
            m_pos += n;
            return true;
        }
        default:
            return fehler(QStringLiteral("Unbekannte Feldart %1.").arg(tag));
        }
    }

    // The page after its id: box count, rectangles, blobs.
    bool seite(Seite &s, bool satz)
    {
        qint16 m = 0;
        if (satz) {
            Wert w;
            if (!wert(w))
                return false;
            m = w.alsGanzzahl();
        } else if (!i16(m)) {
            return fehler(QStringLiteral("Die Zahl der Textboxen fehlt."));
        }
        // At least one box is required; zero or a negative count makes the file count as damaged.
        if (m < 1)
            return fehler(QStringLiteral("Ungültige Zahl der Textboxen: %1.").arg(m));
        // The smallest possible page tail is checked before allocating: for example, m = 2 needs
        // 2·16 + 3·6 = 50 bytes, for two rectangles, two box blobs and the background. This check
        // also guarantees that the unchecked f32 reads below succeed.
        if (qsizetype(m) * RechteckBytes + (qsizetype(m) + 1) * MinBlob > rest())
            return fehler(QStringLiteral("%1 Textboxen passen nicht in den Rest der Datei.").arg(m));
        s.boxen.resize(m);
        for (Rechteck &r : s.boxen) {
            f32(r.Left);
            f32(r.Top);
            f32(r.Width);
            f32(r.Height);
        }
        s.boxTexte.resize(m);
        for (QByteArray &t : s.boxTexte) {
            if (!blob(t))
                return false;
        }
        return blob(s.hintergrund);
    }

    // blobPruefen parses the blob that starts at the cursor and returns its end offset; the bytes
    // up to that end are copied, and the cursor moves past them.
    bool blob(QByteArray &b)
    {
        const textcontrol::BlobErgebnis e = textcontrol::blobPruefen(m_d, m_pos);
        if (!e.ok())
            return fehler(e.fehler().Beschreibung());
        b = m_d.sliced(m_pos, e.wert() - m_pos).toByteArray();
        m_pos = e.wert();
        return true;
    }

    // Always returns false, so callers can write "return fehler(...)" or "ok = fehler(...)".
    bool fehler(const QString &text)
    {
        m_fehler = text;
        return false;
    }
    const QString &fehlertext() const { return m_fehler; }

private:
    template<typename T>
    bool roh(T &v)
    {
        // Short input leaves both the value and the cursor unchanged.
        if (rest() < qsizetype(sizeof v))
            return false;
        // memcpy is used instead of a cast because the cursor may sit at any byte offset.
        std::memcpy(&v, m_d.data() + m_pos, sizeof v);
        v = qFromLittleEndian(v);
        m_pos += sizeof v;
        return true;
    }

    QByteArrayView m_d;
    qsizetype m_pos = 0;
    QString m_fehler;
};

// The number given is whatever the first four bytes held, or 0 when the file was too short to hold
// them.
QString idText(qint32 id) { return QStringLiteral("Die Datei beginnt mit %1 statt 72042.").arg(id); }

// Reads the leading id; another one (or none) is the result's error.
template<typename Ergebnis>
bool idLesen(Leser &l, Ergebnis &e)
{
    qint32 id = 0;
    if (l.i32(id) && id == DateiTypId) {
        return true;
    }
    // Fills the result's own error fields; the result type only needs fehler and beschreibung
    // members.
    e.fehler = Fehler::FalscheId;
    e.beschreibung = idText(id);
    return false;
}

} // namespace

QString Wert::alsText() const
{
    switch (tag) {
    case Ganzzahl:
        return QString::number(zahl);
    case Wahrheitswert:
        // Any nonzero number counts as true, not only -1.
        return zahl ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case Zeichenkette:
        return text;
    case Leer:
        break;
    }
    return {};
}

bool Wert::alsWahrheitswert() const
{
    switch (tag) {
    case Ganzzahl:
    case Wahrheitswert:
        return zahl != 0;
    case Zeichenkette: {
        const QString t = text.trimmed();
        bool zahlOk = false;
        const int z = t.toInt(&zahlOk);
        // Numeric text decides by value, so "-1" is true and "0" is false; any other text is true
        // only for "Wahr" or "True" in any case, and an empty value is false.
        return zahlOk ? z != 0
                      : t.compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0
                || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }
    case Leer:
        break;
    }
    return false;
}

qint16 Wert::alsGanzzahl() const
{
    switch (tag) {
    case Ganzzahl:
    case Wahrheitswert:
        return zahl;
    case Zeichenkette: {
        bool ok = false;
        const int z = text.trimmed().toInt(&ok);
        // Text outside the 16-bit range, for example "40000", gives 0, just as text that is not a
        // number does.
        return ok && z >= -32768 && z <= 32767 ? qint16(z) : 0;
    }
    case Leer:
        break;
    }
    return 0;
}

QByteArray seiteSchreiben(const Seite &seite)
{
    Schreiber s;
    s.seite(seite, false);
    return s.daten;
}

QByteArray seitensatzSchreiben(const Seite &seite)
{
    Schreiber s;
    s.seite(seite, true);
    return s.daten;
}

SeitenErgebnis seiteLesen(QByteArrayView daten)
{
    Leser l(daten);
    qint32 id = 0;
    if (!l.i32(id) || id != DateiTypId) {
        // A missing or wrong id is reported as FalscheId; everything after it, such as a damaged
        // page, is reported as Beschaedigt.
        return runtime::Fehlschlag(int(Fehler::FalscheId), idText(id), QStringLiteral("ntf"));
    }
    Seite s;
    if (!l.seite(s, false)) {
        return runtime::Fehlschlag(int(Fehler::Beschaedigt), l.fehlertext(), QStringLiteral("ntf"));
    }
    return s;
}

// Maps the error number back onto Fehler, relying on seiteLesen storing int(Fehler) as the number.
Fehler fehlerArt(const SeitenErgebnis &e) { return e.ok() ? Fehler::Keiner : Fehler(e.fehler().Nummer()); }

runtime::Ergebnis<QByteArray> dokumentSchreiben(const Dokument &dokument)
{
    Schreiber s;
    const Kopf &k = dokument.kopf;
    s.i32(DateiTypId);
    // The page count is written as given, not worked out from dokument.seiten, so a caller can
    // write a count that does not match the pages.
    s.i16(k.seitenzahl);
    s.i16(k.art);
    // This order is the on-disk order and must match the list that dokumentLesen reads; the names
    // are used only in the error message.
    const std::pair<const Wert *, const char *> felder[] = {
        {&k.kunde, "Kunde"},       {&k.kontonummer, "Kontonummer"}, {&k.name, "Name"}, {&k.faxnummer, "Faxnummer"},
        {&k.kurzAnrede, "Anrede"}, {&k.strasse, "Straße"},          {&k.plz, "PLZ"},   {&k.ort, "Ort"},
        {&k.email, "E-Mail"},      {&k.betreff, "Betreff"}};
    for (const auto &[w, feld] : felder) {
        if (!s.wert(*w)) {
            // Stops at the first text that is too long and returns no bytes, because the partial
            // buffer is discarded.
            return runtime::Fehlschlag(
                6,
                QStringLiteral("Das Feld \"%1\" ist mit %2 Zeichen zu lang für die Dokumentdatei "
                               "(höchstens %3).")
                    .arg(QString::fromUtf8(feld))
                    .arg(runtime::Windows1252Kodieren(w->text).size())
                    .arg(MaxTextLaenge),
                QStringLiteral("ntf"));
        }
    }
    for (const Seite &seite : dokument.seiten)
        s.seite(seite, true);
    return s.daten;
}

DokumentErgebnis dokumentLesen(QByteArrayView daten)
{
    DokumentErgebnis e;
    Leser l(daten);
    if (!idLesen(l, e)) {
        return e;
    }
    Kopf &k = e.dokument.kopf;
    // When the count or type is missing, ok stays false and the loop below reads no fields, so
    // this message is the one reported.
    bool ok = l.i16(k.seitenzahl) && l.i16(k.art);
    if (!ok)
        l.fehler(QStringLiteral("Der Kopf ist abgeschnitten."));
    for (Wert *w : {&k.kunde, &k.kontonummer, &k.name, &k.faxnummer, &k.kurzAnrede, &k.strasse, &k.plz, &k.ort,
                    &k.email, &k.betreff})
        ok = ok && l.wert(*w);
    // Range checks happen only after all ten fields have been read; the type must be 0, 1 or 2.
    if (ok && k.seitenzahl < 0)
        ok = l.fehler(QStringLiteral("Ungültige Seitenzahl %1.").arg(k.seitenzahl));
    if (ok && (k.art < 0 || k.art > 2))
        ok = l.fehler(QStringLiteral("Ungültige Korrespondenzart %1.").arg(k.art));
    for (int i = 0; ok && i < k.seitenzahl; ++i) {
        qint32 satzId = 0;
        if (!l.i32(satzId)) {
            ok = l.fehler(QStringLiteral("Seite %1 fehlt.").arg(i));
            break;
        }
        // A wrong record id ends the pages without setting ok to false, so the pages read before
        // it are kept and the header stays valid.
        if (satzId != DateiTypId) {
            e.seitenFehler = Fehler::FalscheId;
            e.beschreibung = QStringLiteral("Seite %1: ").arg(i) + idText(satzId);
            break;
        }
        Seite s;
        if (!l.seite(s, true)) {
            ok = l.fehler(QStringLiteral("Seite %1: %2").arg(i).arg(l.fehlertext()));
            break;
        }
        e.dokument.seiten.append(std::move(s));
    }
    // Any damage throws away the whole document, including pages already read, and clears
    // seitenFehler, so a caller sees only fehler and beschreibung.
    if (!ok) {
        e.fehler = Fehler::Beschaedigt;
        e.beschreibung = l.fehlertext();
        e.dokument = {};
        e.seitenFehler = Fehler::Keiner;
    }
    return e;
}

} // namespace ntf
