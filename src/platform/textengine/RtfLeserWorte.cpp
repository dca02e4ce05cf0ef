/*
 * Processes one RTF control word at a time for the reader. `wort` either switches the current
 * destination (fonts, colours, styles, shapes, pictures, fields, headers, footers, footnotes) or
 * applies the word to the group state `m_z`, meaning its character format `z` and paragraph format
 * `a`, or to the page, section and table row definitions. `sternZiel` decides which `\*`
 * destinations are entered rather than skipped. `zeichenFormat` and `absatzFormat` turn that state
 * into Qt formats and cache the last result. `feldBefehlFertig` and `bildFertig` finish a
 * collected field instruction and picture, writing through the `Ausgabe` that `aus()` returns,
 * which each use checks for null.
 */
#include "textengine/RtfLeser.h"

#include "textengine/Rtf.h"
#include "textengine/Windows1252.h"
#include "textengine/Zeichensaetze.h"

#include <QBuffer>
#include <QImageReader>

namespace textcontrol::intern {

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
    // A toggle is on without a parameter or with a non-zero one, so `\b` and `\b1` set bold and
    // `\b0` clears it.
    const bool an = !t.hatParam || p != 0;
    Zeichen &z = m_z.z;
    Absatz &a = m_z.a;
    // Only a reader with `m_inhalt` reads headers, footers, the first section's page and
    // `\*\vmseite`.
    const bool ganzesDokument = m_inhalt != nullptr;

    // Destinations
    switch (k) {
    // Destination words only set `m_z.ziel` and return, so none of the formatting switches below
    // sees them.
    case Kmd::Fonttbl:
        m_z.ziel = Ziel::Schriften;
        return;
    case Kmd::Colortbl:
        m_z.ziel = Ziel::Farben;
        return;
    case Kmd::Stylesheet:
        m_z.ziel = Ziel::Stile;
        return;
    case Kmd::Shp:
        // A shape is entered only from body text, and `m_form` is reset so an earlier shape's
        // frame edges and picture flag do not carry over.
        if (m_z.ziel == Ziel::Text) {
            m_z.ziel = Ziel::Form;
            m_form = Form();
        }
        return;
    case Kmd::Shprslt:
        // the shape's stand-in for readers without shapes
        if (m_z.ziel == Ziel::Form)
            m_z.ziel = m_form.bild ? Ziel::Ueberspringen : Ziel::Text;
        return;
    case Kmd::Footnote:
        // also written without \* (it is no optional destination)
        if (!fussnoteBeginnen())
            m_z.ziel = Ziel::Ueberspringen;
        return;
    case Kmd::Fldinst:
        if (m_z.ziel == Ziel::Text) {
            m_z.ziel = Ziel::Feldbefehl;
            m_feldBefehl.clear();
        }
        return;
    case Kmd::Pict:
        // A shape's second picture is the same one again (\fillBlip beside \pib).
        if ((m_z.ziel == Ziel::Text || (m_z.ziel == Ziel::Form && !m_form.bild)) && m_bildTiefe < 0) {
            m_bild = BildZustand();
            m_bild.inForm = m_z.ziel == Ziel::Form;
            m_z.ziel = Ziel::Bild;
            m_bildTiefe = int(m_stapel.size());
        } else {
            m_z.ziel = Ziel::Ueberspringen;
        }
        return;
    case Kmd::Header:
    case Kmd::Footer: {
        bool &gelesen = k == Kmd::Header ? m_kopfGelesen : m_fussGelesen;
        // Only the first `\header` and first `\footer` are read, only from body output (`ausgabe`
        // 0) in text; each later one is skipped whole.
        if (!ganzesDokument || gelesen || m_z.ausgabe != 0 || m_z.ziel != Ziel::Text) {
            m_z.ziel = Ziel::Ueberspringen;
            return;
        }
        gelesen = true;
        kopfFussBeginnen(k == Kmd::Header ? 1 : 2);
        return;
    }
    case Kmd::Headerf:
    case Kmd::Footerf: {
        const int i = k == Kmd::Headerf ? int(Bereich::ErsteKopfzeile) : int(Bereich::ErsteFusszeile);
        // First-page areas are tracked by their own `aktiv` flag, so a second `\headerf` or
        // `\footerf` is skipped.
        if (!ganzesDokument || m_aus[i].aktiv || m_z.ausgabe != 0 || m_z.ziel != Ziel::Text) {
            m_z.ziel = Ziel::Ueberspringen;
            return;
        }
        kopfFussBeginnen(i);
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
    // From here on a skipped group drops every word, formatting included.
    if (m_z.ziel == Ziel::Ueberspringen)
        return;

    // Tables and pictures take their own words.
    if (m_z.ziel == Ziel::Farben) {
        // Only `\red`, `\green` and `\blue` count here; `\red300` stores 255.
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
        // `\cpg` is taken only when `codepageTabelle` knows it, i.e. its table differs from the
        // one for 0; `\f` names the font entry being defined.
        if (k == Kmd::Fcharset)
            m_schriftCodepage = codepageVonCharset(p);
        else if (k == Kmd::Cpg && codepageTabelle(p) != codepageTabelle(0))
            m_schriftCodepage = p;
        else if (k == Kmd::F)
            m_schriftIndex = p;
        else if (k == Kmd::U && p >= -32768 && p <= 65535) {
            zeichen(char16_t(p < 0 ? p + 65536 : p));
            m_ucRest = m_z.uc;
        }
        return;
    }
    // Kind words set `b.art`, and an unknown kind marks the picture unsupported so `bildFertig`
    // drops it; scales are clamped, so `\picscalex0` becomes 1 and 5000 becomes 1000.
    if (m_z.ziel == Ziel::Bild) {
        BildZustand &b = m_bild;
        switch (k) {
        case Kmd::Pngblip:
            b.art = BildArt::Png;
            break;
        case Kmd::Jpegblip:
            b.art = BildArt::Jpeg;
            break;
        case Kmd::Wmetafile:
            b.art = BildArt::Wmf;
            break;
        case Kmd::Emfblip:
            b.art = BildArt::Emf;
            break;
        case Kmd::AndereBildart:
            b.unterstuetzt = false;
            break;
        case Kmd::Picw:
            b.picw = begrenzt(p, 0, 1 << 20);
            break;
        case Kmd::Pich:
            b.pich = begrenzt(p, 0, 1 << 20);
            break;
        case Kmd::Picwgoal:
            b.goalw = begrenzt(p, 0, 4 * MaxTwips);
            break;
        case Kmd::Pichgoal:
            b.goalh = begrenzt(p, 0, 4 * MaxTwips);
            break;
        case Kmd::Picscalex:
            b.scalex = begrenzt(p, 1, 1000);
            break;
        case Kmd::Picscaley:
            b.scaley = begrenzt(p, 1, 1000);
            break;
        default:
            break;
        }
        return;
    }
    // `Shpleft` through `Shpbottom` must stay consecutive in `Kmd`: `k - Shpleft` indexes left,
    // top, right, bottom in that order.
    if (m_z.ziel == Ziel::Form && k >= Kmd::Shpleft && k <= Kmd::Shpbottom) {
        int *kante[] = {&m_form.links, &m_form.oben, &m_form.rechts, &m_form.unten};
        *kante[int(k) - int(Kmd::Shpleft)] = begrenzt(p, -4 * MaxTwips, 4 * MaxTwips);
        return;
    }

    if (m_z.ziel == Ziel::Stile) {
        switch (k) {
        case Kmd::S:
        case Kmd::Cs:
            // Character styles are numbered from `1 << 21` so they never meet paragraph styles,
            // which stop at `1 << 20`; `\cs3` becomes 2097155. The formats start fresh for each
            // style.
            m_z.stil = k == Kmd::S ? begrenzt(p, 0, 1 << 20) : (1 << 21) + begrenzt(p, 0, 1 << 20);
            m_z.z = Zeichen();
            m_z.a = Absatz();
            m_z.stilLeer = true;
            return;
        case Kmd::Sbasedon: {
            const auto basis = m_stile.constFind(p);
            // The base is copied only while the style has no format of its own yet and the base is
            // already stored: `\s2\sbasedon1\b` is style 1 plus bold, while in `\s2\b\sbasedon1`
            // the base is ignored.
            if (m_z.stilLeer && basis != m_stile.cend()) {
                m_z.z = basis->first;
                m_z.a = basis->second;
            }
            return;
        }
        default:
            break;
        }
        // only the formats; the style's name is no text
        if (k < Kmd::Plain || k >= Kmd::Pagebb)
            return;
        // From the first format word on, a later `\sbasedon` no longer replaces the style's
        // formats.
        m_z.stilLeer = false;
    }

    switch (k) {
    case Kmd::Deff:
        m_deff = p;
        // The default font changes how `z.font < 0` resolves, so `schriftWechsel` re-derives the
        // font state.
        schriftWechsel();
        return;
    case Kmd::Ansicpg:
        // `\ansicpg0` or an unknown single-byte code page leaves the previous code page in place.
        if (p > 0 && (codepageTabelle(p) != codepageTabelle(0) || istDoppelbyteCodepage(p)))
            m_ansicpg = p;
        schriftWechsel();
        return;
    case Kmd::Titlepg:
        m_titelseite = an;
        return;
    case Kmd::Marglsxn:
    case Kmd::Margrsxn:
    case Kmd::Margtsxn:
    case Kmd::Margbsxn:
    case Kmd::Pgwsxn:
    case Kmd::Pghsxn:
        // The first section's page is the document's page.
        if (ganzesDokument && !m_abschnittGesehen) {
            // Margins are clamped to `0..MaxTwips` and sizes to at least 144 twips; once `\sect`
            // has set `m_abschnittGesehen`, later sections' pages are ignored.
            const int w = begrenzt(p, 0, MaxTwips);
            switch (k) {
            case Kmd::Marglsxn:
                m_seite.PageMarginL = w;
                break;
            case Kmd::Margrsxn:
                m_seite.PageMarginR = w;
                break;
            case Kmd::Margtsxn:
                m_seite.PageMarginT = w;
                break;
            case Kmd::Margbsxn:
                m_seite.PageMarginB = w;
                break;
            case Kmd::Pgwsxn:
                m_seite.PageWidth = begrenzt(p, 144, 4 * MaxTwips);
                break;
            default:
                m_seite.PageHeight = begrenzt(p, 144, 4 * MaxTwips);
                break;
            }
        }
        return;
    case Kmd::Sbknone:
        // the section just ended continues on the same page
        if (Ausgabe *ag = aus(); ag && ag->abschnittsUmbruch)
            ag->seitenumbruch = false;
        return;
    case Kmd::Sbkpage:
        if (Ausgabe *ag = aus(); ag && ag->abschnittsUmbruch)
            ag->seitenumbruch = true;
        return;
    case Kmd::Uc:
        m_z.uc = begrenzt(p, 0, 8);
        return;
    case Kmd::Paperw:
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

    if (m_z.ziel == Ziel::Feldbefehl && k == Kmd::U && p >= -32768 && p <= 65535) {
        // a link's address may hold any character; the writer puts it so
        zeichen(char16_t(p < 0 ? p + 65536 : p));
        m_ucRest = m_z.uc;
        return;
    }
    // Shapes, page text and the other destinations drop everything from here; only text and style
    // sheet words go on.
    if (m_z.ziel != Ziel::Text && m_z.ziel != Ziel::Stile)
        return;
    if (m_ucRest > 0 && k != Kmd::U) {
        // a control word standing in for a \u character
        switch (k) {
        case Kmd::Emdash:
        case Kmd::Endash:
        case Kmd::Bullet:
        case Kmd::Lquote:
        case Kmd::Rquote:
        case Kmd::Ldblquote:
        case Kmd::Rdblquote:
        case Kmd::Tab:
        case Kmd::Line:
            --m_ucRest;
            return;
        default:
            break;
        }
    }

    switch (k) {
    case Kmd::Par:
        absatzEnde();
        break;
    case Kmd::Sect:
        // A new section starts a new page unless it says \sbknone.
        if (m_z.fussnote)
            break;
        // \par\sect ends one paragraph, not two
        if (Ausgabe *ag = aus();
            ag && !(ag->parGesehen && ag->puffer.isEmpty() && (ag->blockOffen || ag->cursor.block().length() == 1)))
            absatzEnde();
        m_abschnittGesehen = true;
        // The break stays pending with `abschnittsUmbruch` set, so a `\sbknone` or `\sbkpage`
        // after `\sect` can still change it.
        if (Ausgabe *ag = aus()) {
            ag->seitenumbruch = true;
            ag->abschnittsUmbruch = true;
        }
        break;
    case Kmd::Chftn:
        // The anchor gets the running number 1, 2, 3…; inside a footnote nothing is written.
        if (!m_z.fussnote)
            for (QChar c : QString::number(++m_fussnoten))
                zeichen(c.unicode());
        break;
    case Kmd::S:
        // The style replaces both formats, but the run keeps its field and link membership, and
        // the current tabs stay when the style has none.
        if (const auto stil = m_stile.constFind(p); stil != m_stile.cend()) {
            const quint8 feld = z.feld;
            const int link = z.link;
            z = stil->first;
            z.feld = feld;
            z.link = link;
            const QList<QTextOption::Tab> tabs = a.tabs;
            a = stil->second;
            if (a.tabs.isEmpty())
                a.tabs = tabs;
            schriftWechsel();
        }
        break;
    case Kmd::Page:
        absatzEnde();
        if (Ausgabe *ag = aus())
            ag->seitenumbruch = true;
        break;
    case Kmd::Line:
        zeichen(QChar::LineSeparator);
        break;
    case Kmd::Tab:
        zeichen(u'\t');
        break;
    case Kmd::Cell:
        zelleEnde();
        break;
    case Kmd::Row:
        zeileEnde();
        break;
    // Tables inside cells are kept as text: cells apart by a tab.
    case Kmd::Nestcell:
        if (Ausgabe *ag = aus()) {
            if (ag->zelleOffen) { // the cell before was empty
                ag->zelleOffen = false;
                zeichen(u'\t');
            }
            // `zelleOffen` marks that a tab separates the next content from the cell before;
            // `bildFertig` honours it too.
            ag->zelleOffen = true;
        }
        break;
    case Kmd::Nestrow:
        if (Ausgabe *ag = aus())
            ag->zelleOffen = false;
        absatzEnde();
        break;
    case Kmd::Intbl:
        a.intbl = an;
        break;
    case Kmd::Itap:
        // Any nesting level above 0 counts as being in a table; `\itap0` leaves it.
        a.intbl = p > 0;
        break;
    case Kmd::Trowd:
        // `\trowd` discards the previous row's cells, padding, alignment and header flag.
        m_zeilenDef = ZeilenDef();
        break;
    case Kmd::Trgaph:
        m_zeilenDef.abstand = begrenzt(p, 0, MaxTwips);
        break;
    case Kmd::Trleft:
        m_zeilenDef.links = begrenzt(p, -MaxTwips, MaxTwips);
        break;
    case Kmd::Trqc:
        // Row alignment uses the paragraph numbering: 1 right, 2 centre.
        m_zeilenDef.ausrichtung = 2;
        break;
    case Kmd::Trqr:
        m_zeilenDef.ausrichtung = 1;
        break;
    case Kmd::Clpadt:
    case Kmd::Clpadl:
    case Kmd::Clpadb:
    case Kmd::Clpadr:
        // `Clpadt`, `Clpadl`, `Clpadb` and `Clpadr` must stay consecutive: indices 0 to 3, each
        // clamped to 1440 twips.
        m_zeilenDef.naechste.innen[int(k) - int(Kmd::Clpadt)] = begrenzt(p, 0, 1440);
        break;
    case Kmd::Trhdr:
        m_zeilenDef.kopf = an;
        break;
    case Kmd::Cellx:
        // At most 64 cells are kept. Extra `\cellx` words still reset `naechste` and
        // `rahmenSeite`, so border words after a `\cellx` wait for a new `\clbrdr`.
        if (m_zeilenDef.zellen.size() < 64) {
            m_zeilenDef.naechste.rechts = begrenzt(p, -MaxTwips, 4 * MaxTwips);
            m_zeilenDef.zellen.append(m_zeilenDef.naechste);
        }
        m_zeilenDef.naechste = ZellDef();
        m_zeilenDef.rahmenSeite = -1;
        break;
    case Kmd::Clmgf:
        m_zeilenDef.naechste.waagrecht = 1;
        break;
    case Kmd::Clmrg:
        m_zeilenDef.naechste.waagrecht = 2;
        break;
    case Kmd::Clvmgf:
        m_zeilenDef.naechste.senkrecht = 1;
        break;
    case Kmd::Clvmrg:
        m_zeilenDef.naechste.senkrecht = 2;
        break;
    case Kmd::Clcbpat:
        m_zeilenDef.naechste.schattierung = qMax(0, p);
        break;
    case Kmd::Clvertalc:
        m_zeilenDef.naechste.vertikal = 1;
        break;
    case Kmd::Clvertalb:
        m_zeilenDef.naechste.vertikal = 2;
        break;
    case Kmd::Clbrdrt:
        // `rahmenSeite` 0 to 3 is top, left, bottom, right; -1 (row borders) makes the `\brdr`
        // words below do nothing.
        m_zeilenDef.rahmenSeite = 0;
        break;
    case Kmd::Clbrdrl:
        m_zeilenDef.rahmenSeite = 1;
        break;
    case Kmd::Clbrdrb:
        m_zeilenDef.rahmenSeite = 2;
        break;
    case Kmd::Clbrdrr:
        m_zeilenDef.rahmenSeite = 3;
        break;
    case Kmd::Trbrdr:
        m_zeilenDef.rahmenSeite = -1;
        break;
    case Kmd::Brdrs:
        // a border without a width of its own is a thin line
        if (m_zeilenDef.rahmenSeite >= 0 && m_zeilenDef.naechste.rahmen[m_zeilenDef.rahmenSeite] == 0)
            m_zeilenDef.naechste.rahmen[m_zeilenDef.rahmenSeite] = 10;
        break;
    case Kmd::Brdrnone:
        if (m_zeilenDef.rahmenSeite >= 0)
            m_zeilenDef.naechste.rahmen[m_zeilenDef.rahmenSeite] = 0;
        break;
    case Kmd::Brdrw:
        if (m_zeilenDef.rahmenSeite >= 0)
            m_zeilenDef.naechste.rahmen[m_zeilenDef.rahmenSeite] = begrenzt(p, 1, 255);
        break;
    case Kmd::Brdrcf:
        if (m_zeilenDef.rahmenSeite >= 0)
            m_zeilenDef.naechste.rahmenFarbe[m_zeilenDef.rahmenSeite] = qMax(0, p);
        break;
    case Kmd::Emdash:
        zeichen(0x2014);
        break;
    case Kmd::Endash:
        zeichen(0x2013);
        break;
    case Kmd::Bullet:
        zeichen(0x2022);
        break;
    case Kmd::Lquote:
        zeichen(0x2018);
        break;
    case Kmd::Rquote:
        zeichen(0x2019);
        break;
    case Kmd::Ldblquote:
        zeichen(0x201C);
        break;
    case Kmd::Rdblquote:
        zeichen(0x201D);
        break;
    case Kmd::U:
        // Out of range: no character, and nothing stands in for it.
        if (p >= -32768 && p <= 65535) {
            char16_t c = char16_t(p < 0 ? p + 65536 : p);
            // A symbol font's characters as Windows gives them (U+F020..U+F0FF)
            if (c >= 0xF020 && c <= 0xF0FF && (m_z.codepage == CodepageSymbol || m_z.codepage == CodepageWingdings))
                c = m_z.tabelle[c & 0xFF];
            zeichen(c);
            // Set after the character, so the next `uc` fallback characters are dropped.
            m_ucRest = m_z.uc;
        }
        break;
    case Kmd::Plain: {
        // a field's result stays one through format changes
        const quint8 feld = z.feld;
        const int link = z.link;
        z = m_standardZeichen;
        z.feld = feld;
        z.link = link;
        schriftWechsel();
        break;
    }
    case Kmd::F:
        z.font = p;
        schriftWechsel();
        break;
    case Kmd::Fs:
        // Sizes are half points: a missing or non-positive value gives 24, i.e. 12 pt, and
        // `zeichenFormat` halves it.
        z.fs = t.hatParam && p > 0 ? begrenzt(p, 2, 3276) : 24;
        break;
    case Kmd::B:
        z.b = an;
        break;
    case Kmd::I:
        z.i = an;
        break;
    case Kmd::Ul:
        // `z.ul` holds a `QTextCharFormat` underline style, which `zeichenFormat` casts back; 0
        // means none.
        z.ul = an ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kmd::Ulnone:
        z.ul = QTextCharFormat::NoUnderline;
        break;
    case Kmd::Uld:
        z.ul = an ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Kmd::Uldash:
        z.ul = an ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kmd::Ulwave:
        z.ul = an ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kmd::Strike:
        z.strike = an;
        break;
    case Kmd::Cf:
        z.cf = qMax(0, p);
        break;
    case Kmd::Highlight:
        z.hl = qMax(0, p);
        break;
    case Kmd::Super:
        z.hoch = an ? 1 : 0;
        break;
    case Kmd::Sub:
        z.hoch = an ? -1 : 0;
        break;
    case Kmd::Nosupersub:
        z.hoch = 0;
        break;
    case Kmd::V:
        z.versteckt = an;
        break;
    case Kmd::Pard:
        // `\pard` resets every paragraph format, tabs and table membership included.
        a = Absatz();
        break;
    case Kmd::Ql:
        a.ausrichtung = 0;
        break;
    case Kmd::Qr:
        a.ausrichtung = 1;
        break;
    case Kmd::Qc:
        a.ausrichtung = 2;
        break;
    case Kmd::Qj:
        a.ausrichtung = 3;
        break;
    case Kmd::Li:
        a.li = begrenzt(p, -MaxTwips, MaxTwips);
        break;
    case Kmd::Ri:
        a.ri = begrenzt(p, -MaxTwips, MaxTwips);
        break;
    case Kmd::Fi:
        a.fi = begrenzt(p, -MaxTwips, MaxTwips);
        break;
    case Kmd::Sb:
        a.sb = begrenzt(p, 0, MaxTwips);
        break;
    case Kmd::Sa:
        a.sa = begrenzt(p, 0, MaxTwips);
        break;
    case Kmd::Sl:
        a.sl = begrenzt(p, -MaxTwips, MaxTwips);
        break;
    case Kmd::Slmult:
        a.slmult = an;
        break;
    case Kmd::Tqr:
        a.naechsterTab = QTextOption::RightTab;
        break;
    case Kmd::Tqc:
        a.naechsterTab = QTextOption::CenterTab;
        break;
    case Kmd::Tqdec:
        a.naechsterTab = QTextOption::DelimiterTab;
        break;
    case Kmd::Tx:
        if (a.tabs.size() < MaxTabs) {
            // A stop takes the kind from the `\tq` word before it, and decimal stops align on a
            // comma; at most `MaxTabs` are kept, and each `\tx` resets the kind to left.
            QTextOption::Tab tab(twipsZuEinheit(begrenzt(p, 0, 4 * MaxTwips)), a.naechsterTab,
                                 a.naechsterTab == QTextOption::DelimiterTab ? QLatin1Char(',') : QChar());
            a.tabs.append(tab);
        }
        a.naechsterTab = QTextOption::LeftTab;
        break;
    case Kmd::Pagebb:
        if (Ausgabe *ag = aus())
            ag->seitenumbruch = an;
        break;
    default:
        break;
    }
}

// Returns true when a `\*` destination is to be read, false when the group is skipped. `\*\cs` in
// a style sheet goes on to `wort`; `\*\defchp` reads default character formats as style -2, and
// only while at most two groups are stacked.
bool Leser::sternZiel(const Token &t)
{
    const KommandoEintrag *eintrag = kommando(t.text);
    if (!eintrag)
        return false;
    switch (eintrag->kmd) {
    case Kmd::Shpinst:
        return m_z.ziel == Ziel::Form;
    case Kmd::Cs:
        if (m_z.ziel != Ziel::Stile)
            return false;
        wort(t);
        return true;
    case Kmd::Defchp:
        if (m_z.ziel != Ziel::Text || m_stapel.size() > 2)
            return false;
        m_z.ziel = Ziel::Stile;
        m_z.stil = -2;
        m_z.z = Zeichen();
        return true;
    case Kmd::Fldinst:
        if (m_z.ziel != Ziel::Text)
            return false;
        m_z.ziel = Ziel::Feldbefehl;
        m_feldBefehl.clear();
        return true;
    case Kmd::Footnote:
        return fussnoteBeginnen();
    case Kmd::Shppict:
        // holds the \pict that newer word processors write
        return m_z.ziel == Ziel::Text;
    case Kmd::Vmseite:
        if (!m_inhalt)
            return false;
        m_z.ziel = Ziel::Seite;
        m_seitenText.clear();
        return true;
    default:
        return false;
    }
}

// Without a footnote area on the page, the text stays at its anchor, in
// parentheses after a blank.
bool Leser::fussnoteBeginnen()
{
    Ausgabe *a = aus();
    // Footnotes are only opened in body text with an output and never nested; the opening " ("
    // goes to the current output.
    if (m_z.ziel != Ziel::Text || !a || m_z.fussnote)
        return false;
    zeichen(u' ');
    zeichen(u'(');
    m_z.fussnote = true;
    // `m_fussnoteLeer` and `m_fussnoteBlank` start fresh for each footnote's text.
    m_fussnoteLeer = true;
    m_fussnoteBlank = false;
    return true;
}

// The returned reference points into `m_formate` and stays usable until the next insertion or
// clear there; `m_letztesFormat` remembers the last lookup.
const QTextCharFormat &Leser::zeichenFormat(const Zeichen &z)
{
    // The formats are handed out from the cache itself: a copy would cost
    // two atomic reference counts per run.
    if (m_letztesFormat && z == m_letztesZeichen)
        return *m_letztesFormat;
    const auto gespeichert = m_formate.constFind(z);
    if (gespeichert != m_formate.cend()) {
        m_letztesZeichen = z;
        m_letztesFormat = &*gespeichert;
        return *m_letztesFormat;
    }
    QTextCharFormat f;
    // A negative `z.font` stands for the document's default font `\deff`.
    const auto schrift = m_schriften.constFind(z.font < 0 ? m_deff : z.font);
    // Symbol fonts' characters are Unicode now; the documents' font shows
    // them. It is named, as the writer names it: the text keeps its font
    // when written and read again.
    if (schrift != m_schriften.cend() && schrift->codepage != CodepageSymbol && schrift->codepage != CodepageWingdings)
        f.setFontFamilies(QStringList{bildschirmSchrift(schrift->name)});
    else if (!m_standardSchrift.isEmpty())
        f.setFontFamilies(QStringList{m_standardSchrift});
    // `z.fs` is in half points: 24 gives 12.0 pt.
    f.setFontPointSize(z.fs / 2.0);
    // Only what differs from the defaults: Qt copies and compares a run's
    // format on every insertion.
    if (z.b)
        f.setFontWeight(QFont::Bold);
    if (z.i)
        f.setFontItalic(true);
    if (z.strike)
        f.setFontStrikeOut(true);
    if (z.ul)
        f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(z.ul));
    if (z.hoch != 0)
        f.setVerticalAlignment(z.hoch > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    // Colour index 0 and entries that are not valid colours leave the default colour.
    if (z.cf > 0 && z.cf < m_farben.size() && m_farben.at(z.cf).isValid())
        f.setForeground(m_farben.at(z.cf));
    if (z.hl > 0 && z.hl < m_farben.size() && m_farben.at(z.hl).isValid())
        f.setBackground(m_farben.at(z.hl));
    if (z.feld != 0)
        f.setProperty(FeldEigenschaft, int(z.feld));
    if (z.link >= 0 && z.link < m_links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(m_links.at(z.link));
    }
    // Documents switch among a handful of formats; damaged ones may use
    // endless variations, so the cache is kept small.
    if (m_formate.size() >= 256)
        m_formate.clear();
    m_letztesZeichen = z;
    // The format is stored under the full `Zeichen`, so any differing field, e.g. a link index,
    // gets its own entry.
    m_letztesFormat = &*m_formate.insert(z, f);
    return *m_letztesFormat;
}

QTextBlockFormat Leser::absatzFormat(const Absatz &a, bool seitenumbruch)
{
    // Only paragraphs without a page break use or fill the cache: a break returns before caching,
    // so the next equal paragraph gets no break.
    if (!seitenumbruch && m_absatzGueltig && gleichesFormat(a, m_letzterAbsatz))
        return m_letztesAbsatzFormat;
    QTextBlockFormat f;
    static constexpr Qt::Alignment ausrichtungen[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                      Qt::AlignJustify};
    // `& 3` keeps the index within the four alignments.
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
        // With `\slmult`, `sl` counts 240ths of a line: 360 gives 150 %. A negative `sl` is an
        // exact height; a positive one without `\slmult` is a minimum.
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

void Leser::kopfFussBeginnen(int i)
{
    // Buffered text of the area being left is written out first, so it does not land in the header
    // or footer.
    if (Ausgabe *alt = aus())
        ausgeben(*alt);
    m_aus[i].aktiv = true;
    m_aus[i].cursor.beginEditBlock();
    m_z.ausgabe = i;
    // The area starts with default paragraph formatting; body paragraph formats do not carry in.
    m_z.a = Absatz();
}

// The instruction of a field: page fields stay fields, a hyperlink keeps its
// target; every other field is its result text.
void Leser::feldBefehlFertig()
{
    // Whitespace is collapsed before splitting, so `HYPERLINK  \l  "Teil"` yields three parts, and
    // the target becomes `#Teil`.
    const QStringList teile = m_feldBefehl.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_feldBefehl.clear();
    if (teile.isEmpty())
        return;
    const QString art = teile.first().toUpper();
    if (art == QLatin1String("PAGE")) {
        m_z.z.feld = quint8(Feld::Seite);
    } else if (art == QLatin1String("NUMPAGES") || art == QLatin1String("SECTIONPAGES")) {
        m_z.z.feld = quint8(Feld::Seitenzahl);
    } else if (art == QLatin1String("HYPERLINK") && teile.size() >= 2 && m_links.size() < 100000) {
        QString ziel;
        bool marke = false;
        // Switches other than `\l` are skipped, and the first argument that is not a switch is the
        // target.
        for (qsizetype i = 1; i < teile.size(); ++i) {
            QString t = teile.at(i);
            if (t == QLatin1String("\\l")) {
                marke = true;
                continue;
            }
            if (t.startsWith(QLatin1Char('\\')))
                continue;
            t.remove(QLatin1Char('"'));
            // Characters a written field cannot carry are no part of an
            // address; kept, the link would be lost on the next load.
            t.removeIf([](QChar c) {
                return c.unicode() < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator;
            });
            ziel = marke ? QLatin1Char('#') + t : t;
            break;
        }
        if (!ziel.isEmpty()) {
            m_links.append(ziel);
            // The run's `link` index is what `zeichenFormat` turns into an anchor with this href.
            m_z.z.link = int(m_links.size() - 1);
        }
    }
}

namespace {

// Whether the data looks like the kind of picture it claims to be; anything
// else (damaged RTF) is dropped rather than stored as a broken picture.
bool passendeDaten(BildArt art, const QByteArray &d)
{
    // Compares the leading bytes with the signature each kind starts with; WMF accepts two forms.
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

// The shown size of a picture in twips, in this order: the goal size,
// scaled; the frame of the shape that holds it; \picw/\pich, which word
// processors write in hundredths of a millimetre for every kind of picture
// (pixels would make a 300 dpi logo a metre wide); the picture's own pixels
// at 96 dpi.
template<typename Pixel>
qint64 bildMass(int goal, int skala, int form, int pic, Pixel pixel)
{
    if (goal > 0)
        return qint64(goal) * skala / 100;
    if (form > 0)
        return form;
    if (pic > 0)
        return qint64(pic) * 567 / 1000 * skala / 100;
    // 96 pixels × 15 = 1440 twips; `pixel` is called only here, so the image header is read only
    // when nothing else gives a size.
    return qint64(pixel()) * 15 * skala / 100;
}

// The pixel size a PNG or JPEG says it has, without decoding it.
QSize eigeneGroesse(const Bild &bild)
{
    if (bild.art != BildArt::Png && bild.art != BildArt::Jpeg)
        return {};
    QBuffer puffer;
    puffer.setData(bild.daten);
    puffer.open(QIODevice::ReadOnly);
    // `QImageReader` reads only the header; an unreadable one gives an empty size, whose 0
    // `bildFertig` clamps to 1 twip.
    const QSize s = QImageReader(&puffer).size();
    return s.isValid() ? s : QSize();
}

} // namespace

void Leser::bildFertig()
{
    BildZustand &b = m_bild;
    Ausgabe *a = aus();
    if (!a || !b.unterstuetzt || !passendeDaten(b.art, b.daten)) {
        // Data of an unsupported kind is not counted as damage; supported but mismatched or
        // outputless data sets `m_beschaedigt`.
        if (!b.daten.isEmpty() && b.unterstuetzt)
            m_beschaedigt = true;
        return;
    }
    Bild bild;
    bild.art = b.art;
    // `bild` now holds the data, which the size lambdas below read through `eigeneGroesse`.
    bild.daten = std::move(b.daten);
    const int formBreite = b.inForm ? m_form.rechts - m_form.links : 0;
    const int formHoehe = b.inForm ? m_form.unten - m_form.oben : 0;
    // Every size ends between 1 and `4 * MaxTwips` twips, even when all sources gave 0.
    const auto twips = [](qint64 v) { return int(qBound<qint64>(1, v, qint64(4) * MaxTwips)); };
    bild.breiteTwips =
        twips(bildMass(b.goalw, b.scalex, formBreite, b.picw, [&] { return eigeneGroesse(bild).width(); }));
    bild.hoeheTwips =
        twips(bildMass(b.goalh, b.scaley, formHoehe, b.pich, [&] { return eigeneGroesse(bild).height(); }));
    // Buffered text is written and a block opened first, so the picture follows the text before it
    // in the same paragraph.
    tabelleVorbereiten(*a);
    ausgeben(*a);
    blockOeffnen(*a, m_z.a, m_z.z);
    if (a->zelleOffen) {
        a->zelleOffen = false;
        a->cursor.insertText(QStringLiteral("\t"), zeichenFormat(m_z.z));
    }
    bildEinfuegen(a->cursor, bild);
}

} // namespace textcontrol::intern
