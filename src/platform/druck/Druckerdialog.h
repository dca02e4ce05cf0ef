#pragma once
// The printer dialog of the common dialog control: copies and page range
// are preset, the system's print dialog (QPrintDialog, through the dialog
// hook) is shown, and what the user chose is read back. The chosen printer
// is the dialog's QPrinter, which the print job then uses. The dialog's
// copy count is read into Copies and the driver's set back to 1: the
// program prints each copy itself.

#include <QPrinter>

class QWidget;

namespace druck {

class Druckerdialog
{
public:
    // Windows print-dialog flags the callers use.
    static constexpr long cdlPDPageNums = 0x2;             // a page range was chosen
    static constexpr long cdlPDNoSelection = 0x4;          // no "selection" range
    static constexpr long cdlPDHidePrintToFile = 0x100000; // no "print to file"

    // The object name of the shown QPrintDialog (tests answer it by name).
    static constexpr const char *Objektname = "Druckerdialog";

    explicit Druckerdialog(QWidget *eltern = nullptr);

    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;
    int Min = 0;
    int Max = 0;
    long Flags = 0;
    bool CancelError = false;

    // Shows the dialog; false when it was cancelled. After OK, Copies,
    // FromPage, ToPage and Flags (cdlPDPageNums) say what the user chose.
    bool ShowPrinter();

    QPrinter &Geraet() { return m_geraet; }

private:
    QWidget *m_eltern;
    QPrinter m_geraet;
};

} // namespace druck
