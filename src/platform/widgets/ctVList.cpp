#include "widgets/ctVList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cmath>

namespace widgets {

namespace {
struct Zelle {
    QString text;
    QColor farbe;
    // The text as painted: elided to the width it was laid out for.
    mutable QStaticText gesetzt;
    mutable int gesetztFuer = -1;
};

// Paints a plain cell (background, one line of text elided at the right,
// as the standard delegate does) from a layout kept with the cell, so that
// a repaint does not lay the text out again. The current and the selected
// cell go the standard way (highlight, focus frame).
class ZellenDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
};

// The application's style, painting a scroll bar from a kept picture of
// its groove, with only the slider and the arrow buttons drawn anew. The raster engine
// hands every fill or line longer than about a hundred pixels to its thread
// pool, and waking those threads costs more than drawing the whole scroll
// bar; the groove is such a fill, the slider of a long list is not. Only
// for Fusion, which draws the groove first and nothing of it over the rest.
class Bildlaufstil : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p,
                            const QWidget *w) const override;

private:
    struct Grund {
        QString schluessel;
        QImage bild;
        bool deckend = false;
    };
    mutable Grund m_grund[2]; // per orientation
};
} // namespace

class VListModell : public QAbstractTableModel
{
public:
    explicit VListModell(ctVList *liste)
        : QAbstractTableModel(liste)
        , m_liste(liste)
    {}

    int rowCount(const QModelIndex &p) const override { return p.isValid() ? 0 : m_zeilen; }
    int columnCount(const QModelIndex &p) const override { return p.isValid() ? 0 : int(m_titel.size()); }

    QVariant headerData(int s, Qt::Orientation o, int rolle) const override
    {
        if (o == Qt::Horizontal && rolle == Qt::DisplayRole && s >= 0 && s < m_titel.size())
            return m_titel.at(s);
        if (o == Qt::Vertical && rolle == Qt::DisplayRole)
            return s + 1;
        return {};
    }

    QVariant data(const QModelIndex &i, int rolle) const override
    {
        if (!i.isValid() || (rolle != Qt::DisplayRole && rolle != Qt::BackgroundRole))
            return {};
        const QList<Zelle> *z = zeile(i.row() + 1);
        if (!z || i.column() >= z->size())
            return {};
        const Zelle &c = z->at(i.column());
        if (rolle == Qt::DisplayRole)
            return c.text;
        return c.farbe.isValid() ? QVariant(c.farbe) : QVariant();
    }

    // The answered cell, nullptr when it is not known (yet).
    const Zelle *zelle(const QModelIndex &i) const
    {
        const QList<Zelle> *z = i.isValid() ? zeile(i.row() + 1) : nullptr;
        return z && i.column() < z->size() ? &z->at(i.column()) : nullptr;
    }

    // The cells of row r, asking the owner once per row until the next Refresh.
    const QList<Zelle> *zeile(int r) const
    {
        auto it = m_zellen.constFind(r);
        if (it != m_zellen.constEnd())
            return &it.value();
        if (m_fragt)
            return nullptr; // nested request: answered on the next paint
        auto *self = const_cast<VListModell *>(this);
        self->m_fragt = true;
        self->m_antwort = QList<Zelle>(m_titel.size());
        ++self->m_aufrufe;
        emit m_liste->GetRow(r);
        self->m_fragt = false;
        // A row asked for again after Refresh keeps the layout of every cell
        // whose text stayed the same (a batch load refreshes the whole list).
        if (const auto alt = m_alt.constFind(r); alt != m_alt.constEnd()) {
            for (int i = 0; i < self->m_antwort.size() && i < alt->size(); ++i) {
                if (alt->at(i).text == self->m_antwort.at(i).text) {
                    self->m_antwort[i].gesetzt = alt->at(i).gesetzt;
                    self->m_antwort[i].gesetztFuer = alt->at(i).gesetztFuer;
                }
            }
        }
        self->m_zellen.insert(r, m_antwort);
        self->anstehendeAnwenden();
        return &m_zellen.find(r).value();
    }

    void setzeZeilen(int n)
    {
        n = std::max(0, n);
        if (m_fragt) {
            m_neueZeilen = n;
            return;
        }
        if (n == m_zeilen)
            return;
        if (n > m_zeilen) {
            // Rows added below the visible ones change the scroll range only.
            m_nurAngehaengt = m_zeilen > 0 && m_liste->rowViewportPosition(m_zeilen - 1) >= 0
                && m_liste->rowViewportPosition(m_zeilen - 1) + m_liste->rowHeight(m_zeilen - 1)
                    >= m_liste->viewport()->height();
            beginInsertRows({}, m_zeilen, n - 1);
            m_zeilen = n;
            endInsertRows();
        } else {
            beginRemoveRows({}, n, m_zeilen - 1);
            m_zeilen = n;
            for (auto it = m_zellen.begin(); it != m_zellen.end();)
                it = it.key() > n ? m_zellen.erase(it) : std::next(it);
            m_alt.clear();
            endRemoveRows();
        }
    }

    void auffrischen()
    {
        if (m_fragt) {
            m_auffrischen = true;
            return;
        }
        // No model reset: the current row and the scroll position stay.
        m_alt = std::move(m_zellen);
        m_zellen.clear();
        if (m_zeilen > 0 && !m_titel.isEmpty())
            emit dataChanged(index(0, 0), index(m_zeilen - 1, int(m_titel.size()) - 1));
    }

    void setzeSpalten(int n)
    {
        beginResetModel();
        m_titel.resize(std::max(0, n));
        m_zellen.clear();
        m_alt.clear();
        endResetModel();
    }

    void setzeTitel(int s, const QString &t)
    {
        if (s >= 1 && s <= m_titel.size()) {
            m_titel[s - 1] = t;
            emit headerDataChanged(Qt::Horizontal, s - 1, s - 1);
        }
    }

    QStringList m_titel;
    QList<Zelle> m_antwort;
    bool m_fragt = false;
    qint64 m_aufrufe = 0;
    int m_zeilen = 0;
    int m_neueZeilen = -1;
    int m_neueAktuelle = -1;
    bool m_auffrischen = false;
    bool m_nurAngehaengt = false; // the last row change appended rows out of view

private:
    // Changes the owner made while answering; applied after the paint.
    void anstehendeAnwenden()
    {
        if (m_neueZeilen < 0 && !m_auffrischen && m_neueAktuelle < 0)
            return;
        QTimer::singleShot(0, m_liste, [this] {
            const int n = std::exchange(m_neueZeilen, -1);
            const bool frisch = std::exchange(m_auffrischen, false);
            const int aktuell = std::exchange(m_neueAktuelle, -1);
            if (n >= 0)
                setzeZeilen(n);
            if (frisch)
                auffrischen();
            if (aktuell >= 0)
                m_liste->setCurrentRow(aktuell);
        });
    }

    ctVList *m_liste;
    mutable QHash<int, QList<Zelle>> m_zellen;
    QHash<int, QList<Zelle>> m_alt; // the answers before the last Refresh
};

namespace {
// One line of ordinary characters whose laid-out width is the width eliding
// measures: no line or paragraph breaks, no control or length-variant
// characters, no soft hyphen, and no trailing space (layout leaves it out).
bool schlicht(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u == 0x2028 || u == 0x2029)
            return false;
    }
    return !text.isEmpty() && !text.back().isSpace();
}

void ZellenDelegate::paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const
{
    const auto *modell = static_cast<const VListModell *>(i.model());
    const Zelle *z = modell->zelle(i);
    if (!z || (o.state & (QStyle::State_Selected | QStyle::State_HasFocus))) {
        QStyledItemDelegate::paint(p, o, i);
        return;
    }
    if (z->farbe.isValid())
        p->fillRect(o.rect, z->farbe);
    if (z->text.isEmpty())
        return;
    const QWidget *w = o.widget;
    const QStyle *stil = w ? w->style() : nullptr;
    const int rand = (stil ? stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) : 0) + 1;
    const QRect r = o.rect.adjusted(rand, 0, -rand, 0);
    if (z->gesetztFuer != r.width()) {
        const auto setzen = [&](const QString &text) {
            z->gesetzt.setText(text);
            z->gesetzt.setTextFormat(Qt::PlainText);
            z->gesetzt.setPerformanceHint(QStaticText::AggressiveCaching);
            z->gesetzt.prepare(p->transform(), o.font);
        };
        // A plain text that clearly fits is laid out once; eliding would lay
        // it out a second time only to give it back unchanged. One that
        // looks too long for the cell goes straight to eliding.
        if (!schlicht(z->text) || z->text.size() * o.fontMetrics.averageCharWidth() > r.width()) {
            setzen(o.fontMetrics.elidedText(z->text, Qt::ElideRight, r.width()));
        } else {
            setzen(z->text);
            if (z->gesetzt.size().width() > r.width() - 1)
                setzen(o.fontMetrics.elidedText(z->text, Qt::ElideRight, r.width()));
        }
        z->gesetztFuer = r.width();
    }
    const QPalette::ColorGroup gruppe = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (o.state & QStyle::State_Active)                                 ? QPalette::Normal
                                                                           : QPalette::Inactive;
    p->save();
    p->setClipRect(r);
    p->setFont(o.font);
    p->setPen(o.palette.color(gruppe, QPalette::Text));
    const QSizeF g = z->gesetzt.size();
    p->drawStaticText(QPointF(r.left(), r.top() + (r.height() - g.height()) / 2.0), z->gesetzt);
    p->restore();
}
} // namespace

namespace {
void Bildlaufstil::drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p,
                                      const QWidget *w) const
{
    const auto *so = qstyleoption_cast<const QStyleOptionSlider *>(o);
    QPaintDevice *geraet = p->paintEngine() ? p->paintEngine()->paintDevice() : nullptr;
    const auto *ziel = geraet && geraet->devType() == QInternal::Image ? static_cast<const QImage *>(geraet) : nullptr;
    const QTransform t = p->deviceTransform();
    if (c != CC_ScrollBar || !so || !(so->subControls & SC_ScrollBarSlider)
        || baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 || !ziel
        || ziel->devicePixelRatio() != 1.0 || t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()) || p->opacity() != 1.0
        || p->compositionMode() != QPainter::CompositionMode_SourceOver) {
        QProxyStyle::drawComplexControl(c, o, p, w);
        return;
    }
    // Everything the groove is drawn from (not the slider's position).
    const QString schluessel = QStringLiteral("%1x%2 %3 %4 %5 %6 %7 %8 %9")
                                   .arg(so->rect.width())
                                   .arg(so->rect.height())
                                   .arg(int(so->orientation))
                                   .arg(int(so->state))
                                   .arg(int(so->activeSubControls))
                                   .arg(int(so->subControls))
                                   .arg(so->palette.cacheKey())
                                   .arg(int(so->direction))
                                   .arg(int(so->upsideDown))
        + QLatin1Char(' ') + QString::number(int(ziel->format()));
    // The slider and what the style draws after it (the arrow buttons).
    const SubControls bewegt = SC_ScrollBarSlider | SC_ScrollBarAddLine | SC_ScrollBarSubLine;
    Grund &g = m_grund[so->orientation == Qt::Vertical ? 1 : 0];
    if (g.schluessel != schluessel) {
        g.schluessel = schluessel;
        g.bild = QImage(so->rect.size(), QImage::Format_ARGB32_Premultiplied);
        g.bild.fill(Qt::transparent);
        {
            QStyleOptionSlider ohne = *so;
            ohne.subControls &= ~bewegt;
            ohne.rect.moveTopLeft({0, 0});
            QPainter bp(&g.bild);
            bp.setRenderHints(p->renderHints());
            QProxyStyle::drawComplexControl(c, &ohne, &bp, w);
        }
        g.bild.convertTo(ziel->format());
        // A groove that lets the background show is drawn the plain way.
        g.deckend = true;
        const QImage pruef = g.bild.convertedTo(QImage::Format_ARGB32);
        for (int y = 0; g.deckend && y < pruef.height(); ++y) {
            const auto *zeile = reinterpret_cast<const QRgb *>(pruef.constScanLine(y));
            for (int x = 0; x < pruef.width(); ++x) {
                if (qAlpha(zeile[x]) != 255) {
                    g.deckend = false;
                    break;
                }
            }
        }
    }
    if (!g.deckend) {
        QProxyStyle::drawComplexControl(c, o, p, w);
        return;
    }
    p->drawImage(so->rect.topLeft(), g.bild);
    QStyleOptionSlider nur = *so;
    nur.subControls &= bewegt;
    QProxyStyle::drawComplexControl(c, &nur, p, w);
}
} // namespace

ctVList::ctVList(QWidget *parent)
    : QTableView(parent)
    , m_modell(new VListModell(this))
{
    setModel(m_modell);
    setItemDelegate(new ZellenDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setGridStyle(Qt::NoPen); // drawn in paintEvent
    auto *stil = new Bildlaufstil(QApplication::style()->name());
    stil->setParent(this);
    verticalScrollBar()->setStyle(stil);
    horizontalScrollBar()->setStyle(stil);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit Select(); });
}

ctVList::~ctVList() = default;

void ctVList::doItemsLayout()
{
    // Appending rows out of view (a batch load while scrolling) needs the
    // new scroll range, not a repaint of every visible row.
    if (std::exchange(m_modell->m_nurAngehaengt, false)) {
        updateGeometries();
        return;
    }
    QTableView::doItemsLayout();
}

void ctVList::setColumnCount(int spalten) { m_modell->setzeSpalten(spalten); }
int ctVList::ColumnCount() const { return int(m_modell->m_titel.size()); }
void ctVList::setColumnTitle(int spalte, const QString &titel) { m_modell->setzeTitel(spalte, titel); }
QString ctVList::ColumnTitle(int spalte) const { return m_modell->m_titel.value(spalte - 1); }
void ctVList::setColumnWidth(int spalte, int pixel) { QTableView::setColumnWidth(spalte - 1, pixel); }
int ctVList::ColumnWidth(int spalte) const { return QTableView::columnWidth(spalte - 1); }

void ctVList::setRowCount(int zeilen) { m_modell->setzeZeilen(zeilen); }
int ctVList::RowCount() const { return m_modell->m_neueZeilen >= 0 ? m_modell->m_neueZeilen : m_modell->m_zeilen; }
void ctVList::Refresh() { m_modell->auffrischen(); }

int ctVList::CurrentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void ctVList::setCurrentRow(int zeile)
{
    if (m_modell->m_fragt) {
        m_modell->m_neueAktuelle = zeile;
        return;
    }
    if (zeile < 1 || zeile > m_modell->m_zeilen) {
        setCurrentIndex({});
        return;
    }
    const QModelIndex i = m_modell->index(zeile - 1, 0);
    setCurrentIndex(i);
    scrollTo(i);
}

void ctVList::setCellText(int spalte, const QString &text)
{
    if (m_modell->m_fragt && spalte >= 1 && spalte <= m_modell->m_antwort.size())
        m_modell->m_antwort[spalte - 1].text = text;
}

void ctVList::setCellColor(int spalte, const QColor &farbe)
{
    if (m_modell->m_fragt && spalte >= 1 && spalte <= m_modell->m_antwort.size())
        m_modell->m_antwort[spalte - 1].farbe = farbe;
}

qint64 ctVList::GetRowAufrufe() const { return m_modell->m_aufrufe; }

QString ctVList::angezeigterText(int zeile, int spalte) const
{
    return m_modell->data(m_modell->index(zeile - 1, spalte - 1), Qt::DisplayRole).toString();
}

QColor ctVList::angezeigteFarbe(int zeile, int spalte) const
{
    return m_modell->data(m_modell->index(zeile - 1, spalte - 1), Qt::BackgroundRole).value<QColor>();
}

void ctVList::paintEvent(QPaintEvent *ereignis)
{
    QTableView::paintEvent(ereignis);
    // The same lines as the table view draws, in the same order: the rows'
    // and then the columns' of every painted rectangle. Cells never paint
    // over grid pixels, so drawing them after all cells changes nothing.
    if (!showGrid() || gridStyle() != Qt::NoPen || !model() || !itemDelegate())
        return;
    const QHeaderView *zeilen = verticalHeader();
    const QHeaderView *spalten = horizontalHeader();
    if (spalten->count() == 0 || zeilen->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor farbe = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rtl = isRightToLeft();
    const int xEnde = spalten->length() - spalten->offset() - (rtl ? 0 : 1);
    const int yEnde = zeilen->length() - zeilen->offset() - 1;
    QPainter p(viewport());
    p.setPen(QPen(farbe, 1, Qt::SolidLine));
    // An opaque line looks the same however often it is drawn: one fill.
    const bool deckend = farbe.alpha() == 255;
    const auto linie = [&](int x1, int y1, int x2, int y2) {
        if (deckend)
            p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), farbe);
        else
            p.drawLine(x1, y1, x2, y2);
    };
    for (QRect bereich : ereignis->region()) {
        bereich.setBottom(std::min(bereich.bottom(), yEnde));
        if (rtl)
            bereich.setLeft(std::max(bereich.left(), viewport()->width() - xEnde));
        else
            bereich.setRight(std::min(bereich.right(), xEnde));
        if (!bereich.isValid())
            continue;
        int links = spalten->visualIndexAt(bereich.left());
        int rechts = spalten->visualIndexAt(bereich.right());
        if (rtl)
            std::swap(links, rechts);
        if (links == -1)
            links = 0;
        if (rechts == -1)
            rechts = spalten->count() - 1;
        int unten = zeilen->visualIndexAt(bereich.bottom());
        if (unten == -1)
            unten = zeilen->count() - 1;
        const int oben = zeilen->visualIndexAt(bereich.top());
        if (oben == -1 || oben > unten)
            continue;
        while (unten > 0 && zeilen->isSectionHidden(zeilen->logicalIndex(unten)))
            --unten;
        for (int v = oben; v <= unten; ++v) {
            const int z = zeilen->logicalIndex(v);
            if (zeilen->isSectionHidden(z))
                continue;
            const int y = rowViewportPosition(z) + rowHeight(z) - 1;
            linie(bereich.left(), y, bereich.right(), y);
        }
        for (int h = links; h <= rechts; ++h) {
            const int s = spalten->logicalIndex(h);
            if (spalten->isSectionHidden(s))
                continue;
            const int x = columnViewportPosition(s) + (rtl ? 0 : columnWidth(s) - 1);
            linie(x, bereich.top(), x, bereich.bottom());
        }
    }
}

void ctVList::keyPressEvent(QKeyEvent *ereignis)
{
    if ((ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter) && CurrentRow() > 0) {
        emit Select();
        return;
    }
    QTableView::keyPressEvent(ereignis);
}

} // namespace widgets
