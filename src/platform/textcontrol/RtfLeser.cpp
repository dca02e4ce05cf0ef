// The RTF reader: a state machine over the tokens of RtfZerleger that writes
// through QTextCursors into the documents of the content.

#include "textcontrol/Bilder.h"
#include "textcontrol/Rtf.h"
#include "textcontrol/RtfZerleger.h"
#include "textcontrol/Schriftname.h"
#include "textcontrol/Windows1252.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <string_view>
#include <vector>

namespace textcontrol {

using intern::Token;

namespace {

// Deeper groups are skipped as a whole: no real document nests this far.
constexpr int MaxTiefe = 200;
// The number of tab stops kept per paragraph; any further \tx words are dropped.
constexpr int MaxTabs = 64;
// Lengths in twips beyond this are nonsense (22 inches); they are clamped.
constexpr int MaxTwips = 31680;

// Clamps v into lo..hi. Numeric parameters are passed through it, so for example \fs9999 becomes
// 3276.
int begrenzt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Where the characters of the current group go: body text, nowhere, the font table, the colour
// table, picture data, or the margin text of \*\vmseite.
enum class Ziel : quint8 { Text, Ueberspringen, Schriften, Farben, Bild, Seite };

// The control words the reader acts on. Several RTF words map to one value; for example headerl
// and headerr both become Header.
enum class Kmd : quint8 {
    // destinations
    Fonttbl, Colortbl, Pict, Header, Footer, Shppict, Vmseite, Ueberspringen,
    // document
    Deff, Uc, Paperw, Paperh, Margl, Margr, Margt, Margb, Headery, Footery,
    // special characters
    Par, Sect, Page, Line, Tab, Cell, Row, Emdash, Endash, Bullet, Lquote, Rquote, Ldblquote, Rdblquote, U,
    // character formatting
    Plain, F, Fs, B, I, Ul, Ulnone, Uld, Uldash, Ulwave, Strike, Cf, Highlight, Super, Sub, Nosupersub, V,
    // paragraph formatting
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult, Tx, Tqr, Tqc, Tqdec, Pagebb,
    // font and colour tables, pictures
    Red, Green, Blue, Pngblip, Jpegblip, Wmetafile, Emfblip, Picw, Pich, Picwgoal, Pichgoal, Picscalex, Picscaley,
    AndereBildart,
};

// One row of the lookup table. A default-constructed entry has an empty name and marks a free
// slot.
struct KommandoEintrag {
    std::string_view name;
    Kmd kmd;
};

const KommandoEintrag kommandoListe[] = {
        {"fonttbl", Kmd::Fonttbl}, {"colortbl", Kmd::Colortbl}, {"pict", Kmd::Pict},
        {"header", Kmd::Header}, {"headerl", Kmd::Header}, {"headerr", Kmd::Header}, {"headerf", Kmd::Header},
        {"footer", Kmd::Footer}, {"footerl", Kmd::Footer}, {"footerr", Kmd::Footer}, {"footerf", Kmd::Footer},
        {"shppict", Kmd::Shppict}, {"vmseite", Kmd::Vmseite},
        {"stylesheet", Kmd::Ueberspringen}, {"info", Kmd::Ueberspringen}, {"footnote", Kmd::Ueberspringen},
        {"annotation", Kmd::Ueberspringen}, {"nonshppict", Kmd::Ueberspringen}, {"fldinst", Kmd::Ueberspringen},
        {"objdata", Kmd::Ueberspringen}, {"objclass", Kmd::Ueberspringen}, {"objname", Kmd::Ueberspringen},
        {"listtable", Kmd::Ueberspringen}, {"listoverridetable", Kmd::Ueberspringen}, {"revtbl", Kmd::Ueberspringen},
        {"rsidtbl", Kmd::Ueberspringen}, {"filetbl", Kmd::Ueberspringen}, {"pn", Kmd::Ueberspringen},
        {"xe", Kmd::Ueberspringen}, {"tc", Kmd::Ueberspringen}, {"txe", Kmd::Ueberspringen}, {"rxe", Kmd::Ueberspringen},
        {"ftnsep", Kmd::Ueberspringen}, {"ftnsepc", Kmd::Ueberspringen}, {"ftncn", Kmd::Ueberspringen},
        {"aftnsep", Kmd::Ueberspringen}, {"aftnsepc", Kmd::Ueberspringen}, {"aftncn", Kmd::Ueberspringen},
        {"template", Kmd::Ueberspringen}, {"falt", Kmd::Ueberspringen}, {"pgdsctbl", Kmd::Ueberspringen},
        {"xmlnstbl", Kmd::Ueberspringen}, {"comment", Kmd::Ueberspringen}, {"private", Kmd::Ueberspringen},
        {"deff", Kmd::Deff}, {"uc", Kmd::Uc}, {"paperw", Kmd::Paperw}, {"paperh", Kmd::Paperh},
        {"margl", Kmd::Margl}, {"margr", Kmd::Margr}, {"margt", Kmd::Margt}, {"margb", Kmd::Margb},
        {"headery", Kmd::Headery}, {"footery", Kmd::Footery},
        {"par", Kmd::Par}, {"sect", Kmd::Sect}, {"page", Kmd::Page}, {"line", Kmd::Line}, {"tab", Kmd::Tab},
        {"cell", Kmd::Cell}, {"nestcell", Kmd::Cell}, {"row", Kmd::Row}, {"nestrow", Kmd::Row},
        {"emdash", Kmd::Emdash}, {"endash", Kmd::Endash}, {"bullet", Kmd::Bullet}, {"lquote", Kmd::Lquote},
        {"rquote", Kmd::Rquote}, {"ldblquote", Kmd::Ldblquote}, {"rdblquote", Kmd::Rdblquote}, {"u", Kmd::U},
        {"plain", Kmd::Plain}, {"f", Kmd::F}, {"fs", Kmd::Fs}, {"b", Kmd::B}, {"i", Kmd::I},
        {"ul", Kmd::Ul}, {"ulnone", Kmd::Ulnone}, {"uld", Kmd::Uld}, {"uldash", Kmd::Uldash},
        {"uldashd", Kmd::Uldash}, {"uldashdd", Kmd::Uldash}, {"ulwave", Kmd::Ulwave}, {"uldb", Kmd::Ul},
        {"ulw", Kmd::Ul}, {"ulth", Kmd::Ul}, {"strike", Kmd::Strike}, {"striked", Kmd::Strike},
        {"cf", Kmd::Cf}, {"highlight", Kmd::Highlight}, {"cb", Kmd::Highlight}, {"chcbpat", Kmd::Highlight},
        {"super", Kmd::Super}, {"sub", Kmd::Sub}, {"nosupersub", Kmd::Nosupersub}, {"v", Kmd::V},
        {"pard", Kmd::Pard}, {"ql", Kmd::Ql}, {"qr", Kmd::Qr}, {"qc", Kmd::Qc}, {"qj", Kmd::Qj},
        {"li", Kmd::Li}, {"lin", Kmd::Li}, {"ri", Kmd::Ri}, {"rin", Kmd::Ri}, {"fi", Kmd::Fi},
        {"sb", Kmd::Sb}, {"sa", Kmd::Sa}, {"sl", Kmd::Sl}, {"slmult", Kmd::Slmult},
        {"tx", Kmd::Tx}, {"tb", Kmd::Tx}, {"tqr", Kmd::Tqr}, {"tqc", Kmd::Tqc}, {"tqdec", Kmd::Tqdec},
        {"pagebb", Kmd::Pagebb},
        {"red", Kmd::Red}, {"green", Kmd::Green}, {"blue", Kmd::Blue},
        {"pngblip", Kmd::Pngblip}, {"jpegblip", Kmd::Jpegblip}, {"wmetafile", Kmd::Wmetafile},
        {"emfblip", Kmd::Emfblip}, {"picw", Kmd::Picw}, {"pich", Kmd::Pich}, {"picwgoal", Kmd::Picwgoal},
        {"pichgoal", Kmd::Pichgoal}, {"picscalex", Kmd::Picscalex}, {"picscaley", Kmd::Picscaley},
        {"macpict", Kmd::AndereBildart}, {"dibitmap", Kmd::AndereBildart}, {"wbitmap", Kmd::AndereBildart},
        {"pmmetafile", Kmd::AndereBildart},
};

// Control words are looked up for every token; a small open-addressing
// table over an FNV-1a hash costs less than std::unordered_map here.
class KommandoTabelle
{
public:
    // Places each entry at its hash slot and steps to the next slot while that one is taken. The
    // list holds far fewer entries than 512 slots, so a free slot always remains and the loop
    // ends.
    KommandoTabelle()
    {
        for (const KommandoEintrag &e : kommandoListe) {
            // Groesse is a power of two, so masking with Groesse - 1 gives the remainder.
            size_t i = hash(e.name) & (Groesse - 1);
            while (m_plaetze[i].name.size())
                i = (i + 1) & (Groesse - 1);
            m_plaetze[i] = e;
        }
    }
    // Probes from the hash slot until it finds the name or a free slot. A free slot ends the
    // search, because insertion would have used it.
    const KommandoEintrag *finde(std::string_view name) const
    {
        for (size_t i = hash(name) & (Groesse - 1);; i = (i + 1) & (Groesse - 1)) {
            const KommandoEintrag &e = m_plaetze[i];
            if (e.name.empty())
                return nullptr;
            if (e.name == name)
                return &e;
        }
    }

private:
    static constexpr size_t Groesse = 512;
    static size_t hash(std::string_view s)
    {
        // These are the 32-bit FNV-1a offset basis and prime. The callers reduce the result with
        // the mask.
        quint32 h = 2166136261u;
        for (char c : s)
            h = (h ^ quint8(c)) * 16777619u;
        return h;
    }
    KommandoEintrag m_plaetze[Groesse] = {};
};

// The table is built once, on first use, as a function-local static.
const KommandoEintrag *kommando(QByteArrayView name)
{
    static const KommandoTabelle tabelle;
    return tabelle.finde(std::string_view(name.data(), size_t(name.size())));
}

// Character properties as the RTF states them. They are compared and hashed as a whole, both to
// key the format cache and to tell when buffered text must be flushed.
struct Zeichen {
    int font = -1; // -1: the default font (\deff)
    // 24 half-points is 12 pt.
    int fs = 24;   // half-points
    bool b = false, i = false, strike = false, versteckt = false;
    quint8 ul = 0; // QTextCharFormat::UnderlineStyle
    qint8 hoch = 0; // 1 super, -1 sub
    // cf and hl are indices into the colour table; 0 or an index outside the table leaves the
    // colour unset.
    int cf = 0, hl = 0;
    bool operator==(const Zeichen &) const = default;
};

size_t qHash(const Zeichen &z, size_t seed = 0)
{
    return qHashMulti(seed, z.font, z.fs, z.b, z.i, z.strike, z.versteckt, z.ul, z.hoch, z.cf, z.hl);
}

// Paragraph properties as the RTF states them; all lengths are in twips.
struct Absatz {
    quint8 ausrichtung = 0; // 0 left, 1 right, 2 centre, 3 justify
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    QList<QTextOption::Tab> tabs;
    // The type for the next \tx. \tqr, \tqc and \tqdec set it, and each \tx uses it and resets it
    // to left.
    QTextOption::TabType naechsterTab = QTextOption::LeftTab;
};

// naechsterTab is left out on purpose: it is pending input for the next \tx, not part of how the
// paragraph looks.
bool gleichesFormat(const Absatz &x, const Absatz &y)
{
    return x.ausrichtung == y.ausrichtung && x.li == y.li && x.ri == y.ri && x.fi == y.fi && x.sb == y.sb
        && x.sa == y.sa && x.sl == y.sl && x.slmult == y.slmult && x.tabs == y.tabs;
}

// What a group inherits and restores. It is pushed on { and popped on }.
struct Zustand {
    Zeichen z;
    Absatz a;
    Ziel ziel = Ziel::Text;
    int uc = 1;
    int ausgabe = 0; // index into Leser::m_aus
};

// One target document with its cursor and the text not yet inserted.
struct Ausgabe {
    QTextCursor cursor;
    // Text of one character format, waiting to be inserted with a single insertText.
    QString puffer;
    Zeichen pufferZeichen;
    // Set once a paragraph mark has been written, meaning the insertion spans several blocks.
    bool parGesehen = false;
    // Whether the insertion began at the start of a block.
    bool anfangAmBlockanfang = false;
    // Set when the current paragraph should get a page break before it.
    bool seitenumbruch = false;
    // Set by \cell: the next character is preceded by a tab, which turns table cells into
    // tab-separated text.
    bool zelleOffen = false;
    int anfang = 0;
    // The body is active from the start; a header or footer becomes active once its group is met.
    bool aktiv = false;
    // Set once abschliessen has run, so lesen does not close this output a second time.
    bool fertig = false;
    // What the paragraph at the cursor has already, so that consecutive
    // paragraphs of one format are not formatted again.
    std::optional<Absatz> blockAbsatz;
    std::optional<Zeichen> blockZeichen;
    // The format of the paragraph the insertion began in: its tail keeps it.
    QTextBlockFormat anfangsFormat;
    QTextCharFormat anfangsZeichen;
};

// The properties and bytes collected for the current \pict group.
struct BildZustand {
    BildArt art = BildArt::Png;
    bool unterstuetzt = true;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QByteArray daten;
    // The first hex digit of a byte that is still waiting for its second; -1 when none is pending.
    int halbesByte = -1;
};

class Leser
{
public:
    // With a TextInhalt, the reader writes the body, header and footer documents (Bereich 0 to 2),
    // each from its start. Without one, it writes only through a copy of the given cursor.
    Leser(QByteArrayView rtf, TextInhalt *inhalt, QTextCursor *einfuegeCursor)
        : m_zerleger(rtf)
        , m_inhalt(inhalt)
    {
        if (inhalt) {
            for (int i = 0; i < 3; ++i)
                m_aus[i].cursor = QTextCursor(inhalt->dokument(Bereich(i)));
            m_seite = inhalt->seite();
        } else {
            m_aus[0].cursor = *einfuegeCursor;
        }
        // For each output, the constructor records where the insertion starts and that block's
        // formats. abschliessen puts those formats back when text is pasted into the middle of a
        // paragraph.
        for (auto &a : m_aus) {
            if (a.cursor.isNull())
                continue;
            a.anfang = a.cursor.selectionStart();
            const QTextBlock block = a.cursor.document()->findBlock(a.anfang);
            a.anfangAmBlockanfang = block.position() == a.anfang;
            a.anfangsFormat = block.blockFormat();
            a.anfangsZeichen = block.charFormat();
        }
    }

    RtfErgebnis lesen();
    QTextCursor endCursor() const { return m_aus[0].cursor; }
    const Seite &seite() const { return m_seite; }

private:
    void wort(const Token &t);
    bool sternZiel(const Token &t);
    void symbol(char c);
    void text(QByteArrayView t);
    void zeichen(char16_t c);
    void gruppeAuf();
    void gruppeZu();
    void ausgeben(Ausgabe &a);
    void absatzEnde();
    void abschliessen(Ausgabe &a, const Zustand &z);
    void bildFertig();
    void schriftEintragen();
    void formateVergessen(); // after a change of the font or colour table
    const QTextCharFormat &zeichenFormat(const Zeichen &z);
    QTextBlockFormat absatzFormat(const Absatz &a, bool seitenumbruch);
    // Returns null when the current state's output is not active.
    Ausgabe *aus() { return m_aus[m_z.ausgabe].aktiv ? &m_aus[m_z.ausgabe] : nullptr; }

    intern::RtfZerleger m_zerleger;
    TextInhalt *m_inhalt;
    Ausgabe m_aus[3];
    Seite m_seite;
    std::vector<Zustand> m_stapel;
    Zustand m_z;
    Zustand m_endZustand; // state when the document group closed
    bool m_endGesetzt = false;
    int m_zuTief = 0; // groups beyond MaxTiefe being skipped
    bool m_stern = false;
    bool m_gruppeNeu = false; // first token of a group: a destination may follow
    int m_ucRest = 0;
    int m_deff = 0;
    bool m_kopfGelesen = false, m_fussGelesen = false;
    // Set on any damage in the input. It is reported in the result, and reading carries on.
    bool m_beschaedigt = false;
    bool m_inTabelle = false;

    // The font table: RTF font number mapped to the cleaned family name.
    QHash<int, QString> m_schriften;
    int m_schriftIndex = 0;
    QString m_schriftName;
    QList<QColor> m_farben;
    // -1 means the component was not given in the current colour table entry.
    int m_rot = -1, m_gruen = -1, m_blau = -1;
    BildZustand m_bild;
    // The stack size at which the open \pict started, or -1 when none is open. Pictures therefore
    // never nest.
    int m_bildTiefe = -1;
    QString m_seitenText;

    // Every character format built so far, capped in zeichenFormat.
    QHash<Zeichen, QTextCharFormat> m_formate;
    // The last paragraph and character formats built. They are checked before the hash lookup,
    // because consecutive runs usually repeat them.
    Absatz m_letzterAbsatz;
    QTextBlockFormat m_letztesAbsatzFormat;
    bool m_absatzGueltig = false;
    Zeichen m_letztesZeichen;
    QTextCharFormat m_letztesFormat;
    bool m_formatGueltig = false;
};

// Drives the parse. Each token either opens or closes a group, ends the input, or is dispatched by
// type to the word, symbol, hex and text handlers. Each active output has one edit block, so the
// whole read is one undo step.
RtfErgebnis Leser::lesen()
{
    RtfErgebnis e;
    // Only the body is active at first. wort activates the header or footer when their groups
    // appear.
    m_aus[0].aktiv = true;
    for (auto &a : m_aus) {
        if (a.aktiv)
            a.cursor.beginEditBlock();
    }
    // Pasting over a selection replaces the selection.
    if (m_aus[0].cursor.hasSelection())
        m_aus[0].cursor.removeSelectedText();
    // The outermost group is the document; text after it is ignored.
    bool dokumentZu = false;
    while (!dokumentZu) {
        const Token t = m_zerleger.naechstes();
        switch (t.art) {
        case Token::Auf:
            gruppeAuf();
            continue;
        case Token::Zu:
            gruppeZu();
            // The document group is closed once the stack is empty and no over-deep groups are
            // still open.
            if (m_stapel.empty() && m_zuTief == 0)
                dokumentZu = true;
            continue;
        case Token::Ende:
        case Token::Unvollstaendig:
            // Truncated input is read as far as it goes and marked damaged. The groups it left
            // open are closed below.
            m_beschaedigt = true;
            dokumentZu = true;
            continue;
        default:
            break;
        }
        // Tokens inside groups beyond MaxTiefe are dropped.
        if (m_zuTief > 0)
            continue;
        // Only the first token of a group can start a destination, so the flag is cleared for
        // every other token.
        const bool neu = m_gruppeNeu;
        m_gruppeNeu = false;
        switch (t.art) {
        case Token::Wort:
            if (m_stern) {
                // The word after \* names the destination; unless we know
                // it, the group is skipped.
                m_stern = false;
                if (!sternZiel(t))
                    m_z.ziel = Ziel::Ueberspringen;
            } else {
                wort(t);
            }
            break;
        case Token::Symbol:
            // \* counts only as the first token of a group. Anywhere else it goes to symbol, which
            // drops it.
            if (t.symbol == '*' && neu) {
                m_stern = true;
                m_gruppeNeu = true; // the destination word comes next
            } else {
                symbol(t.symbol);
            }
            break;
        case Token::Hex:
            if (t.abgeschnitten) {
                // \' without its two hex digits: nothing to read
                m_beschaedigt = true;
            } else if (m_ucRest > 0) {
                --m_ucRest;
            } else if (m_z.ziel == Ziel::Bild) {
                // not hex data; ignore
            } else {
                // Otherwise the byte is converted as a Windows-1252 code.
                zeichen(intern::ausWindows1252(quint8(t.param)));
            }
            break;
        case Token::Text:
            text(t.text);
            break;
        case Token::Binaer:
            if (t.abgeschnitten)
                m_beschaedigt = true;
            if (m_z.ziel == Ziel::Bild)
                m_bild.daten.append(t.text.data(), t.text.size());
            m_ucRest = 0;
            break;
        default:
            break;
        }
        if (m_stern && !m_gruppeNeu) {
            // \* followed by something other than a word
            m_stern = false;
            m_z.ziel = Ziel::Ueberspringen;
        }
    }
    // Close what the input left open.
    while (!m_stapel.empty())
        gruppeZu();
    // Each active output that is not yet closed gets its last paragraph formatted. The state used
    // is the one from the document's closing brace when there was one, otherwise the state at the
    // end of input.
    for (auto &a : m_aus) {
        if (!a.aktiv)
            continue;
        if (!a.fertig)
            abschliessen(a, m_endGesetzt ? m_endZustand : m_z);
        a.cursor.endEditBlock();
    }
    // ok is set even for damaged input; beschaedigt reports the damage. anfang to ende is the
    // range inserted into the body.
    e.ok = true;
    e.beschaedigt = m_beschaedigt;
    e.anfang = m_aus[0].anfang;
    e.ende = m_aus[0].cursor.position();
    return e;
}

// Flushes buffered text before pushing the state, so the text is inserted with the format it was
// written in. Over-deep groups are only counted.
void Leser::gruppeAuf()
{
    if (m_stern) {
        // \* followed by a group: an ignorable destination without a name
        m_stern = false;
        m_z.ziel = Ziel::Ueberspringen;
    }
    // Beyond MaxTiefe, the group and everything inside it are skipped. They are counted in
    // m_zuTief so the matching closing braces are found, and the input is marked damaged.
    if (m_zuTief > 0 || int(m_stapel.size()) >= MaxTiefe) {
        ++m_zuTief;
        m_beschaedigt = true;
        return;
    }
    if (m_z.ziel == Ziel::Text) {
        if (Ausgabe *a = aus())
            ausgeben(*a);
    }
    m_stapel.push_back(m_z);
    m_ucRest = 0;
    m_stern = false;
    m_gruppeNeu = true;
    // Subgroups of a picture (its properties) carry no picture data.
    if (m_z.ziel == Ziel::Bild)
        m_z.ziel = Ziel::Ueberspringen;
}

// Flushes text in the format of the group being closed and closes a header or footer whose group
// ends. It then restores the outer state and finishes what the closed group collected: a font
// table entry, a picture, or the page margins.
void Leser::gruppeZu()
{
    if (m_zuTief > 0) {
        --m_zuTief;
        return;
    }
    if (m_stapel.empty())
        return;
    m_gruppeNeu = false;
    m_stern = false;
    m_ucRest = 0;
    if (m_z.ziel == Ziel::Text) {
        if (Ausgabe *a = aus())
            ausgeben(*a);
    }
    const Ziel ziel = m_z.ziel;
    const int ausgabe = m_z.ausgabe;
    // The output differs from the outer group's only when this group switched to the header or
    // footer.
    if (ausgabe != m_stapel.back().ausgabe && m_aus[ausgabe].aktiv && !m_aus[ausgabe].fertig) {
        // Leaving a header or footer: its last paragraph ends with the group.
        abschliessen(m_aus[ausgabe], m_z);
        m_aus[ausgabe].fertig = true;
    }
    // When the outermost group closes, its state is kept for formatting the body's last paragraph.
    if (m_stapel.size() == 1) {
        m_endZustand = m_z;
        m_endGesetzt = true;
    }
    m_z = m_stapel.back();
    m_stapel.pop_back();
    // A font name that was not ended by ';' is still entered.
    if (ziel == Ziel::Schriften)
        schriftEintragen();
    // m_bildTiefe is the stack size when \pict was read, so the size drops below it only when the
    // group that holds \pict closes. Closing one of its subgroups brings the size back to the same
    // value and does not end the picture.
    if (ziel == Ziel::Bild && int(m_stapel.size()) < m_bildTiefe) {
        m_bildTiefe = -1;
        bildFertig();
    }
    // The margins are parsed when the \vmseite group is left. The text must be four numbers
    // separated by spaces, in the order left, top, right, bottom, for example "1417 1417 1134
    // 1134". Any other count, a non-number, or a value outside 0..MaxTwips leaves the margins
    // unchanged.
    if (ziel == Ziel::Seite && m_z.ziel != Ziel::Seite) {
        const QStringList teile = m_seitenText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (teile.size() == 4) {
            double w[4];
            bool ok = true;
            for (int i = 0; i < 4; ++i) {
                bool einOk = false;
                w[i] = teile.at(i).toDouble(&einOk);
                ok = ok && einOk && w[i] >= 0 && w[i] <= MaxTwips;
            }
            if (ok) {
                m_seite.PageMarginL = w[0];
                m_seite.PageMarginT = w[1];
                m_seite.PageMarginR = w[2];
                m_seite.PageMarginB = w[3];
            }
        }
        m_seitenText.clear();
    }
}

// Enters the collected name under the last \f number; a later entry with the same number replaces
// it. Cached formats may name the old family, so they are discarded.
void Leser::schriftEintragen()
{
    const QString name = intern::schriftnameBereinigt(m_schriftName);
    m_schriftName.clear();
    if (!name.isEmpty()) {
        m_schriften.insert(m_schriftIndex, name);
        formateVergessen();
    }
}

void Leser::formateVergessen()
{
    m_formate.clear();
    m_formatGueltig = false;
}

// Inserts the buffered run with its format. An empty buffer inserts nothing.
void Leser::ausgeben(Ausgabe &a)
{
    if (a.puffer.isEmpty())
        return;
    a.cursor.insertText(a.puffer, zeichenFormat(a.pufferZeichen));
    a.puffer.resize(0); // keeps the buffer's capacity
}

// Routes one character by destination: into the font name, the colour table, the margin text, or
// the body buffer.
void Leser::zeichen(char16_t c)
{
    switch (m_z.ziel) {
    case Ziel::Text:
        break;
    case Ziel::Schriften:
        // ';' ends a font entry. Names are capped at 256 characters.
        if (c == u';')
            schriftEintragen();
        else if (m_schriftName.size() < 256) {
            m_schriftName += QChar(c);
        }
        return;
    case Ziel::Farben:
        if (c == u';') {
            // An entry without any \red, \green or \blue is stored as an invalid QColor, which
            // zeichenFormat treats as no colour. A single missing component counts as 0.
            if (m_rot < 0 && m_gruen < 0 && m_blau < 0)
                m_farben.append(QColor());
            else
                m_farben.append(QColor(qMax(0, m_rot), qMax(0, m_gruen), qMax(0, m_blau)));
            m_rot = m_gruen = m_blau = -1;
            // Indices into the colour table may now resolve differently, so cached formats are
            // rebuilt.
            formateVergessen();
        }
        return;
    case Ziel::Seite:
        if (m_seitenText.size() < 200)
            m_seitenText += QChar(c);
        return;
    case Ziel::Bild:
    case Ziel::Ueberspringen:
        return;
    }
    Ausgabe *a = aus();
    // Hidden text (\v) and text for an inactive output are dropped.
    if (!a || m_z.z.versteckt)
        return;
    // Control characters other than the tab and non-characters have no
    // place in the text.
    if ((c < 0x20 && c != u'\t') || c == 0xFFFE || c == 0xFFFF)
        return;
    // A change of character format flushes the buffer first, so each insertText carries exactly
    // one format.
    if (a->puffer.isEmpty() || !(a->pufferZeichen == m_z.z)) {
        ausgeben(*a);
        a->pufferZeichen = m_z.z;
    }
    // The pending cell separator is written before the cell's first character.
    if (a->zelleOffen) {
        a->zelleOffen = false;
        a->puffer += QLatin1Char('\t');
    }
    a->puffer += QChar(c);
}

void Leser::text(QByteArrayView t)
{
    if (m_z.ziel == Ziel::Bild) {
        // Bytes that are not hex digits, such as line breaks, are skipped. Digits pair up into
        // bytes: "8" then "9" gives 0x89.
        for (char ch : t) {
            int v;
            if (ch >= '0' && ch <= '9')
                v = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                v = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                v = ch - 'A' + 10;
            else
                continue;
            if (m_bild.halbesByte < 0) {
                m_bild.halbesByte = v;
            } else {
                m_bild.daten.append(char(m_bild.halbesByte * 16 + v));
                m_bild.halbesByte = -1;
            }
        }
        return;
    }
    if (m_z.ziel == Ziel::Ueberspringen)
        return;
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Line ends do not count as fallback characters.
    for (; i < n && m_ucRest > 0; ++i) {
        if (t[i] != '\r' && t[i] != '\n')
            --m_ucRest;
    }
    // Font names, colour tables and margin text go through zeichen one character at a time.
    if (m_z.ziel != Ziel::Text) {
        for (; i < n; ++i) {
            if (t[i] != '\r' && t[i] != '\n')
                zeichen(intern::ausWindows1252(quint8(t[i])));
        }
        return;
    }
    // Running text, the bulk of every document: one run at a time.
    Ausgabe *a = aus();
    if (i == n || !a || m_z.z.versteckt)
        return;
    if (a->puffer.isEmpty() || !(a->pufferZeichen == m_z.z)) {
        ausgeben(*a);
        a->pufferZeichen = m_z.z;
    }
    if (a->zelleOffen) {
        a->zelleOffen = false;
        a->puffer += QLatin1Char('\t');
    }
    // The buffer is grown by the most this run can add and trimmed afterwards. UTF-16 units are
    // written into it directly instead of being appended one QChar at a time.
    const qsizetype alt = a->puffer.size();
    a->puffer.resize(alt + (n - i));
    char16_t *ziel = reinterpret_cast<char16_t *>(a->puffer.data()) + alt;
    char16_t *const anfang = ziel;
    for (; i < n; ++i) {
        const quint8 ch = quint8(t[i]);
        if (ch < 0x20 && ch != '\t')
            continue; // line ends and control characters
        *ziel++ = intern::ausWindows1252(ch);
    }
    a->puffer.resize(alt + (ziel - anfang));
}

void Leser::symbol(char c)
{
    if (m_ucRest > 0) {
        --m_ucRest;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        zeichen(char16_t(c));
        break;
    case '~':
        zeichen(0x00A0);
        break;
    case '_':
        zeichen(0x2011);
        break;
    case '-':
        zeichen(0x00AD);
        break;
    // In RTF, a backslash before a line end is a paragraph mark, the same as \par.
    case '\r':
    case '\n':
        if (m_z.ziel == Ziel::Text)
            absatzEnde();
        break;
    default:
        break;
    }
}

// Ends the current paragraph. It flushes the text, sets the block format and block character
// format of the paragraph being ended, then opens the next block with the same formats.
// blockAbsatz and blockZeichen remember what that insertBlock gave the new block, so an identical
// format is not set a second time.
void Leser::absatzEnde()
{
    Ausgabe *a = aus();
    if (!a)
        return;
    ausgeben(*a);
    a->zelleOffen = false;
    const QTextBlockFormat format = absatzFormat(m_z.a, false);
    // The page-break format goes only on the paragraph being ended. The new block gets the same
    // format without the break.
    if (a->seitenumbruch)
        a->cursor.setBlockFormat(absatzFormat(m_z.a, true));
    else if (!a->blockAbsatz || !gleichesFormat(*a->blockAbsatz, m_z.a))
        a->cursor.setBlockFormat(format);
    const QTextCharFormat zeichen = zeichenFormat(m_z.z);
    if (!a->blockZeichen || !(*a->blockZeichen == m_z.z))
        a->cursor.setBlockCharFormat(zeichen);
    a->seitenumbruch = false;
    a->cursor.insertBlock(format, zeichen);
    a->blockAbsatz = m_z.a;
    a->blockZeichen = m_z.z;
    a->parGesehen = true;
}

void Leser::abschliessen(Ausgabe &a, const Zustand &z)
{
    ausgeben(a);
    // The last paragraph has no mark of its own. It takes the RTF's format
    // only when it is wholly inserted text; pasted into the middle of a
    // paragraph, that paragraph keeps its format.
    const bool ganz = a.cursor.atBlockEnd() && (a.parGesehen || a.anfangAmBlockanfang);
    // For example, pasting "a\par b" into the middle of a paragraph leaves "b" in the split-off
    // tail of that paragraph, and the tail gets the original paragraph's formats back.
    if (ganz) {
        a.cursor.setBlockFormat(absatzFormat(z.a, a.seitenumbruch));
        a.cursor.setBlockCharFormat(zeichenFormat(z.z));
    } else if (a.parGesehen) {
        a.cursor.setBlockFormat(a.anfangsFormat);
        a.cursor.setBlockCharFormat(a.anfangsZeichen);
    }
}

// Works in stages. Destinations come first, then the words of the font table, colour table and
// picture, then document settings, and finally words for body text, which apply only when the
// destination is Text.
void Leser::wort(const Token &t)
{
    const KommandoEintrag *eintrag = kommando(t.text);
    if (!eintrag) {
        if (m_ucRest > 0)
            --m_ucRest;
        return;
    }
    const Kmd k = eintrag->kmd;
    const int p = t.param;
    // A toggle word without a parameter, or with a non-zero one, switches the property on; \b0
    // switches it off.
    const bool an = !t.hatParam || p != 0;
    Zeichen &z = m_z.z;
    Absatz &a = m_z.a;
    const bool ganzesDokument = m_inhalt != nullptr;

    // Destinations
    switch (k) {
    case Kmd::Fonttbl:
        m_z.ziel = Ziel::Schriften;
        return;
    case Kmd::Colortbl:
        m_z.ziel = Ziel::Farben;
        return;
    case Kmd::Pict:
        // A picture is read only in body text, and only one at a time. A \pict met elsewhere is
        // skipped.
        if (m_z.ziel == Ziel::Text && m_bildTiefe < 0) {
            m_z.ziel = Ziel::Bild;
            m_bild = BildZustand();
            m_bildTiefe = int(m_stapel.size());
        } else {
            m_z.ziel = Ziel::Ueberspringen;
        }
        return;
    case Kmd::Header:
    case Kmd::Footer: {
        bool &gelesen = k == Kmd::Header ? m_kopfGelesen : m_fussGelesen;
        // Header and footer are read only when loading a whole document, only the first of each,
        // and only from the body's text.
        if (!ganzesDokument || gelesen || m_z.ausgabe != 0 || m_z.ziel != Ziel::Text) {
            m_z.ziel = Ziel::Ueberspringen;
            return;
        }
        gelesen = true;
        const int i = k == Kmd::Header ? 1 : 2;
        // The body's buffered text is flushed before the output switches.
        if (Ausgabe *alt = aus())
            ausgeben(*alt);
        m_aus[i].aktiv = true;
        m_aus[i].cursor.beginEditBlock();
        m_z.ausgabe = i;
        // The header or footer starts with default paragraph properties. When its group closes,
        // the whole state, output included, is restored.
        m_z.a = Absatz();
        return;
    }
    case Kmd::Shppict:
    case Kmd::Vmseite:
        // only meaningful after \*
        m_z.ziel = Ziel::Ueberspringen;
        return;
    case Kmd::Ueberspringen:
        m_z.ziel = Ziel::Ueberspringen;
        return;
    default:
        break;
    }
    if (m_z.ziel == Ziel::Ueberspringen)
        return;

    // Tables and pictures take their own words.
    if (m_z.ziel == Ziel::Farben) {
        // Colour components are clamped to 0..255.
        const int wert = begrenzt(p, 0, 255);
        if (k == Kmd::Red)
            m_rot = wert;
        else if (k == Kmd::Green)
            m_gruen = wert;
        else if (k == Kmd::Blue)
            m_blau = wert;
        return;
    }
    if (m_z.ziel == Ziel::Schriften) {
        if (k == Kmd::F)
            m_schriftIndex = p;
        else if (k == Kmd::U && p >= -32768 && p <= 65535) {
            zeichen(char16_t(p < 0 ? p + 65536 : p));
            m_ucRest = m_z.uc;
        }
        return;
    }
    if (m_z.ziel == Ziel::Bild) {
        BildZustand &b = m_bild;
        switch (k) {
        case Kmd::Pngblip: b.art = BildArt::Png; break;
        case Kmd::Jpegblip: b.art = BildArt::Jpeg; break;
        case Kmd::Wmetafile: b.art = BildArt::Wmf; break;
        case Kmd::Emfblip: b.art = BildArt::Emf; break;
        case Kmd::AndereBildart: b.unterstuetzt = false; break;
        // picw and pich are read as pixels for bitmaps and as hundredths of a millimetre for
        // metafiles (see bildFertig). Goal sizes are in twips and scales in percent.
        case Kmd::Picw: b.picw = begrenzt(p, 0, 1 << 20); break;
        case Kmd::Pich: b.pich = begrenzt(p, 0, 1 << 20); break;
        case Kmd::Picwgoal: b.goalw = begrenzt(p, 0, 4 * MaxTwips); break;
        case Kmd::Pichgoal: b.goalh = begrenzt(p, 0, 4 * MaxTwips); break;
        case Kmd::Picscalex: b.scalex = begrenzt(p, 1, 1000); break;
        case Kmd::Picscaley: b.scaley = begrenzt(p, 1, 1000); break;
        default: break;
        }
        return;
    }

    switch (k) {
    case Kmd::Deff:
        m_deff = p;
        return;
    case Kmd::Uc:
        m_z.uc = begrenzt(p, 0, 8);
        return;
    case Kmd::Paperw:
        // The paper size is at least 144 twips, a tenth of an inch.
        m_seite.PageWidth = begrenzt(p, 144, 4 * MaxTwips);
        return;
    case Kmd::Paperh:
        m_seite.PageHeight = begrenzt(p, 144, 4 * MaxTwips);
        return;
    case Kmd::Margl:
        m_seite.PageMarginL = begrenzt(p, 0, MaxTwips);
        return;
    case Kmd::Margr:
        m_seite.PageMarginR = begrenzt(p, 0, MaxTwips);
        return;
    case Kmd::Margt:
        m_seite.PageMarginT = begrenzt(p, 0, MaxTwips);
        return;
    case Kmd::Margb:
        m_seite.PageMarginB = begrenzt(p, 0, MaxTwips);
        return;
    case Kmd::Headery:
        m_seite.HeaderDistance = begrenzt(p, 0, MaxTwips);
        return;
    case Kmd::Footery:
        m_seite.FooterDistance = begrenzt(p, 0, MaxTwips);
        return;
    default:
        break;
    }

    if (m_z.ziel != Ziel::Text)
        return;
    if (m_ucRest > 0 && k != Kmd::U) {
        // a control word standing in for a \u character
        switch (k) {
        case Kmd::Emdash: case Kmd::Endash: case Kmd::Bullet: case Kmd::Lquote: case Kmd::Rquote:
        case Kmd::Ldblquote: case Kmd::Rdblquote: case Kmd::Tab: case Kmd::Line:
            --m_ucRest;
            return;
        default:
            break;
        }
    }

    switch (k) {
    case Kmd::Par:
    case Kmd::Sect:
        if (m_inTabelle) {
            m_inTabelle = false;
        }
        absatzEnde();
        break;
    case Kmd::Page:
        absatzEnde();
        // \page ends the paragraph; the break goes before the paragraph that follows.
        if (Ausgabe *ag = aus())
            ag->seitenumbruch = true;
        break;
    case Kmd::Line: zeichen(QChar::LineSeparator); break;
    case Kmd::Tab: zeichen(u'\t'); break;
    // \cell sets a pending tab, which is written before the next cell's first character, so the
    // last cell of a row adds no trailing tab.
    case Kmd::Cell:
        if (Ausgabe *ag = aus()) {
            if (ag->zelleOffen) { // the cell before was empty
                ag->zelleOffen = false;
                zeichen(u'\t');
            }
            ag->zelleOffen = true;
        }
        break;
    case Kmd::Row:
        // \row drops the pending tab and ends the line.
        if (Ausgabe *ag = aus())
            ag->zelleOffen = false;
        absatzEnde();
        break;
    case Kmd::Emdash: zeichen(0x2014); break;
    case Kmd::Endash: zeichen(0x2013); break;
    case Kmd::Bullet: zeichen(0x2022); break;
    case Kmd::Lquote: zeichen(0x2018); break;
    case Kmd::Rquote: zeichen(0x2019); break;
    case Kmd::Ldblquote: zeichen(0x201C); break;
    case Kmd::Rdblquote: zeichen(0x201D); break;
    case Kmd::U:
        // Out of range: no character, and nothing stands in for it.
        if (p >= -32768 && p <= 65535) {
            zeichen(char16_t(p < 0 ? p + 65536 : p));
            // The next uc characters or character-producing words are the fallback and are
            // skipped.
            m_ucRest = m_z.uc;
        }
        break;
    case Kmd::Plain: z = Zeichen(); break;
    case Kmd::F: z.font = p; break;
    // \fs with no parameter, or a non-positive one, resets the size to 12 pt. Otherwise it is
    // clamped to 1..1638 pt; for example \fs21 gives 10.5 pt.
    case Kmd::Fs: z.fs = t.hatParam && p > 0 ? begrenzt(p, 2, 3276) : 24; break;
    case Kmd::B: z.b = an; break;
    case Kmd::I: z.i = an; break;
    case Kmd::Ul: z.ul = an ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; break;
    case Kmd::Ulnone: z.ul = QTextCharFormat::NoUnderline; break;
    case Kmd::Uld: z.ul = an ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline; break;
    case Kmd::Uldash: z.ul = an ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline; break;
    case Kmd::Ulwave: z.ul = an ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline; break;
    case Kmd::Strike: z.strike = an; break;
    case Kmd::Cf: z.cf = qMax(0, p); break;
    case Kmd::Highlight: z.hl = qMax(0, p); break;
    case Kmd::Super: z.hoch = an ? 1 : 0; break;
    case Kmd::Sub: z.hoch = an ? -1 : 0; break;
    case Kmd::Nosupersub: z.hoch = 0; break;
    case Kmd::V: z.versteckt = an; break;
    // \pard resets every paragraph property, tabs included.
    case Kmd::Pard: a = Absatz(); break;
    case Kmd::Ql: a.ausrichtung = 0; break;
    case Kmd::Qr: a.ausrichtung = 1; break;
    case Kmd::Qc: a.ausrichtung = 2; break;
    case Kmd::Qj: a.ausrichtung = 3; break;
    case Kmd::Li: a.li = begrenzt(p, -MaxTwips, MaxTwips); break;
    case Kmd::Ri: a.ri = begrenzt(p, -MaxTwips, MaxTwips); break;
    case Kmd::Fi: a.fi = begrenzt(p, -MaxTwips, MaxTwips); break;
    case Kmd::Sb: a.sb = begrenzt(p, 0, MaxTwips); break;
    case Kmd::Sa: a.sa = begrenzt(p, 0, MaxTwips); break;
    case Kmd::Sl: a.sl = begrenzt(p, -MaxTwips, MaxTwips); break;
    case Kmd::Slmult: a.slmult = an; break;
    case Kmd::Tqr: a.naechsterTab = QTextOption::RightTab; break;
    case Kmd::Tqc: a.naechsterTab = QTextOption::CenterTab; break;
    case Kmd::Tqdec: a.naechsterTab = QTextOption::DelimiterTab; break;
    case Kmd::Tx:
        if (a.tabs.size() < MaxTabs) {
            // Tab positions are stored in document units. A decimal tab aligns on a comma.
            QTextOption::Tab tab(twipsZuEinheit(begrenzt(p, 0, 4 * MaxTwips)), a.naechsterTab,
                                 a.naechsterTab == QTextOption::DelimiterTab ? QLatin1Char(',') : QChar());
            a.tabs.append(tab);
        }
        a.naechsterTab = QTextOption::LeftTab;
        break;
    case Kmd::Pagebb:
        // \pagebb puts a page break before the paragraph being read.
        if (Ausgabe *ag = aus())
            ag->seitenumbruch = an;
        break;
    default:
        break;
    }
}

// Handles the word after \*. It returns whether the group is read; false makes lesen skip the
// group.
bool Leser::sternZiel(const Token &t)
{
    const KommandoEintrag *eintrag = kommando(t.text);
    if (!eintrag)
        return false;
    switch (eintrag->kmd) {
    case Kmd::Shppict:
        // holds the \pict that newer word processors write
        return m_z.ziel == Ziel::Text;
    case Kmd::Vmseite:
        // Margin data is read only when loading a whole document.
        if (!m_inhalt)
            return false;
        m_z.ziel = Ziel::Seite;
        m_seitenText.clear();
        return true;
    default:
        return false;
    }
}

// Builds the QTextCharFormat for a Zeichen. It tries the last result, then the cache, and only
// then builds a new format. The returned reference points at m_letztesFormat and stays valid only
// until the next call.
const QTextCharFormat &Leser::zeichenFormat(const Zeichen &z)
{
    if (m_formatGueltig && z == m_letztesZeichen)
        return m_letztesFormat;
    const auto gespeichert = m_formate.constFind(z);
    if (gespeichert != m_formate.cend()) {
        m_letztesZeichen = z;
        m_letztesFormat = *gespeichert;
        return m_letztesFormat;
    }
    QTextCharFormat f;
    // A font of -1 means the \deff font. A number missing from the font table leaves the family
    // unset.
    const auto schrift = m_schriften.constFind(z.font < 0 ? m_deff : z.font);
    if (schrift != m_schriften.cend()) {
        const QString family = bildschirmSchrift(*schrift);
        f.setFontFamilies(QStringList{family});
    }
    f.setFontPointSize(z.fs / 2.0);
    f.setFontWeight(z.b ? QFont::Bold : QFont::Normal);
    f.setFontItalic(z.i);
    f.setFontStrikeOut(z.strike);
    f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(z.ul));
    if (z.hoch != 0)
        f.setVerticalAlignment(z.hoch > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    // Index 0 and indices beyond the table leave the colours unset.
    if (z.cf > 0 && z.cf < m_farben.size() && m_farben.at(z.cf).isValid())
        f.setForeground(m_farben.at(z.cf));
    if (z.hl > 0 && z.hl < m_farben.size() && m_farben.at(z.hl).isValid())
        f.setBackground(m_farben.at(z.hl));
    m_letztesZeichen = z;
    m_letztesFormat = f;
    m_formatGueltig = true;
    // Documents switch among a handful of formats; damaged ones may use
    // endless variations, so the cache is kept small.
    if (m_formate.size() >= 256)
        m_formate.clear();
    m_formate.insert(z, f);
    return m_letztesFormat;
}

// Builds the block format from twips through twipsZuEinheit, leaving zero values unset. Page-break
// formats are never cached and are never returned from the cache.
QTextBlockFormat Leser::absatzFormat(const Absatz &a, bool seitenumbruch)
{
    if (!seitenumbruch && m_absatzGueltig && gleichesFormat(a, m_letzterAbsatz))
        return m_letztesAbsatzFormat;
    QTextBlockFormat f;
    static constexpr Qt::Alignment ausrichtungen[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    // Masking with 3 keeps the index inside the array.
    f.setAlignment(ausrichtungen[a.ausrichtung & 3]);
    if (a.li)
        f.setLeftMargin(twipsZuEinheit(a.li));
    if (a.ri)
        f.setRightMargin(twipsZuEinheit(a.ri));
    if (a.fi)
        f.setTextIndent(twipsZuEinheit(a.fi));
    if (a.sb)
        f.setTopMargin(twipsZuEinheit(a.sb));
    if (a.sa)
        f.setBottomMargin(twipsZuEinheit(a.sa));
    if (a.sl != 0) {
        // \sl together with \slmult is a multiple of 240 twips, so 360 gives 150 %. A negative \sl
        // is an exact line height, and a positive one without \slmult is a minimum height.
        if (a.slmult && a.sl > 0)
            f.setLineHeight(a.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (a.sl < 0)
            f.setLineHeight(twipsZuEinheit(-a.sl), QTextBlockFormat::FixedHeight);
        else
            f.setLineHeight(twipsZuEinheit(a.sl), QTextBlockFormat::MinimumHeight);
    }
    if (!a.tabs.isEmpty())
        f.setTabPositions(a.tabs);
    if (seitenumbruch) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }
    m_letzterAbsatz = a;
    m_letztesAbsatzFormat = f;
    m_absatzGueltig = true;
    return f;
}

// Whether the data looks like the kind of picture it claims to be; anything
// else (damaged RTF) is dropped rather than stored as a broken picture.
bool passendeDaten(BildArt art, const QByteArray &d)
{
    switch (art) {
    case BildArt::Png:
        return d.startsWith("\x89PNG");
    case BildArt::Jpeg:
        return d.startsWith("\xff\xd8");
    case BildArt::Wmf:
        return d.startsWith("\xd7\xcd\xc6\x9a")
            || (d.size() >= 4 && (d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0);
    case BildArt::Emf:
        return d.startsWith(QByteArrayView("\x01\x00\x00\x00", 4));
    }
    return false;
}

// Checks the collected picture, works out its shown size in twips and inserts it at the cursor.
// Unsupported kinds are dropped quietly, while data that does not match its kind marks the input
// damaged.
void Leser::bildFertig()
{
    BildZustand &b = m_bild;
    Ausgabe *a = aus();
    if (!a || !b.unterstuetzt || !passendeDaten(b.art, b.daten)) {
        if (!b.daten.isEmpty() && b.unterstuetzt)
            m_beschaedigt = true;
        return;
    }
    Bild bild;
    bild.art = b.art;
    bild.daten = std::move(b.daten);
    // The shown size: the goal size when given, else the picture's own.
    int w = b.goalw, h = b.goalh;
    const bool metafile = b.art == BildArt::Wmf || b.art == BildArt::Emf;
    // Without a goal size, metafile sizes are hundredths of a millimetre, so 1000 gives 567 twips.
    // Bitmap sizes are pixels at 15 twips each, so 200 gives 3000 twips.
    if (w <= 0)
        w = metafile ? int(qint64(b.picw) * 567 / 1000) : b.picw * 15;
    if (h <= 0)
        h = metafile ? int(qint64(b.pich) * 567 / 1000) : b.pich * 15;
    // The size is scaled by percent and clamped to 1..4 × MaxTwips. The 64-bit product keeps, for
    // example, 15728640 × 1000 from overflowing int.
    bild.breiteTwips = begrenzt(int(qint64(w) * b.scalex / 100), 1, 4 * MaxTwips);
    bild.hoeheTwips = begrenzt(int(qint64(h) * b.scaley / 100), 1, 4 * MaxTwips);
    ausgeben(*a);
    // A picture that begins a table cell gets the pending tab first.
    if (a->zelleOffen) {
        a->zelleOffen = false;
        a->cursor.insertText(QStringLiteral("\t"), zeichenFormat(m_z.z));
    }
    bildEinfuegen(a->cursor, bild);
}

} // namespace

// Accepts data whose first non-blank bytes are {\rtf; leading spaces, tabs and line ends are
// skipped. Empty data is not RTF.
bool istRtf(QByteArrayView daten)
{
    qsizetype i = 0;
    while (i < daten.size() && (daten[i] == ' ' || daten[i] == '\r' || daten[i] == '\n' || daten[i] == '\t'))
        ++i;
    return daten.sliced(i).startsWith("{\\rtf");
}

RtfErgebnis rtfEinfuegen(QTextCursor &cursor, QByteArrayView rtf)
{
    if (cursor.isNull() || !istRtf(rtf)) {
        RtfErgebnis e;
        e.fehler = QStringLiteral("Der Text ist kein RTF-Text.");
        // On failure the reported range is empty and sits at the cursor, or at 0 for a null
        // cursor.
        e.anfang = e.ende = cursor.isNull() ? 0 : cursor.position();
        return e;
    }
    qsizetype start = 0;
    // istRtf guarantees a '{' right after the leading blanks, so this loop stops inside the data.
    while (rtf[start] != '{')
        ++start;
    // The reader works on a copy of the cursor. The caller's cursor is then moved to the end of
    // the inserted text.
    Leser leser(rtf.sliced(start), nullptr, &cursor);
    RtfErgebnis e = leser.lesen();
    cursor = leser.endCursor();
    return e;
}

// Replaces the whole content. It clears the three documents and reads into them with undo off,
// stores the page settings, then restores each document's own undo setting.
RtfErgebnis rtfLesen(QByteArrayView rtf, TextInhalt &inhalt)
{
    if (!istRtf(rtf)) {
        RtfErgebnis e;
        e.fehler = QStringLiteral("Der Text ist kein RTF-Text.");
        return e;
    }
    qsizetype start = 0;
    while (rtf[start] != '{')
        ++start;
    QList<bool> undo;
    for (int i = 0; i < 3; ++i) {
        QTextDocument *d = inhalt.dokument(Bereich(i));
        undo.append(d->isUndoRedoEnabled());
        // Loading is no edit step; it also clears the undo history.
        d->setUndoRedoEnabled(false);
        d->clear();
    }
    RtfErgebnis e;
    {
        // The reader and its cursors are destroyed at the end of this block, before undo is
        // switched back on.
        Leser leser(rtf.sliced(start), &inhalt, nullptr);
        e = leser.lesen();
        inhalt.setzeSeite(leser.seite());
    }
    for (int i = 0; i < 3; ++i)
        inhalt.dokument(Bereich(i))->setUndoRedoEnabled(undo.at(i));
    return e;
}

QByteArray rtfBytes(const QString &rtfText)
{
    QByteArray b;
    b.reserve(rtfText.size());
    for (QChar c : rtfText) {
        const int w = intern::nachWindows1252(c.unicode());
        if (w >= 0) {
            b.append(char(w));
        } else {
            b.append("\\u");
            b.append(QByteArray::number(qint16(c.unicode())));
            b.append('?');
        }
    }
    return b;
}

} // namespace textcontrol
