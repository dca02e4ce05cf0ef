#pragma once
// Page geometry and pagination of the editor's three parts (main text,
// header, footer). Page geometry is in twips; the documents are laid out in
// their own units (1/96 inch, see TextInhalt.h) on one fixed 96-dpi device
// with unhinted metrics, so screen, CurrentPages and printing share one
// layout and one set of font metrics whatever the screen or printer.

#include <QColor>
#include <QRectF>
#include <QVector>

class QAbstractTextDocumentLayout;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace textcontrol {

// Page size, margins and header/footer distances, all in twips.
struct Seitenmasse {
    double breite = 11907; // 21 cm
    double hoehe = 16838;  // 29.7 cm
    double randLinks = 1134;
    double randOben = 1134;
    double randRechts = 1134;
    double randUnten = 1134;
    double kopfAbstand = 720;     // header's top from the page's top edge
    double fussAbstand = 720;     // footer's bottom from the page's bottom edge
    bool ersteSeiteEigen = false; // page 1 shows the first-page header and footer
    bool operator==(const Seitenmasse &) const = default;
};

// The device every document is laid out on (96 dpi).
QPaintDevice *layoutGeraet();
// Lays the document out on that device with unhinted (scalable) metrics.
void richteLayoutEin(QTextDocument *doc);

// Selection or caret to draw into a part.
struct Markierung {
    int cursor = -1; // caret position, -1 for none
    int anfang = 0;  // selection
    int ende = 0;
};

class Seitensatz
{
public:
    Seitensatz(QTextDocument *text, QTextDocument *kopf, QTextDocument *fuss);

    // The first page's own header and footer, used when the settings say
    // ersteSeiteEigen. The main text's top and bottom make room for the
    // taller of the two headers (footers).
    void setzeErsteSeite(QTextDocument *kopf, QTextDocument *fuss);

    // Takes new settings. They are applied (frame margins, widths, page
    // size: one new layout) when the layout is next needed, so a row of
    // setters costs one layout. A box (boxBreite > 0) is one endless page of
    // that width with no margins.
    void setze(const Seitenmasse &m, bool kopfAn, bool fussAn, double boxBreite = 0);
    // Stops layout of the main text until the settings are next applied
    // (before the content is replaced as a whole).
    void anhalten();

    const Seitenmasse &masse() const { return m_masse; }
    bool kopfAn() const { return m_kopfAn; }
    bool fussAn() const { return m_fussAn; }
    bool istBox() const { return m_boxBreite > 0; }

    int seiten() const;
    // Height of the laid-out main text (twips); for a box its whole height.
    double textHoehe() const;
    double seitenHoehe() const;
    double seitenBreite() const;

    // Where the parts sit on a page (page coordinates, twips).
    QPointF kopfUrsprung() const;
    QPointF fussUrsprung() const;
    double kopfHoehe() const;
    double fussHoehe() const;
    // Top and bottom of the main text area on every page.
    double textOben() const;
    double textUnten() const;

    // Paints page `index` (from 0) in page coordinates (twips; the painter
    // carries the scale). Header and footer only when mitKopfFuss.
    struct Optionen {
        bool mitKopfFuss = true;
        bool hintergrund = true;      // white paper
        QColor textFarbe = Qt::black; // text without a colour of its own
        Markierung text, kopf, fuss;
        QRectF sichtbar; // page-coordinate clip; empty = whole page
    };
    void zeichneSeite(QPainter &p, int index, const Optionen &o) const;

    // Paints one document at its origin (painter in twips) with selection.
    static void zeichneDokument(QPainter &p, QTextDocument *doc, const QRectF &clip, const Markierung &m,
                                const QColor &textFarbe = Qt::black);
    // A header or footer for page `seite` (from 0) of `seiten`: page fields
    // (see TextInhalt.h) show that page's values.
    static void zeichneKopfFuss(QPainter &p, QTextDocument *doc, const QRectF &clip, const Markierung &m,
                                const QColor &textFarbe, int seite, int seiten);

    // Checks whether the header or footer height changed since the last
    // setze(); returns true when the main text had to be re-margined.
    bool kopfFussNachfuehren();

    QTextDocument *text() const { return m_text; }
    QTextDocument *kopf() const { return m_kopf; }
    QTextDocument *fuss() const { return m_fuss; }

private:
    static double inhaltsHoehe(QTextDocument *doc);
    bool ersteEigen(int index) const { return index == 0 && m_masse.ersteSeiteEigen; }
    void anwenden() const;
    void randSetzen() const;

    QTextDocument *m_text;
    QTextDocument *m_kopf;
    QTextDocument *m_fuss;
    QTextDocument *m_ersterKopf = nullptr;
    QTextDocument *m_ersterFuss = nullptr;
    Seitenmasse m_masse;
    bool m_kopfAn = false;
    bool m_fussAn = false;
    double m_boxBreite = 0;
    mutable double m_kopfHoehe = 0;
    mutable double m_fussHoehe = 0;
    mutable double m_ersterKopfHoehe = 0;
    mutable double m_ersterFussHoehe = 0;
    mutable bool m_offen = true;
};

} // namespace textcontrol
