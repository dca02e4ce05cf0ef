/*
 * Reads page counts, single pages and thumbnails from picture files whose format is detected from
 * their first 1024 bytes. TIFF and PDF go to their page readers, and BMP, PNG, JPEG and GIF are
 * read with QImageReader as one-page files. Loaded bilevel pictures pass through monoNormal so
 * that colour 0 is always white. TIFF pages also pass through quadratisch for square pixels, and
 * thumbnails are shrunk with a path that keeps mono pictures 1-bit. BmpSchreiben builds a 1-bit
 * BMP byte by byte and writes it with QSaveFile. Failures come back as German text, either in the
 * result structs or as Ergebnis failures with source "imaging".
 */
#include "imaging/Bilddatei.h"

#include "imaging/PdfSeiten.h"
#include "imaging/TiffSeiten.h"
#include "imaging/Verkleinern.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>

namespace imaging {

using namespace intern;

namespace {
const QString kQuelle = QStringLiteral("imaging");

// Bilevel pictures always as Format_Mono with 0 white and 1 black.
QImage monoNormal(QImage bild)
{
    if (bild.format() != QImage::Format_Mono && bild.format() != QImage::Format_MonoLSB)
        return bild;
    // After conversion the colour table is checked. If colour 0 is darker than colour 1, the pixel
    // bits are inverted, and the table is then set to white/black, so the picture looks as before.
    // For example a table {black, white} has grey 0 < 255, so the bits flip.
    bild = bild.convertToFormat(QImage::Format_Mono);
    const QList<QRgb> t = bild.colorTable();
    if (t.size() == 2 && qGray(t.at(0)) < qGray(t.at(1)))
        bild.invertPixels();
    bild.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return bild;
}

QImage einzelbild(const QString &pfad, Format f, QString &fehler)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Die Datei %1 kann nicht geöffnet werden: %2").arg(pfad, datei.errorString());
        return {};
    }
    // Only Bmp, Png, Jpeg and Gif reach this function from SeiteLaden, so the last choice serves
    // Gif.
    const char *art = f == Format::Bmp ? "bmp" : f == Format::Png ? "png" : f == Format::Jpeg ? "jpg" : "gif";
    QImageReader leser(&datei, art);
    // The size comes from the header before anything is decoded. The product is taken in qint64 so
    // it cannot overflow: 20000 x 10000 = 200 million exceeds MaxPixel and is refused. An
    // unreadable header skips this check and leaves the decision to read().
    const QSize g = leser.size();
    if (g.isValid() && qint64(g.width()) * g.height() > MaxPixel) {
        fehler = QStringLiteral("Das Bild %1 ist zu groß (%2 x %3).").arg(pfad).arg(g.width()).arg(g.height());
        return {};
    }
    QImage bild = monoNormal(leser.read());
    if (bild.isNull())
        fehler = QStringLiteral("Die Datei %1 ist kein lesbares Bild: %2").arg(pfad, leser.errorString());
    return bild;
}

// Stretches a page with unequal resolutions so that its pixels are square.
QImage quadratisch(QImage bild, double dpiX, double dpiY)
{
    // Resolutions outside any scanner's or fax's are taken as none.
    auto glaubhaft = [](double dpi) { return dpi >= 10 && dpi <= 10000; };
    if (!glaubhaft(dpiX) || !glaubhaft(dpiY))
        return bild;
    // Example fax at 204 x 98 dpi, 1728 x 1100 pixels: dpi is 204, b stays 1728, and h =
    // round(1100 * 204 / 98) = 2290.
    if (std::abs(dpiX - dpiY) > 0.5) {
        const double dpi = std::max(dpiX, dpiY);
        const double b = std::round(bild.width() * dpi / dpiX);
        const double h = std::round(bild.height() * dpi / dpiY);
        // A page whose stretched size would exceed MaxPixel comes back unstretched and without a
        // resolution set.
        if (b * h > double(MaxPixel))
            return bild;
        bild = bild.format() == QImage::Format_Mono
            ? monoStrecken(bild, int(b), int(h))
            : bild.scaled(int(b), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        dpiX = dpiY = dpi;
    }
    if (!bild.isNull()) {
        // Dots per metre are dpi / 0.0254; 204 dpi gives lround(8031.5) = 8031.
        bild.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
        bild.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    }
    return bild;
}

QImage verkleinern(const QImage &bild, QSize groesse)
{
    const QSize z = passend(bild.width(), bild.height(), groesse);
    // Mono pictures go through monoVerkleinern and all others through Qt's smooth scaling.
    if (bild.format() == QImage::Format_Mono)
        return monoVerkleinern(bild, z);
    return bild.scaled(z, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

Format formatErkennen(QByteArrayView kopf)
{
    // These are the TIFF magic numbers 42 and 43 in both byte orders. The "MM" forms give their
    // length explicitly because a NUL sits inside them.
    if (kopf.startsWith("II*\0") || kopf.startsWith(QByteArrayView("MM\0*", 4)) || kopf.startsWith("II+\0")
        || kopf.startsWith(QByteArrayView("MM\0+", 4)))
        return Format::Tiff;
    // "%PDF-" counts anywhere in the first 1024 bytes, not only at the start, and is tested after
    // TIFF.
    if (kopf.first(std::min<qsizetype>(kopf.size(), 1024)).indexOf("%PDF-") >= 0)
        return Format::Pdf;
    if (kopf.startsWith("BM"))
        return Format::Bmp;
    if (kopf.startsWith("\x89PNG\r\n\x1a\n"))
        return Format::Png;
    if (kopf.startsWith("\xFF\xD8\xFF"))
        return Format::Jpeg;
    if (kopf.startsWith("GIF87a") || kopf.startsWith("GIF89a"))
        return Format::Gif;
    return Format::Unbekannt;
}

Format formatDerDatei(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return Format::Unbekannt;
    // A shorter or empty file yields fewer bytes; an empty one matches nothing and is Unbekannt.
    return formatErkennen(f.read(1024));
}

runtime::Ergebnis<int> Seitenzahl(const QString &pfad)
{
    QString f;
    // Every failure carries UngueltigesBild except a missing file.
    qint32 nummer = Fehlernummer::UngueltigesBild;
    int n = -1;
    switch (formatDerDatei(pfad)) {
    case Format::Tiff:
        n = tiffSeitenzahl(pfad, f);
        break;
    case Format::Pdf:
        n = pdfSeitenzahl(pfad, f);
        break;
    case Format::Unbekannt:
        if (QFile::exists(pfad)) {
            f = QStringLiteral("Die Datei %1 ist kein Bild und keine PDF-Datei.").arg(pfad);
        } else {
            f = QStringLiteral("Die Datei %1 gibt es nicht.").arg(pfad);
            nummer = Fehlernummer::DateiNichtGefunden;
        }
        break;
    // Single pictures count as one page without being decoded.
    default:
        n = 1;
        break;
    }
    // A negative count from any branch is the failure signal, with the text left in f.
    if (n < 0) {
        return runtime::Fehlschlag(nummer, f, kQuelle);
    }
    return n;
}

Seitenbild SeiteLaden(const QString &pfad, int seite)
{
    Seitenbild s;
    const Format f = formatDerDatei(pfad);
    switch (f) {
    case Format::Tiff: {
        double dpiX = 0, dpiY = 0;
        const QImage roh = tiffSeite(pfad, seite, dpiX, dpiY, s.fehler);
        // s.ok() tests the error text tiffSeite may have set.
        if (s.ok())
            s.bild = quadratisch(roh, dpiX, dpiY);
        break;
    }
    case Format::Pdf:
        s.bild = pdfSeite(pfad, seite, PdfDpi, {}, s.fehler);
        break;
    case Format::Unbekannt:
        // This reuses Seitenzahl's text, which tells a missing file from one that is neither a
        // picture nor a PDF.
        s.fehler = Seitenzahl(pfad).fehler().Beschreibung();
        break;
    default:
        if (seite != 1) {
            s.fehler = QStringLiteral("Die Datei %1 hat keine Seite %2 (sie hat 1 Seite).").arg(pfad).arg(seite);
            break;
        }
        s.bild = einzelbild(pfad, f, s.fehler);
        break;
    }
    // After any error the picture is cleared, so a caller never receives a partial page.
    if (!s.ok())
        s.bild = {};
    return s;
}

Vorschau Vorschaubilder(const QString &pfad, int ersteSeite, int anzahl, QSize groesse)
{
    Vorschau v;
    const runtime::Ergebnis<int> anzahlSeiten = Seitenzahl(pfad);
    if (!anzahlSeiten) {
        v.fehler = anzahlSeiten.fehler().Beschreibung();
        return v;
    }
    const int seiten = anzahlSeiten.wert();
    // Example: 5 pages, ersteSeite 4, anzahl 3 gives letzte = 5. The "only 5 pages" text is set,
    // yet pages 4 and 5 are still read. An anzahl below 0 reads to the last page.
    const int letzte = anzahl < 0 ? seiten : std::min(seiten, ersteSeite + anzahl - 1);
    if (anzahl >= 0 && ersteSeite + anzahl - 1 > seiten)
        v.fehler = QStringLiteral("Die Datei %1 hat nur %2 Seiten.").arg(pfad).arg(seiten);
    const bool pdf = formatDerDatei(pfad) == Format::Pdf;
    // A first page below 1 starts at page 1.
    for (int i = std::max(1, ersteSeite); i <= letzte; ++i) {
        QString fehler;
        QImage bild;
        if (pdf) {
            // PDF pages are rendered directly at thumbnail size (dpi 0 with groesse); other pages
            // are loaded whole and then shrunk.
            bild = pdfSeite(pfad, i, 0, groesse, fehler);
        } else {
            const Seitenbild s = SeiteLaden(pfad, i);
            fehler = s.fehler;
            if (s.ok())
                bild = verkleinern(s.bild, groesse);
        }
        // The first failing page ends the loop and replaces any earlier text; thumbnails already
        // made are kept.
        if (!fehler.isEmpty()) {
            v.fehler = fehler;
            break;
        }
        v.bilder.append(bild);
    }
    return v;
}

// Mirroring along both axes equals a turn of 180 degrees.
QImage HalbeDrehung(const QImage &bild) { return bild.mirrored(true, true); }

QImage EinBit(const QImage &bild)
{
    if (bild.format() == QImage::Format_Mono || bild.format() == QImage::Format_MonoLSB)
        return monoNormal(bild);
    // The resolution is copied from the source explicitly.
    QImage e = monoNormal(bild.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither));
    e.setDotsPerMeterX(bild.dotsPerMeterX());
    e.setDotsPerMeterY(bild.dotsPerMeterY());
    return e;
}

runtime::Ergebnis<void> BmpSchreiben(const QImage &bild, const QString &pfad)
{
    const QImage e = EinBit(bild);
    if (e.isNull()) {
        return runtime::Fehlschlag(Fehlernummer::UngueltigesBild, QStringLiteral("Kein Bild zum Speichern."), kQuelle);
    }
    // BITMAPFILEHEADER, BITMAPINFOHEADER, two palette entries, the rows
    // bottom-up, each padded to 32 bits as QImage keeps them.
    const quint32 zeile = quint32((e.width() + 31) / 32 * 4);
    // 14-byte file header, 40-byte info header and two 4-byte palette entries give 62.
    const quint32 anfang = 14 + 40 + 8;
    const quint32 bildBytes = zeile * quint32(e.height());
    QByteArray b;
    b.reserve(qsizetype(anfang + bildBytes));
    auto u16 = [&b](quint16 v) {
        v = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&v), 2);
    };
    auto u32 = [&b](quint32 v) {
        v = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&v), 4);
    };
    b += "BM";
    u32(anfang + bildBytes);
    u32(0);
    u32(anfang);
    u32(40);
    u32(quint32(e.width()));
    // A positive height in the header means the rows are stored bottom-up.
    u32(quint32(e.height()));
    // One plane and one bit per pixel, followed by compression 0 (none).
    u16(1);
    u16(1);
    u32(0);
    u32(bildBytes);
    u32(quint32(std::max(0, e.dotsPerMeterX())));
    u32(quint32(std::max(0, e.dotsPerMeterY())));
    // Colours used and colours important are both 2.
    u32(2);
    u32(2);
    const QList<QRgb> farben = e.colorTable();
    for (int i = 0; i < 2; ++i) {
        // A missing table entry falls back to black for index 0 and white for index 1.
        const QRgb c = farben.value(i, i ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        b += char(qBlue(c));
        b += char(qGreen(c));
        b += char(qRed(c));
        b += char(0);
    }
    for (int y = e.height() - 1; y >= 0; --y)
        b.append(reinterpret_cast<const char *>(e.constScanLine(y)), qsizetype(zeile));
    QSaveFile datei(pfad);
    // QSaveFile writes to a temporary file, and commit() replaces the target only after every step
    // has succeeded.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(b) != b.size() || !datei.commit()) {
        return runtime::Fehlschlag(
            Fehlernummer::DateiZugriff,
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(pfad, datei.errorString()), kQuelle);
    }
    return {};
}

} // namespace imaging
