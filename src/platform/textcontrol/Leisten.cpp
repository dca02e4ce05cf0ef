/*
 * Ties the editor's three bars to a TextControl and implements each of them. Leiste::binde drops
 * the old signal connections, keeps the editor in a QPointer, connects the editor's cursor changes
 * to auffrischen and its destruction to unbinding, and then refreshes at once. The button bar
 * copies the cursor's character and block format into its controls while m_fuellt is set, so their
 * change signals do not write the format back, and it applies user changes through
 * zeichenformatAnwenden and absatzformatAnwenden. The ruler converts between twips and its own
 * pixels through lageVon on every paint and mouse event, and it edits the indents and tab stops of
 * the cursor's paragraph by dragging. The status bar shows page, line, column and zoom.
 */
#include "textcontrol/Leisten.h"

#include "textcontrol/TextControl.h"
#include "textengine/Seitenlayout.h"
#include "textengine/TextInhalt.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QToolButton>
#include <cmath>

namespace textcontrol {

// ---- binding ---------------------------------------------------------------------------

Leiste::Leiste(QWidget *parent)
    : QWidget(parent)
{}

void Leiste::binde(TextControl *editor)
{
    // Connections to the previous editor are dropped first, so a bar that is rebound to another
    // editor no longer refreshes when the old editor's cursor moves.
    for (const auto &v : m_verbindungen) {
        disconnect(v);
    }
    m_verbindungen.clear();
    m_editor = editor;
    if (editor) {
        // When the editor is destroyed, the bar binds to nullptr. That clears these connections
        // and disables the bar, and the QPointer in m_editor already reads null by then.
        m_verbindungen << connect(editor, &TextControl::cursorGeaendert, this, [this] { auffrischen(); })
                       << connect(editor, &QObject::destroyed, this, [this] { binde(nullptr); });
    }
    // With no editor the whole bar is disabled. auffrischen still runs, so the status bar clears
    // its labels and the ruler repaints without markers.
    setEnabled(editor != nullptr);
    auffrischen();
}

// A null handle is ignored. Passing a bar rebinds it to this editor, so it stops following
// whichever editor it served before.
void TextControl::setButtonBarHandle(ButtonBar *leiste)
{
    if (leiste) {
        leiste->binde(this);
    }
}

void TextControl::setRulerHandle(Ruler *lineal)
{
    if (lineal) {
        lineal->binde(this);
    }
}

void TextControl::setStatusBarHandle(StatusBar *leiste)
{
    if (leiste) {
        leiste->binde(this);
    }
}

// ---- button bar ------------------------------------------------------------------------

namespace {
// Builds one checkable, auto-raised tool button. NoFocus keeps the keyboard focus in the editor
// when the button is clicked.
QToolButton *knopf(const QString &text, const QString &tipp, QWidget *parent)
{
    auto *k = new QToolButton(parent);
    k->setText(text);
    k->setToolTip(tipp);
    k->setCheckable(true);
    k->setAutoRaise(true);
    k->setFocusPolicy(Qt::NoFocus);
    return k;
}
} // namespace

ButtonBar::ButtonBar(QWidget *parent)
    : Leiste(parent)
{
    schriftart = new QFontComboBox(this);
    schriftart->setToolTip(QStringLiteral("Schriftart"));
    schriftart->setFocusPolicy(Qt::ClickFocus);
    schriftgrad = new QComboBox(this);
    // The combo is editable so sizes that are not in the list can be typed. The currentTextChanged
    // handler below parses the text and checks its range.
    schriftgrad->setEditable(true);
    schriftgrad->setToolTip(QStringLiteral("Schriftgrad"));
    schriftgrad->setFocusPolicy(Qt::ClickFocus);
    for (int g : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        schriftgrad->addItem(QString::number(g));
    }
    fett = knopf(QStringLiteral("F"), QStringLiteral("Fett"), this);
    QFont f = fett->font();
    f.setBold(true);
    fett->setFont(f);
    kursiv = knopf(QStringLiteral("K"), QStringLiteral("Kursiv"), this);
    f = kursiv->font();
    f.setItalic(true);
    kursiv->setFont(f);
    unterstrichen = knopf(QStringLiteral("U"), QStringLiteral("Unterstrichen"), this);
    f = unterstrichen->font();
    f.setUnderline(true);
    unterstrichen->setFont(f);
    // The alignment buttons are checkable too, but they react to clicked rather than toggled. Only
    // auffrischen decides which of them shows as checked.
    links = knopf(QStringLiteral("≡←"), QStringLiteral("Linksbündig"), this);
    zentriert = knopf(QStringLiteral("≡"), QStringLiteral("Zentriert"), this);
    rechts = knopf(QStringLiteral("→≡"), QStringLiteral("Rechtsbündig"), this);
    blocksatz = knopf(QStringLiteral("☰"), QStringLiteral("Blocksatz"), this);

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(2, 1, 2, 1);
    h->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{schriftart, schriftgrad, fett, kursiv, unterstrichen, links,
                                                       zentriert, rechts, blocksatz}) {
        h->addWidget(w);
    }
    h->addStretch();
    // The height is fixed to what the layout needs with all its controls in place, so the bar
    // never grows with its parent.
    setFixedHeight(sizeHint().height());

    // Applies a character format built by the given setter, unless auffrischen is filling the
    // controls (m_fuellt) or no editor is bound. The format carries only the one property the
    // setter sets.
    auto zeichen = [this](auto setzen) {
        if (m_fuellt || !gebunden()) {
            return;
        }
        QTextCharFormat cf;
        setzen(cf);
        gebunden()->zeichenformatAnwenden(cf);
    };
    connect(schriftart, &QFontComboBox::currentFontChanged, this, [zeichen](const QFont &font) {
        zeichen([&](QTextCharFormat &cf) { cf.setFontFamilies(QStringList{font.family()}); });
    });
    connect(schriftgrad, &QComboBox::currentTextChanged, this, [zeichen](const QString &t) {
        bool ok = false;
        // A German decimal comma is accepted, so "10,5" becomes 10.5. Text that does not parse,
        // such as an empty field, or a size outside 1 to 1638 points changes nothing.
        const double g = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && g >= 1 && g <= 1638) {
            zeichen([&](QTextCharFormat &cf) { cf.setFontPointSize(g); });
        }
    });
    // toggled also fires when auffrischen calls setChecked. The m_fuellt check inside zeichen
    // keeps that from reaching the text.
    connect(fett, &QToolButton::toggled, this, [zeichen](bool an) {
        zeichen([&](QTextCharFormat &cf) { cf.setFontWeight(an ? QFont::Bold : QFont::Normal); });
    });
    connect(kursiv, &QToolButton::toggled, this,
            [zeichen](bool an) { zeichen([&](QTextCharFormat &cf) { cf.setFontItalic(an); }); });
    connect(unterstrichen, &QToolButton::toggled, this,
            [zeichen](bool an) { zeichen([&](QTextCharFormat &cf) { cf.setFontUnderline(an); }); });
    // clicked fires on a user click but not on setChecked, so refreshing the buttons never changes
    // the paragraph alignment.
    connect(links, &QToolButton::clicked, this, [this] { ausrichten(Qt::AlignLeft); });
    connect(zentriert, &QToolButton::clicked, this, [this] { ausrichten(Qt::AlignHCenter); });
    connect(rechts, &QToolButton::clicked, this, [this] { ausrichten(Qt::AlignRight); });
    connect(blocksatz, &QToolButton::clicked, this, [this] { ausrichten(Qt::AlignJustify); });
    // The bar starts unbound and disabled until an editor is bound.
    binde(nullptr);
}

void ButtonBar::ausrichten(Qt::Alignment a)
{
    // Applies only the alignment as a block format. It does nothing while the controls are being
    // filled or when no editor is bound.
    if (m_fuellt || !gebunden()) {
        return;
    }
    QTextBlockFormat bf;
    bf.setAlignment(a);
    gebunden()->absatzformatAnwenden(bf);
}

void ButtonBar::auffrischen()
{
    TextControl *tc = gebunden();
    // m_fuellt stays set through the whole fill, so the signals raised by the setters below are
    // not applied back to the text.
    m_fuellt = true;
    if (tc) {
        const QTextCursor c = tc->textCursor();
        const QTextCharFormat cf = c.charFormat();
        const QFont def = tc->aktivesDokument()->defaultFont();
        const QStringList fam = cf.fontFamilies().toStringList();
        // A character format without font families falls back to the document's default family.
        // The size below does the same when the point size is unset (0).
        schriftart->setCurrentFont(QFont(fam.isEmpty() ? def.family() : fam.first()));
        const double g = cf.fontPointSize() > 0 ? cf.fontPointSize() : def.pointSizeF();
        // The size is shown with German number formatting, so 10.5 appears as "10,5", which is the
        // form the size handler accepts back.
        schriftgrad->setEditText(QLocale(QLocale::German).toString(g));
        fett->setChecked(cf.fontWeight() >= QFont::Bold);
        kursiv->setChecked(cf.fontItalic());
        unterstrichen->setChecked(cf.fontUnderline());
        // Only the horizontal bits are kept. Left is shown checked whenever none of centre, right
        // or justify is set, which covers both AlignLeft and an unset alignment.
        const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        zentriert->setChecked(a & Qt::AlignHCenter);
        rechts->setChecked(a & Qt::AlignRight);
        blocksatz->setChecked(a & Qt::AlignJustify);
        links->setChecked(!zentriert->isChecked() && !rechts->isChecked() && !blocksatz->isChecked());
        // A read-only editor disables the bar, overriding the enabling done in binde.
        setEnabled(tc->bearbeitbar());
    }
    m_fuellt = false;
}

// ---- ruler -----------------------------------------------------------------------------

namespace {
// How close, in pixels, a press must be to an indent marker or a tab stop to grab it.
constexpr double kGriffPixel = 5;

// The ruler geometry for the bound editor. It is computed anew on each call rather than stored, so
// it follows the editor's current zoom and page position.
struct Lineallage {
    double links = 0;  // ruler x of the text's left edge
    double s = 0;      // pixels per twip
    double breite = 0; // text width, twips
    // randL and randR are the page margins in twips. They are zero when the editor has a
    // background, in which case the text spans the editor's Width.
    double randL = 0;
    double randR = 0;
};

// Maps the text's left edge into ruler coordinates: the page's left edge in the viewport plus the
// left margin times pixels per twip, passed through global coordinates. For example, a page at 40
// px with a 1134-twip margin at 1/15 px per twip gives 40 + 75.6 = 115.6 px in the viewport.
Lineallage lageVon(const QWidget *lineal, const TextControl *tc)
{
    Lineallage l;
    // Unbound, every field is zero, so pixelVon returns 0 and twipsVon returns 0.
    if (!tc) {
        return l;
    }
    l.s = tc->pixelProTwip();
    const bool box = tc->hintergrund() != nullptr;
    l.randL = box ? 0 : tc->PageMarginL();
    l.randR = box ? 0 : tc->PageMarginR();
    l.breite = box ? tc->Width() : tc->PageWidth() - l.randL - l.randR;
    const double px = tc->seitenLinksPixel() + l.randL * l.s;
    const QPoint g = tc->viewport()->mapToGlobal(QPoint(0, 0));
    l.links = lineal->mapFromGlobal(g).x() + px;
    return l;
}
} // namespace

Ruler::Ruler(QWidget *parent)
    : Leiste(parent)
{
    setFixedHeight(sizeHint().height());
    setMouseTracking(false);
    binde(nullptr);
}

QSize Ruler::sizeHint() const { return {200, 24}; }

// Twips are measured from the text's left edge, so negative values fall into the left margin.
double Ruler::pixelVon(double twips) const
{
    const Lineallage l = lageVon(this, gebunden());
    return l.links + twips * l.s;
}

double Ruler::twipsVon(double pixel) const
{
    const Lineallage l = lageVon(this, gebunden());
    // A zero scale, as with no editor, yields 0 instead of dividing by zero.
    return l.s > 0 ? (pixel - l.links) / l.s : 0;
}

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    TextControl *tc = gebunden();
    if (!tc) {
        return;
    }
    const Lineallage l = lageVon(this, tc);
    const int h = height();
    // The grey band covers the whole page width, margins included. The white band drawn over it
    // marks the text area.
    p.fillRect(QRectF(l.links - l.randL * l.s, 3, (l.randL + l.breite + l.randR) * l.s, h - 6),
               QColor(0xc8, 0xc8, 0xc8));
    p.fillRect(QRectF(l.links, 3, l.breite * l.s, h - 6), Qt::white);
    p.setPen(Qt::black);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // Ticks every quarter centimetre from the text's left edge, numbers per cm.
    const double viertel = 567.0 / 4;
    // Tick indices run from the page's left edge, which is negative inside the margin, to its
    // right edge. For example, a 1134-twip margin gives von = floor(-1134 / 141.75) = -8.
    const int von = int(std::floor(-l.randL / viertel));
    const int bis = int(std::ceil((l.breite + l.randR) / viertel));
    for (int i = von; i <= bis; ++i) {
        const double x = l.links + i * viertel * l.s;
        // Every fourth tick is a whole centimetre and gets a number instead of a line. The zero at
        // the text edge is left blank, and the numbers in the left margin are shown without a
        // sign.
        if (i % 4 == 0) {
            if (i != 0) {
                p.drawText(QRectF(x - 10, 3, 20, h - 6), Qt::AlignCenter, QString::number(std::abs(i / 4)));
            }
        } else {
            // Half centimetres get 5-pixel lines and quarters get 3-pixel lines.
            const double lang = (i % 2 == 0) ? 5 : 3;
            p.drawLine(QPointF(x, h / 2.0 - lang / 2), QPointF(x, h / 2.0 + lang / 2));
        }
    }
    // The markers show the paragraph at the cursor. Block format values are multiplied by
    // TwipsProEinheit to turn them into twips for pixelVon.
    const QTextBlockFormat bf = tc->textCursor().blockFormat();
    const double e = TwipsProEinheit;
    // A top triangle points down from the top edge and a bottom triangle points up from the bottom
    // edge. Each is 8 pixels wide and 6 deep.
    auto dreieck = [&](double x, bool oben) {
        QPainterPath pfad;
        const double y = oben ? 0 : h;
        const double r = oben ? 6 : h - 6;
        pfad.moveTo(x - 4, y);
        pfad.lineTo(x + 4, y);
        pfad.lineTo(x, r);
        pfad.closeSubpath();
        p.fillPath(pfad, QColor(0x40, 0x40, 0x40));
    };
    // The first-line marker, at left margin plus text indent, sits on top. The left and right
    // indents sit at the bottom, and the right one is measured back from the text width.
    dreieck(pixelVon((bf.leftMargin() + bf.textIndent()) * e), true);
    dreieck(pixelVon(bf.leftMargin() * e), false);
    dreieck(pixelVon(l.breite - bf.rightMargin() * e), false);
    p.setPen(QPen(Qt::black, 2));
    // Each tab stop is drawn as an L: a vertical stroke with a foot pointing left for right tabs
    // and right for every other type.
    for (const QTextOption::Tab &t : bf.tabPositions()) {
        const double x = pixelVon(t.position * e);
        p.drawLine(QPointF(x, h - 9), QPointF(x, h - 3));
        const double dx = t.type == QTextOption::RightTab ? -4 : 4;
        p.drawLine(QPointF(x, h - 3), QPointF(x + dx, h - 3));
    }
}

void Ruler::mousePressEvent(QMouseEvent *e)
{
    TextControl *tc = gebunden();
    // Only left presses in a bound, editable editor grab markers or set tabs.
    if (!tc || e->button() != Qt::LeftButton || !tc->bearbeitbar()) {
        return;
    }
    const double x = e->position().x();
    const QTextBlockFormat bf = tc->textCursor().blockFormat();
    const Lineallage l = lageVon(this, tc);
    const double ein = TwipsProEinheit;
    const QList<QTextOption::Tab> tabs = bf.tabPositions();
    m_griff = Griff::Keiner;
    m_tabIndex = -1;
    // Markers are tried in this order: first line, then left, then right, then tab stops. The
    // first-line marker only counts in the upper half, because it shares its x with the left
    // marker when there is no indent. Among tab stops, the last one within reach wins.
    if (e->position().y() < height() / 2.0
        && std::abs(x - pixelVon((bf.leftMargin() + bf.textIndent()) * ein)) <= kGriffPixel) {
        m_griff = Griff::ErsteZeile;
    } else if (std::abs(x - pixelVon(bf.leftMargin() * ein)) <= kGriffPixel) {
        m_griff = Griff::Links;
    } else if (std::abs(x - pixelVon(l.breite - bf.rightMargin() * ein)) <= kGriffPixel) {
        m_griff = Griff::Rechts;
    } else {
        for (int i = 0; i < tabs.size(); ++i) {
            if (std::abs(x - pixelVon(tabs[i].position * ein)) <= kGriffPixel) {
                m_griff = Griff::Tab;
                m_tabIndex = i;
            }
        }
    }
    if (m_griff == Griff::Keiner) {
        // A click on the ruler sets a left tab stop there (quarter centimetres).
        const double tw = std::round(twipsVon(x) / (567.0 / 4)) * (567.0 / 4);
        if (tw > 0 && tw < l.breite) {
            QList<QTextOption::Tab> neu = tabs;
            neu.append(QTextOption::Tab(tw / ein, QTextOption::LeftTab));
            // The list is kept sorted by position. m_griff stays Keiner, so a drag that follows
            // this press moves nothing.
            std::sort(neu.begin(), neu.end(), [](const auto &a, const auto &b) { return a.position < b.position; });
            QTextBlockFormat f;
            f.setTabPositions(neu);
            tc->absatzformatAnwenden(f);
        }
    }
}

void Ruler::mouseMoveEvent(QMouseEvent *e)
{
    TextControl *tc = gebunden();
    if (!tc || m_griff == Griff::Keiner) {
        return;
    }
    const double ein = TwipsProEinheit;
    const Lineallage l = lageVon(this, tc);
    // Dragged positions are clamped to the text area, from 0 to the text width.
    const double tw = std::clamp(twipsVon(e->position().x()), 0.0, l.breite);
    QTextBlockFormat bf = tc->textCursor().blockFormat();
    QTextBlockFormat f;
    switch (m_griff) {
    case Griff::ErsteZeile:
        // The text indent is relative to the left margin. Dragging the first-line marker to 1000
        // twips over a 500-twip margin gives an indent of 500 twips, in document units.
        f.setTextIndent(tw / ein - bf.leftMargin());
        break;
    case Griff::Links:
        f.setLeftMargin(tw / ein);
        break;
    case Griff::Rechts:
        // The right indent is the distance back from the text's right edge.
        f.setRightMargin((l.breite - tw) / ein);
        break;
    case Griff::Tab: {
        QList<QTextOption::Tab> tabs = bf.tabPositions();
        // The index stored at the press is checked against the current tab list before it is used.
        if (m_tabIndex < 0 || m_tabIndex >= tabs.size()) {
            return;
        }
        // Moving a stop does not re-sort the list, so m_tabIndex keeps pointing at the same stop
        // for the rest of the drag.
        tabs[m_tabIndex].position = tw / ein;
        f.setTabPositions(tabs);
        break;
    }
    case Griff::Keiner:
        return;
    }
    // Every move event applies a block format to the paragraph at the cursor.
    tc->absatzformatAnwenden(f);
}

void Ruler::mouseReleaseEvent(QMouseEvent *e)
{
    TextControl *tc = gebunden();
    // A tab stop dragged off the ruler is removed.
    if (tc && m_griff == Griff::Tab && (e->position().y() < -10 || e->position().y() > height() + 10)) {
        QList<QTextOption::Tab> tabs = tc->textCursor().blockFormat().tabPositions();
        if (m_tabIndex >= 0 && m_tabIndex < tabs.size()) {
            tabs.removeAt(m_tabIndex);
            QTextBlockFormat f;
            f.setTabPositions(tabs);
            tc->absatzformatAnwenden(f);
        }
    }
    // Any release ends the drag, whether or not a tab stop was removed.
    m_griff = Griff::Keiner;
    m_tabIndex = -1;
}

// ---- status bar -----------------------------------------------------------------------

StatusBar::StatusBar(QWidget *parent)
    : Leiste(parent)
{
    m_seite = new QLabel(this);
    m_zeile = new QLabel(this);
    m_spalte = new QLabel(this);
    m_zoom = new QLabel(this);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(4, 1, 4, 1);
    h->setSpacing(16);
    // Each label is framed. The stretch added after the loop keeps the labels packed at the left.
    for (QLabel *l : {m_seite, m_zeile, m_spalte, m_zoom}) {
        l->setFrameShape(QFrame::StyledPanel);
        h->addWidget(l);
    }
    h->addStretch();
    setFixedHeight(sizeHint().height());
    binde(nullptr);
}

// The labels are empty while the bar is unbound. Otherwise they are refreshed on each cursor
// change from the bound editor.
void StatusBar::auffrischen()
{
    TextControl *tc = gebunden();
    if (!tc) {
        for (QLabel *l : {m_seite, m_zeile, m_spalte, m_zoom}) {
            l->clear();
        }
        return;
    }
    m_seite->setText(QStringLiteral("Seite %1 von %2").arg(tc->aktuelleSeite()).arg(tc->CurrentPages()));
    m_zeile->setText(QStringLiteral("Zeile %1").arg(tc->aktuelleZeile()));
    m_spalte->setText(QStringLiteral("Spalte %1").arg(tc->aktuelleSpalte()));
    m_zoom->setText(QStringLiteral("Zoom %1 %").arg(tc->ZoomFactor()));
}

// Joins the four labels with three spaces, for example "Seite 1 von 3   Zeile 5   Spalte 12   Zoom
// 100 %".
QString StatusBar::text() const
{
    return QStringList{m_seite->text(), m_zeile->text(), m_spalte->text(), m_zoom->text()}.join(QLatin1String("   "));
}

} // namespace textcontrol
