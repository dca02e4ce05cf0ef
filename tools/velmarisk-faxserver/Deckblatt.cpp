/*
 * Renders fax pages as images at the fax page size with a 3/4 inch margin, and draws all text
 * without antialiasing. A cover page is built in a QTextDocument (a header block, then the message
 * body as RTF or plain text) and paginated into as many pages as it needs. Test fax pages are
 * painted directly, one text per page with a page counter.
 */
#include "Deckblatt.h"

#include "FaxTiff.h"
#include "textengine/Rtf.h"

#include "runtime/Deutsch.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace faxserver {

namespace {
constexpr int RandX = FaxDpiX * 3 / 4; // 3/4 inch
constexpr int RandY = FaxDpiY * 3 / 4;

QFont faxSchrift(int punkte, bool fett = false)
{
    QFont f(QStringLiteral("DejaVu Sans"), punkte, fett ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Lays the document out on fax pages and paints them.
QList<QImage> seitenMalen(QTextDocument &doc, QImage &geraet)
{
    // Setting the page size makes the layout paginate, so pageCount() reflects the body's length.
    const QSizeF seite(FaxBreite - 2 * RandX, FaxHoehe - 2 * RandY);
    doc.setPageSize(seite);
    QList<QImage> seiten;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // Page 0 reuses the image the layout measured against. QImage is implicitly shared, so
        // painting on bild detaches it and geraet stays blank.
        QImage bild = i == 0 ? geraet : LeereFaxSeite();
        QPainter p(&bild);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // The shift moves page i's slice of the document, which starts at i * page height, to the
        // top margin. The clip rectangle limits drawing to that slice.
        p.translate(RandX, RandY - i * seite.height());
        doc.drawContents(&p, QRectF(QPointF(0, i * seite.height()), seite));
        p.end();
        seiten.append(bild);
    }
    return seiten;
}
} // namespace

void KoerperEinfuegen(QTextCursor &cursor, const QString &rtf)
{
    // The body is the editor's RTF: rendered with its formatting by the
    // rich-text engine, which reads damaged RTF as far as it goes. A body
    // that is no RTF at all goes out as the text it is.
    const QByteArray bytes = textcontrol::rtfBytes(rtf);
    // Text that is not RTF, or RTF that fails to insert, falls through and is inserted unchanged
    // as 11 pt plain text.
    if (textcontrol::istRtf(bytes) && textcontrol::rtfEinfuegen(cursor, bytes).ok) {
        return;
    }
    QTextCharFormat normal;
    normal.setFont(faxSchrift(11));
    cursor.insertText(rtf, normal);
}

QList<QImage> DeckblattRendern(const DeckblattInhalt &inhalt)
{
    QImage geraet = LeereFaxSeite();
    QTextDocument doc;
    // Layout is measured on the fax image itself, so point sizes are converted with the fax
    // resolution used for painting.
    doc.documentLayout()->setPaintDevice(&geraet);
    doc.setDefaultFont(faxSchrift(11));
    QTextCursor c(&doc);
    QTextCharFormat titel;
    titel.setFont(faxSchrift(22, true));
    QTextCharFormat fett;
    fett.setFont(faxSchrift(11, true));
    QTextCharFormat normal;
    normal.setFont(faxSchrift(11));
    c.insertText(QStringLiteral("TELEFAX\n\n"), titel);
    const auto zeile = [&](const QString &feld, const QString &wert) {
        // An empty label writes just the tab, so the second name line lines up under the values
        // above it.
        c.insertText((feld.isEmpty() ? QString() : feld + QLatin1Char(':')) + QLatin1Char('\t'), fett);
        c.insertText(wert + QLatin1Char('\n'), normal);
    };
    zeile(QStringLiteral("An"), inhalt.an);
    if (!inhalt.an2.isEmpty()) {
        zeile(QString(), inhalt.an2);
    }
    zeile(QStringLiteral("Fax"), inhalt.faxNummer);
    zeile(QStringLiteral("Von"), inhalt.von);
    zeile(QStringLiteral("Datum"), runtime::DatumZeitText(inhalt.zeit));
    zeile(QStringLiteral("Betreff"), inhalt.betreff);
    c.insertText(QStringLiteral("\n"), normal);
    KoerperEinfuegen(c, inhalt.rtf);
    return seitenMalen(doc, geraet);
}

QList<QImage> TestfaxRendern(const QString &text, int seiten)
{
    QList<QImage> liste;
    for (int i = 1; i <= seiten; ++i) {
        QImage seite = LeereFaxSeite();
        QPainter p(&seite);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(faxSchrift(14));
        const QRect rand(RandX, RandY, FaxBreite - 2 * RandX, FaxHoehe - 2 * RandY);
        p.drawText(rand, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        p.setFont(faxSchrift(10));
        // The page counter sits bottom-right inside the same margin rectangle as the text.
        p.drawText(rand, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Seite %1 von %2").arg(i).arg(seiten));
        p.end();
        liste.append(seite);
    }
    return liste;
}

} // namespace faxserver
