#pragma once
// Window "Druckvorschau": the pages of a rich-text control as they will be
// printed, one page or two side by side, fitted or at 75 % / 100 %, paged,
// zoomed by buttons or by a click on a page, and printed. The control draws
// each page itself (PrintPage at a PrintZoom that fills the picture).

#include "documents/Vorschaurechnung.h"
#include "druck/Druckerdialog.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace textcontrol {
class TextControl;
}

class Seitenbild;

class frmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget *parent = nullptr);
    ~frmPrintPreview() override;

    // Shows the control's pages modally (page 1, one page, fitted) and
    // returns when the window is closed; the control's print zoom is then
    // what it was before.
    void ShowPreview(textcontrol::TextControl &control);

    // The window's procedures and handlers.
    void UpdateControls();
    void RefreshPages();
    void SetZoom(int level);
    void btnNext_Click();
    void btnPrevious_Click();
    void btnPages_Click();
    void btnPrint_Click();
    // x, y: the click point in the picture, in twips.
    void picPage1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void picPage2_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    // Sets the print zoom that fills picPage1; false when too small to draw.
    bool FitZoomFactor();
    void Form_Resize();

    int CurrentPage() const { return m_currentPage; }
    const vorschau::Zustand &zustand() const { return m_z; }

    QFrame *Frame1 = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnPrevious = nullptr;
    QPushButton *btnPages = nullptr;
    QPushButton *btnZoomIn = nullptr;
    QPushButton *btnZoomOut = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblPage = nullptr;
    QWidget *picMain = nullptr;
    Seitenbild *picPage1 = nullptr;
    Seitenbild *picPage2 = nullptr;
    QScrollBar *scrollV = nullptr;
    QScrollBar *scrollH = nullptr;
    druck::Druckerdialog CommonDialog1;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void done(int r) override;

private:
    friend class Seitenbild;
    void anwenden();
    void seiteZeichnen(Seitenbild &bild, QPainter &p);
    void Form_Unload();

    textcontrol::TextControl *m_previewText = nullptr;
    vorschau::Zustand m_z;
    int m_currentPage = 1;
    int m_savedPrintZoom = 100;
    bool m_anwenden = false;
};
