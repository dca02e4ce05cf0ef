#pragma once
// Printing of documents (module FILE; "FILE" itself is the C library's type):
// a rich-text control's pages after the printer dialog, and an image
// document's pages (background and black text boxes) without a dialog.
// Every copy is printed by the program itself (1, 2, 3, 1, 2, 3), every page
// on its own sheet, and no job ends with an empty sheet.

#include <QList>

#include <functional>

class QPrinter;

namespace druck {
class Druckerdialog;
}
namespace textcontrol {
class TextControl;
}

namespace FILE_ {

// Prints the control after the printer dialog (copies, page range from 1 to
// CurrentPages). A cancelled dialog prints nothing and opens no job.
void PrintDocument(textcontrol::TextControl &steuerelement, druck::Druckerdialog &dialog);

// The dialog and the copies of PrintDocument; nachDialog runs after OK,
// before the first sheet (the preview puts the print zoom back there).
// False when cancelled or nothing reached the print system.
bool DruckenNachDialog(textcontrol::TextControl &steuerelement, druck::Druckerdialog &dialog,
                       const std::function<void()> &nachDialog = {});

// Pages from..to of the control, copies times, each page on its own sheet,
// as one job on the printer. False when the job could not be handed over.
bool SeitenDrucken(textcontrol::TextControl &steuerelement, QPrinter &geraet, int vonSeite, int bisSeite, int kopien);

// The pages of an image document as printing needs them: an off-screen
// background with its text boxes, filled for one page at a time.
class Bildseiten
{
public:
    virtual ~Bildseiten() = default;
    // Items of the page list (one per page; page 1 is the cover page).
    virtual int Anzahl() const = 0;
    // Sets the off-screen background up for the page and fills it and its
    // boxes from the page's work file (page - 1).
    virtual void SeiteLaden(int seite) = 0;
    virtual textcontrol::TextControl &Hintergrund() = 0;
    // The boxes, in their order (DummyBoxTxt 1..n).
    virtual QList<textcontrol::TextControl *> Boxen() = 0;
};

class Bildfenster;

// The image document of a window (the main window), page by page through
// its off-screen pair: the cover page (page 1) set up without editing and
// with header and footer when the window's letter option o_Art(1) is
// selected, the other pages for image editing without them; each filled
// from its work file with LoadDummy.
class FensterSeiten : public Bildseiten
{
public:
    // anzahl: the items of the window's page list.
    FensterSeiten(Bildfenster &fenster, int anzahl);
    int Anzahl() const override { return m_anzahl; }
    void SeiteLaden(int seite) override;
    textcontrol::TextControl &Hintergrund() override;
    QList<textcontrol::TextControl *> Boxen() override;

private:
    Bildfenster &m_fenster;
    int m_anzahl;
};

// seite -1: every page of the document; otherwise that page alone. Each
// page: background, then every black box at its place; red boxes are not
// printed. False when the job could not be handed over.
bool PrintEditDoc(int seite, Bildseiten &seiten, QPrinter &geraet);

// The scroll-back step before a page's boxes are read or printed: moves the
// control's vertical scroll position back towards the top in steps of
// 1 - p/10 (a half to the even neighbour).
void ZurueckScrollen(textcontrol::TextControl &steuerelement);

} // namespace FILE_
