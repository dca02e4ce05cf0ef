#include "druck/Druckerdialog.h"

#include "forms/DialogHook.h"

#include <QPrintDialog>

#include <algorithm>

namespace druck {

Druckerdialog::Druckerdialog(QWidget *eltern)
    : m_eltern(eltern)
    , m_geraet(QPrinter::HighResolution)
{}

bool Druckerdialog::ShowPrinter()
{
    const int min = std::max(Min, 1);
    const int max = std::max(Max, min);
    m_geraet.setCopyCount(std::max(Copies, 1));
    m_geraet.setPrintRange(QPrinter::AllPages);
    m_geraet.setFromTo(std::clamp(FromPage, min, max), std::clamp(ToPage, min, max));

    QPrintDialog dialog(&m_geraet, m_eltern);
    dialog.setObjectName(QLatin1String(Objektname));
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, !(Flags & cdlPDHidePrintToFile));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !(Flags & cdlPDNoSelection));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(min, max);
    if (runtime::ZeigeModal(dialog) != QDialog::Accepted) {
        return false;
    }

    Copies = std::max(m_geraet.copyCount(), 1);
    m_geraet.setCopyCount(1);
    if (m_geraet.printRange() == QPrinter::PageRange) {
        Flags |= cdlPDPageNums;
        FromPage = std::clamp(m_geraet.fromPage(), min, max);
        ToPage = std::clamp(m_geraet.toPage(), FromPage, max);
    } else {
        Flags &= ~cdlPDPageNums;
    }
    // The job covers exactly the sheets the program draws.
    m_geraet.setPrintRange(QPrinter::AllPages);
    m_geraet.setFromTo(0, 0);
    return true;
}

} // namespace druck
