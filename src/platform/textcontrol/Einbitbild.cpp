#include "Einbitbild.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QMap>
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

// What the size of a picture in the text depends on: the picture's data,
// the format's width and height (-1 when not set) and the paint device.
struct Groessenschluessel {
    qint64 bild;
    qreal breite;
    qreal hoehe;
    const QPaintDevice *geraet;
    int dpi;
    auto operator<=>(const Groessenschluessel &) const = default;
};

// Sizes kept at most; a document holds few pictures.
constexpr qsizetype MaxGroessen = 64;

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
        if (!m_standard)
            return QSizeF();
        const QTextImageFormat bildformat = format.toImageFormat();
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(bildformat.name()));
        if (v.userType() != QMetaType::QImage || !istEinbitbild(v.value<QImage>()))
            return m_standard->intrinsicSize(doc, pos, format);
        // The standard handler turns the whole page into a 32-bit pixmap to
        // learn its size, at every layout and paint of a fax page: the size
        // it found is kept for the same picture, format and paint device.
        const QPaintDevice *geraet = doc->documentLayout()->paintDevice();
        const Groessenschluessel schluessel{
            v.value<QImage>().cacheKey(), bildformat.hasProperty(QTextFormat::ImageWidth) ? bildformat.width() : -1.0,
            bildformat.hasProperty(QTextFormat::ImageHeight) ? bildformat.height() : -1.0, geraet,
            geraet ? geraet->logicalDpiY() : 0};
        const auto bekannt = m_groessen.constFind(schluessel);
        if (bekannt != m_groessen.constEnd())
            return bekannt.value();
        if (m_groessen.size() >= MaxGroessen)
            m_groessen.clear();
        const QSizeF groesse = m_standard->intrinsicSize(doc, pos, format);
        m_groessen.insert(schluessel, groesse);
        return groesse;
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
    QMap<Groessenschluessel, QSizeF> m_groessen;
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
