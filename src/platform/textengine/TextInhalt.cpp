/*
 * Owns the five QTextDocuments of one content (main text, header, footer and the first-page header
 * and footer). All are children of the TextInhalt and are created with the same default font and
 * zero margin. It also flattens a document to plain text by walking its frames recursively. A
 * shared `erster` flag decides where CR LF goes between paragraphs, tables go out row by row with
 * tabs between cells, and the empty paragraph Qt keeps before a leading table is skipped. One
 * table maps common word-processor font names to metric-compatible screen fonts and back.
 */
#include "textengine/TextInhalt.h"

#include "textengine/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextTable>

namespace textcontrol {

namespace {

// The default font is whatever the font table gives for "Arial", at 12 pt. The document is
// parented to `parent`, so it is deleted with it.
QTextDocument *neuesDokument(QObject *parent)
{
    auto *doc = new QTextDocument(parent);
    QFont f(bildschirmSchrift(QStringLiteral("Arial")));
    f.setPointSizeF(12);
    doc->setDefaultFont(f);
    doc->setDocumentMargin(0);
    return doc;
}

struct Schriftpaar {
    const char *rtf;
    const char *bildschirm;
};

// Metric-compatible replacements of the usual Windows fonts.
constexpr Schriftpaar schriftpaare[] = {
    {"Arial", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    {"Helvetica", "Liberation Sans"}, {"Times", "Liberation Serif"},           {"Courier", "Liberation Mono"},
};

} // namespace

// All five documents are children of this object, which is why the destructor can stay defaulted.
TextInhalt::TextInhalt(QObject *parent)
    : QObject(parent)
    , m_haupt(neuesDokument(this))
    , m_kopf(neuesDokument(this))
    , m_fuss(neuesDokument(this))
    , m_ersterKopf(neuesDokument(this))
    , m_ersterFuss(neuesDokument(this))
{
    // Fails the build if the constants in the header no longer match Qt's user property and object
    // numbers.
    static_assert(FeldEigenschaft == QTextFormat::UserProperty + 1);
    static_assert(VersteckterTextObjekt == QTextFormat::UserObject + 1);
}

TextInhalt::~TextInhalt() = default;

// Haupttext, and any value not listed, gives the main text.
QTextDocument *TextInhalt::dokument(Bereich b) const
{
    switch (b) {
    case Bereich::Kopfzeile:
        return m_kopf;
    case Bereich::Fusszeile:
        return m_fuss;
    case Bereich::ErsteKopfzeile:
        return m_ersterKopf;
    case Bereich::ErsteFusszeile:
        return m_ersterFuss;
    case Bereich::Haupttext:
        break;
    }
    return m_haupt;
}

// Equal settings emit no signal.
void TextInhalt::setzeSeite(const Seite &s)
{
    if (s == m_seite)
        return;
    m_seite = s;
    emit seiteGeaendert();
}

// m_seite is not touched, so no seiteGeaendert is emitted.
void TextInhalt::leeren()
{
    for (QTextDocument *d : {m_haupt, m_kopf, m_fuss, m_ersterKopf, m_ersterFuss})
        d->clear();
}

QString TextInhalt::Text() const { return klartext(*m_haupt); }

namespace {

// A line separator becomes CR LF, an object replacement character (an inline object) is dropped,
// and a no-break space becomes a plain space. Example: "a", U+2028, "b" gives "a\r\nb".
void blockText(QString &s, const QTextBlock &b)
{
    const QString t = b.text();
    for (QChar c : t) {
        if (c == QChar::LineSeparator)
            s += QLatin1String("\r\n");
        else if (c == QChar::ObjectReplacementCharacter)
            continue;
        else if (c == QChar::Nbsp)
            s += QLatin1Char(' ');
        else
            s += c;
    }
}

// Declared ahead because tables and frames recurse into each other.
void rahmenText(QString &s, const QTextFrame *rahmen, bool &erster);

// A table as the old flat text had it: cells apart by a tab, a row a line.
void tabellenText(QString &s, const QTextTable *t, bool &erster)
{
    // Each row starts a new line unless nothing has been written yet. cellAt gives a merged cell's
    // spanning cell for every grid position it covers; only its top-left position writes it, so
    // its text appears once. Cells marked KeineZelleEigenschaft are skipped.
    for (int r = 0; r < t->rows(); ++r) {
        if (!erster)
            s += QLatin1String("\r\n");
        erster = false;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell zelle = t->cellAt(r, c);
            if (zelle.row() != r || zelle.column() != c || zelle.format().boolProperty(KeineZelleEigenschaft))
                continue;
            if (c > 0)
                s += QLatin1Char('\t');
            // A separate flag for each cell: paragraphs inside a cell are joined by CR LF, but the
            // first one follows the tab directly.
            bool ersterInZelle = true;
            for (auto it = zelle.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame()) {
                    rahmenText(s, it.currentFrame(), ersterInZelle);
                    continue;
                }
                if (!ersterInZelle)
                    s += QLatin1String("\r\n");
                ersterInZelle = false;
                blockText(s, it.currentBlock());
            }
        }
    }
}

// Example: paragraphs "A" and "B" give "A\r\nB", with no CR LF at the end.
void rahmenText(QString &s, const QTextFrame *rahmen, bool &erster)
{
    if (const auto *t = qobject_cast<const QTextTable *>(rahmen)) {
        tabellenText(s, t, erster);
        return;
    }
    for (auto it = rahmen->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            rahmenText(s, it.currentFrame(), erster);
            continue;
        }
        if (vorTabelleAmAnfang(it.currentBlock()))
            continue;
        if (!erster)
            s += QLatin1String("\r\n");
        erster = false;
        blockText(s, it.currentBlock());
    }
}

} // namespace

// True only for an empty first block (just its paragraph mark, at position 0) that is followed by
// a block inside a table.
bool vorTabelleAmAnfang(const QTextBlock &b)
{
    if (b.position() != 0 || b.length() != 1 || !b.next().isValid())
        return false;
    const QTextDocument *doc = b.document();
    return qobject_cast<QTextTable *>(doc->frameAt(b.next().position())) != nullptr;
}

// The reserve is only an estimate: characters plus one per block for the separators.
QString klartext(const QTextDocument &doc)
{
    QString s;
    s.reserve(doc.characterCount() + doc.blockCount());
    bool erster = true;
    rahmenText(s, doc.rootFrame(), erster);
    return s;
}

// Compared case-insensitively: "arial" gives "Liberation Sans". A name not in the table comes back
// unchanged.
QString bildschirmSchrift(const QString &rtfName)
{
    for (const auto &p : schriftpaare) {
        if (rtfName.compare(QLatin1String(p.rtf), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.bildschirm);
    }
    return rtfName;
}

// Two RTF names share each screen font, and the first entry in the table wins: "Helvetica" is
// shown as "Liberation Sans" and is written back as "Arial".
QString rtfSchriftname(const QString &family)
{
    for (const auto &p : schriftpaare) {
        if (family.compare(QLatin1String(p.bildschirm), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.rtf);
    }
    return family;
}

} // namespace textcontrol
