/*
 * Keeps number, description and source, and a UTF-8 copy of the description for what() to return.
 */
#include "runtime/Laufzeitfehler.h"

namespace runtime {

Laufzeitfehler::Laufzeitfehler(qint32 nummer, QString beschreibung, QString quelle)
    : m_nummer(nummer)
    , m_beschreibung(std::move(beschreibung))
    , m_quelle(std::move(quelle))
    , m_text(m_beschreibung.toUtf8())
{}

} // namespace runtime
