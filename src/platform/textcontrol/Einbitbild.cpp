#include "Einbitbild.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

namespace textcontrol {

namespace {

// Rows converted for drawing at a time: the painter turns each band into
// 32-bit pixels, so only a band's worth is ever held that way.
constexpr int BandZeilen = 64;

class Einbitzeichner
    : public QObject
    , public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    Einbitzeichner(QTextObjectInterface *standard, QObject *parent)
        : QObject(parent)
        , m_standard(standard)
    {}

    QSizeF intrinsicSize(QTextDocument *doc, int pos, const QTextFormat &format) override
    {
        return m_standard ? m_standard->intrinsicSize(doc, pos, format) : QSizeF();
    }

    void drawObject(QPainter *p, const QRectF &rect, QTextDocument *doc, int pos, const QTextFormat &format) override
    {
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
        if (v.userType() != QMetaType::QImage || !istEinbitbild(v.value<QImage>())) {
            if (m_standard)
                m_standard->drawObject(p, rect, doc, pos, format);
            return;
        }
        zeichnen(*p, rect, v.value<QImage>());
    }

private:
    static void zeichnen(QPainter &p, const QRectF &rect, const QImage &bild)
    {
        if (bild.isNull() || rect.isEmpty())
            return;
        if (p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster) {
            // Printers and PDF take the picture whole, as they always did.
            p.drawImage(rect, bild.convertToFormat(QImage::Format_RGB32));
            return;
        }
        const double proZeile = rect.height() / bild.height();
        QRectF sichtbar = rect;
        if (p.hasClipping())
            sichtbar &= p.clipBoundingRect();
        if (sichtbar.isEmpty())
            return;
        const int von = qBound(0, int(std::floor((sichtbar.top() - rect.top()) / proZeile)), bild.height());
        const int bis = qBound(0, int(std::ceil((sichtbar.bottom() - rect.top()) / proZeile)), bild.height());
        p.save();
        // Antialiased edges would show the seams between the bands.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int y = von; y < bis; y += BandZeilen) {
            const int zeilen = qMin(BandZeilen, bis - y);
            const QRectF ziel(rect.left(), rect.top() + y * proZeile, rect.width(), zeilen * proZeile);
            // Converted by band: the painter's own path from one bit is slow when smoothing.
            p.drawImage(ziel, bild.copy(0, y, bild.width(), zeilen).convertToFormat(QImage::Format_RGB32));
        }
        p.restore();
    }

    QTextObjectInterface *m_standard;
};

} // namespace

bool istEinbitbild(const QImage &bild)
{
    return bild.format() == QImage::Format_Mono || bild.format() == QImage::Format_MonoLSB;
}

void einbitbilderZeichnen(QTextDocument *doc)
{
    if (doc->findChild<Einbitzeichner *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    auto *zeichner = new Einbitzeichner(layout->handlerForObject(QTextFormat::ImageObject), doc);
    layout->registerHandler(QTextFormat::ImageObject, zeichner);
}

} // namespace textcontrol

#include "Einbitbild.moc"
