#pragma once
// The printer object: one print job on a QPrinter, opened lazily. Printing
// an empty line opens the job (and, when one is due, the next sheet);
// starting a new sheet only marks that the next drawing begins one, so a
// job never ends with an empty sheet; EndDoc hands the job to the print
// system (CUPS). A job that was not ended is cancelled when the object dies.

#include <QPainter>

class QPrinter;

namespace druck {

class Drucker
{
public:
    explicit Drucker(QPrinter &geraet);
    ~Drucker();
    Drucker(const Drucker &) = delete;
    Drucker &operator=(const Drucker &) = delete;

    // Opens the job and the current sheet when needed; false when the
    // printer cannot be opened (nothing was started then).
    bool LeereZeile();
    // The device context of the open job; nullptr before the first line.
    QPainter *hDC();
    // The next drawing starts a new sheet.
    void NeueSeite();
    // Finishes the job; false when there was none or the print system
    // refused it. Without a single line nothing is sent at all.
    bool EndDoc();

    bool offen() const { return m_painter.isActive(); }
    // Sheets started in this job.
    int Blaetter() const { return m_blaetter; }

private:
    QPrinter &m_geraet;
    QPainter m_painter;
    bool m_blattFaellig = false;
    int m_blaetter = 0;
};

} // namespace druck
