/*
 * Keeps each picture in the document twice: a drawable image under an image-resource URL such as
 * vmbild:<hash>.png, and the Bild with its original bytes in a user resource slot under the
 * matching vmbilddaten: URL. bildEinfuegen adds both and inserts the image character, bildVon
 * reads the Bild back by image name, and bildAusDatei builds a Bild from a file for bildEinfuegen.
 */
#include "textengine/Bilder.h"

#include "textengine/TextInhalt.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

// Lets a Bild go into the QVariant passed to addResource and come out again through canConvert and
// value in bildVon.
Q_DECLARE_METATYPE(textcontrol::Bild)

namespace textcontrol {

namespace {

// The original bytes live next to the image the document draws, under a
// URL of their own (the document keys resources by URL alone).
constexpr int BildDatenRessource = QTextDocument::UserResource + 17;

// Keeps everything after the first colon, so vmbild:abc.jpg becomes vmbilddaten:abc.jpg, a
// different URL with the same key part.
QUrl datenUrl(const QString &name) { return QUrl(QStringLiteral("vmbilddaten:") + name.section(QLatin1Char(':'), 1)); }

const char *endung(BildArt art)
{
    switch (art) {
    case BildArt::Jpeg:
        return "jpg";
    case BildArt::Wmf:
        return "wmf";
    case BildArt::Emf:
        return "emf";
    case BildArt::Png:
        break;
    }
    return "png";
}

bool istMetafile(BildArt art) { return art == BildArt::Wmf || art == BildArt::Emf; }

// Grey box with a frame: what a metafile looks like here.
QImage platzhalter()
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(QColor(235, 235, 235));
    QPainter p(&img);
    p.setPen(QColor(150, 150, 150));
    p.drawRect(0, 0, 63, 63);
    p.drawLine(0, 0, 63, 63);
    p.drawLine(0, 63, 63, 0);
    return img;
}

} // namespace

// The name is vmbild: plus the first 24 hex digits of the SHA-1 of the bytes and the extension, so
// equal bytes of equal kind give one name. Resources are added only when the data entry is
// missing, so a repeat insertion reuses them and the stored Bild keeps the first insertion's
// sizes, while this call's sizes go into the format.
QString bildEinfuegen(QTextCursor &cursor, const Bild &bild)
{
    QTextDocument *doc = cursor.document();
    const QByteArray hash = QCryptographicHash::hash(bild.daten, QCryptographicHash::Sha1).toHex().left(24);
    const QString name = QStringLiteral("vmbild:%1.%2").arg(QString::fromLatin1(hash), QLatin1String(endung(bild.art)));
    const QUrl url(name);
    if (!doc->resource(BildDatenRessource, datenUrl(name)).isValid()) {
        doc->addResource(BildDatenRessource, datenUrl(name), QVariant::fromValue(bild));
        // PNG and JPEG are decoded by the document when first drawn.
        if (istMetafile(bild.art))
            doc->addResource(QTextDocument::ImageResource, url, platzhalter());
        else
            doc->addResource(QTextDocument::ImageResource, url, bild.daten);
    }
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(twipsZuEinheit(bild.breiteTwips));
    f.setHeight(twipsZuEinheit(bild.hoeheTwips));
    cursor.insertImage(f);
    return name;
}

// Gives nullopt when the name has no data entry, for example an image added to the document by
// other means.
std::optional<Bild> bildVon(const QTextDocument &doc, const QString &name)
{
    const QVariant v = doc.resource(BildDatenRessource, datenUrl(name));
    if (!v.canConvert<Bild>())
        return std::nullopt;
    return v.value<Bild>();
}

runtime::Ergebnis<Bild> bildAusDatei(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        return runtime::Fehlschlag(53, QStringLiteral("Die Bilddatei %1 kann nicht geöffnet werden.").arg(pfad),
                                   QStringLiteral("textcontrol"));
    }
    const QByteArray daten = f.readAll();
    QBuffer puffer;
    puffer.setData(daten);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    // The format is detected from the content, since the buffer gives the reader no file name.
    const QByteArray format = leser.format().toLower();
    const QImage img = leser.read();
    if (img.isNull()) {
        return runtime::Fehlschlag(481, QStringLiteral("Die Datei %1 ist kein lesbares Bild.").arg(pfad),
                                   QStringLiteral("textcontrol"));
    }
    Bild b;
    // PNG and JPEG keep the file's bytes; anything else is re-encoded as PNG, with art left at its
    // default Png.
    if (format == "png") {
        b.art = BildArt::Png;
        b.daten = daten;
    } else if (format == "jpeg" || format == "jpg") {
        b.art = BildArt::Jpeg;
        b.daten = daten;
    } else {
        QBuffer aus(&b.daten);
        aus.open(QIODevice::WriteOnly);
        img.save(&aus, "PNG");
    }
    // dotsPerMeter is 0 or nonsense for files without a resolution.
    auto twips = [](int px, int dpm) {
        // Pixels to twips at 1440 per inch: with no usable resolution 96 dpi is taken, so 800
        // pixels give 800 * 1440 / 96 = 12000; at 3780 dots per metre, about 96.01 dpi, they give
        // 11999.
        const double dpi = dpm > 100 ? dpm * 0.0254 : 96.0;
        return int(px * 1440.0 / dpi + 0.5);
    };
    b.breiteTwips = twips(img.width(), img.dotsPerMeterX());
    b.hoeheTwips = twips(img.height(), img.dotsPerMeterY());
    return b;
}

} // namespace textcontrol
