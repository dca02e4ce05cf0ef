/*
 * Opens a PDF with poppler to report its page count or to render one page as an RGB32 picture.
 * Both entry points open the file anew through oeffnen, which turns away unreadable and
 * password-locked documents. On failure they return -1 or a null picture and leave the reason,
 * with the path in it, in fehler.
 */
#include "imaging/PdfSeiten.h"

#include "imaging/Bilddatei.h"

#include <poppler-qt6.h>

#include <cmath>

namespace imaging::intern {

namespace {

// Returns null with fehler set when poppler cannot load the file or the file is locked; on success
// fehler is left as it was.
std::unique_ptr<Poppler::Document> oeffnen(const QString &pfad, QString &fehler)
{
    std::unique_ptr<Poppler::Document> d = Poppler::Document::load(pfad);
    if (!d) {
        fehler = QStringLiteral("Die Datei %1 ist keine lesbare PDF-Datei.").arg(pfad);
        return {};
    }
    if (d->isLocked()) {
        fehler = QStringLiteral("Die PDF-Datei %1 ist durch ein Kennwort geschützt.").arg(pfad);
        return {};
    }
    return d;
}

} // namespace

int pdfSeitenzahl(const QString &pfad, QString &fehler)
{
    const auto d = oeffnen(pfad, fehler);
    // -1 marks failure, and fehler then holds the reason.
    return d ? d->numPages() : -1;
}

QImage pdfSeite(const QString &pfad, int seite, double dpi, QSize passendIn, QString &fehler)
{
    const auto d = oeffnen(pfad, fehler);
    if (!d)
        return {};
    // Callers count pages from 1 and poppler counts from 0, hence seite - 1 below.
    if (seite < 1 || seite > d->numPages()) {
        fehler = QStringLiteral("Die Datei %1 hat keine Seite %2 (sie hat %3 Seiten).")
                     .arg(pfad)
                     .arg(seite)
                     .arg(d->numPages());
        return {};
    }
    const std::unique_ptr<Poppler::Page> p = d->page(seite - 1);
    if (!p) {
        fehler = QStringLiteral("Seite %1 der Datei %2 ist nicht lesbar.").arg(seite).arg(pfad);
        return {};
    }
    const QSizeF punkte = p->pageSizeF(); // 1/72 inch
    if (punkte.width() <= 0 || punkte.height() <= 0) {
        fehler = QStringLiteral("Seite %1 der Datei %2 hat keine Größe.").arg(seite).arg(pfad);
        return {};
    }
    // A valid passendIn overrides dpi with the tighter of the two fits. An A4 page of 595 x 842
    // points fitted into 96 x 128 gives min(96*72/595 ≈ 11.6, 128*72/842 ≈ 10.9) ≈ 10.9 dpi.
    if (passendIn.isValid())
        dpi = std::min(passendIn.width() * 72.0 / punkte.width(), passendIn.height() * 72.0 / punkte.height());
    // Estimates the pixel count before rendering: at 200 dpi an A4 page is about 1653 x 2339 ≈ 3.9
    // million pixels, which is compared with MaxPixel.
    if (punkte.width() / 72 * dpi * punkte.height() / 72 * dpi > double(MaxPixel)) {
        fehler = QStringLiteral("Seite %1 der Datei %2 ist zu groß.").arg(seite).arg(pfad);
        return {};
    }
    d->setRenderHint(Poppler::Document::Antialiasing);
    d->setRenderHint(Poppler::Document::TextAntialiasing);
    QImage bild = p->renderToImage(dpi, dpi);
    if (bild.isNull()) {
        fehler = QStringLiteral("Seite %1 der Datei %2 kann nicht dargestellt werden.").arg(seite).arg(pfad);
        return {};
    }
    bild = bild.convertToFormat(QImage::Format_RGB32);
    // Resolution stored as dots per metre, with 0.0254 m to the inch: 200 dpi gives 7874.
    const int dpm = int(std::lround(dpi / 0.0254));
    bild.setDotsPerMeterX(dpm);
    bild.setDotsPerMeterY(dpm);
    return bild;
}

} // namespace imaging::intern
