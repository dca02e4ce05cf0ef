#include "druck/Drucker.h"

#include <QPrinter>

namespace druck {

Drucker::Drucker(QPrinter &geraet)
    : m_geraet(geraet)
{}

Drucker::~Drucker()
{
    if (m_painter.isActive()) {
        m_geraet.abort();
        m_painter.end();
    }
}

bool Drucker::LeereZeile()
{
    if (!m_painter.isActive()) {
        // The program lays every sheet out from the paper's corner itself.
        m_geraet.setFullPage(true);
        if (!m_painter.begin(&m_geraet)) {
            return false;
        }
        m_blattFaellig = false;
        m_blaetter = 1;
        return true;
    }
    if (m_blattFaellig) {
        if (!m_geraet.newPage()) {
            return false;
        }
        m_blattFaellig = false;
        ++m_blaetter;
    }
    return true;
}

QPainter *Drucker::hDC() { return m_painter.isActive() ? &m_painter : nullptr; }

void Drucker::NeueSeite()
{
    if (m_painter.isActive()) {
        m_blattFaellig = true;
    }
}

bool Drucker::EndDoc()
{
    if (!m_painter.isActive()) {
        return false;
    }
    m_blattFaellig = false;
    return m_painter.end();
}

} // namespace druck
