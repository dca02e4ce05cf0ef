/*
 * Keeps the page geometry for the main text, header and footer documents and turns it into
 * QTextDocument settings: root-frame margins and a page size for the main text, and a text width
 * for the header and footer documents. Setters only store values and set m_offen. Each geometry
 * query first calls anwenden, which applies the stored settings once and measures the header and
 * footer heights, so a row of setters costs one layout. textOben and textUnten make room for the
 * taller header or footer, and randSetzen turns them into frame margins. Painting scales by 15
 * twips per document unit, so callers work in page twips.
 */
#include "textengine/Seitenlayout.h"

#include "textengine/TextInhalt.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <algorithm>
#include <cmath>
#include <memory>

namespace textcontrol {

namespace {
// 96 dots per inch divided by 0.0254 metres per inch is about 3779.5 dots per metre, rounded to
// 3780 when set on the device.
constexpr double kPunkteProMeter = 96.0 / 0.0254;
constexpr double E = TwipsProEinheit;
// Below this the page would have no room for a line; pagination would not end.
constexpr double kMindestTextHoehe = 720;
// Both minima are in twips, like Seitenmasse.
constexpr double kMindestTextBreite = 567;
} // namespace

// One 1×1 image, built on the first call and then shared by every document that is laid out.
QPaintDevice *layoutGeraet()
{
    static QImage geraet = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kPunkteProMeter));
        i.setDotsPerMeterY(qRound(kPunkteProMeter));
        return i;
    }();
    return &geraet;
}

// A null document is ignored.
void richteLayoutEin(QTextDocument *doc)
{
    if (!doc) {
        return;
    }
    doc->setUseDesignMetrics(true);
    doc->documentLayout()->setPaintDevice(layoutGeraet());
}

Seitensatz::Seitensatz(QTextDocument *text, QTextDocument *kopf, QTextDocument *fuss)
    : m_text(text)
    , m_kopf(kopf)
    , m_fuss(fuss)
{}

// Sets m_offen so the next query re-measures the first-page parts.
void Seitensatz::setzeErsteSeite(QTextDocument *kopf, QTextDocument *fuss)
{
    m_ersterKopf = kopf;
    m_ersterFuss = fuss;
    m_offen = true;
}

// The clamps keep left plus right margin at most breite - 567 and top plus bottom at most hoehe -
// 720; they also keep each clamp's upper bound at or above zero. Example: breite 1000 becomes
// 1134; randLinks 20000 on breite 11907 becomes 11340, and then randRechts is forced to 0, leaving
// 567 twips of text width.
void Seitensatz::setze(const Seitenmasse &eingabe, bool kopfAn, bool fussAn, double boxBreite)
{
    Seitenmasse m = eingabe;
    m.breite = std::max(m.breite, 2 * kMindestTextBreite);
    m.hoehe = std::max(m.hoehe, 2 * kMindestTextHoehe);
    m.randLinks = std::clamp(m.randLinks, 0.0, m.breite - kMindestTextBreite);
    m.randRechts = std::clamp(m.randRechts, 0.0, m.breite - kMindestTextBreite - m.randLinks);
    m.randOben = std::clamp(m.randOben, 0.0, m.hoehe - kMindestTextHoehe);
    m.randUnten = std::clamp(m.randUnten, 0.0, m.hoehe - kMindestTextHoehe - m.randOben);
    m.kopfAbstand = std::clamp(m.kopfAbstand, 0.0, m.hoehe);
    m.fussAbstand = std::clamp(m.fussAbstand, 0.0, m.hoehe);
    m_masse = m;
    m_kopfAn = kopfAn;
    m_fussAn = fussAn;
    m_boxBreite = std::max(0.0, boxBreite);
    m_offen = true;
}

// With the page size now empty, the next randSetzen finds it differs from the wanted one and sets
// it again, which triggers one layout.
void Seitensatz::anhalten()
{
    if (m_text) {
        m_text->setPageSize(QSizeF());
    }
    m_offen = true;
}

// Const because the results are mutable caches. m_offen is cleared before anything else because
// randSetzen calls textOben, which calls anwenden again; that nested call must return at once.
void Seitensatz::anwenden() const
{
    if (!m_offen) {
        return;
    }
    m_offen = false;
    // Text width in document units. Example with the default settings: (11907 - 1134 - 1134) / 15
    // = 642.6.
    const double breite = (m_masse.breite - m_masse.randLinks - m_masse.randRechts) / E;
    for (QTextDocument *d : {m_kopf, m_fuss, m_ersterKopf, m_ersterFuss}) {
        // Only documents whose margin or width differ are touched, so unchanged parts keep their
        // layout.
        if (d && (d->documentMargin() != 0 || d->textWidth() != breite)) {
            d->setDocumentMargin(0);
            d->setTextWidth(breite);
        }
    }
    m_kopfHoehe = inhaltsHoehe(m_kopf);
    m_fussHoehe = inhaltsHoehe(m_fuss);
    // Without ersteSeiteEigen the first-page heights are 0, so they cannot enlarge the main text's
    // margins.
    m_ersterKopfHoehe = m_masse.ersteSeiteEigen ? inhaltsHoehe(m_ersterKopf) : 0;
    m_ersterFussHoehe = m_masse.ersteSeiteEigen ? inhaltsHoehe(m_ersterFuss) : 0;
    randSetzen();
}

// An empty document takes no room; otherwise the layout height in document units is multiplied by
// 15 to give twips.
double Seitensatz::inhaltsHoehe(QTextDocument *doc)
{
    if (!doc || doc->isEmpty()) {
        return 0;
    }
    return doc->documentLayout()->documentSize().height() * E;
}

// Re-measures after anwenden has brought the caches up to date. It returns false when the main
// header and footer heights are unchanged, or when the new heights still leave the text area in
// the same place, for example a header that stays inside randOben.
bool Seitensatz::kopfFussNachfuehren()
{
    anwenden();
    const double k = inhaltsHoehe(m_kopf);
    const double f = inhaltsHoehe(m_fuss);
    m_ersterKopfHoehe = m_masse.ersteSeiteEigen ? inhaltsHoehe(m_ersterKopf) : 0;
    m_ersterFussHoehe = m_masse.ersteSeiteEigen ? inhaltsHoehe(m_ersterFuss) : 0;
    if (k == m_kopfHoehe && f == m_fussHoehe) {
        return false;
    }
    // Taken before the new heights are stored, so the comparison below sees old against new.
    const double obenVorher = textOben();
    const double untenVorher = textUnten();
    m_kopfHoehe = k;
    m_fussHoehe = f;
    if (obenVorher == textOben() && untenVorher == textUnten()) {
        return false;
    }
    randSetzen();
    return true;
}

// Example: randOben 1134, kopfAbstand 720 and a header 600 twips high give max(1134, 1320) = 1320.
// The result is capped at hoehe - 720.
double Seitensatz::textOben() const
{
    anwenden();
    if (istBox()) {
        return 0;
    }
    double oben = m_masse.randOben;
    const double kopf = std::max(m_kopfHoehe, m_ersterKopfHoehe);
    if (m_kopfAn && kopf > 0) {
        oben = std::max(oben, m_masse.kopfAbstand + kopf);
    }
    return std::min(oben, m_masse.hoehe - kMindestTextHoehe);
}

// A y coordinate from the page top, not a margin. Example: hoehe 16838, randUnten 1134, no footer
// gives 15704; a footer 600 twips high at fussAbstand 720 gives 16838 - 1320 = 15518. The lower
// bound keeps at least 720 twips of text under textOben.
double Seitensatz::textUnten() const
{
    anwenden();
    if (istBox()) {
        return textHoehe();
    }
    double unten = m_masse.randUnten;
    const double fuss = std::max(m_fussHoehe, m_ersterFussHoehe);
    if (m_fussAn && fuss > 0) {
        unten = std::max(unten, m_masse.fussAbstand + fuss);
    }
    return std::max(m_masse.hoehe - unten, textOben() + kMindestTextHoehe);
}

// A box gets zero margins, its width from m_boxBreite and -1 as height. A page gets the stored
// side margins, textOben as top margin and the distance from textUnten to the page bottom as
// bottom margin, all converted to document units.
void Seitensatz::randSetzen() const
{
    if (!m_text) {
        return;
    }
    QTextFrame *root = m_text->rootFrame();
    QTextFrameFormat ff = root->frameFormat();
    QSizeF seite;
    if (istBox()) {
        ff.setLeftMargin(0);
        ff.setRightMargin(0);
        ff.setTopMargin(0);
        ff.setBottomMargin(0);
        seite = QSizeF(m_boxBreite / E, -1);
    } else {
        ff.setLeftMargin(m_masse.randLinks / E);
        ff.setRightMargin(m_masse.randRechts / E);
        ff.setTopMargin(textOben() / E);
        ff.setBottomMargin((m_masse.hoehe - textUnten()) / E);
        seite = QSizeF(m_masse.breite / E, m_masse.hoehe / E);
    }
    // Same frame and same page size: returning here avoids a needless relayout.
    if (ff == root->frameFormat() && seite == m_text->pageSize()) {
        return;
    }
    // Without a page size the document is not laid out: change the frame
    // first, then lay out once with the new page.
    m_text->setPageSize(QSizeF());
    root->setFrameFormat(ff);
    m_text->setPageSize(seite);
}

// A box always counts as one page; otherwise there is at least 1 page, even for an empty document.
int Seitensatz::seiten() const
{
    anwenden();
    if (!m_text || istBox()) {
        return 1;
    }
    return std::max(1, m_text->pageCount());
}

double Seitensatz::textHoehe() const
{
    anwenden();
    return m_text ? m_text->documentLayout()->documentSize().height() * E : 0;
}

// A box's page is as tall as its text, but at least 1 twip even when empty.
double Seitensatz::seitenHoehe() const { return istBox() ? std::max(textHoehe(), 1.0) : m_masse.hoehe; }

double Seitensatz::seitenBreite() const { return istBox() ? m_boxBreite : m_masse.breite; }

QPointF Seitensatz::kopfUrsprung() const
{
    anwenden();
    return {m_masse.randLinks, m_masse.kopfAbstand};
}

// The footer's bottom edge lies fussAbstand above the page bottom. Example: 16838 - 720 - 600 =
// 15518 for a footer 600 twips high.
QPointF Seitensatz::fussUrsprung() const
{
    anwenden();
    return {m_masse.randLinks, m_masse.hoehe - m_masse.fussAbstand - m_fussHoehe};
}

double Seitensatz::kopfHoehe() const
{
    anwenden();
    return m_kopfHoehe;
}

double Seitensatz::fussHoehe() const
{
    anwenden();
    return m_fussHoehe;
}

// Selection ends are clamped to characterCount - 1, so positions past the end stay in range; the
// caret goes in as given. The clip is set on the painter in twips before scaling, then converted
// for the layout: a clip 1500 twips wide becomes 100 units.
void Seitensatz::zeichneDokument(QPainter &p, QTextDocument *doc, const QRectF &clip, const Markierung &m,
                                 const QColor &textFarbe)
{
    if (!doc) {
        return;
    }
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.cursorPosition = m.cursor;
    ctx.palette.setColor(QPalette::Text, textFarbe);
    if (m.anfang != m.ende) {
        QAbstractTextDocumentLayout::Selection s;
        s.cursor = QTextCursor(doc);
        s.cursor.setPosition(std::clamp(m.anfang, 0, doc->characterCount() - 1));
        s.cursor.setPosition(std::clamp(m.ende, 0, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        s.format.setBackground(QColor(0x33, 0x66, 0xcc));
        s.format.setForeground(Qt::white);
        ctx.selections.append(s);
    }
    p.save();
    if (!clip.isEmpty()) {
        p.setClipRect(clip, Qt::IntersectClip);
    }
    p.scale(E, E);
    ctx.clip = QRectF(clip.topLeft() / E, clip.size() / E);
    doc->documentLayout()->draw(&p, ctx);
    p.restore();
}

// Field values are put only into a clone, so the shown document never changes. The clone gets the
// same margin, layout device and width, so it lays out like the original. Example: page index 2 of
// 5 turns a Seite field into "3" and a Seitenzahl field into "5", each in the fragment's own
// format.
void Seitensatz::zeichneKopfFuss(QPainter &p, QTextDocument *doc, const QRectF &clip, const Markierung &m,
                                 const QColor &textFarbe, int seite, int seiten)
{
    if (!doc) {
        return;
    }
    // The fields' places, last first so that replacing keeps the others'.
    struct Stelle {
        int anfang, laenge;
        Feld art;
    };
    QVector<Stelle> stellen;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int art = f.charFormat().intProperty(FeldEigenschaft);
            if (art == int(Feld::Seite) || art == int(Feld::Seitenzahl)) {
                stellen.prepend({f.position(), f.length(), Feld(art)});
            }
        }
    }
    if (stellen.isEmpty()) {
        zeichneDokument(p, doc, clip, m, textFarbe);
        return;
    }
    std::unique_ptr<QTextDocument> kopie(doc->clone());
    kopie->setDocumentMargin(doc->documentMargin());
    richteLayoutEin(kopie.get());
    kopie->setTextWidth(doc->textWidth());
    for (const Stelle &s : stellen) {
        QTextCursor c(kopie.get());
        c.setPosition(s.anfang);
        c.setPosition(s.anfang + s.laenge, QTextCursor::KeepAnchor);
        const QTextCharFormat format = c.charFormat();
        c.insertText(QString::number(s.art == Feld::Seite ? seite + 1 : seiten), format);
    }
    zeichneDokument(p, kopie.get(), clip, m, textFarbe);
}

// Nothing is painted when the visible rect misses the page. A box gets no header or footer. On
// page 1 with ersteSeiteEigen, the first-page documents and heights are used and no selection or
// caret is drawn in them.
void Seitensatz::zeichneSeite(QPainter &p, int index, const Optionen &o) const
{
    anwenden();
    const QRectF seite(0, 0, seitenBreite(), seitenHoehe());
    const QRectF sicht = o.sichtbar.isEmpty() ? seite : o.sichtbar.intersected(seite);
    if (sicht.isEmpty()) {
        return;
    }
    p.save();
    if (o.hintergrund) {
        p.fillRect(sicht, Qt::white);
    }
    if (!istBox() && o.mitKopfFuss) {
        const bool erste = ersteEigen(index);
        QTextDocument *kopf = erste ? m_ersterKopf : m_kopf;
        QTextDocument *fuss = erste ? m_ersterFuss : m_fuss;
        const double kopfHoehe = erste ? m_ersterKopfHoehe : m_kopfHoehe;
        const double fussHoehe = erste ? m_ersterFussHoehe : m_fussHoehe;
        const int seitenZahl = seiten();
        if (m_kopfAn && kopfHoehe > 0) {
            const QPointF u = kopfUrsprung();
            p.save();
            p.translate(u);
            zeichneKopfFuss(p, kopf, sicht.translated(-u), erste ? Markierung{} : o.kopf, o.textFarbe, index,
                            seitenZahl);
            p.restore();
        }
        if (m_fussAn && fussHoehe > 0) {
            // Worked out here, not through fussUrsprung, so the first-page footer is placed by its
            // own height.
            const QPointF u(m_masse.randLinks, m_masse.hoehe - m_masse.fussAbstand - fussHoehe);
            p.save();
            p.translate(u);
            zeichneKopfFuss(p, fuss, sicht.translated(-u), erste ? Markierung{} : o.fuss, o.textFarbe, index,
                            seitenZahl);
            p.restore();
        }
    }
    // The main text is one continuous layout with pages stacked, so page index starts at index ×
    // hoehe. Example: index 2 and hoehe 16838 shift the painter up by 33676 twips and the clip
    // down by the same amount, into document coordinates.
    const double versatz = istBox() ? 0 : index * m_masse.hoehe;
    p.translate(0, -versatz);
    zeichneDokument(p, m_text, sicht.translated(0, versatz), o.text, o.textFarbe);
    p.restore();
}

} // namespace textcontrol
