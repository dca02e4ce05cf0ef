// View of TextControl: where pages lie on screen, what lies under a point,
// the caret, the scroll range and painting.

#include "textcontrol/TextControl.h"

#include "TextControlDaten.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace textcontrol {

namespace {
// Gap in pixels above the first page, between pages and at both sides of a page. ansichtVon sets
// it to 0 in the continuous view and in boxes, and the code below uses a zero gap to tell those
// views from the page view.
constexpr int kSeitenAbstand = 16; // pixels between pages in the page view
} // namespace

// ---- view geometry ---------------------------------------------------------

double TextControl::pixelProTwip() const { return runtime::dpiVon(this) / runtime::TwipsProZoll * d->zoom / 100.0; }

namespace {
// Screen scale of the view, built anew by ansichtVon on each call from the zoom, the screen
// resolution and the page size. It is never stored, so it cannot go stale.
struct Ansicht {
    double s;      // pixels per twip
    double seiteB; // page size in pixels
    double seiteH;
    int abstand; // gap between pages
};
} // namespace

// The gapped page view applies only when ViewMode is ViewSeiten, the control has no background (it
// is not itself a box) and its layout is not a box layout. In every other case abstand is 0 and
// pages stack with no gap.
static Ansicht ansichtVon(const TextControl &tc)
{
    const Seitensatz &st = tc.satz();
    const double s = tc.pixelProTwip();
    const bool seiten = tc.ViewMode() == TextControl::ViewSeiten && !tc.hintergrund() && !st.istBox();
    return {s, st.seitenBreite() * s, st.seitenHoehe() * s, seiten ? kSeitenAbstand : 0};
}

// Top-left pixel of page seite (from 0) in viewport coordinates. In the page view the page is
// centred but stays at least one gap from the left edge. Page n starts after n+1 gaps and n page
// heights: with seiteH 800, gap 16 and no scrolling, page 2 starts at y = 16 + 2*816 = 1648.
QPointF seitenUrsprung(const TextControl &tc, int seite)
{
    const Ansicht a = ansichtVon(tc);
    double x = -tc.horizontalScrollBar()->value();
    if (a.abstand) {
        x += std::max<double>(a.abstand, (tc.viewport()->width() - a.seiteB) / 2);
    }
    const double y = a.abstand + seite * (a.seiteH + a.abstand) - tc.verticalScrollBar()->value();
    return {x, y};
}

// Every page shares the same x, so page 0 gives the left edge for the ruler.
int TextControl::seitenLinksPixel() const { return int(std::lround(seitenUrsprung(*this, 0).x())); }

// Reverses seitenUrsprung: finds the page from the scrolled y, then the point on that page in
// twips. Points in a gap or past the last page fall to the nearest page because of the clamp.
Treffer trefferBei(const TextControl &tc, const QPointF &vp)
{
    const Ansicht a = ansichtVon(tc);
    const Seitensatz &st = tc.satz();
    Treffer t;
    const double y = vp.y() + tc.verticalScrollBar()->value() - a.abstand;
    // Example: y 900 with seiteH 800 and gap 16 gives floor(900/816) = 1, the second page.
    t.seite = std::clamp(int(std::floor(y / (a.seiteH + a.abstand))), 0, st.seiten() - 1);
    t.seitenPunkt = (vp - seitenUrsprung(tc, t.seite)) / a.s;
    // Header and footer can be hit only in the page view and only when switched on. Otherwise teil
    // keeps the value Treffer gives it.
    if (a.abstand && !st.istBox()) {
        if (st.kopfAn() && t.seitenPunkt.y() < st.textOben()) {
            t.teil = TextControl::TeilKopf;
        } else if (st.fussAn() && t.seitenPunkt.y() >= st.textUnten()) {
            t.teil = TextControl::TeilFuss;
        }
    }
    return t;
}

// Converts a hit into a position in the document of the part that was hit. Header and footer have
// their own origins. The main text is one long document with pages stacked at seitenHoehe each, so
// y is clamped into the page's text area and then shifted by the page index. In a box the point is
// used as it is.
int positionBei(const TextControl &tc, const Treffer &t)
{
    const Seitensatz &st = tc.satz();
    QTextDocument *doc = tc.dokument(t.teil);
    QPointF p = t.seitenPunkt;
    if (t.teil == TextControl::TeilKopf) {
        p -= st.kopfUrsprung();
    } else if (t.teil == TextControl::TeilFuss) {
        p -= st.fussUrsprung();
    } else if (!st.istBox()) {
        p.setY(std::clamp(p.y(), st.textOben(), st.textUnten() - 1) + t.seite * st.seitenHoehe());
    }
    // The layout works in its own units, so twips are divided by TwipsProEinheit. FuzzyHit gives
    // the nearest position even outside the text.
    const int pos = doc->documentLayout()->hitTest(p / TwipsProEinheit, Qt::FuzzyHit);
    // characterCount counts the final paragraph separator, so the last valid cursor position is
    // count - 1.
    return std::clamp(pos, 0, std::max(0, doc->characterCount() - 1));
}

// Caret rectangle of a position, in twips from the document's origin.
static QRectF caretImDokument(QTextDocument *doc, int pos)
{
    // An empty rectangle means the position has no block or no layout. Callers treat an empty
    // rectangle as no caret.
    const QTextBlock block = doc->findBlock(pos);
    if (!block.isValid() || !block.layout()) {
        return {};
    }
    // The bounding rect is fetched first because this lays the block out, which
    // lineForTextPosition needs.
    const QRectF br = doc->documentLayout()->blockBoundingRect(block); // lays the block out
    const QTextLayout *l = block.layout();
    const int rel = pos - block.position();
    const QTextLine line = l->lineForTextPosition(rel);
    // If no line holds the position, the caret falls back to a zero-width line at the block's top
    // with the block's height.
    QRectF r(br.topLeft(), QSizeF(0, br.height()));
    if (line.isValid()) {
        r = QRectF(l->position() + QPointF(line.cursorToX(rel), line.y()), QSizeF(0, line.height()));
    }
    const double e = TwipsProEinheit;
    return {r.topLeft() * e, r.size() * e};
}

// Caret of the active part on a page, in page coordinates; empty when it is
// not on that page.
static QRectF caretAufSeite(const TextControl &tc, int seite)
{
    const Seitensatz &st = tc.satz();
    const int teil = tc.aktiverTeil();
    QRectF r = caretImDokument(tc.dokument(teil), tc.textCursor().position());
    if (r.isNull()) {
        return {};
    }
    if (teil == TextControl::TeilKopf) {
        return r.translated(st.kopfUrsprung());
    }
    if (teil == TextControl::TeilFuss) {
        return r.translated(st.fussUrsprung());
    }
    if (st.istBox()) {
        return seite == 0 ? r : QRectF();
    }
    // The caret's page in the main text is floor(top / page height). The caret shows only on that
    // page, moved into that page's coordinates.
    const int s = int(std::floor(r.top() / st.seitenHoehe()));
    return s == seite ? r.translated(0, -seite * st.seitenHoehe()) : QRectF();
}

int TextControl::aktuelleSeite() const
{
    // A box is a single page.
    if (d->satz->istBox()) {
        return 1;
    }
    const QRectF r = caretImDokument(d->text(), d->cText.position());
    // This always uses the main-text cursor, so while the header or footer is edited it reports
    // the page of the main caret. The result is clamped to 1..CurrentPages.
    return std::clamp(int(std::floor(r.top() / d->satz->seitenHoehe())) + 1, 1, CurrentPages());
}

// Counts the laid-out lines from the top of the caret's page up to the caret's line. In the
// header, the footer or a box the start is -1e9, so counting begins at the top of the document.
// The 0.5 twip tolerance absorbs rounding.
int TextControl::aktuelleZeile() const
{
    const QTextCursor &c = d->cursor(d->teil);
    QTextDocument *doc = aktivesDokument();
    const QRectF caret = caretImDokument(doc, c.position());
    const double seitenAnfang =
        (d->teil == TeilText && !d->satz->istBox()) ? (aktuelleSeite() - 1) * d->satz->seitenHoehe() : -1e9;
    int zeile = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *l = b.layout();
        if (!l) {
            continue;
        }
        for (int i = 0; i < l->lineCount(); ++i) {
            const double y = (l->position().y() + l->lineAt(i).y()) * TwipsProEinheit;
            if (y + 0.5 < seitenAnfang) {
                continue;
            }
            // The first line below the caret ends the count. The max keeps the result at 1 or
            // more.
            if (y > caret.top() + 0.5) {
                return std::max(1, zeile);
            }
            ++zeile;
        }
    }
    return std::max(1, zeile);
}

int TextControl::aktuelleSpalte() const { return d->cursor(d->teil).positionInBlock() + 1; }

void TextControl::bereichAktualisieren()
{
    // Hidden controls need no scroll range; loads update once at their end.
    if (d->laedt || !isVisible()) {
        // Records that the range is still to be computed, then returns without touching the scroll
        // bars.
        d->bereichOffen = true;
        return;
    }
    d->bereichOffen = false;
    const Ansicht a = ansichtVon(*this);
    const int n = d->satz->seiten();
    const double breite = a.seiteB + 2 * a.abstand;
    // Page view: n pages plus n+1 gaps. Continuous view: n page heights. Box: the height of its
    // text.
    const double hoehe = a.abstand ? n * (a.seiteH + a.abstand) + a.abstand
                                   : (d->satz->istBox() ? d->satz->textHoehe() * a.s : n * a.seiteH);
    const QSize vp = viewport()->size();
    // The range is the content size minus the viewport and is never negative.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(breite)) - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(hoehe)) - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setSingleStep(20);
    // Box positions depend on the scroll values, so boxes are placed again after the range
    // changes.
    boxenPlatzieren();
    viewport()->update();
}

// ---- painting --------------------------------------------------------------

void TextControl::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    const Ansicht a = ansichtVon(*this);
    const Seitensatz &st = *d->satz;
    const bool box = st.istBox();
    if (!box) {
        // A box paints no background, so the page underneath shows through.
        p.fillRect(e->rect(), a.abstand ? QColor(0x9a, 0x9a, 0x9a) : QColor(Qt::white));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int n = st.seiten();
    const double schritt = a.seiteH + a.abstand;
    // Drawing starts at the first page that reaches the top of the dirty rectangle.
    const int erste = std::clamp(int((verticalScrollBar()->value() + e->rect().top() - a.abstand) / schritt), 0, n - 1);
    const QTextCursor &c = d->cursor(d->teil);
    // The selection goes only to the active part's options, so only that part is highlighted.
    Markierung m;
    m.anfang = c.selectionStart();
    m.ende = c.selectionEnd();
    for (int i = erste; i < n; ++i) {
        const QPointF o = seitenUrsprung(*this, i);
        if (o.y() > e->rect().bottom()) {
            break;
        }
        p.save();
        p.translate(o);
        p.scale(a.s, a.s);
        Seitensatz::Optionen opt;
        opt.mitKopfFuss = a.abstand != 0;
        opt.hintergrund = !box;
        opt.textFarbe = farbeAusWert(d->foreColor);
        opt.sichtbar = QRectF(QPointF(e->rect().topLeft()) - o, QSizeF(e->rect().size())).adjusted(-1, -1, 1, 1);
        // The dirty rectangle is taken in page pixels, widened by one pixel, then divided by the
        // scale to get twips.
        opt.sichtbar = QRectF(opt.sichtbar.topLeft() / a.s, opt.sichtbar.size() / a.s);
        if (d->teil == TeilKopf) {
            opt.kopf = m;
        } else if (d->teil == TeilFuss) {
            opt.fuss = m;
        } else {
            opt.text = m;
        }
        st.zeichneSeite(p, i, opt);
        if (a.abstand) {
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(0, 0, st.seitenBreite(), st.seitenHoehe()));
            // Dashed frames around header and footer appear with style 1 or while that part is
            // being edited. The minimum height of 240 twips keeps an empty part visible.
            const bool rahmen = d->headerFooterStil == 1 || d->teil != TeilText;
            if (rahmen) {
                p.setPen(QPen(QColor(0x60, 0x60, 0x60), 0, Qt::DashLine));
                const double b = st.seitenBreite() - st.masse().randLinks - st.masse().randRechts;
                if (st.kopfAn() && (d->teil == TeilKopf || d->headerFooterStil == 1)) {
                    p.drawRect(QRectF(st.kopfUrsprung(), QSizeF(b, std::max(st.kopfHoehe(), 240.0))));
                }
                if (st.fussAn() && (d->teil == TeilFuss || d->headerFooterStil == 1)) {
                    p.drawRect(QRectF(st.fussUrsprung(), QSizeF(b, std::max(st.fussHoehe(), 240.0))));
                }
            }
        }
        // The caret is drawn only in the blink-on phase, with focus and with no selection. Its
        // width of 1.5 pixels is converted to twips and never less than 1 twip.
        if (d->caretAn && hasFocus() && !c.hasSelection()) {
            const QRectF r = caretAufSeite(*this, i);
            if (!r.isNull()) {
                p.fillRect(QRectF(r.left(), r.top(), std::max(1.0, 1.5 / a.s), r.height()), Qt::black);
            }
        }
        p.restore();
        // A box draws only its first page.
        if (box) {
            break;
        }
    }
    if (box) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(hasFocus() ? QColor(0x30, 0x60, 0xc0) : QColor(0x90, 0x90, 0x90), 0, Qt::DotLine));
        p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void TextControl::Refresh()
{
    d->satz->kopfFussNachfuehren();
    bereichAktualisieren();
    viewport()->update();
}

void TextControl::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == d->blinken.timerId()) {
        d->caretAn = !d->caretAn;
        // Only the caret is repainted (a page picture is costly to draw).
        const int seite = aktuelleSeite() - 1;
        // Only a main-text caret gets a small repaint area. A header or footer caret, or a caret
        // not on this page, repaints the whole viewport.
        const QRectF r = d->teil == TeilText ? caretAufSeite(*this, seite) : QRectF();
        if (r.isNull()) {
            viewport()->update();
        } else {
            const double s = pixelProTwip();
            const QPointF o = seitenUrsprung(*this, seite);
            // The area is a 3-pixel strip at the caret, widened by 2 pixels on every side so the
            // rounded caret edges are covered.
            viewport()->update(
                QRectF(o + r.topLeft() * s, QSizeF(3, r.height() * s)).toAlignedRect().adjusted(-2, -2, 2, 2));
        }
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

void TextControl::caretSichtbar()
{
    // Scrolls just far enough to bring the caret into the viewport, with 4 pixels of margin
    // vertically and 8 horizontally.
    const Ansicht a = ansichtVon(*this);
    // Header and footer are on every page: keep the page in view.
    const int seite =
        d->teil == TeilText ? aktuelleSeite() - 1 : trefferBei(*this, QPointF(viewport()->rect().center())).seite;
    const QRectF r = caretAufSeite(*this, seite);
    if (r.isNull()) {
        return;
    }
    const QPointF o = seitenUrsprung(*this, seite);
    const QRectF px(o + r.topLeft() * a.s, r.size() * a.s);
    const QRect vp = viewport()->rect();
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    if (px.top() < vp.top()) {
        // px.top is measured from the viewport top, so adding it to the scroll value moves the
        // caret to the top edge.
        v->setValue(v->value() + int(std::floor(px.top())) - 4);
    } else if (px.bottom() > vp.bottom()) {
        v->setValue(v->value() + int(std::ceil(px.bottom() - vp.bottom())) + 4);
    }
    if (px.left() < vp.left()) {
        h->setValue(h->value() + int(std::floor(px.left())) - 8);
    } else if (px.right() > vp.right()) {
        h->setValue(h->value() + int(std::ceil(px.right() - vp.right())) + 8);
    }
}

} // namespace textcontrol
