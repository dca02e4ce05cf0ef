#pragma once
// Internal: the RTF reader, a state machine over the tokens of RtfZerleger
// that writes through QTextCursors into the documents of the content.
// RtfLeser.cpp holds the token loop, groups and text; RtfLeserWorte.cpp the
// control words, formats and pictures.

#include "textengine/Bilder.h"
#include "textengine/RtfKommandos.h"
#include "textengine/RtfZerleger.h"
#include "textengine/TextInhalt.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextTable>

#include <optional>
#include <vector>

namespace textcontrol::intern {

// Deeper groups are skipped as a whole: no real document nests this far.
inline constexpr int MaxTiefe = 200;
inline constexpr int MaxTabs = 64;
// Lengths in twips beyond this are nonsense (22 inches); they are clamped.
inline constexpr int MaxTwips = 31680;

inline int begrenzt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Form: a shape, whose properties are no text but may hold a picture.
// Stile: the style sheet (and \defchp), whose entries are formats.
enum class Ziel : quint8 { Text, Ueberspringen, Schriften, Farben, Bild, Seite, Form, Stile, Feldbefehl };

struct Zeichen {
    int font = -1; // -1: the default font (\deff)
    int fs = 24;   // half-points
    bool b = false, i = false, strike = false, versteckt = false;
    quint8 ul = 0;  // QTextCharFormat::UnderlineStyle
    qint8 hoch = 0; // 1 super, -1 sub
    int cf = 0, hl = 0;
    quint8 feld = 0; // textcontrol::Feld of a field's result
    int link = -1;   // hyperlink target (index into Leser::m_links)
    bool operator==(const Zeichen &) const = default;
};

inline size_t qHash(const Zeichen &z, size_t seed = 0)
{
    return qHashMulti(seed, z.font, z.fs, z.b, z.i, z.strike, z.versteckt, z.ul, z.hoch, z.cf, z.hl, z.feld, z.link);
}

struct Absatz {
    quint8 ausrichtung = 0; // 0 left, 1 right, 2 centre, 3 justify
    bool intbl = false;     // a paragraph of a table cell
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType naechsterTab = QTextOption::LeftTab;
};

inline bool gleichesFormat(const Absatz &x, const Absatz &y)
{
    return x.ausrichtung == y.ausrichtung && x.li == y.li && x.ri == y.ri && x.fi == y.fi && x.sb == y.sb
        && x.sa == y.sa && x.sl == y.sl && x.slmult == y.slmult && x.tabs == y.tabs;
}

// One cell of a row definition (\trowd ... \cellx). Borders: width in
// twips (0 none) and colour index per side, top, left, bottom, right.
struct ZellDef {
    int rechts = 0; // right edge, twips from the row's left
    int schattierung = 0;
    quint8 waagrecht = 0, senkrecht = 0; // merge: 1 first, 2 merged into the one before
    quint8 vertikal = 0;                 // 0 top, 1 middle, 2 bottom
    int rahmen[4] = {0, 0, 0, 0};
    int rahmenFarbe[4] = {0, 0, 0, 0};
    int innen[4] = {-1, -1, -1, -1}; // padding top, left, bottom, right; -1: the row's gap
};

struct ZeilenDef {
    int links = 0, abstand = 0;
    quint8 ausrichtung = 0; // 0 left, 1 right, 2 centre
    bool kopf = false;      // a header row, repeated on every page
    QList<ZellDef> zellen;
    ZellDef naechste;
    int rahmenSeite = -1; // side the \brdr words describe; -1 none
};

// A cell of a row being read: the grid columns it covers and its merges.
struct LeseZelle {
    int spalte = 0, spanne = 1;
    quint8 waagrecht = 0, senkrecht = 0;
};

// The table being read into. Its grid is the union of the right edges of
// all its rows' cells, so rows of different cells line up as in the
// source; merges are made when the table is complete (Qt cannot append
// rows below merged cells).
struct LeseTabelle {
    QTextTable *tabelle = nullptr;
    int links = 0;     // \trleft of the first row
    QList<int> kanten; // right edge of each grid column, twips
    std::vector<std::vector<LeseZelle>> zeilen;
    int kopfZeilen = 0; // leading header rows
    int zelle = 0;      // index of the current cell in its row
    bool zeileOffen = false;
    bool zelleNeu = false; // \cell seen; the next cell not entered yet
};

struct Zustand {
    Zeichen z;
    Absatz a;
    Ziel ziel = Ziel::Text;
    int uc = 1;
    int ausgabe = 0;                   // index into Leser::m_aus
    const char16_t *tabelle = nullptr; // code page of the current font
    int codepage = 1252;
    int stil = -1;         // style sheet: the entry being read
    bool stilLeer = false; // ... and no property of it seen yet
    bool fussnote = false; // inside a footnote's text
};

struct Schrift {
    QString name;
    int codepage = 0; // 0: the document's
};

// One target document with its cursor and the text not yet inserted.
struct Ausgabe {
    QTextCursor cursor;
    QString puffer;
    Zeichen pufferZeichen;
    bool parGesehen = false;
    bool anfangAmBlockanfang = false;
    bool seitenumbruch = false;
    bool zelleOffen = false;
    bool abschnittsUmbruch = false; // the page break comes from \sect
    bool blockOffen = false;        // a paragraph mark whose block is not made yet
    LeseTabelle tab;
    int anfang = 0;
    bool aktiv = false;
    bool fertig = false;
    // What the paragraph at the cursor has already, so that consecutive
    // paragraphs of one format are not formatted again.
    std::optional<Absatz> blockAbsatz;
    std::optional<Zeichen> blockZeichen;
    // The format of the paragraph the insertion began in: its tail keeps it.
    QTextBlockFormat anfangsFormat;
    QTextCharFormat anfangsZeichen;
};

struct BildZustand {
    BildArt art = BildArt::Png;
    bool unterstuetzt = true;
    bool inForm = false; // the picture of a shape, which gives the size
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QByteArray daten;
    int halbesByte = -1;
};

class Leser
{
public:
    Leser(QByteArrayView rtf, TextInhalt *inhalt, QTextCursor *einfuegeCursor)
        : m_zerleger(rtf)
        , m_inhalt(inhalt)
    {
        if (inhalt) {
            for (int i = 0; i < AnzahlBereiche; ++i)
                m_aus[i].cursor = QTextCursor(inhalt->dokument(Bereich(i)));
            m_seite = inhalt->seite();
        } else {
            m_aus[0].cursor = *einfuegeCursor;
        }
        for (auto &a : m_aus) {
            if (a.cursor.isNull())
                continue;
            a.anfang = a.cursor.selectionStart();
            const QTextBlock block = a.cursor.document()->findBlock(a.anfang);
            a.anfangAmBlockanfang = block.position() == a.anfang;
            a.anfangsFormat = block.blockFormat();
            a.anfangsZeichen = block.charFormat();
        }
        if (!m_aus[0].cursor.isNull())
            m_standardSchrift = m_aus[0].cursor.document()->defaultFont().family();
    }

    RtfErgebnis lesen();
    QTextCursor endCursor() const { return m_aus[0].cursor; }
    const Seite &seite() const { return m_seite; }

private:
    void wort(const Token &t);
    bool sternZiel(const Token &t);
    bool fussnoteBeginnen();
    void symbol(char c);
    void text(QByteArrayView t);
    void zeichen(char16_t c);
    void byteZeichen(quint8 b);
    void schriftWechsel();
    void feldBefehlFertig();
    void kopfFussBeginnen(int bereich);
    void tabelleVorbereiten(Ausgabe &a);
    void zeileBeginnen(Ausgabe &a);
    int gitterSpalte(Ausgabe &a, int kante);
    void zelleEnde();
    void zelleBetreten(Ausgabe &a);
    void zeileEnde();
    void tabelleVerlassen(Ausgabe &a);
    void tabelleFertig(Ausgabe &a);
    void absatzFormatSetzen(Ausgabe &a);
    void blockZeichenSetzen(Ausgabe &a, const QTextCharFormat &f);
    void gruppeAuf();
    void gruppeZu();
    void ausgeben(Ausgabe &a);
    void pufferVorbereiten(Ausgabe &a);
    void absatzEnde();
    void blockOeffnen(Ausgabe &a, const Absatz &absatz, const Zeichen &zeichen);
    void abschliessen(Ausgabe &a, const Zustand &z);
    void bildFertig();
    void schriftEintragen();
    void formateVergessen(); // after a change of the font or colour table
    const QTextCharFormat &zeichenFormat(const Zeichen &z);
    QTextBlockFormat absatzFormat(const Absatz &a, bool seitenumbruch);
    Ausgabe *aus() { return m_aus[m_z.ausgabe].aktiv ? &m_aus[m_z.ausgabe] : nullptr; }

    RtfZerleger m_zerleger;
    TextInhalt *m_inhalt;
    Ausgabe m_aus[AnzahlBereiche];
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
    int m_ansicpg = 1252;
    int m_fuehrungsbyte = -1; // first byte of a double-byte character
    int m_fussnoten = 0;
    bool m_fussnoteLeer = false;  // nothing of the footnote's text yet
    bool m_fussnoteBlank = false; // a blank to come before its next word
    bool m_titelseite = false;
    bool m_abschnittGesehen = false;
    // The shape being read: whether it gave its picture (word processors
    // write it twice, as \pib and as \fillBlip) and its frame in twips.
    struct Form {
        bool bild = false;
        int links = 0, oben = 0, rechts = 0, unten = 0;
    } m_form;
    QHash<int, std::pair<Zeichen, Absatz>> m_stile;
    Zeichen m_standardZeichen; // \defchp, what \plain returns to
    QString m_feldBefehl;
    ZeilenDef m_zeilenDef;
    QStringList m_links;
    bool m_beschaedigt = false;

    QHash<int, Schrift> m_schriften;
    int m_schriftIndex = 0;
    QString m_schriftName;
    int m_schriftCodepage = 0;
    QList<QColor> m_farben;
    int m_rot = -1, m_gruen = -1, m_blau = -1;
    BildZustand m_bild;
    int m_bildTiefe = -1;
    QString m_seitenText;

    QString m_standardSchrift; // the documents' font: for symbol fonts and text without a font
    QHash<Zeichen, QTextCharFormat> m_formate;
    Absatz m_letzterAbsatz;
    QTextBlockFormat m_letztesAbsatzFormat;
    bool m_absatzGueltig = false;
    Zeichen m_letztesZeichen;
    const QTextCharFormat *m_letztesFormat = nullptr; // in m_formate
};

} // namespace textcontrol::intern
