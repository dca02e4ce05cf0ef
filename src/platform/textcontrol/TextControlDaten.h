#pragma once
// Inner state of TextControl, shared by its source files only.

#include "textcontrol/TextControl.h"
#include "textengine/Seitenlayout.h"
#include "textengine/TextInhalt.h"

#include <QBasicTimer>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace textcontrol {

struct TextControl::Daten {
    TextInhalt inhalt;
    std::unique_ptr<Seitensatz> satz;
    int viewMode = ViewNormal;
    int editMode = EditFrei;
    int headerFooter = KopfFussAus;
    int headerFooterStil = 0;
    int teil = TeilText;
    QTextCursor cText;
    QTextCursor cKopf;
    QTextCursor cFuss;
    int zoom = 100;
    int printZoom = 100;
    QPainter *printDevice = nullptr;
    int foreColor = 0;

    // Boxes: a box knows its background; the background its boxes.
    QPointer<TextControl> hintergrund;
    QList<QPointer<TextControl>> boxen;
    // The background remembers which of its group (itself or a box) was
    // activated last, so Activate fires once per change of the active one.
    QPointer<TextControl> aktiv;

    // One undo history over the parts: the part of each step, oldest first.
    // While the control itself undoes or redoes, it keeps the lists itself.
    QList<int> undoTeile;
    QList<int> redoTeile;
    bool eigenerSchritt = false;

    runtime::TwipsRect boxRechteck;

    QBasicTimer blinken;
    bool caretAn = false;
    bool ziehen = false;
    bool laedt = false;
    bool bereichOffen = true;
    bool bereichGeplant = false;

    QTextCursor &cursor(int t) { return t == TeilKopf ? cKopf : t == TeilFuss ? cFuss : cText; }
    const QTextCursor &cursor(int t) const { return t == TeilKopf ? cKopf : t == TeilFuss ? cFuss : cText; }
    QTextDocument *doc(int t) const
    {
        return inhalt.dokument(t == TeilKopf       ? Bereich::Kopfzeile
                                   : t == TeilFuss ? Bereich::Fusszeile
                                                   : Bereich::Haupttext);
    }
    QTextDocument *text() const { return inhalt.haupttext(); }
    bool kopfAn() const { return (headerFooter & TeilKopf) && headerFooter != KopfFussAus; }
    bool fussAn() const { return (headerFooter & TeilFuss) && headerFooter != KopfFussAus; }
};

// Where a point of the viewport lies: page index and part, and the position
// in page coordinates (twips).
struct Treffer {
    int seite = 0;
    int teil = TextControl::TeilText;
    QPointF seitenPunkt;
};

// View geometry: a page's top-left corner in the viewport, what lies under
// a viewport point, and the text position there.
QPointF seitenUrsprung(const TextControl &tc, int seite);
Treffer trefferBei(const TextControl &tc, const QPointF &vp);
int positionBei(const TextControl &tc, const Treffer &t);

// Decodes the document's pictures once for drawing (see TextControlInhalt.cpp).
void bilderAufbereiten(QTextDocument *doc);

// VB colour value (0x00BBGGRR) and QColor.
QColor farbeAusWert(int wert);
int wertAusFarbe(const QColor &c);

} // namespace textcontrol
