// Content members of TextControl: text, RTF, clipboard, pictures, colour,
// storage and printing.

#include "textcontrol/TextControl.h"

#include "Einbitbild.h"
#include "TextControlDaten.h"
#include "textengine/Bilder.h"
#include "textengine/Rtf.h"
#include "textengine/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QUrl>

namespace textcontrol {

namespace {
// Plain text of a selection as the clipboard's alternative: CR LF breaks.
QString auswahlText(const QTextCursor &c)
{
    // selectedText marks paragraph breaks with U+2029, line breaks with U+2028 and pictures with
    // U+FFFC. Pictures are dropped and both kinds of break become CR LF.
    QString t = c.selectedText();
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    t.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return t;
}
} // namespace

// Only image resources still stored as raw bytes are processed. Once replaced by a pixmap or
// image, their type no longer matches, so calling this again on the same document skips them.
void bilderAufbereiten(QTextDocument *doc)
{
    // Pictures arrive as file bytes, which the document would decode on every
    // paint, and 1-bit scans would be drawn as masks. Decode each once.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) {
                continue;
            }
            const QUrl url(f.toImageFormat().name());
            const QVariant daten = doc->resource(QTextDocument::ImageResource, url);
            if (daten.userType() != QMetaType::QByteArray) {
                continue;
            }
            QImage bild;
            // Bytes that do not decode are left in the document as they are.
            if (!bild.loadFromData(daten.toByteArray())) {
                continue;
            }
            if (istEinbitbild(bild)) {
                // Kept at one bit and scaled when drawn (a fax page).
                einbitbilderZeichnen(doc);
                doc->addResource(QTextDocument::ImageResource, url, bild);
                continue;
            }
            // Images below 32 bits are converted to a 32-bit format, premultiplied when they carry
            // alpha, before becoming a pixmap.
            if (bild.depth() < 32) {
                bild = bild.convertToFormat(bild.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                   : QImage::Format_RGB32);
            }
            doc->addResource(QTextDocument::ImageResource, url, QPixmap::fromImage(bild));
        }
    }
}

// Only the main text. The header and footer are not included.
QString TextControl::Text() const { return klartext(*d->text()); }

void TextControl::setText(const QString &text)
{
    QTextCursor c(d->text());
    c.select(QTextCursor::Document);
    QString t = text;
    // CR LF and lone CR both become LF, which insertText turns into paragraph breaks. Example:
    // "a\r\nb\rc" gives three paragraphs.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(t);
    c.setPosition(0);
    d->cText = c;
    // New text takes the format at the insertion point, so a nonzero ForeColor is applied again
    // over it. 0 (black) is skipped.
    if (d->foreColor != 0) {
        setForeColor(d->foreColor);
    }
    cursorBewegt();
}

// RTF bytes are mapped one-to-one to characters.
QString TextControl::RTFSelText() const { return QString::fromLatin1(rtfAuswahl(d->cursor(d->teil))); }

// Codes: 1 cut, 2 copy, 3 paste; any other value returns false. Copy works when read-only, but cut
// and paste need an editable control. Cut and copy put RTF plus a CR LF plain-text alternative on
// the clipboard.
bool TextControl::Clip(int operation)
{
    QTextCursor &c = d->cursor(d->teil);
    switch (operation) {
    case 1:
    case 2:
        if (!c.hasSelection() || (operation == 1 && !bearbeitbar())) {
            return false;
        }
        rtfInZwischenablage(rtfAuswahl(c), auswahlText(c));
        if (operation == 1) {
            c.removeSelectedText();
            cursorBewegt();
        }
        return true;
    case 3: {
        if (!bearbeitbar()) {
            return false;
        }
        bool eingefuegt = false;
        // RTF is preferred. If it is absent or RtfEinfuegen fails, plain text is pasted instead.
        // On success RtfEinfuegen has already updated the caret.
        if (const auto rtf = rtfAusZwischenablage()) {
            eingefuegt = RtfEinfuegen(*rtf);
            if (eingefuegt) {
                return true;
            }
        }
        if (!eingefuegt) {
            const QString text = QGuiApplication::clipboard()->text();
            if (text.isEmpty()) {
                return false;
            }
            QString t = text;
            // Only CR LF is reduced to LF here; a lone CR is inserted as it is.
            c.insertText(t.replace(QLatin1String("\r\n"), QLatin1String("\n")));
        }
        cursorBewegt();
        caretSichtbar();
        return true;
    }
    default:
        return false;
    }
}

bool TextControl::RtfEinfuegen(const QByteArray &rtf)
{
    if (!bearbeitbar()) {
        return false;
    }
    QTextCursor &c = d->cursor(d->teil);
    // The pictures that arrived are decoded and the caret refreshed even when the engine reports
    // failure. The engine's ok is still returned.
    const bool ok = rtfEinfuegen(c, rtf).ok;
    bilderAufbereiten(c.document());
    cursorBewegt();
    caretSichtbar();
    return ok;
}

void TextControl::Leeren()
{
    // Only the main text is cleared. The cursor must be rebuilt because the old one pointed into
    // the cleared content.
    d->text()->clear();
    d->cText = QTextCursor(d->text());
    satzAktualisieren();
    if (d->foreColor != 0) {
        setForeColor(d->foreColor);
    }
    cursorBewegt();
}

int TextControl::ForeColor() const { return d->foreColor; }

void TextControl::setForeColor(int farbe)
{
    // Masked to 24 bits and merged into the whole main text, which overrides any colour set on
    // individual characters.
    d->foreColor = farbe & 0xffffff;
    QTextCharFormat f;
    f.setForeground(farbeAusWert(d->foreColor));
    QTextCursor alles(d->text());
    alles.select(QTextCursor::Document);
    alles.mergeCharFormat(f);
    // Text without a colour of its own (typed into an empty control) is
    // drawn and printed in ForeColor too.
    viewport()->update();
}

bool TextControl::BildEinfuegen(const QString &datei, int prozentX, int prozentY)
{
    // Zero or negative percentages fail before the file is read.
    if (prozentX <= 0 || prozentY <= 0) {
        return false;
    }
    auto gelesen = bildAusDatei(datei);
    if (!gelesen) {
        return false;
    }
    Bild bild = std::move(gelesen).wert();
    // Scaled with 64-bit intermediates so large sizes cannot overflow. Example: 2880 twips at 50 %
    // gives 1440.
    bild.breiteTwips = int(qint64(bild.breiteTwips) * prozentX / 100);
    bild.hoeheTwips = int(qint64(bild.hoeheTwips) * prozentY / 100);
    bildEinfuegen(d->cursor(d->teil), bild);
    bilderAufbereiten(aktivesDokument());
    cursorBewegt();
    return true;
}

// ---- storage ---------------------------------------------------------------------

qint64 TextControl::Save(const QString &pfad, qint64 offset)
{
    const BlobErgebnis r = d->inhalt.Save(pfad, offset);
    // -1 reports failure. Otherwise the engine's value is returned.
    return r.wertOder(-1);
}

qint64 TextControl::Load(const QString &pfad, qint64 offset)
{
    // laedt and the paused Seitensatz cover the time the documents are replaced. The flag is
    // cleared before the cursors are rebuilt.
    d->laedt = true;
    d->satz->anhalten();
    const BlobErgebnis r = d->inhalt.Load(pfad, offset);
    d->laedt = false;
    for (int t : {int(TeilText), int(TeilKopf), int(TeilFuss)}) {
        // All three cursors are reset to the start of their documents because the old positions
        // pointed into replaced content. This happens even when loading fails.
        d->cursor(t) = QTextCursor(d->doc(t));
        bilderAufbereiten(d->doc(t));
    }
    // The first-page header and footer documents also carry pictures that need decoding.
    bilderAufbereiten(d->inhalt.ersteKopfzeile());
    bilderAufbereiten(d->inhalt.ersteFusszeile());
    satzAktualisieren();
    // Change is emitted only on success, but the pages are recomputed and the caret refreshed
    // either way.
    if (r.ok()) {
        emit Change();
    }
    cursorBewegt();
    return r.wertOder(-1);
}

// ---- printing ------------------------------------------------------------------------

int TextControl::CurrentPages() const { return d->satz->seiten(); }

void TextControl::setPrintDevice(QPainter *painter) { d->printDevice = painter; }

QPainter *TextControl::PrintDevice() const { return d->printDevice; }

int TextControl::PrintZoom() const { return d->printZoom; }

bool TextControl::setPrintZoom(int prozent)
{
    // Values outside 1 to 1000 are rejected and the previous zoom is kept.
    if (prozent < 1 || prozent > 1000) {
        return false;
    }
    d->printZoom = prozent;
    return true;
}

bool TextControl::PrintPage(int seite)
{
    // Prints only through a stored painter that is still active.
    return d->printDevice && d->printDevice->isActive() && PrintPage(*d->printDevice, seite);
}

bool TextControl::PrintPage(QPainter &p, int seite)
{
    // Header and footer are brought up to date before the page count is checked. Pages are
    // numbered from 1.
    d->satz->kopfFussNachfuehren();
    if (seite < 1 || seite > CurrentPages() || !p.isActive() || !p.device()) {
        return false;
    }
    const QPaintDevice *geraet = p.device();
    const double zoom = d->printZoom / 100.0;
    // Device units per twip: logical DPI / 1440 × zoom. Example: 600 dpi at 100 % gives about
    // 0.417; at 50 % about 0.208.
    const double sx = geraet->logicalDpiX() / 1440.0 * zoom;
    const double sy = geraet->logicalDpiY() / 1440.0 * zoom;
    Seitensatz::Optionen o;
    o.mitKopfFuss = true;
    o.textFarbe = farbeAusWert(d->foreColor);
    // Only a control that is not a box draws its background. A box prints over what its background
    // has already drawn.
    o.hintergrund = !d->hintergrund;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (d->hintergrund) {
        // A box's text goes to its place on the sheet, over the background.
        p.translate(PageMarginL() * sx, PageMarginT() * sy);
    }
    p.scale(sx, sy);
    d->satz->zeichneSeite(p, seite - 1, o);
    p.restore();
    return true;
}

} // namespace textcontrol

namespace textcontrol {

void TextControl::zeichenformatAnwenden(const QTextCharFormat &f)
{
    if (!bearbeitbar()) {
        return;
    }
    // Merged into the active part's selection, or into the caret's format when nothing is
    // selected. Read-only controls ignore it.
    d->cursor(d->teil).mergeCharFormat(f);
    cursorBewegt();
}

void TextControl::absatzformatAnwenden(const QTextBlockFormat &f)
{
    if (!bearbeitbar()) {
        return;
    }
    // Applies to every block the active part's selection touches.
    d->cursor(d->teil).mergeBlockFormat(f);
    cursorBewegt();
}

} // namespace textcontrol
