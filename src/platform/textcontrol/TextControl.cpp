/*
 * Implements a paged rich-text editor widget on QAbstractScrollArea that holds three
 * QTextDocuments (body, header, footer) and two first-page header/footer documents in a Daten
 * holder, and lays them out through one Seitensatz. Page measures live in the TextInhalt's Seite:
 * the setters check the twips value, write back a modified copy, and seiteGeaendert then runs
 * satzAktualisieren, which passes the measures to the Seitensatz and queues a single
 * bereichAktualisieren. Undo steps from all three parts are recorded in the shared
 * undoTeile/redoTeile lists. A control can host child TextControls as boxes placed in twips over
 * its first page; each box reaches its host through hintergrund, and the host re-places every box
 * whenever it scrolls or a box rectangle changes.
 */
#include "textcontrol/TextControl.h"

#include "TextControlDaten.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QScrollBar>
#include <cmath>

namespace textcontrol {

namespace {
// Zoom limits in percent: setZoomFactor rejects values outside them, and userZoom clamps to them.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;

// The static lambda runs only once per process, on the first construction of any control, so the
// substitution is never registered twice.
void schriftenEinrichten()
{
    // Arial is what the letters ask for; Liberation Sans has the same metrics.
    static const bool einmal = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(einmal);
}

// Copies the Seite fields one to one into the Seitenmasse form that Seitensatz::setze takes.
Seitenmasse masseVon(const Seite &s)
{
    Seitenmasse m;
    m.breite = s.PageWidth;
    m.hoehe = s.PageHeight;
    m.randLinks = s.PageMarginL;
    m.randOben = s.PageMarginT;
    m.randRechts = s.PageMarginR;
    m.randUnten = s.PageMarginB;
    m.kopfAbstand = s.HeaderDistance;
    m.fussAbstand = s.FooterDistance;
    m.ersteSeiteEigen = s.ErsteSeiteEigen;
    return m;
}
} // namespace

// The low byte is red, the next byte green and the third blue, so 0x0000FF gives pure red and
// 0xFF0000 gives pure blue; higher bits are ignored.
QColor farbeAusWert(int wert) { return QColor(wert & 0xff, (wert >> 8) & 0xff, (wert >> 16) & 0xff); }

// Inverse of farbeAusWert, with alpha dropped: QColor(0x12, 0x34, 0x56) gives 0x563412.
int wertAusFarbe(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

TextControl::TextControl(QWidget *parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<Daten>())
{
    schriftenEinrichten();
    // The Seitensatz must exist before the loop below, because the queued layout and the later
    // calls all go through d->satz.
    d->satz = std::make_unique<Seitensatz>(d->text(), d->doc(TeilKopf), d->doc(TeilFuss));
    // The first-page header and footer documents get a layout here, but no cursor and no signal
    // connections, unlike the three parts in the loop.
    d->satz->setzeErsteSeite(d->inhalt.ersteKopfzeile(), d->inhalt.ersteFusszeile());
    richteLayoutEin(d->inhalt.ersteKopfzeile());
    richteLayoutEin(d->inhalt.ersteFusszeile());
    for (int t : {int(TeilText), int(TeilKopf), int(TeilFuss)}) {
        richteLayoutEin(d->doc(t));
        d->cursor(t) = QTextCursor(d->doc(t));
        connect(d->doc(t), &QTextDocument::contentsChanged, this, &TextControl::geaendert);
        // Steps of all parts form one history: undo takes back the newest
        // edit wherever it was made (a header edit included). Typing that
        // continues an edit joins its step, as in every part alone.
        connect(d->doc(t), &QTextDocument::undoCommandAdded, this, [this, t] {
            // The order of entries records which part owns each undo step, newest last; any new
            // step invalidates the shared redo list.
            d->undoTeile.append(t);
            d->redoTeile.clear();
        });
        // A part whose own history was dropped (emptied, loaded) leaves it.
        connect(d->doc(t), &QTextDocument::undoAvailable, this, [this, t](bool da) {
            // This is skipped while eigenerSchritt is set, so a change in availability during such
            // a step leaves the lists untouched.
            if (!da && !d->eigenerSchritt) {
                d->undoTeile.removeAll(t);
            }
        });
        connect(d->doc(t), &QTextDocument::redoAvailable, this, [this, t](bool da) {
            if (!da && !d->eigenerSchritt) {
                d->redoTeile.removeAll(t);
            }
        });
    }
    connect(&d->inhalt, &TextInhalt::seiteGeaendert, this, &TextControl::satzAktualisieren);
    // Only the body's size changes trigger this directly; header and footer heights are tracked
    // through kopfFussNachfuehren in geaendert.
    connect(d->text()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TextControl::bereichAktualisieren);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    satzAktualisieren();
    // Lay the empty documents out now: edits made before a document has a
    // page size are not all seen by its layout later.
    d->satz->seiten();
}

TextControl::~TextControl()
{
    // The documents die with the content; their last signals must not reach
    // a half-destroyed control.
    for (int t : {int(TeilText), int(TeilKopf), int(TeilFuss)}) {
        disconnect(d->doc(t), nullptr, this, nullptr);
        disconnect(d->doc(t)->documentLayout(), nullptr, this, nullptr);
    }
    disconnect(&d->inhalt, nullptr, this, nullptr);
}

const Seitensatz &TextControl::satz() const { return *d->satz; }

// ---- page layout ---------------------------------------------------------

namespace {
// The check rejects NaN, infinity, negatives and anything above 200000 twips.
bool gueltigesMass(double twips) { return std::isfinite(twips) && twips >= 0 && twips <= 200000; }
} // namespace

// The function edits a copy of the Seite and writes the whole Seite back. Integral fields are
// rounded rather than truncated, so 1440.6 is stored as 1441.
template<typename T>
static bool seiteAendern(TextInhalt &inhalt, T Seite::*feld, double twips)
{
    if (!gueltigesMass(twips)) {
        return false;
    }
    Seite s = inhalt.seite();
    s.*feld = std::is_integral_v<T> ? T(std::lround(twips)) : T(twips);
    inhalt.setzeSeite(s);
    return true;
}

double TextControl::PageWidth() const { return d->inhalt.seite().PageWidth; }
bool TextControl::setPageWidth(double twips) { return seiteAendern(d->inhalt, &Seite::PageWidth, twips); }
double TextControl::PageHeight() const { return d->inhalt.seite().PageHeight; }
bool TextControl::setPageHeight(double twips) { return seiteAendern(d->inhalt, &Seite::PageHeight, twips); }
double TextControl::PageMarginL() const { return d->inhalt.seite().PageMarginL; }
bool TextControl::setPageMarginL(double twips) { return seiteAendern(d->inhalt, &Seite::PageMarginL, twips); }
double TextControl::PageMarginT() const { return d->inhalt.seite().PageMarginT; }
bool TextControl::setPageMarginT(double twips) { return seiteAendern(d->inhalt, &Seite::PageMarginT, twips); }
double TextControl::PageMarginR() const { return d->inhalt.seite().PageMarginR; }
bool TextControl::setPageMarginR(double twips) { return seiteAendern(d->inhalt, &Seite::PageMarginR, twips); }
double TextControl::PageMarginB() const { return d->inhalt.seite().PageMarginB; }
bool TextControl::setPageMarginB(double twips) { return seiteAendern(d->inhalt, &Seite::PageMarginB, twips); }

int TextControl::ViewMode() const { return d->viewMode; }

bool TextControl::setViewMode(int mode)
{
    // Only these two modes are accepted, and any other value leaves the current mode unchanged.
    if (mode != ViewNormal && mode != ViewSeiten) {
        return false;
    }
    d->viewMode = mode;
    bereichAktualisieren();
    viewport()->update();
    return true;
}

int TextControl::EditMode() const { return d->editMode; }

bool TextControl::setEditMode(int mode)
{
    if (mode != EditFrei && mode != EditHintergrundGesperrt) {
        return false;
    }
    d->editMode = mode;
    emit cursorGeaendert();
    return true;
}

// Disabling the widget or setting EditHintergrundGesperrt both make the control read-only for this
// check.
bool TextControl::bearbeitbar() const { return isEnabled() && d->editMode == EditFrei; }

int TextControl::HeaderFooter() const { return d->headerFooter; }

bool TextControl::setHeaderFooter(int wert)
{
    // A value of 0 is treated as KopfFussAus. Any other value may only use bits contained in
    // KopfFussAn.
    if (wert == 0) {
        wert = KopfFussAus;
    }
    if (wert != KopfFussAus && (wert & ~KopfFussAn)) {
        return false;
    }
    d->headerFooter = wert;
    // If the active part has just been switched off, editing falls back to the body.
    if (!d->kopfAn() && d->teil == TeilKopf) {
        d->teil = TeilText;
    }
    if (!d->fussAn() && d->teil == TeilFuss) {
        d->teil = TeilText;
    }
    satzAktualisieren();
    return true;
}

int TextControl::HeaderFooterStyle() const { return d->headerFooterStil; }

bool TextControl::setHeaderFooterStyle(int stil)
{
    if (stil < 0 || stil > 1) {
        return false;
    }
    d->headerFooterStil = stil;
    viewport()->update();
    return true;
}

bool TextControl::HeaderFooterActivate(int teil) { return HeaderFooterSelect(teil); }

bool TextControl::HeaderFooterSelect(int teil)
{
    int neu = -1;
    // The body can be chosen as 0 or TeilText and the header as 1 or TeilKopf, but the footer only
    // as TeilFuss. A part that is switched off cannot be selected.
    if (teil == 0 || teil == TeilText) {
        neu = TeilText;
    } else if (teil == 1 || teil == TeilKopf) {
        neu = TeilKopf;
    } else if (teil == TeilFuss) {
        neu = TeilFuss;
    }
    if (neu < 0 || (neu == TeilKopf && !d->kopfAn()) || (neu == TeilFuss && !d->fussAn())) {
        return false;
    }
    d->teil = neu;
    // Bring header and footer heights up to date before anyone prints.
    if (d->satz->kopfFussNachfuehren()) {
        bereichAktualisieren();
    }
    viewport()->update();
    emit cursorGeaendert();
    return true;
}

int TextControl::HeaderFooterDistance(int teil) const
{
    if (teil == TeilKopf) {
        return d->inhalt.seite().HeaderDistance;
    }
    if (teil == TeilFuss) {
        return d->inhalt.seite().FooterDistance;
    }
    return -1;
}

bool TextControl::setHeaderFooterDistance(int teil, int twips)
{
    // The part is checked first, so a bad part returns false without touching the Seite.
    if ((teil != TeilKopf && teil != TeilFuss) || !gueltigesMass(twips)) {
        return false;
    }
    return seiteAendern(d->inhalt, teil == TeilKopf ? &Seite::HeaderDistance : &Seite::FooterDistance, twips);
}

int TextControl::aktiverTeil() const { return d->teil; }

QTextDocument *TextControl::dokument(int teil) const { return d->doc(teil); }

QTextCursor TextControl::textCursor() const { return d->cursor(d->teil); }

void TextControl::setTextCursor(const QTextCursor &c)
{
    // A cursor on another document, including another part of this control, is silently ignored.
    if (c.document() != aktivesDokument()) {
        return;
    }
    d->cursor(d->teil) = c;
    cursorBewegt();
}

void TextControl::satzAktualisieren()
{
    // Layout updates are suppressed while loading.
    if (d->laedt) {
        return;
    }
    // A box passes its own width, at least 1 twip, as the text width; a normal control passes 0.
    d->satz->setze(masseVon(d->inhalt.seite()), d->kopfAn(), d->fussAn(),
                   d->hintergrund ? std::max(1, d->boxRechteck.Width) : 0);
    // A row of settings (the editor set-up) costs one layout, after it.
    if (!isVisible()) {
        d->bereichOffen = true;
    } else if (!d->bereichGeplant) {
        d->bereichGeplant = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                d->bereichGeplant = false;
                bereichAktualisieren();
                emit cursorGeaendert();
            },
            Qt::QueuedConnection);
    }
}

void TextControl::showEvent(QShowEvent *e)
{
    QAbstractScrollArea::showEvent(e);
    if (d->bereichOffen) {
        bereichAktualisieren();
    }
}

void TextControl::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    bereichAktualisieren();
}

// The scroll deltas are not used; boxes are re-placed from the page origin, which is recomputed
// each time.
void TextControl::scrollContentsBy(int, int)
{
    boxenPlatzieren();
    viewport()->update();
}

void TextControl::cursorBewegt()
{
    d->caretAn = true;
    // The caret is shown at once, and the blink timer restarts only if the control has focus.
    if (hasFocus()) {
        d->blinken.start(500, this);
    }
    viewport()->update();
    emit cursorGeaendert();
}

void TextControl::geaendert()
{
    if (d->laedt) {
        return;
    }
    // Edits can change header or footer height, which moves the body, so the scroll area is
    // refreshed only when the heights actually changed.
    if (d->satz->kopfFussNachfuehren()) {
        bereichAktualisieren();
    }
    viewport()->update();
    emit Change();
    emit cursorGeaendert();
}

// ---- zoom and scrolling ------------------------------------------------------

int TextControl::ZoomFactor() const { return d->zoom; }

bool TextControl::setZoomFactor(int prozent)
{
    if (prozent < kMinZoom || prozent > kMaxZoom) {
        return false;
    }
    // Setting the same value again still returns true, but triggers no relayout and no signal.
    if (prozent != d->zoom) {
        d->zoom = prozent;
        bereichAktualisieren();
        emit cursorGeaendert();
    }
    return true;
}

// Out-of-range requests are clamped, not rejected: 500 becomes 400. Zoomed is emitted only when
// the value really changes.
void TextControl::userZoom(int prozent)
{
    prozent = std::clamp(prozent, kMinZoom, kMaxZoom);
    if (prozent == d->zoom) {
        return;
    }
    setZoomFactor(prozent);
    emit Zoomed();
}

// Scroll positions are in twips and scrollbar values in pixels. If pixelProTwip were 0.05, a
// scrollbar value of 100 would read as 2000 twips.
int TextControl::ScrollPosX() const { return int(std::lround(horizontalScrollBar()->value() / pixelProTwip())); }
int TextControl::ScrollPosY() const { return int(std::lround(verticalScrollBar()->value() / pixelProTwip())); }
void TextControl::setScrollPosX(int twips)
{
    horizontalScrollBar()->setValue(int(std::lround(twips * pixelProTwip())));
}
void TextControl::setScrollPosY(int twips) { verticalScrollBar()->setValue(int(std::lround(twips * pixelProTwip()))); }

// ---- boxes -------------------------------------------------------------------

TextControl *TextControl::neueBox(const runtime::TwipsRect &r)
{
    // The box is a child of this viewport and starts hidden. It copies the zoom only at creation.
    auto *box = new TextControl(viewport());
    box->setVisible(false);
    box->d->hintergrund = this;
    box->d->zoom = d->zoom;
    // A box lays its text out at its own width; its margins only place the
    // text on the sheet when it is printed.
    Seite ohneRand = box->d->inhalt.seite();
    // Only the box's own Seite loses its margins; the host's margins are unchanged.
    ohneRand.PageMarginL = ohneRand.PageMarginT = ohneRand.PageMarginR = ohneRand.PageMarginB = 0;
    box->d->inhalt.setzeSeite(ohneRand);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setAutoFillBackground(false);
    box->setAttribute(Qt::WA_TranslucentBackground);
    // The box is listed before setRechteck, so the boxenPlatzieren call inside it already places
    // this box.
    d->boxen.append(box);
    box->setRechteck(r);
    return box;
}

void TextControl::entferneBox(TextControl *box)
{
    // removeAll returns 0 for a box not owned by this control, and then nothing happens.
    // deleteLater defers destruction until control returns to the event loop.
    if (!box || !d->boxen.removeAll(box)) {
        return;
    }
    box->hide();
    box->deleteLater();
}

QList<TextControl *> TextControl::boxen() const
{
    QList<TextControl *> l;
    // Null entries in d->boxen are skipped in the list returned.
    for (const auto &b : d->boxen) {
        if (b) {
            l.append(b);
        }
    }
    return l;
}

TextControl *TextControl::hintergrund() const { return d->hintergrund; }

runtime::TwipsRect TextControl::Rechteck() const
{
    // A box keeps its rectangle in twips itself; a top-level control converts its widget geometry.
    return d->hintergrund ? d->boxRechteck : runtime::twipsGeometrie(this);
}

void TextControl::setRechteck(const runtime::TwipsRect &r)
{
    if (!d->hintergrund) {
        runtime::setzeTwipsGeometrie(this, r);
        return;
    }
    // Only a width change affects the text layout; a pure move just re-places the boxes on the
    // host.
    const bool breiter = r.Width != d->boxRechteck.Width;
    d->boxRechteck = r;
    if (breiter) {
        satzAktualisieren();
    }
    d->hintergrund->boxenPlatzieren();
}

void TextControl::boxenPlatzieren()
{
    if (d->boxen.isEmpty()) {
        return;
    }
    // Each box sits at the page-0 origin plus its twips rectangle times the scale, with at least 1
    // pixel per side: at s = 0.05, Left 2000 lands 100 px from the origin, and Width 10 becomes 1
    // px rather than 0.5.
    const double s = pixelProTwip();
    const QPointF o = seitenUrsprung(*this, 0);
    for (const auto &b : d->boxen) {
        if (!b) {
            continue;
        }
        const runtime::TwipsRect &r = b->d->boxRechteck;
        b->setGeometry(
            QRectF(o.x() + r.Left * s, o.y() + r.Top * s, std::max(1.0, r.Width * s), std::max(1.0, r.Height * s))
                .toRect());
    }
}

// Raising the box stacks it above its sibling boxes in the host viewport.
void TextControl::nachVorne() { raise(); }

} // namespace textcontrol
