// The content blob: one complete RTF document. Its balanced groups tell the
// loader where it ends, so blobs can follow one another in a file without
// lengths between them. A check group at its end lets the loader tell a
// damaged blob from a whole one.

#include "textengine/Rtf.h"
#include "textengine/RtfSchreiber.h"
#include "textengine/RtfZerleger.h"
#include "textengine/TextInhalt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QTextDocument>

#include <algorithm>

namespace textcontrol {

namespace {

// A blob larger than this is taken as damage rather than read into memory.
constexpr qint64 MaxBlobGroesse = qint64(256) << 20;
// blobLesen reads the file in chunks of this size and tokenizes after each one.
constexpr qint64 LeseBlock = 64 * 1024;
// Save appends this, 32 hex digits and "}}"; pruefsummeStimmt relies on exactly that layout at the
// end of the blob.
constexpr char PruefAnfang[] = "{\\*\\vmpruefsumme ";

// The first 32 hex digits of the SHA-256; pruefsummeStimmt expects exactly 32.
QByteArray pruefsumme(QByteArrayView daten)
{
    return QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex().left(32);
}

// Shortest decimal text that reads back as the same double, for example 1417.5 stays "1417.5".
QByteArray zahl(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1(); }

// For example 1417.5 truncates to 1417 and gives false, which makes rtf() write the vmseite group.
bool ganzzahlig(double v) { return v == double(qint64(v)); }

const QString kQuelle = QStringLiteral("TextInhalt");

runtime::Fehlschlag ungueltig(const QString &text) { return {BlobUngueltig, text, kQuelle}; }
runtime::Fehlschlag dateifehler(const QString &text) { return {BlobDateifehler, text, kQuelle}; }

// Reads the blob at `offset` up to its closing brace.
runtime::Ergebnis<QByteArray> blobLesen(QFile &f, qint64 offset)
{
    // An offset equal to the file size is rejected too, as nothing could be read there.
    const qint64 groesse = f.size();
    if (offset < 0 || offset >= groesse) {
        return ungueltig(QStringLiteral("An der Stelle %1 der Datei steht kein Textinhalt.").arg(offset));
    }
    if (!f.seek(offset)) {
        return dateifehler(QStringLiteral("Die Datei kann nicht an die Stelle %1 positioniert werden.").arg(offset));
    }
    QByteArray puffer;
    qsizetype pos = 0;
    int tiefe = 0;
    bool angefangen = false;
    // Tokenizes what is buffered from pos; when the last token is cut off by the chunk end,
    // another chunk is read and parsing resumes at that token. tiefe and angefangen carry across
    // chunks.
    for (;;) {
        // True once every byte from offset to the end of the file is in the buffer, so no further
        // read can complete the blob.
        const bool dateiEnde = f.atEnd() || offset + puffer.size() >= groesse;
        intern::RtfZerleger z(puffer, pos, dateiEnde);
        for (;;) {
            const intern::Token t = z.naechstes();
            if (t.art == intern::Token::Unvollstaendig || t.art == intern::Token::Ende)
                break;
            // The first token must open a group; anything else means no blob starts here.
            if (!angefangen && t.art != intern::Token::Auf) {
                return ungueltig(QStringLiteral("An der Stelle %1 der Datei beginnt kein Textinhalt.").arg(offset));
            }
            angefangen = true;
            if (t.art == intern::Token::Auf) {
                ++tiefe;
            } else if (t.art == intern::Token::Zu) {
                // Closing the outermost group ends the blob; truncate drops bytes read past it,
                // such as the start of a following blob.
                if (--tiefe == 0) {
                    puffer.truncate(z.position());
                    return puffer;
                }
            }
            // pos moves only past fully handled tokens, so a token split by the chunk end is read
            // again from its start.
            pos = z.position();
        }
        if (dateiEnde) {
            return ungueltig(QStringLiteral("Der Textinhalt an der Stelle %1 ist unvollständig.").arg(offset));
        }
        // A buffer of 256 MiB or more without the closing brace is given up before reading
        // further.
        if (puffer.size() >= MaxBlobGroesse) {
            return ungueltig(
                QStringLiteral("Der Textinhalt an der Stelle %1 ist zu groß oder beschädigt.").arg(offset));
        }
        const QByteArray mehr = f.read(LeseBlock);
        if (mehr.isEmpty()) {
            return ungueltig(QStringLiteral("Der Textinhalt an der Stelle %1 ist unvollständig.").arg(offset));
        }
        // Checked on the first chunk only: the blob must start right at offset with {\rtf, without
        // leading blanks.
        if (puffer.isEmpty() && !mehr.startsWith("{\\rtf")) {
            return ungueltig(QStringLiteral("An der Stelle %1 der Datei beginnt kein Textinhalt.").arg(offset));
        }
        puffer.append(mehr);
    }
}

// The blob's check group is the last group of the document; a blob without
// it (RTF from elsewhere) passes.
bool pruefsummeStimmt(QByteArrayView blob)
{
    const QByteArrayView pruefAnfang(PruefAnfang);
    const qsizetype p = QByteArrayView(blob).lastIndexOf(pruefAnfang);
    // Matches only when the last check group ends the blob exactly: prefix (17 bytes), 32 hex
    // digits and "}}", so blob.size() - p is 51. Its digits are compared with the hash of
    // everything before the group, as Save computed it; if the last occurrence is anywhere else,
    // the blob passes.
    if (p >= 0 && blob.size() - p == pruefAnfang.size() + 32 + 2)
        return blob.sliced(p + pruefAnfang.size(), 32) == pruefsumme(blob.first(p));
    return true;
}

} // namespace

// In-memory counterpart of Load's reading: the bytes must start with {\rtf at offset, the
// outermost group is matched and the check group verified. The result is the position just after
// the closing brace, where a following blob would begin.
BlobErgebnis blobPruefen(QByteArrayView daten, qint64 offset)
{
    if (offset < 0 || offset >= daten.size()) {
        return ungueltig(QStringLiteral("An der Stelle %1 der Datei steht kein Textinhalt.").arg(offset));
    }
    if (!daten.sliced(offset).startsWith("{\\rtf")) {
        return ungueltig(QStringLiteral("An der Stelle %1 der Datei beginnt kein Textinhalt.").arg(offset));
    }
    // The tokenizer sees at most 256 MiB from offset; with 300 MiB of data and offset 10, grenze
    // is offset + 256 MiB.
    const qint64 grenze = std::min<qint64>(daten.size(), offset + MaxBlobGroesse);
    intern::RtfZerleger z(daten.first(grenze), offset, true);
    int tiefe = 0;
    for (;;) {
        const intern::Token t = z.naechstes();
        if (t.art == intern::Token::Ende || t.art == intern::Token::Unvollstaendig || t.abgeschnitten)
            break;
        if (t.art == intern::Token::Auf) {
            ++tiefe;
        } else if (t.art == intern::Token::Zu && --tiefe == 0) {
            const QByteArrayView blob = daten.sliced(offset, z.position() - offset);
            if (!pruefsummeStimmt(blob)) {
                return ungueltig(QStringLiteral("Der Textinhalt an der Stelle %1 ist beschädigt.").arg(offset));
            }
            return z.position();
        }
    }
    // If grenze cut the data short, the blob counts as too large; otherwise the data simply ended
    // first.
    return ungueltig(grenze < daten.size()
                         ? QStringLiteral("Der Textinhalt an der Stelle %1 ist zu groß oder beschädigt.").arg(offset)
                         : QStringLiteral("Der Textinhalt an der Stelle %1 ist unvollständig.").arg(offset));
}

// Builds the page setup as control words, optional exact margins, \titlepg and the non-empty
// headers and footers, then wraps them with the main text via RtfSchreiber::dokument.
QByteArray TextInhalt::rtf() const
{
    intern::RtfSchreiber s;
    QByteArray vorspann;
    const Seite &p = m_seite;
    vorspann += "\\paperw" + QByteArray::number(p.PageWidth) + "\\paperh" + QByteArray::number(p.PageHeight);
    // RTF takes whole numbers here, so margins are rounded, 1417.5 to 1418; the exact values
    // follow in the vmseite group.
    vorspann += "\\margl" + QByteArray::number(qRound64(p.PageMarginL)) + "\\margr"
        + QByteArray::number(qRound64(p.PageMarginR)) + "\\margt" + QByteArray::number(qRound64(p.PageMarginT))
        + "\\margb" + QByteArray::number(qRound64(p.PageMarginB));
    vorspann += "\\headery" + QByteArray::number(p.HeaderDistance) + "\\footery" + QByteArray::number(p.FooterDistance)
        + "\r\n";
    // Margins may be fractional; other programs skip this group.
    if (!ganzzahlig(p.PageMarginL) || !ganzzahlig(p.PageMarginT) || !ganzzahlig(p.PageMarginR)
        || !ganzzahlig(p.PageMarginB)) {
        // Values go left, top, right, bottom, not in the order of the control words above.
        vorspann += "{\\*\\vmseite " + zahl(p.PageMarginL) + ' ' + zahl(p.PageMarginT) + ' ' + zahl(p.PageMarginR) + ' '
            + zahl(p.PageMarginB) + "}\r\n";
    }
    if (p.ErsteSeiteEigen)
        vorspann += "\\titlepg\r\n";
    // Only what holds something: other programs show an empty header as a
    // header and move the text down.
    const auto teil = [&](const char *wort, const QTextDocument *doc) {
        // characterCount() includes the document's closing paragraph separator, so 1 means no
        // text.
        if (doc->characterCount() <= 1)
            return;
        vorspann += "{\\";
        vorspann += wort;
        vorspann += ' ';
        // The range stops before that closing separator.
        vorspann += s.abschnitt(*doc, 0, doc->characterCount() - 1);
        vorspann += "}\r\n";
    };
    teil("header", m_kopf);
    teil("footer", m_fuss);
    // First-page header and footer are written only together with \titlepg.
    if (p.ErsteSeiteEigen) {
        teil("headerf", m_ersterKopf);
        teil("footerf", m_ersterFuss);
    }
    return s.dokument(vorspann, s.abschnitt(*m_haupt, 0, m_haupt->characterCount() - 1));
}

RtfErgebnis TextInhalt::setzeRtf(QByteArrayView rtf) { return rtfLesen(rtf, *this); }

// The file is opened ReadWrite without truncation, so bytes before offset and after the written
// blob stay; the result is the offset just past the blob, where the next blob can go.
BlobErgebnis TextInhalt::Save(const QString &pfad, qint64 offset) const
{
    if (offset < 0)
        return ungueltig(QStringLiteral("Ungültige Stelle %1 zum Speichern des Textinhalts.").arg(offset));
    QByteArray blob = rtf();
    // The hash covers the blob without its final brace, which is what pruefsummeStimmt hashes as
    // blob.first(p).
    blob.chop(1); // the closing brace; the check group goes before it
    blob += PruefAnfang + pruefsumme(blob) + "}}";
    QFile f(pfad);
    if (!f.open(QIODevice::ReadWrite))
        return dateifehler(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(pfad, f.errorString()));
    if (!f.seek(offset) || f.write(blob) != blob.size()) {
        return dateifehler(QStringLiteral("Der Textinhalt kann nicht in die Datei %1 geschrieben werden: %2")
                               .arg(pfad, f.errorString()));
    }
    return offset + blob.size();
}

// Finds the blob's end by its braces, verifies the check group and only then parses; the result is
// the offset just past the blob.
BlobErgebnis TextInhalt::Load(const QString &pfad, qint64 offset)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return dateifehler(QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2").arg(pfad, f.errorString()));
    const runtime::Ergebnis<QByteArray> gelesen = blobLesen(f, offset);
    if (!gelesen)
        return gelesen.fehler();
    const QByteArray &blob = gelesen.wert();
    if (!pruefsummeStimmt(blob))
        return ungueltig(QStringLiteral("Der Textinhalt an der Stelle %1 ist beschädigt.").arg(offset));
    const RtfErgebnis r = rtfLesen(blob, *this);
    // A parse failure is reported with the parser's text under the invalid-blob code.
    if (!r.ok)
        return ungueltig(r.fehler);
    return offset + blob.size();
}

} // namespace textcontrol
