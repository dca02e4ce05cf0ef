#include "textcontrol/TextControl.h"

#include "TextControlDaten.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace textcontrol {

namespace {
constexpr int kSeitenAbstand = 16;   // pixels between pages in the page view
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;

void schriftenEinrichten()
{
    // Arial is what the letters ask for; Liberation Sans has the same metrics.
    static const bool einmal = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(einmal);
}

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
    return m;
}
} // namespace

QColor farbeAusWert(int wert)
{
    return QColor(wert & 0xff, (wert >> 8) & 0xff, (wert >> 16) & 0xff);
}

int wertAusFarbe(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

TextControl::TextControl(QWidget *parent)
    : QAbstractScrollArea(parent), d(std::make_unique<Daten>())
{
    schriftenEinrichten();
    d->satz = std::make_unique<Seitensatz>(d->text(), d->doc(TeilKopf), d->doc(TeilFuss));
    for (int t : {int(TeilText), int(TeilKopf), int(TeilFuss)}) {
        richteLayoutEin(d->doc(t));
        d->cursor(t) = QTextCursor(d->doc(t));
        connect(d->doc(t), &QTextDocument::contentsChanged, this, &TextControl::geaendert);
    }
    connect(&d->inhalt, &TextInhalt::seiteGeaendert, this, &TextControl::satzAktualisieren);
    connect(d->text()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TextControl::bereichAktualisieren);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    satzAktualisieren();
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
bool gueltigesMass(double twips) { return std::isfinite(twips) && twips >= 0 && twips <= 200000; }
} // namespace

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

bool TextControl::bearbeitbar() const { return isEnabled() && d->editMode == EditFrei; }

int TextControl::HeaderFooter() const { return d->headerFooter; }

bool TextControl::setHeaderFooter(int wert)
{
    if (wert == 0) {
        wert = KopfFussAus;
    }
    if (wert != KopfFussAus && (wert & ~KopfFussAn)) {
        return false;
    }
    d->headerFooter = wert;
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
    if (c.document() != aktivesDokument()) {
        return;
    }
    d->cursor(d->teil) = c;
    cursorBewegt();
}

// ---- view geometry ---------------------------------------------------------

double TextControl::pixelProTwip() const
{
    return runtime::dpiVon(this) / runtime::TwipsProZoll * d->zoom / 100.0;
}

namespace {
struct Ansicht {
    double s;          // pixels per twip
    double seiteB;     // page size in pixels
    double seiteH;
    int abstand;       // gap between pages
};
} // namespace

static Ansicht ansichtVon(const TextControl &tc)
{
    const Seitensatz &st = tc.satz();
    const double s = tc.pixelProTwip();
    const bool seiten = tc.ViewMode() == TextControl::ViewSeiten && !tc.hintergrund() && !st.istBox();
    return {s, st.seitenBreite() * s, st.seitenHoehe() * s, seiten ? kSeitenAbstand : 0};
}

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

int TextControl::seitenLinksPixel() const { return int(std::lround(seitenUrsprung(*this, 0).x())); }

Treffer trefferBei(const TextControl &tc, const QPointF &vp)
{
    const Ansicht a = ansichtVon(tc);
    const Seitensatz &st = tc.satz();
    Treffer t;
    const double y = vp.y() + tc.verticalScrollBar()->value() - a.abstand;
    t.seite = std::clamp(int(std::floor(y / (a.seiteH + a.abstand))), 0, st.seiten() - 1);
    t.seitenPunkt = (vp - seitenUrsprung(tc, t.seite)) / a.s;
    if (a.abstand && !st.istBox()) {
        if (st.kopfAn() && t.seitenPunkt.y() < st.textOben()) {
            t.teil = TextControl::TeilKopf;
        } else if (st.fussAn() && t.seitenPunkt.y() >= st.textUnten()) {
            t.teil = TextControl::TeilFuss;
        }
    }
    return t;
}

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
    const int pos = doc->documentLayout()->hitTest(p / TwipsProEinheit, Qt::FuzzyHit);
    return std::clamp(pos, 0, std::max(0, doc->characterCount() - 1));
}

// Caret rectangle of a position, in twips from the document's origin.
static QRectF caretImDokument(QTextDocument *doc, int pos)
{
    const QTextBlock block = doc->findBlock(pos);
    if (!block.isValid() || !block.layout()) {
        return {};
    }
    const QRectF br = doc->documentLayout()->blockBoundingRect(block); // lays the block out
    const QTextLayout *l = block.layout();
    const int rel = pos - block.position();
    const QTextLine line = l->lineForTextPosition(rel);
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
    const int s = int(std::floor(r.top() / st.seitenHoehe()));
    return s == seite ? r.translated(0, -seite * st.seitenHoehe()) : QRectF();
}

int TextControl::aktuelleSeite() const
{
    if (d->satz->istBox()) {
        return 1;
    }
    const QRectF r = caretImDokument(d->text(), d->cText.position());
    return std::clamp(int(std::floor(r.top() / d->satz->seitenHoehe())) + 1, 1, CurrentPages());
}

int TextControl::aktuelleZeile() const
{
    const QTextCursor &c = d->cursor(d->teil);
    QTextDocument *doc = aktivesDokument();
    const QRectF caret = caretImDokument(doc, c.position());
    const double seitenAnfang = (d->teil == TeilText && !d->satz->istBox())
                                    ? (aktuelleSeite() - 1) * d->satz->seitenHoehe()
                                    : -1e9;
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
        d->bereichOffen = true;
        return;
    }
    d->bereichOffen = false;
    const Ansicht a = ansichtVon(*this);
    const int n = d->satz->seiten();
    const double breite = a.seiteB + 2 * a.abstand;
    const double hoehe = a.abstand ? n * (a.seiteH + a.abstand) + a.abstand
                                   : (d->satz->istBox() ? d->satz->textHoehe() * a.s : n * a.seiteH);
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(breite)) - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(hoehe)) - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setSingleStep(20);
    boxenPlatzieren();
    viewport()->update();
}

void TextControl::satzAktualisieren()
{
    if (d->laedt) {
        return;
    }
    d->satz->setze(masseVon(d->inhalt.seite()), d->kopfAn(), d->fussAn(), d->hintergrund ? std::max(1, d->boxRechteck.Width) : 0);
    // A row of settings (the editor set-up) costs one layout, after it.
    if (!isVisible()) {
        d->bereichOffen = true;
    } else if (!d->bereichGeplant) {
        d->bereichGeplant = true;
        QMetaObject::invokeMethod(this, [this] {
            d->bereichGeplant = false;
            bereichAktualisieren();
            emit cursorGeaendert();
        }, Qt::QueuedConnection);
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

void TextControl::scrollContentsBy(int, int)
{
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
        p.fillRect(e->rect(), a.abstand ? QColor(0x9a, 0x9a, 0x9a) : QColor(Qt::white));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int n = st.seiten();
    const double schritt = a.seiteH + a.abstand;
    const int erste = std::clamp(int((verticalScrollBar()->value() + e->rect().top() - a.abstand) / schritt), 0, n - 1);
    const QTextCursor &c = d->cursor(d->teil);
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
        opt.sichtbar = QRectF(QPointF(e->rect().topLeft()) - o, QSizeF(e->rect().size())).adjusted(-1, -1, 1, 1);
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
        if (d->caretAn && hasFocus() && !c.hasSelection()) {
            const QRectF r = caretAufSeite(*this, i);
            if (!r.isNull()) {
                p.fillRect(QRectF(r.left(), r.top(), std::max(1.0, 1.5 / a.s), r.height()), Qt::black);
            }
        }
        p.restore();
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
        viewport()->update();
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

void TextControl::caretSichtbar()
{
    const Ansicht a = ansichtVon(*this);
    const int seite = d->teil == TeilText ? aktuelleSeite() - 1 : (aktuelleSeite() - 1);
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

void TextControl::cursorBewegt()
{
    d->caretAn = true;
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
    if (prozent != d->zoom) {
        d->zoom = prozent;
        bereichAktualisieren();
        emit cursorGeaendert();
    }
    return true;
}

void TextControl::userZoom(int prozent)
{
    prozent = std::clamp(prozent, kMinZoom, kMaxZoom);
    if (prozent == d->zoom) {
        return;
    }
    setZoomFactor(prozent);
    emit Zoomed();
}

int TextControl::ScrollPosX() const { return int(std::lround(horizontalScrollBar()->value() / pixelProTwip())); }
int TextControl::ScrollPosY() const { return int(std::lround(verticalScrollBar()->value() / pixelProTwip())); }
void TextControl::setScrollPosX(int twips) { horizontalScrollBar()->setValue(int(std::lround(twips * pixelProTwip()))); }
void TextControl::setScrollPosY(int twips) { verticalScrollBar()->setValue(int(std::lround(twips * pixelProTwip()))); }

// ---- boxes -------------------------------------------------------------------

TextControl *TextControl::neueBox(const runtime::TwipsRect &r)
{
    auto *box = new TextControl(viewport());
    box->setVisible(false);
    box->d->hintergrund = this;
    box->d->zoom = d->zoom;
    // A box lays its text out at its own width; its margins only place the
    // text on the sheet when it is printed.
    Seite ohneRand = box->d->inhalt.seite();
    ohneRand.PageMarginL = ohneRand.PageMarginT = ohneRand.PageMarginR = ohneRand.PageMarginB = 0;
    box->d->inhalt.setzeSeite(ohneRand);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setAutoFillBackground(false);
    box->setAttribute(Qt::WA_TranslucentBackground);
    d->boxen.append(box);
    box->setRechteck(r);
    return box;
}

void TextControl::entferneBox(TextControl *box)
{
    if (!box || !d->boxen.removeAll(box)) {
        return;
    }
    box->hide();
    box->deleteLater();
}

QList<TextControl *> TextControl::boxen() const
{
    QList<TextControl *> l;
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
    return d->hintergrund ? d->boxRechteck : runtime::twipsGeometrie(this);
}

void TextControl::setRechteck(const runtime::TwipsRect &r)
{
    if (!d->hintergrund) {
        runtime::setzeTwipsGeometrie(this, r);
        return;
    }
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
    const double s = pixelProTwip();
    const QPointF o = seitenUrsprung(*this, 0);
    for (const auto &b : d->boxen) {
        if (!b) {
            continue;
        }
        const runtime::TwipsRect &r = b->d->boxRechteck;
        b->setGeometry(QRectF(o.x() + r.Left * s, o.y() + r.Top * s, std::max(1.0, r.Width * s),
                              std::max(1.0, r.Height * s)).toRect());
    }
}

void TextControl::nachVorne() { raise(); }

} // namespace textcontrol
