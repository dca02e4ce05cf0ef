/*
 * Shows a print preview of a rich-text control, one page or two side by side, in three zoom
 * levels, with paging and printing. Each Seitenbild paints by calling back into seiteZeichnen,
 * which fits the control's PrintZoom to picPage1 and lets the control print the page. All layout
 * arithmetic lives in m_z and the vorschau functions. anwenden copies the results onto the
 * widgets, with m_anwenden blocking the scroll-bar handlers meanwhile. ShowPreview saves the
 * control's print zoom and runs the window modally. Form_Unload restores the zoom once, because it
 * clears m_previewText; it is reached from done, from ShowPreview and from the destructor.
 */
#include "documents/frmPrintPreview.h"

#include "documents/Drucken.h"
#include "documents/Seitenbild.h"
#include "forms/DialogHook.h"
#include "forms/TwipsGeometrie.h"
#include "textcontrol/TextControl.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

using runtime::TwipsRect;

namespace {

// Design layout, twips.
constexpr int kFrameHoehe = 555;
// Buttons sit in one row: button i starts at x = 90 + i × 1275 twips, so btnClose (i = 6) starts
// at 7740 and lblPage (slot 7) at 9015.
constexpr int kKnopfBreite = 1215;
constexpr int kKnopfHoehe = 375;
constexpr int kKnopfAbstand = 60;
constexpr int kRollbalken = 255;
// Initial window size; at 96 dpi (15 twips per pixel) this is about 767 × 566 pixels.
constexpr TwipsRect kFenster{0, 0, 11505, 8490};

QPushButton *knopf(QWidget *eltern, const char *name, const QString &text, int index)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(QLatin1String(name));
    runtime::setzeTwipsGeometrie(b, {90 + index * (kKnopfBreite + kKnopfAbstand), 90, kKnopfBreite, kKnopfHoehe});
    return b;
}

// Converts a pixel length to twips at the widget's dpi; at 96 dpi, 100 px gives 1500 twips.
int twips(int pixel, const QWidget *w) { return runtime::pixelZuTwips(pixel, runtime::dpiVon(w)); }

} // namespace

Seitenbild::Seitenbild(frmPrintPreview &form, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    // paintEvent fills the whole rectangle white itself, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Seitenbild::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    m_form.seiteZeichnen(*this, p);
}

void Seitenbild::mouseReleaseEvent(QMouseEvent *e)
{
    const double dpi = runtime::dpiVon(this);
    // The click point is reported in twips: x × 1440 / dpi, so a click at 100 px on a 96-dpi
    // screen gives 1500.
    emit MouseUp(e->button(), e->modifiers(), e->position().x() * runtime::TwipsProZoll / dpi,
                 e->position().y() * runtime::TwipsProZoll / dpi);
}

frmPrintPreview::frmPrintPreview(QWidget *parent)
    : QDialog(parent)
    , CommonDialog1(this)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    resize(runtime::twipsZuPixel(kFenster.Width, runtime::dpiVon(this)),
           runtime::twipsZuPixel(kFenster.Height, runtime::dpiVon(this)));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    btnPrint = knopf(Frame1, "btnPrint", QStringLiteral("&Drucken"), 0);
    btnNext = knopf(Frame1, "btnNext", QStringLiteral("&Nächste"), 1);
    btnPrevious = knopf(Frame1, "btnPrevious", QStringLiteral("&Verherige"), 2);
    btnPages = knopf(Frame1, "btnPages", QStringLiteral("&Zwei Seiten"), 3);
    btnZoomIn = knopf(Frame1, "btnZoomIn", QStringLiteral("Zoom &+"), 4);
    btnZoomOut = knopf(Frame1, "btnZoomOut", QStringLiteral("Zoom &-"), 5);
    btnClose = knopf(Frame1, "btnClose", QStringLiteral("&Schließen"), 6);
    lblPage = new QLabel(Frame1);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    runtime::setzeTwipsGeometrie(lblPage, {90 + 7 * (kKnopfBreite + kKnopfAbstand), 135, 1800, 285});

    picMain = new QWidget(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setAutoFillBackground(true);
    QPalette grau = picMain->palette();
    grau.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    picMain->setPalette(grau);
    picPage1 = new Seitenbild(*this, picMain);
    picPage1->setObjectName(QStringLiteral("picPage1"));
    picPage2 = new Seitenbild(*this, picMain);
    picPage2->setObjectName(QStringLiteral("picPage2"));
    scrollV = new QScrollBar(Qt::Vertical, this);
    scrollV->setObjectName(QStringLiteral("scrollV"));
    scrollH = new QScrollBar(Qt::Horizontal, this);
    scrollH->setObjectName(QStringLiteral("scrollH"));
    // These fixed inputs of the layout arithmetic are the toolbar height and the thickness of both
    // scroll bars.
    m_z.frameHoehe = kFrameHoehe;
    m_z.scrollV.Width = kRollbalken;
    m_z.scrollH.Height = kRollbalken;

    connect(btnNext, &QPushButton::clicked, this, &frmPrintPreview::btnNext_Click);
    connect(btnPrevious, &QPushButton::clicked, this, &frmPrintPreview::btnPrevious_Click);
    connect(btnPages, &QPushButton::clicked, this, &frmPrintPreview::btnPages_Click);
    connect(btnZoomIn, &QPushButton::clicked, this, [this] { SetZoom(m_z.ZoomLevel + 1); });
    connect(btnZoomOut, &QPushButton::clicked, this, [this] { SetZoom(m_z.ZoomLevel - 1); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(btnPrint, &QPushButton::clicked, this, &frmPrintPreview::btnPrint_Click);
    connect(picPage1, &Seitenbild::MouseUp, this, &frmPrintPreview::picPage1_MouseUp);
    connect(picPage2, &Seitenbild::MouseUp, this, &frmPrintPreview::picPage2_MouseUp);
    connect(scrollH, &QScrollBar::valueChanged, this, [this](int wert) {
        // anwenden itself calls setValue, which emits valueChanged. Without this guard, applying a
        // layout would re-enter the handler and recompute the layout from its own output.
        if (!m_anwenden) {
            vorschau::ScrollHAendern(m_z, wert);
            anwenden();
            RefreshPages();
        }
    });
    connect(scrollV, &QScrollBar::valueChanged, this, [this](int wert) {
        if (!m_anwenden) {
            vorschau::ScrollVAendern(m_z, wert);
            anwenden();
            RefreshPages();
        }
    });
}

// Restores the print zoom only if it has not been restored already.
frmPrintPreview::~frmPrintPreview() { Form_Unload(); }

// Every preview starts at page 1, one page, zoom level 0, with scroll positions reset. The page
// size is rounded to whole units for the layout.
void frmPrintPreview::ShowPreview(textcontrol::TextControl &control)
{
    m_previewText = &control;
    m_z.seitenBreite = qRound(control.PageWidth());
    m_z.seitenHoehe = qRound(control.PageHeight());
    m_currentPage = 1;
    m_savedPrintZoom = control.PrintZoom();
    m_z.ZoomLevel = 0;
    m_z.TwoPages = false;
    m_z.H = {};
    m_z.V = {};
    btnPages->setText(QStringLiteral("&Zwei Seiten"));
    picPage2->hide();
    scrollH->hide();
    scrollV->hide();
    UpdateControls();
    Form_Resize();
    runtime::ZeigeModal(*this);
    // Usually a no-op, because done has already restored the zoom and cleared the pointer.
    Form_Unload();
}

void frmPrintPreview::Form_Unload()
{
    // Clearing the pointer makes every later call do nothing, so the saved zoom is written back
    // only once.
    if (m_previewText) {
        m_previewText->setPrintZoom(m_savedPrintZoom);
        m_previewText = nullptr;
    }
}

void frmPrintPreview::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void frmPrintPreview::UpdateControls()
{
    // Without a control the count is 0: the label reads "Page 1 of 0" and Next, Previous and Pages
    // are all disabled.
    const int seiten = m_previewText ? m_previewText->CurrentPages() : 0;
    btnNext->setEnabled(m_currentPage < seiten);
    btnPrevious->setEnabled(m_currentPage > 1);
    // Two pages are offered only unzoomed and only when there is more than one page. Zoom levels
    // run from 0 to 2.
    btnPages->setEnabled(m_z.ZoomLevel == 0 && seiten > 1);
    btnZoomIn->setEnabled(m_z.ZoomLevel < 2);
    btnZoomOut->setEnabled(m_z.ZoomLevel > 0);
    lblPage->setText(QStringLiteral("Page ") + QString::number(m_currentPage) + QStringLiteral(" of ")
                     + QString::number(seiten));
}

void frmPrintPreview::RefreshPages()
{
    // repaint draws at once rather than scheduling a paint. picPage2 is redrawn only while it is
    // in use.
    picPage1->repaint();
    if (m_z.TwoPages) {
        picPage2->repaint();
    }
}

void frmPrintPreview::btnNext_Click()
{
    // Stays within the page count only because UpdateControls disables Next on the last page.
    ++m_currentPage;
    UpdateControls();
    RefreshPages();
}

void frmPrintPreview::btnPrevious_Click()
{
    --m_currentPage;
    UpdateControls();
    RefreshPages();
}

void frmPrintPreview::btnPages_Click()
{
    // Toggling pages resets the zoom level directly; the button is enabled only at level 0 anyway.
    m_z.ZoomLevel = 0;
    m_z.TwoPages = !m_z.TwoPages;
    btnPages->setText(m_z.TwoPages ? QStringLiteral("Eine Seite") : QStringLiteral("Zwei Seiten"));
    picPage2->setVisible(m_z.TwoPages);
    UpdateControls();
    Form_Resize();
}

void frmPrintPreview::SetZoom(int level)
{
    // If vorschau::SetZoom refuses the level, nothing else changes. Any level above 0 shows the
    // scroll bars and hides the second page.
    if (!vorschau::SetZoom(m_z, level)) {
        return;
    }
    const bool gezoomt = level > 0;
    scrollH->setVisible(gezoomt);
    scrollV->setVisible(gezoomt);
    picPage2->setVisible(!gezoomt && m_z.TwoPages);
    UpdateControls();
    anwenden();
    RefreshPages();
}

void frmPrintPreview::Form_Resize()
{
    // The layout is computed from the dialog's current size in twips, then applied and redrawn.
    m_z.innenBreite = twips(width(), this);
    m_z.innenHoehe = twips(height(), this);
    vorschau::FormResize(m_z);
    anwenden();
    RefreshPages();
}

void frmPrintPreview::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

// Puts the computed layout on the controls.
void frmPrintPreview::anwenden()
{
    // Raised while the widgets are updated, so scroll-bar signals from setValue are ignored.
    m_anwenden = true;
    runtime::setzeTwipsGeometrie(Frame1, {0, 0, m_z.innenBreite, m_z.frameHoehe});
    runtime::setzeTwipsGeometrie(picMain, m_z.picMain);
    runtime::setzeTwipsGeometrie(picPage1,
                                 {m_z.picPage1.Left, m_z.picPage1.Top, m_z.picPage1.Width, m_z.picPage1.Height});
    runtime::setzeTwipsGeometrie(picPage2, m_z.picPage2);
    runtime::setzeTwipsGeometrie(scrollV, m_z.scrollV);
    runtime::setzeTwipsGeometrie(scrollH, m_z.scrollH);
    const auto balken = [](QScrollBar *s, const vorschau::Rollbalken &b) {
        // Qt receives a valid range and steps of at least 1; for example, a computed Max of −300
        // gives the range 0..0.
        s->setRange(0, std::max(b.Max, 0));
        s->setPageStep(std::max(b.LargeChange, 1));
        s->setSingleStep(std::max(b.SmallChange, 1));
        s->setValue(b.Value);
        s->setEnabled(b.Enabled);
    };
    balken(scrollH, m_z.H);
    balken(scrollV, m_z.V);
    m_anwenden = false;
}

bool frmPrintPreview::FitZoomFactor()
{
    if (!m_previewText) {
        return false;
    }
    // A zoom of 0 or less means picPage1 is too small to draw. Otherwise the result depends on
    // whether the control accepts the zoom.
    const int zoom = vorschau::FitZoomFactor(m_z.picPage1, m_previewText->PageWidth(), m_previewText->PageHeight());
    return zoom > 0 && m_previewText->setPrintZoom(zoom);
}

void frmPrintPreview::seiteZeichnen(Seitenbild &bild, QPainter &p)
{
    // When nothing can be drawn, the picture keeps the white fill from paintEvent.
    if (!m_previewText || !FitZoomFactor()) {
        return;
    }
    // The page after the last one draws nothing: the picture stays empty.
    m_previewText->PrintPage(p, &bild == picPage1 ? m_currentPage : m_currentPage + 1);
}

void frmPrintPreview::picPage1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y)
{
    if (button != Qt::LeftButton) {
        return;
    }
    // The size is taken before SetZoom recomputes picPage1, so KlickPositionen receives the size
    // of the picture that was clicked.
    const int breite = m_z.picPage1.Width;
    const int hoehe = m_z.picPage1.Height;
    // Shift, Ctrl or Alt zooms out; a plain click zooms in, and at level 2 it does nothing.
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        SetZoom(m_z.ZoomLevel - 1);
    } else if (m_z.ZoomLevel == 2) {
        return;
    } else {
        SetZoom(m_z.ZoomLevel + 1);
    }
    vorschau::KlickPositionen(m_z, x, y, breite, hoehe);
    anwenden();
    RefreshPages();
}

void frmPrintPreview::picPage2_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y)
{
    // Only reacts when a page follows the current one. Advancing first makes the clicked page the
    // one shown when zoomed in.
    if (button != Qt::LeftButton || !m_previewText || m_currentPage >= m_previewText->CurrentPages()) {
        return;
    }
    const int breite = m_z.picPage1.Width;
    const int hoehe = m_z.picPage1.Height;
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        return;
    }
    ++m_currentPage;
    SetZoom(m_z.ZoomLevel + 1);
    vorschau::KlickPositionen(m_z, x, y, breite, hoehe);
    anwenden();
    RefreshPages();
}

void frmPrintPreview::btnPrint_Click()
{
    if (!m_previewText) {
        return;
    }
    textcontrol::TextControl &text = *m_previewText;
    const int gespeichert = m_savedPrintZoom;
    // The callback captures the zoom by value and puts the control back to the preview's saved
    // zoom. RefreshPages then fits the pages again.
    FILE_::DruckenNachDialog(text, CommonDialog1, [&text, gespeichert] { text.setPrintZoom(gespeichert); });
    RefreshPages();
}
