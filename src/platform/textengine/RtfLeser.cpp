#include "textengine/RtfLeser.h"

#include "textengine/Rtf.h"
#include "textengine/Schriftname.h"
#include "textengine/Windows1252.h"
#include "textengine/Zeichensaetze.h"

namespace textcontrol {

namespace intern {

RtfErgebnis Leser::lesen()
{
    RtfErgebnis e;
    m_aus[0].aktiv = true;
    m_z.tabelle = codepageTabelle(1252);
    for (auto &a : m_aus) {
        if (a.aktiv)
            a.cursor.beginEditBlock();
    }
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
            if (m_stapel.empty() && m_zuTief == 0)
                dokumentZu = true;
            continue;
        case Token::Ende:
        case Token::Unvollstaendig:
            m_beschaedigt = true;
            dokumentZu = true;
            continue;
        default:
            break;
        }
        if (m_zuTief > 0)
            continue;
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
                byteZeichen(quint8(t.param));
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
    m_seite.ErsteSeiteEigen = m_titelseite;
    for (auto &a : m_aus) {
        if (!a.aktiv)
            continue;
        if (!a.fertig)
            abschliessen(a, m_endGesetzt ? m_endZustand : m_z);
        a.cursor.endEditBlock();
    }
    e.ok = true;
    e.beschaedigt = m_beschaedigt;
    e.anfang = m_aus[0].anfang;
    e.ende = m_aus[0].cursor.position();
    return e;
}

void Leser::gruppeAuf()
{
    if (m_stern) {
        // \* followed by a group: an ignorable destination without a name
        m_stern = false;
        m_z.ziel = Ziel::Ueberspringen;
    }
    if (m_zuTief > 0 || int(m_stapel.size()) >= MaxTiefe) {
        ++m_zuTief;
        m_beschaedigt = true;
        return;
    }
    // The buffered run is not written here: groups that only repeat the
    // format (LibreOffice puts every run in one) would each cost an
    // insertion. Whatever writes to the document flushes it first.
    m_stapel.push_back(m_z);
    m_ucRest = 0;
    m_stern = false;
    m_gruppeNeu = true;
    // Subgroups of a picture (its properties) carry no picture data.
    if (m_z.ziel == Ziel::Bild)
        m_z.ziel = Ziel::Ueberspringen;
}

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
    const Ziel ziel = m_z.ziel;
    const int ausgabe = m_z.ausgabe;
    if (ausgabe != m_stapel.back().ausgabe && m_aus[ausgabe].aktiv && !m_aus[ausgabe].fertig) {
        // Leaving a header or footer: its last paragraph ends with the group.
        abschliessen(m_aus[ausgabe], m_z);
        m_aus[ausgabe].fertig = true;
    }
    if (m_stapel.size() == 1) {
        m_endZustand = m_z;
        m_endGesetzt = true;
    }
    const Zustand innen = m_z;
    m_z = m_stapel.back();
    m_stapel.pop_back();
    m_fuehrungsbyte = -1;
    if (ziel == Ziel::Schriften) {
        schriftEintragen();
        if (m_z.ziel != Ziel::Schriften)
            schriftWechsel();
    }
    if (ziel == Ziel::Stile && innen.stil != m_z.stil && innen.stil != -1) {
        if (innen.stil == -2) { // \defchp
            m_standardZeichen = innen.z;
            if (m_stapel.size() <= 1 && m_z.z == Zeichen())
                m_z.z = m_standardZeichen;
        } else if (m_stile.size() < 10000) {
            m_stile.insert(innen.stil, {innen.z, innen.a});
        }
    }
    if (ziel == Ziel::Feldbefehl && m_z.ziel != Ziel::Feldbefehl)
        feldBefehlFertig();
    if (innen.fussnote && !m_z.fussnote)
        zeichen(u')');
    if (ziel == Ziel::Bild && int(m_stapel.size()) < m_bildTiefe) {
        m_bildTiefe = -1;
        bildFertig();
        if (m_z.ziel == Ziel::Form)
            m_form.bild = true;
    }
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

void Leser::schriftEintragen()
{
    const QString name = schriftnameBereinigt(m_schriftName);
    m_schriftName.clear();
    if (!name.isEmpty()) {
        Schrift s{name, m_schriftCodepage};
        // Symbol fonts say charset 2 or nothing at all; the name tells.
        if (name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
            s.codepage = CodepageSymbol;
        else if (name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
            s.codepage = CodepageWingdings;
        else if (s.codepage == CodepageSymbol)
            s.codepage = 0; // another symbol font: its bytes as they are
        m_schriften.insert(m_schriftIndex, s);
        formateVergessen();
    }
    m_schriftCodepage = 0;
}

// The code page of the current font: its own, else the document's.
void Leser::schriftWechsel()
{
    m_fuehrungsbyte = -1;
    const auto s = m_schriften.constFind(m_z.z.font < 0 ? m_deff : m_z.z.font);
    int cp = s != m_schriften.cend() ? s->codepage : 0;
    if (cp == 0)
        cp = m_ansicpg;
    m_z.codepage = cp;
    m_z.tabelle = codepageTabelle(cp);
}

void Leser::byteZeichen(quint8 b)
{
    if (istDoppelbyteCodepage(m_z.codepage)) {
        if (m_fuehrungsbyte >= 0) {
            const quint8 erstes = quint8(m_fuehrungsbyte);
            m_fuehrungsbyte = -1;
            zeichen(doppelbyteZeichen(m_z.codepage, erstes, b));
            return;
        }
        if (istFuehrungsbyte(m_z.codepage, b)) {
            m_fuehrungsbyte = b;
            return;
        }
    }
    zeichen(m_z.tabelle[b]);
}

void Leser::formateVergessen()
{
    m_formate.clear();
    m_letztesFormat = nullptr;
}

void Leser::ausgeben(Ausgabe &a)
{
    if (a.puffer.isEmpty())
        return;
    // the paragraph mark usually has its first run's format
    blockOeffnen(a, m_z.a, a.pufferZeichen);
    if (a.pufferZeichen.versteckt) {
        // kept, but as an object that takes no room (see TextInhalt.h)
        QTextCharFormat f = zeichenFormat(a.pufferZeichen);
        f.setObjectType(VersteckterTextObjekt);
        f.setProperty(VersteckterTextEigenschaft, a.puffer);
        a.cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
        a.puffer.resize(0);
        return;
    }
    a.cursor.insertText(a.puffer, zeichenFormat(a.pufferZeichen));
    a.puffer.resize(0); // keeps the buffer's capacity
}

void Leser::zeichen(char16_t c)
{
    switch (m_z.ziel) {
    case Ziel::Text:
        break;
    case Ziel::Schriften:
        if (c == u';')
            schriftEintragen();
        else if (m_schriftName.size() < 256) {
            m_schriftName += QChar(c);
        }
        return;
    case Ziel::Farben:
        if (c == u';') {
            if (m_rot < 0 && m_gruen < 0 && m_blau < 0)
                m_farben.append(QColor());
            else
                m_farben.append(QColor(qMax(0, m_rot), qMax(0, m_gruen), qMax(0, m_blau)));
            m_rot = m_gruen = m_blau = -1;
            formateVergessen();
        }
        return;
    case Ziel::Seite:
        if (m_seitenText.size() < 200)
            m_seitenText += QChar(c);
        return;
    case Ziel::Feldbefehl:
        if (m_feldBefehl.size() < 2000)
            m_feldBefehl += QChar(c);
        return;
    case Ziel::Bild:
    case Ziel::Ueberspringen:
    case Ziel::Form:
    case Ziel::Stile:
        return;
    }
    Ausgabe *a = aus();
    if (!a)
        return;
    // Control characters other than the tab and non-characters have no
    // place in the text.
    if ((c < 0x20 && c != u'\t') || c == 0xFFFE || c == 0xFFFF)
        return;
    if (m_z.fussnote) {
        // blanks, tabs and line ends at its edges are left out, inside it
        // they are one blank
        if (c == u' ' || c == u'\t' || c == QChar::LineSeparator) {
            m_fussnoteBlank = !m_fussnoteLeer;
            return;
        }
        pufferVorbereiten(*a);
        if (m_fussnoteBlank)
            a->puffer += QLatin1Char(' ');
        m_fussnoteBlank = m_fussnoteLeer = false;
    }
    pufferVorbereiten(*a);
    a->puffer += QChar(c);
}

// Text of another character format starts a new run; a cell left open by
// \cell gets its separating tab before the next text.
void Leser::pufferVorbereiten(Ausgabe &a)
{
    if (m_z.a.intbl ? !a.tab.zeileOffen || a.tab.zelleNeu : a.tab.tabelle != nullptr)
        tabelleVorbereiten(a);
    if (a.puffer.isEmpty() || !(a.pufferZeichen == m_z.z)) {
        ausgeben(a);
        a.pufferZeichen = m_z.z;
    }
    if (a.zelleOffen) {
        a.zelleOffen = false;
        a.puffer += QLatin1Char('\t');
    }
}

void Leser::text(QByteArrayView t)
{
    if (m_z.ziel == Ziel::Bild) {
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
    for (; i < n && m_ucRest > 0; ++i) {
        if (t[i] != '\r' && t[i] != '\n')
            --m_ucRest;
    }
    if (m_z.ziel != Ziel::Text || istDoppelbyteCodepage(m_z.codepage) || m_z.fussnote) {
        for (; i < n; ++i) {
            if (t[i] != '\r' && t[i] != '\n')
                byteZeichen(quint8(t[i]));
        }
        return;
    }
    // Running text, the bulk of every document: one run at a time. Line
    // ends alone are no text (and do not open a table row).
    Ausgabe *a = aus();
    while (i < n && quint8(t[i]) < 0x20 && t[i] != '\t')
        ++i;
    if (i == n || !a)
        return;
    pufferVorbereiten(*a);
    const qsizetype alt = a->puffer.size();
    a->puffer.resize(alt + (n - i));
    char16_t *ziel = reinterpret_cast<char16_t *>(a->puffer.data()) + alt;
    char16_t *const anfang = ziel;
    const char16_t *const tabelle = m_z.tabelle;
    for (; i < n; ++i) {
        const quint8 ch = quint8(t[i]);
        if (ch < 0x20 && ch != '\t')
            continue; // line ends and control characters
        *ziel++ = tabelle[ch];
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
    case '\r':
    case '\n':
        if (m_z.ziel == Ziel::Text)
            absatzEnde();
        break;
    default:
        break;
    }
}

void Leser::absatzEnde()
{
    Ausgabe *a = aus();
    if (!a)
        return;
    if (m_z.fussnote) {
        // a footnote is kept as text at its anchor: one paragraph
        m_fussnoteBlank = !m_fussnoteLeer;
        return;
    }
    tabelleVorbereiten(*a);
    ausgeben(*a);
    blockOeffnen(*a, m_z.a, m_z.z); // an empty paragraph
    a->abschnittsUmbruch = false;
    a->zelleOffen = false;
    const QTextBlockFormat format = absatzFormat(m_z.a, false);
    if (a->seitenumbruch)
        a->cursor.setBlockFormat(absatzFormat(m_z.a, true));
    else if (!a->blockAbsatz || !gleichesFormat(*a->blockAbsatz, m_z.a))
        a->cursor.setBlockFormat(format);
    const QTextCharFormat zeichen = zeichenFormat(m_z.z);
    if (!a->blockZeichen || !(*a->blockZeichen == m_z.z))
        blockZeichenSetzen(*a, zeichen);
    a->seitenumbruch = false;
    a->blockAbsatz = m_z.a;
    a->blockZeichen = m_z.z;
    a->blockOffen = true;
    a->parGesehen = true;
}

// The block after a paragraph mark is made when something goes into it, by
// then usually with its own format known: each block is formatted once.
void Leser::blockOeffnen(Ausgabe &a, const Absatz &absatz, const Zeichen &zeichen)
{
    if (!a.blockOffen)
        return;
    a.blockOffen = false;
    a.cursor.insertBlock(absatzFormat(absatz, false), zeichenFormat(zeichen));
    a.blockAbsatz = absatz;
    a.blockZeichen = zeichen;
}

void Leser::abschliessen(Ausgabe &a, const Zustand &z)
{
    ausgeben(a);
    blockOeffnen(a, z.a, z.z);
    if (a.tab.tabelle && !a.tab.zeileOffen) {
        tabelleVerlassen(a);
    } else if (a.tab.tabelle) {
        tabelleFertig(a);        // the document ends inside the table
        a.seitenumbruch = false; // which a cell's last paragraph cannot have
    }
    // The last paragraph has no mark of its own. It takes the RTF's format
    // only when it is wholly inserted text; pasted into the middle of a
    // paragraph, that paragraph keeps its format.
    const bool ganz = a.cursor.atBlockEnd() && (a.parGesehen || a.anfangAmBlockanfang);
    // A section break at the very end starts no empty page.
    if (a.abschnittsUmbruch && a.cursor.block().length() <= 1)
        a.seitenumbruch = false;
    if (ganz) {
        a.cursor.setBlockFormat(absatzFormat(z.a, a.seitenumbruch));
        blockZeichenSetzen(a, zeichenFormat(z.z));
    } else if (a.parGesehen) {
        a.cursor.setBlockFormat(a.anfangsFormat);
        a.cursor.setBlockCharFormat(a.anfangsZeichen);
    }
}

} // namespace intern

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
        e.anfang = e.ende = cursor.isNull() ? 0 : cursor.position();
        return e;
    }
    qsizetype start = 0;
    while (rtf[start] != '{')
        ++start;
    intern::Leser leser(rtf.sliced(start), nullptr, &cursor);
    RtfErgebnis e = leser.lesen();
    cursor = leser.endCursor();
    return e;
}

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
    for (int i = 0; i < AnzahlBereiche; ++i) {
        QTextDocument *d = inhalt.dokument(Bereich(i));
        undo.append(d->isUndoRedoEnabled());
        // Loading is no edit step; it also clears the undo history.
        d->setUndoRedoEnabled(false);
        d->clear();
    }
    RtfErgebnis e;
    {
        intern::Leser leser(rtf.sliced(start), &inhalt, nullptr);
        e = leser.lesen();
        inhalt.setzeSeite(leser.seite());
    }
    for (int i = 0; i < AnzahlBereiche; ++i)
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
