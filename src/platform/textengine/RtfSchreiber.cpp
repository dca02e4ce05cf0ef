/*
 * Turns a range of a QTextDocument into RTF bytes. abschnitt walks the blocks from von to bis and
 * writes paragraph words, character runs, fields, pictures, hidden text and whole root-level
 * tables. Along the way it fills the font and colour lists. dokument then writes those lists as
 * the header tables, so it must be called after abschnitt on the same writer. m_aktuell holds the
 * character state last written, so words are emitted only on a change, and m_trenner records
 * whether a control word is still open and needs a blank before literal text.
 */
#include "textengine/RtfSchreiber.h"

#include "textengine/Bilder.h"
#include "textengine/Rtf.h"
#include "textengine/Schriftname.h"
#include "textengine/Windows1252.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace textcontrol::intern {

namespace {
// Rounds the twips value from einheitZuTwips to the nearest whole number, since RTF parameters are
// integers.
qint64 twips(qreal einheit) { return qint64(std::llround(einheitZuTwips(einheit))); }
} // namespace

// Sets m_trenner because a control word ends only at a non-letter: without the blank that text
// adds, "\b" followed by "old" would read as "\bold".
void RtfSchreiber::wort(QByteArray &out, const char *w)
{
    out.append('\\');
    out.append(w);
    m_trenner = true;
}

// QByteArray::number writes a leading minus for negative values, e.g. ("sl", -240) gives
// "\sl-240".
void RtfSchreiber::wort(QByteArray &out, const char *w, qint64 param)
{
    out.append('\\');
    out.append(w);
    out.append(QByteArray::number(param));
    m_trenner = true;
}

// Returns the font's position in m_schriften, which becomes its \fN number in the font table; an
// empty mapped name falls back to Arial, and repeated names share one index. The first font gets
// 0, which the header's \deff0 makes the default.
int RtfSchreiber::schrift(const QString &name)
{
    QString rtfName = rtfSchriftname(schriftnameBereinigt(name));
    if (rtfName.isEmpty())
        rtfName = QStringLiteral("Arial");
    const auto it = m_schriftIndex.constFind(rtfName);
    if (it != m_schriftIndex.cend())
        return *it;
    m_schriften.append(rtfName);
    m_schriftIndex.insert(rtfName, int(m_schriften.size() - 1));
    return int(m_schriften.size() - 1);
}

// Keyed by QColor::rgb, so colours that differ only in alpha share one entry; the first colour
// gets 1, the second 2, matching the colour table that dokument writes after its leading empty
// entry.
int RtfSchreiber::farbe(const QColor &c)
{
    const QRgb rgb = c.rgb();
    const auto it = m_farbIndex.constFind(rgb);
    if (it != m_farbIndex.cend())
        return *it;
    m_farben.append(c);
    // Index 0 is the automatic colour.
    m_farbIndex.insert(rgb, int(m_farben.size()));
    return int(m_farben.size());
}

// Resolves a character format into the values RTF needs, falling back to the document's default
// font for family and size; cf and hl stay at their default when no brush is set.
RtfSchreiber::Zeichen RtfSchreiber::zeichen(const QTextCharFormat &f, const QTextDocument &doc)
{
    Zeichen z;
    const QFont standard = doc.defaultFont();
    QString family;
    // The FontFamilies list takes precedence over the single FontFamily property; only its first
    // entry is used.
    const QVariant families = f.property(QTextFormat::FontFamilies);
    if (families.isValid() && !families.toStringList().isEmpty())
        family = families.toStringList().constFirst();
    else if (f.hasProperty(QTextFormat::FontFamily))
        family = f.property(QTextFormat::FontFamily).toString();
    if (family.isEmpty())
        family = standard.family();
    z.font = schrift(family);
    const qreal pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : standard.pointSizeF();
    // RTF sizes are half-points: 10.5 pt gives 21, and a missing or non-positive size is treated
    // as 12 pt, giving 24.
    z.fs = int(std::lround((pt > 0 ? pt : 12.0) * 2));
    // Anything from DemiBold upwards counts as bold, since RTF has only on or off.
    z.b = f.fontWeight() >= QFont::DemiBold;
    z.i = f.fontItalic();
    z.strike = f.fontStrikeOut();
    z.ul = f.underlineStyle();
    // A format that only sets the underline flag, without a style, is written as a single
    // underline.
    if (z.ul == QTextCharFormat::NoUnderline && f.fontUnderline())
        z.ul = QTextCharFormat::SingleUnderline;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        z.hoch = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        z.hoch = -1;
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        z.cf = farbe(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        z.hl = farbe(f.background().color());
    return z;
}

// Caches by character format index; the indexes are only meaningful within one document, which is
// why abschnitt clears this cache.
RtfSchreiber::Zeichen RtfSchreiber::zeichenBei(int index, const QTextCharFormat &f, const QTextDocument &doc)
{
    const auto it = m_zeichenZuIndex.constFind(index);
    if (it != m_zeichenZuIndex.cend())
        return *it;
    return *m_zeichenZuIndex.insert(index, zeichen(f, doc));
}

// Because \plain resets every character property, each change writes the full set (font, size and
// each active attribute), not just what differs from m_aktuell.
void RtfSchreiber::zeichenWechsel(QByteArray &out, const Zeichen &z)
{
    if (z == m_aktuell)
        return;
    wort(out, "plain");
    wort(out, "f", z.font);
    wort(out, "fs", z.fs);
    if (z.b)
        wort(out, "b");
    if (z.i)
        wort(out, "i");
    if (z.strike)
        wort(out, "strike");
    switch (z.ul) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::DotLine:
        wort(out, "uld");
        break;
    case QTextCharFormat::DashUnderline:
        wort(out, "uldash");
        break;
    case QTextCharFormat::WaveUnderline:
        wort(out, "ulwave");
        break;
    default:
        wort(out, "ul");
        break;
    }
    // Some word processors keep super/subscript across \plain.
    if (z.hoch > 0)
        wort(out, "super");
    else if (z.hoch < 0)
        wort(out, "sub");
    else if (m_aktuell.hoch != 0)
        wort(out, "nosupersub");
    // Index 0 is the automatic colour that \plain already restores, so no word is needed for it.
    if (z.cf)
        wort(out, "cf", z.cf);
    if (z.hl)
        wort(out, "highlight", z.hl);
    m_aktuell = z;
}

// Page fields and hyperlinks are written as fields around their result
// text; `f` is the format of the text that comes next.
void RtfSchreiber::feldWechsel(QByteArray &out, const QTextCharFormat &f)
{
    QString feld;
    // A page field is checked first, so a format that is both a field and an anchor becomes the
    // field, not a hyperlink.
    const int art = f.intProperty(FeldEigenschaft);
    if (art == int(Feld::Seite))
        feld = QStringLiteral("PAGE");
    else if (art == int(Feld::Seitenzahl))
        feld = QStringLiteral("NUMPAGES");
    else if (f.isAnchor() && !f.anchorHref().isEmpty())
        feld = QStringLiteral("HYPERLINK \"") + f.anchorHref() + QLatin1Char('"');
    // An unchanged field stays open, so adjacent runs with the same link end up in one field
    // result.
    if (feld == m_feld)
        return;
    // "}}" closes the \fldrslt group and the \field group; leaving the groups brings back the
    // character state from before the field, so m_aktuell is reset to the state saved at opening,
    // and the brace ends any control word.
    if (!m_feld.isEmpty()) {
        out.append("}}");
        m_aktuell = m_vorFeld;
        m_trenner = false;
    }
    m_feld = feld;
    if (feld.isEmpty())
        return;
    // Saved so that closing this field can restore the outer character state.
    m_vorFeld = m_aktuell;
    out.append("{\\field{\\*\\fldinst");
    m_trenner = true;
    // The instruction goes through text, so quotes, braces and backslashes inside a link target
    // are escaped.
    text(out, feld);
    out.append("}{\\fldrslt");
    m_trenner = true;
}

void RtfSchreiber::absatz(QByteArray &out, const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    // \pard resets all paragraph properties first, so only values that differ from the defaults
    // need to follow.
    wort(out, "pard");
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        wort(out, "qr");
    else if (a & Qt::AlignHCenter)
        wort(out, "qc");
    else if (a & Qt::AlignJustify)
        wort(out, "qj");
    if (f.leftMargin() != 0)
        wort(out, "li", twips(f.leftMargin()));
    if (f.rightMargin() != 0)
        wort(out, "ri", twips(f.rightMargin()));
    if (f.textIndent() != 0)
        wort(out, "fi", twips(f.textIndent()));
    if (f.topMargin() != 0)
        wort(out, "sb", twips(f.topMargin()));
    if (f.bottomMargin() != 0)
        wort(out, "sa", twips(f.bottomMargin()));
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (f.lineHeight() != 100) {
            // Proportional heights are in 240ths of a line with \slmult1: 150 % gives 150 * 240 /
            // 100 = 360; 100 % is the default and is not written.
            wort(out, "sl", std::llround(f.lineHeight() * 240.0 / 100.0));
            wort(out, "slmult", 1);
        }
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl means an exact line height, a positive one a minimum height; both use
        // \slmult0.
        wort(out, "sl", -twips(f.lineHeight()));
        wort(out, "slmult", 0);
        break;
    case QTextBlockFormat::MinimumHeight:
        wort(out, "sl", twips(f.lineHeight()));
        wort(out, "slmult", 0);
        break;
    default:
        break;
    }
    // Left tabs have no type word, only \tx; each type word has to come before its \tx.
    for (const QTextOption::Tab &t : f.tabPositions()) {
        if (t.type == QTextOption::RightTab)
            wort(out, "tqr");
        else if (t.type == QTextOption::CenterTab)
            wort(out, "tqc");
        else if (t.type == QTextOption::DelimiterTab)
            wort(out, "tqdec");
        wort(out, "tx", twips(t.position));
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        wort(out, "pagebb");
}

void RtfSchreiber::text(QByteArray &out, QStringView s)
{
    // Written straight into the buffer: no character takes more than 8 bytes
    // ("\\u-1234?"), plus the blank after a control word.
    const qsizetype alt = out.size();
    // Sized for the worst case and shrunk to the bytes actually written at the end, so no append
    // happens per character.
    out.resize(alt + s.size() * 9 + 1);
    char *p = out.data() + alt;
    const auto kette = [&p](const char *w, qsizetype n) {
        memcpy(p, w, size_t(n));
        p += n;
    };
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x80 && c != u'\\' && c != u'{' && c != u'}') {
            // The pending blank closes the preceding control word; it is written only before
            // literal text that could otherwise extend it.
            if (m_trenner) {
                *p++ = ' ';
                m_trenner = false;
            }
            *p++ = char(c);
            continue;
        }
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            *p++ = '\\';
            *p++ = char(c);
            // Control symbols such as \{ end by themselves and need no blank.
            m_trenner = false;
            continue;
        // \tab and \line are control words, so the next letter would need a blank.
        case u'\t':
            kette("\\tab", 4);
            m_trenner = true;
            continue;
        case QChar::LineSeparator:
            kette("\\line", 5);
            m_trenner = true;
            continue;
        // \~, \- and \_ are control symbols, so nothing pending remains after them.
        case QChar::Nbsp:
            kette("\\~", 2);
            m_trenner = false;
            continue;
        case 0x00AD:
            kette("\\-", 2);
            m_trenner = false;
            continue;
        case 0x2011:
            kette("\\_", 2);
            m_trenner = false;
            continue;
        default:
            break;
        }
        // Other control characters, U+FFFC (object placeholders, handled by absatzInhalt) and
        // U+2029 are dropped without output.
        if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator)
            continue;
        m_trenner = false;
        // A non-negative result is the character's Windows-1252 byte, written as "\'hh": byte 0xe4
        // gives "\'e4".
        const int w = nachWindows1252(c);
        if (w >= 0) {
            static const char hex[] = "0123456789abcdef";
            const char esc[4] = {'\\', '\'', hex[w >> 4], hex[w & 15]};
            kette(esc, 4);
        } else {
            char zahl[16];
            const int n = snprintf(zahl, sizeof zahl, "\\u%d?", int(qint16(c)));
            kette(zahl, n);
        }
    }
    out.resize(p - out.constData());
}

void RtfSchreiber::bild(QByteArray &out, const QTextDocument &doc, const QTextCharFormat &f)
{
    const QTextImageFormat img = f.toImageFormat();
    // A picture that bildVon cannot resolve is skipped without output.
    const std::optional<Bild> b = bildVon(doc, img.name());
    if (!b)
        return;
    // An explicit width or height in the image format overrides the picture's own size.
    const qint64 w = img.hasProperty(QTextFormat::ImageWidth) ? twips(img.width()) : b->breiteTwips;
    const qint64 h = img.hasProperty(QTextFormat::ImageHeight) ? twips(img.height()) : b->hoeheTwips;
    out.append("{\\pict");
    switch (b->art) {
    case BildArt::Png:
        out.append("\\pngblip");
        break;
    case BildArt::Jpeg:
        out.append("\\jpegblip");
        break;
    case BildArt::Wmf:
        out.append("\\wmetafile8");
        break;
    case BildArt::Emf:
        out.append("\\emfblip");
        break;
    }
    // \picw/\pich in hundredths of a millimetre, as word processors write
    // them for every kind of picture
    const qint64 pw = w * 1000 / 567;
    const qint64 ph = h * 1000 / 567;
    out.append("\\picw" + QByteArray::number(pw) + "\\pich" + QByteArray::number(ph));
    out.append("\\picwgoal" + QByteArray::number(w) + "\\pichgoal" + QByteArray::number(h));
    const QByteArray hex = b->daten.toHex();
    // The hex data is broken into lines of 128 hex digits (64 bytes), each after a CRLF.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out.append("\r\n");
        out.append(hex.constData() + i, qMin<qsizetype>(128, hex.size() - i));
    }
    out.append('}');
    // The closing brace ends the group, so no blank is pending.
    m_trenner = false;
}

void RtfSchreiber::absatzAnfang(QByteArray &out, const QTextBlock &block, bool inZelle)
{
    // Paragraph words are cached per block format index, so blocks sharing a format reuse the same
    // bytes.
    const int bIndex = block.blockFormatIndex();
    auto a = m_absatzZuIndex.constFind(bIndex);
    if (a == m_absatzZuIndex.cend()) {
        QByteArray worte;
        absatz(worte, block);
        a = m_absatzZuIndex.insert(bIndex, worte);
    }
    out.append(*a);
    // \intbl is added outside the cache because the same block format may occur both inside and
    // outside a table.
    if (inZelle)
        out.append("\\intbl");
    m_trenner = true;
}

// The text of a block from `von` to `bis` and the mark's format; not the
// paragraph's end word.
void RtfSchreiber::absatzInhalt(QByteArray &out, const QTextDocument &doc, const QTextBlock &block, int von, int bis)
{
    // Each fragment is clipped to the range [von, bis); fragments wholly outside it are skipped.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const int fa = qMax(frag.position(), von);
        const int fe = qMin(frag.position() + frag.length(), bis);
        if (fa >= fe)
            continue;
        const QTextCharFormat f = frag.charFormat();
        // Fields are switched before the character state because closing a field resets m_aktuell,
        // and the new run's words must come after that.
        feldWechsel(out, f);
        zeichenWechsel(out, zeichenBei(frag.charFormatIndex(), f, doc));
        if (f.isImageFormat()) {
            // Each position of an image fragment is one object placeholder, so one picture is
            // written per position.
            for (int i = fa; i < fe; ++i)
                bild(out, doc, f);
        } else if (f.objectType() == VersteckterTextObjekt) {
            for (int i = fa; i < fe; ++i) {
                // Hidden runs that RTF cannot tell apart are one group, as
                // they will be when read again.
                if (m_verstecktEnde == out.size()) {
                    // Removes that group's closing brace so the new text joins it, and restores
                    // the blank state that was pending inside it.
                    out.chop(1);
                    m_trenner = m_verstecktTrenner;
                } else {
                    out.append("{\\v");
                    m_trenner = true;
                }
                text(out, f.stringProperty(VersteckterTextEigenschaft));
                m_verstecktTrenner = m_trenner;
                out.append('}');
                m_trenner = false;
                m_verstecktEnde = out.size();
            }
        } else {
            // The fragment text is sliced by the clipped bounds relative to the fragment's start.
            const QString t = frag.text();
            text(out, QStringView(t).sliced(fa - frag.position(), fe - fa));
        }
    }
    // An empty format closes any open field, so no field runs past the paragraph end.
    feldWechsel(out, QTextCharFormat());
    // The paragraph mark carries the block's character format (the
    // height of an empty line).
    QTextCharFormat marke = block.charFormat();
    if (marke.isTableCellFormat()) {
        // a cell's first paragraph: its mark's format is the cell's too
        marke.clearProperty(QTextFormat::BackgroundBrush);
        // Built directly rather than from the cache because the copy was changed, so its index no
        // longer describes it.
        zeichenWechsel(out, zeichen(marke, doc));
    } else {
        zeichenWechsel(out, zeichenBei(block.charFormatIndex(), marke, doc));
    }
}

namespace {

// The rows' left edge and the right edge of every grid column, twips.
qint64 tabellenLinks(const QTextTableFormat &tf)
{
    // The property already holds twips; otherwise the table's left margin is converted.
    return tf.hasProperty(TabellenLinksEigenschaft) ? tf.intProperty(TabellenLinksEigenschaft) : twips(tf.leftMargin());
}

// Edges accumulate from the left edge: with links 100 and two variable columns each adds 9638 / 2
// = 4819, giving 4919 and 9738.
QList<qint64> spaltenKanten(const QTextTable *t, qint64 links)
{
    // Columns without a fixed width share a 17 cm text width.
    constexpr qint64 Textbreite = 9638;
    const QList<QTextLength> breiten = t->format().columnWidthConstraints();
    QList<qint64> kanten;
    qint64 x = links;
    for (int c = 0; c < t->columns(); ++c) {
        // Columns without a constraint use a default QTextLength, which is variable and so takes
        // an equal share.
        const QTextLength l = c < breiten.size() ? breiten.at(c) : QTextLength();
        if (l.type() == QTextLength::FixedLength)
            x += qMax<qint64>(1, twips(l.rawValue()));
        else if (l.type() == QTextLength::PercentageLength)
            x += qMax<qint64>(1, std::llround(Textbreite * l.rawValue() / 100.0));
        else
            x += Textbreite / t->columns();
        kanten.append(x);
    }
    return kanten;
}

// Grid cells flagged this way are left out of both the row definition and the row content, so the
// two stay in step.
bool keineZelle(const QTextTableCell &z) { return z.format().boolProperty(KeineZelleEigenschaft); }

} // namespace

void RtfSchreiber::zeilenDef(QByteArray &out, QTextTable *t, int zeile)
{
    const QTextTableFormat tf = t->format();
    wort(out, "trowd");
    wort(out, "trgaph", twips(tf.cellPadding()));
    const qint64 links = tabellenLinks(tf);
    wort(out, "trleft", links);
    const Qt::Alignment ausrichtung = tf.alignment() & Qt::AlignHorizontal_Mask;
    if (ausrichtung & Qt::AlignHCenter)
        wort(out, "trqc");
    else if (ausrichtung & Qt::AlignRight)
        wort(out, "trqr");
    // Rows below the table's header row count are marked so they repeat as headers.
    if (zeile < tf.headerRowCount())
        wort(out, "trhdr");
    const QList<qint64> kanten = spaltenKanten(t, links);
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell zelle = t->cellAt(zeile, c);
        if (keineZelle(zelle))
            continue;
        // Merged cells: every grid cell is written, the merged ones marked
        // as such and with the first one's borders.
        const QTextTableCellFormat f = zelle.format().toTableCellFormat();
        // The first row of a vertical merge gets \clvmgf and the rows below it \clvmrg; columns
        // use \clmgf and \clmrg the same way.
        if (zelle.rowSpan() > 1)
            wort(out, zelle.row() == zeile ? "clvmgf" : "clvmrg");
        if (zelle.columnSpan() > 1)
            wort(out, zelle.column() == c ? "clmgf" : "clmrg");
        if (f.verticalAlignment() == QTextCharFormat::AlignMiddle)
            wort(out, "clvertalc");
        else if (f.verticalAlignment() == QTextCharFormat::AlignBottom)
            wort(out, "clvertalb");
        const struct {
            const char *wort;
            qreal breite;
            QTextFrameFormat::BorderStyle stil;
            QBrush pinsel;
        } seiten[4] = {{"clbrdrt", f.topBorder(), f.topBorderStyle(), f.topBorderBrush()},
                       {"clbrdrl", f.leftBorder(), f.leftBorderStyle(), f.leftBorderBrush()},
                       {"clbrdrb", f.bottomBorder(), f.bottomBorderStyle(), f.bottomBorderBrush()},
                       {"clbrdrr", f.rightBorder(), f.rightBorderStyle(), f.rightBorderBrush()}};
        for (const auto &seite : seiten) {
            if (seite.breite <= 0 || seite.stil == QTextFrameFormat::BorderStyle_None)
                continue;
            // Every visible border is written as a single line, whatever its Qt style.
            wort(out, seite.wort);
            wort(out, "brdrs");
            // Border width is clamped to 1 to 255 twips; black colour is left implicit and other
            // colours are added to the colour table.
            wort(out, "brdrw", qBound(qint64(1), twips(seite.breite), qint64(255)));
            if (seite.pinsel.style() != Qt::NoBrush && seite.pinsel.color() != QColor(Qt::black))
                wort(out, "brdrcf", farbe(seite.pinsel.color()));
        }
        // Padding other than the row's gap (left, right) and none (top, bottom).
        const qint64 abstand = twips(tf.cellPadding());
        const struct {
            const char *wort, *einheit;
            int eigenschaft;
            qint64 sonst;
        } innen[4] = {{"clpadt", "clpadft", QTextFormat::TableCellTopPadding, 0},
                      {"clpadl", "clpadfl", QTextFormat::TableCellLeftPadding, abstand},
                      {"clpadb", "clpadfb", QTextFormat::TableCellBottomPadding, 0},
                      {"clpadr", "clpadfr", QTextFormat::TableCellRightPadding, abstand}};
        for (const auto &seite : innen) {
            if (!f.hasProperty(seite.eigenschaft))
                continue;
            const qint64 w = twips(f.doubleProperty(seite.eigenschaft));
            if (w != seite.sonst) {
                wort(out, seite.wort, w);
                // The parameter 3 gives the padding's unit as twips.
                wort(out, seite.einheit, 3);
            }
        }
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            wort(out, "clcbpat", farbe(f.background().color()));
        // The edge comes from the grid column, so every merged cell still gets its own \cellx.
        wort(out, "cellx", kanten.at(c));
    }
}

// A table: per row its definition, then every cell's paragraphs, the last
// ended by \cell; grid cells covered by a merge are empty cells.
void RtfSchreiber::tabelle(QByteArray &out, const QTextDocument &doc, QTextTable *t)
{
    for (int r = 0; r < t->rows(); ++r) {
        zeilenDef(out, t, r);
        out.append("\r\n");
        m_trenner = false;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell zelle = t->cellAt(r, c);
            if (keineZelle(zelle))
                continue;
            // A grid cell covered by a merge, but not its origin, is written as an empty cell so
            // the row keeps one cell per definition.
            if (zelle.row() != r || zelle.column() != c) {
                wort(out, "pard");
                wort(out, "intbl");
                wort(out, "cell");
                continue;
            }
            // The origin cell's blocks run from its first to its last position; the block after
            // that belongs to the next cell.
            QTextBlock b = doc.findBlock(zelle.firstPosition());
            const int ende = zelle.lastPosition();
            for (;;) {
                absatzAnfang(out, b, true);
                absatzInhalt(out, doc, b, b.position(), b.position() + b.length() - 1);
                // The check for a next block stops the loop at the end of the document.
                const bool letzter = b.position() + b.length() - 1 >= ende || !b.next().isValid();
                wort(out, letzter ? "cell" : "par");
                if (letzter)
                    break;
                out.append("\r\n");
                m_trenner = false;
                b = b.next();
            }
        }
        wort(out, "row");
        out.append("\r\n");
        m_trenner = false;
    }
}

QByteArray RtfSchreiber::abschnitt(const QTextDocument &doc, int von, int bis)
{
    QByteArray out;
    // The reserve is only a size hint: two bytes per character plus room for the control words.
    out.reserve((bis - von) * 2 + 256);
    // A font index of -1 matches no real state, so the first zeichenWechsel always writes a full
    // set.
    m_aktuell = Zeichen{-1};
    m_trenner = false;
    m_feld.clear();
    // A hidden group's end is a place in the buffer it was written to.
    m_verstecktEnde = -1;
    // Format indexes belong to one document.
    m_zeichenZuIndex.clear();
    // m_schriften and m_farben are not reset here, so the header that dokument writes covers
    // everything this writer has collected.
    m_absatzZuIndex.clear();
    QTextBlock block = doc.findBlock(von);
    bool erster = true;
    // The first block is always written, so an empty range still yields one paragraph with its
    // words and mark format.
    while (block.isValid() && (erster || block.position() < bis)) {
        erster = false;
        // A table of the main level that lies wholly in the range is written
        // as a table; in part, its paragraphs are written as paragraphs.
        if (QTextTable *t = qobject_cast<QTextTable *>(doc.frameAt(block.position()));
            t && t->parentFrame() == doc.rootFrame() && t->firstPosition() - 1 >= von && t->lastPosition() < bis) {
            tabelle(out, doc, t);
            block = doc.findBlock(t->lastPosition() + 1);
            if (!block.isValid() || block.position() >= bis)
                break;
            continue;
        }
        // When the range starts at the document's beginning, blocks that vorTabelleAmAnfang
        // reports are skipped without output.
        if (von == 0 && vorTabelleAmAnfang(block)) {
            block = block.next();
            continue;
        }
        absatzAnfang(out, block, false);
        const int bEnde = block.position() + block.length() - 1; // paragraph mark
        absatzInhalt(out, doc, block, von, bis);
        // A paragraph whose mark lies at or after bis gets no \par, so a range ending inside it
        // adds no break.
        if (bEnde >= bis)
            break;
        wort(out, "par");
        out.append("\r\n");
        m_trenner = false;
        block = block.next();
    }
    return out;
}

// Must run after abschnitt, because the font and colour tables are only complete once the text has
// been written.
QByteArray RtfSchreiber::dokument(const QByteArray &vorspann, const QByteArray &text) const
{
    QByteArray out;
    out.reserve(text.size() + vorspann.size() + 512);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
    for (int i = 0; i < m_schriften.size(); ++i) {
        out.append("{\\f" + QByteArray::number(i) + "\\fnil ");
        out.append(rtfBytes(m_schriften.at(i)));
        out.append(";}");
    }
    // The leading ";" is the empty automatic colour entry 0, which puts the first real colour at
    // index 1, as farbe counts.
    out.append("}\r\n{\\colortbl;");
    for (const QColor &c : m_farben)
        out.append("\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                   + QByteArray::number(c.blue()) + ';');
    out.append("}\r\n");
    // vorspann goes after the tables and before the body text.
    out.append(vorspann);
    out.append(text);
    out.append("}");
    return out;
}

} // namespace textcontrol::intern

namespace textcontrol {

// An empty selection gives von == bis, which still writes one paragraph with no text.
QByteArray rtfAuswahl(const QTextCursor &auswahl)
{
    intern::RtfSchreiber s;
    const int von = auswahl.selectionStart();
    const int bis = auswahl.selectionEnd();
    const QByteArray text = s.abschnitt(*auswahl.document(), von, bis);
    return s.dokument({}, text);
}

QByteArray rtfDokument(const QTextDocument &doc)
{
    intern::RtfSchreiber s;
    // characterCount() - 1 leaves out the final paragraph separator the document always keeps, so
    // the last paragraph gets no \par.
    const QByteArray text = s.abschnitt(doc, 0, doc.characterCount() - 1);
    return s.dokument({}, text);
}

} // namespace textcontrol
