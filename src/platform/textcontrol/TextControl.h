#pragma once
// The rich-text editor control: a page view with header and footer (or a
// continuous view), the selection and clipboard members, pictures, zoom,
// child boxes laid over the page, printing of single pages into any painter,
// and storage of the whole content at byte offsets of a file.
//
// Numeric codes (kept as the callers use them):
//   ViewMode        0 continuous view, 2 page view (pages, edges, header/footer)
//   EditMode        0 editable, 2 background locked (text cannot be edited;
//                   the child boxes are separate controls and stay editable)
//   HeaderFooter    bit set: 2 header, 4 footer; 6 both on, 16 (or 0) off
//   HeaderFooterActivate / HeaderFooterSelect
//                   2 or 1 header, 4 footer, 16 or 0 main text
//   HeaderFooterDistance(2) header's top from the top edge,
//   HeaderFooterDistance(4) footer's bottom from the bottom edge (twips)
//   SelStart/SelLength &H7FFFFFFF: to the end of the text
//   Clip            1 cut, 2 copy, 3 paste
//   ForeColor       0x00BBGGRR (0 black, 255 red)
// Setters return false when a value cannot be applied; nothing else changes.

#include "forms/TwipsGeometrie.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QTextCursor>
#include <memory>

class QPainter;
class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;

namespace textcontrol {

class ButtonBar;
class Ruler;
class StatusBar;
class Seitensatz;

class TextControl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum : int {
        ViewNormal = 0,
        ViewSeiten = 2,
        EditFrei = 0,
        EditHintergrundGesperrt = 2,
        TeilKopf = 2,
        TeilFuss = 4,
        KopfFussAn = 6,
        KopfFussAus = 16,
        TeilText = 16,
        BisEnde = 0x7FFFFFFF,
    };

    explicit TextControl(QWidget *parent = nullptr);
    ~TextControl() override;

    // Page layout, twips.
    double PageWidth() const;
    bool setPageWidth(double twips);
    double PageHeight() const;
    bool setPageHeight(double twips);
    double PageMarginL() const;
    bool setPageMarginL(double twips);
    double PageMarginT() const;
    bool setPageMarginT(double twips);
    double PageMarginR() const;
    bool setPageMarginR(double twips);
    double PageMarginB() const;
    bool setPageMarginB(double twips);

    int ViewMode() const;
    bool setViewMode(int mode);
    int EditMode() const;
    bool setEditMode(int mode);

    // Header and footer.
    int HeaderFooter() const;
    bool setHeaderFooter(int wert);
    int HeaderFooterStyle() const;
    bool setHeaderFooterStyle(int stil);
    bool HeaderFooterActivate(int teil);
    bool HeaderFooterSelect(int teil);
    int HeaderFooterDistance(int teil) const;
    bool setHeaderFooterDistance(int teil, int twips);
    // The part that receives editing: TeilText, TeilKopf or TeilFuss.
    int aktiverTeil() const;

    // Selection and text of the active part.
    int SelStart() const;
    void setSelStart(int pos);
    int SelLength() const;
    void setSelLength(int laenge);
    // Plain text of the main text, paragraphs separated by CR LF.
    QString Text() const;
    // Replaces the main text by plain text ("" empties it).
    void setText(const QString &text);
    QString RTFSelText() const;
    bool Clip(int operation);
    // Pastes RTF at the caret of the active part as Clip(3) does, without
    // the clipboard; false when nothing could be inserted.
    bool RtfEinfuegen(const QByteArray &rtf);
    // Empties the main text, pictures included; header, footer and boxes stay.
    void Leeren();
    // One history over main text, header and footer: the newest step is
    // taken back (or done again) in whichever part it was made. False when
    // there is none or the control is locked.
    bool Undo();
    bool Redo();
    // Steps in that history now; SchritteZuruecknehmen(n) takes back every
    // step made after it was n (what a failed command had changed).
    int Bearbeitungsschritte() const;
    void SchritteZuruecknehmen(int bis);
    // Searches forward from the caret, then from the start; selects the hit.
    // A term that is not found is reported in a message box.
    bool Suchen(const QString &begriff);

    int ForeColor() const;
    void setForeColor(int farbe);

    // Inserts a picture file at the caret, scaled in percent of its size.
    bool BildEinfuegen(const QString &datei, int prozentX = 100, int prozentY = 100);

    // Zoom in percent (10..400); Zoomed() reports a change made by the user.
    int ZoomFactor() const;
    bool setZoomFactor(int prozent);
    // Scroll positions in twips of the page.
    int ScrollPosX() const;
    void setScrollPosX(int twips);
    int ScrollPosY() const;
    void setScrollPosY(int twips);

    // Storage: the whole content at a byte offset of an existing file.
    // Return the offset after the content, -1 on failure.
    qint64 Save(const QString &pfad, qint64 offset);
    qint64 Load(const QString &pfad, qint64 offset);

    // Printing. PrintPage draws page n (from 1) at PrintZoom percent of its
    // real size, with its header and footer, into the print device. A box
    // draws its text at (PageMarginL, PageMarginT) over what is there.
    int CurrentPages() const;
    void setPrintDevice(QPainter *painter);
    QPainter *PrintDevice() const;
    int PrintZoom() const;
    bool setPrintZoom(int prozent);
    bool PrintPage(int seite);
    bool PrintPage(QPainter &painter, int seite);
    void Refresh();

    // The control's own dialogs; each returns true when applied.
    bool FontDialog();
    bool ParagraphDialog();
    bool TabDialog();

    // Focus; false when the control cannot take it (hidden, disabled).
    bool SetFocus();

    // Child boxes: other controls on this control's page, at twips
    // positions relative to the page scrolled to its top.
    TextControl *neueBox(const runtime::TwipsRect &r);
    void entferneBox(TextControl *box);
    QList<TextControl *> boxen() const;
    TextControl *hintergrund() const;
    // Position and size in twips (a box: relative to its page).
    runtime::TwipsRect Rechteck() const;
    void setRechteck(const runtime::TwipsRect &r);
    int Left() const { return Rechteck().Left; }
    int Top() const { return Rechteck().Top; }
    int Width() const { return Rechteck().Width; }
    int Height() const { return Rechteck().Height; }
    void nachVorne();

    // Binds the bars to this control (each follows the editor bound last).
    void setButtonBarHandle(ButtonBar *leiste);
    void setRulerHandle(Ruler *lineal);
    void setStatusBarHandle(StatusBar *leiste);

    // For the bars and dialogs.
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &c);
    QTextDocument *dokument(int teil) const;
    QTextDocument *aktivesDokument() const { return dokument(aktiverTeil()); }
    bool bearbeitbar() const;
    void zeichenformatAnwenden(const QTextCharFormat &f);
    void absatzformatAnwenden(const QTextBlockFormat &f);
    int aktuelleSeite() const;  // from 1
    int aktuelleZeile() const;  // from 1, on its page
    int aktuelleSpalte() const; // from 1
    // Scale on screen: pixels per twip.
    double pixelProTwip() const;
    // Left edge of the page on screen (viewport pixels) for the ruler.
    int seitenLinksPixel() const;
    const Seitensatz &satz() const;

signals:
    void GotFocus();
    void Click();
    void DblClick();
    // Button 1 left, 2 right, 4 middle; shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // x and y in twips on the page (a box: in the box).
    void MouseDown(int button, int shift, float x, float y);
    void Zoomed();
    void Change();
    // This control became the active one of its group (the background and
    // its boxes): once per change, not on every focus return.
    void Activate();
    // Caret, selection or format moved (bars follow it).
    void cursorGeaendert();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

private:
    struct Daten;
    std::unique_ptr<Daten> d;

    friend struct Daten;
    void satzAktualisieren();
    void bereichAktualisieren();
    void boxenPlatzieren();
    void caretSichtbar();
    void geaendert();
    void userZoom(int prozent);
    bool tasteBearbeiten(QKeyEvent *e);
    void cursorBewegt();
};

} // namespace textcontrol
