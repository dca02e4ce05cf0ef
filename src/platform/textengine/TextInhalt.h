#pragma once
// The content of one rich-text control: main text, header and footer as three
// QTextDocuments, the page settings in twips, pictures as resources of the
// document that shows them (see Bilder.h).
//
// Units: every length inside the QTextDocuments (indents, spacing, tab stops,
// picture sizes) is in document units of 1/96 inch, i.e. 15 twips. Font sizes
// are in points. Page settings are kept in twips exactly as they were set.
//
// The three documents live as long as the TextInhalt; loading refills them in
// place, so a widget may keep pointers to them and stay connected.

#include "runtime/Ergebnis.h"

#include <QObject>
#include <QString>

class QTextBlock;
class QTextDocument;

namespace textcontrol {

// Twips per document unit (1/96 inch).
inline constexpr double TwipsProEinheit = 15.0;
inline constexpr double twipsZuEinheit(double twips) { return twips / TwipsProEinheit; }
inline constexpr double einheitZuTwips(double einheit) { return einheit * TwipsProEinheit; }

// The first-page header and footer are used on page 1 when
// Seite::ErsteSeiteEigen is set (RTF \titlepg); the others on every page.
enum class Bereich { Haupttext, Kopfzeile, Fusszeile, ErsteKopfzeile, ErsteFusszeile };
inline constexpr int AnzahlBereiche = 5;

// Fields whose result depends on the page it is shown on. A field's result
// text carries the kind in this character-format property; page painting
// puts the page's value in its place.
enum class Feld { Keins, Seite, Seitenzahl };
inline constexpr int FeldEigenschaft = 0x100000 + 1; // QTextFormat::UserProperty + 1

// Tables are QTextTables on a grid of fixed-width columns: the union of the
// right cell edges (\cellx) of all rows. A cell spanning columns or rows is
// a merged cell; cells of the grid that a shorter row does not have carry
// KeineZelleEigenschaft (no borders, not written). The table format keeps
// the rows' left edge in twips (RTF \trleft, may be negative) in
// TabellenLinksEigenschaft, the cell padding is the RTF gap (\trgaph).
// Per cell: borders and their colours, shading, vertical alignment.
inline constexpr int TabellenLinksEigenschaft = 0x100000 + 2;
inline constexpr int KeineZelleEigenschaft = 0x100000 + 3;

// Hidden text (RTF \v) is kept as an inline object of this type that takes
// no room and draws nothing; its text is in VersteckterTextEigenschaft and
// its character format is the object's.
inline constexpr int VersteckterTextObjekt = 0x1000 + 1; // QTextFormat::UserObject + 1
inline constexpr int VersteckterTextEigenschaft = 0x100000 + 4;

// Page size, margins and header/footer distances in twips. Margins may be
// fractional (850.5 twips is a real value); they are stored exactly.
struct Seite {
    int PageWidth = 11907;  // 21 cm
    int PageHeight = 16838; // 29.7 cm
    double PageMarginL = 1417;
    double PageMarginT = 1417;
    double PageMarginR = 1417;
    double PageMarginB = 1134;
    int HeaderDistance = 720;     // header's distance from the top edge
    int FooterDistance = 720;     // footer's distance from the bottom edge
    bool ErsteSeiteEigen = false; // page 1 has its own header and footer
    bool operator==(const Seite &) const = default;
};

// Outcome of a blob save or load: the offset just after the blob, or the
// failure (German description, for the user or the log).
using BlobErgebnis = runtime::Ergebnis<qint64>;
// Failure numbers of the blob functions.
inline constexpr qint32 BlobDateifehler = 75; // the file cannot be opened, read or written
inline constexpr qint32 BlobUngueltig = 321;  // no content there, or damaged, cut short, too large

// Outcome of reading RTF. `anfang`/`ende` are the document positions the
// inserted text occupies (the caret goes to `ende`). `beschaedigt` is set when
// the input was damaged and only read as far as possible.
struct RtfErgebnis {
    bool ok = false;
    QString fehler;
    int anfang = 0;
    int ende = 0;
    bool beschaedigt = false;
};

class TextInhalt : public QObject
{
    Q_OBJECT
public:
    explicit TextInhalt(QObject *parent = nullptr);
    ~TextInhalt() override;

    QTextDocument *dokument(Bereich b) const;
    QTextDocument *haupttext() const { return dokument(Bereich::Haupttext); }
    QTextDocument *kopfzeile() const { return dokument(Bereich::Kopfzeile); }
    QTextDocument *fusszeile() const { return dokument(Bereich::Fusszeile); }
    QTextDocument *ersteKopfzeile() const { return dokument(Bereich::ErsteKopfzeile); }
    QTextDocument *ersteFusszeile() const { return dokument(Bereich::ErsteFusszeile); }

    const Seite &seite() const { return m_seite; }
    void setzeSeite(const Seite &s);

    // Empties main text, header and footer (pictures included); the page
    // settings stay.
    void leeren();

    // The main text as plain text, CR LF between paragraphs.
    QString Text() const;

    // The whole content (page settings, header, footer, main text) as one
    // RTF document; reading it back gives the same content.
    QByteArray rtf() const;
    // Replaces the whole content with an RTF document. On an error (not RTF)
    // nothing is changed.
    RtfErgebnis setzeRtf(QByteArrayView rtf);

    // The content blob: writes the whole content into the file at `offset`
    // (the file is created when missing, nothing before the offset is
    // touched) and returns the offset after it. The blob is self-delimiting.
    BlobErgebnis Save(const QString &pfad, qint64 offset) const;
    // Reads a blob written by Save at `offset` and returns the offset after
    // it. A damaged blob gives an error and leaves the content unchanged.
    BlobErgebnis Load(const QString &pfad, qint64 offset);

signals:
    void seiteGeaendert();

private:
    QTextDocument *m_haupt;
    QTextDocument *m_kopf;
    QTextDocument *m_fuss;
    QTextDocument *m_ersterKopf;
    QTextDocument *m_ersterFuss;
    Seite m_seite;
};

// Checks the blob that begins at `offset` of `daten` as Load would, without
// reading its content: where it ends (the result) and its check group.
// Readers of files that chain blobs use it to see a file is whole before
// they change anything.
BlobErgebnis blobPruefen(QByteArrayView daten, qint64 offset);

// Plain text with CR LF between paragraphs (and for line breaks inside one).
// A table is a line per row with its cells apart by a tab.
QString klartext(const QTextDocument &doc);

// Qt keeps a paragraph before every table: the empty first paragraph of a
// document that begins with a table is no text of its own.
bool vorTabelleAmAnfang(const QTextBlock &b);

// The font a word processor's font name is shown with (Arial → Liberation
// Sans and the other metric-compatible fonts), and back for writing RTF.
QString bildschirmSchrift(const QString &rtfName);
QString rtfSchriftname(const QString &family);

} // namespace textcontrol
