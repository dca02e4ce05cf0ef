#pragma once
// The collections of the client library, counted from 1 as the original's
// object model counts them: Count(), Item(1 … Count). An index outside that
// range raises FaxError IndexUngueltig (9).

#include <QList>

namespace faxclient {

namespace detail {
// Throws FaxError(IndexUngueltig) unless 1 <= index <= anzahl.
void pruefeIndex(int index, qsizetype anzahl);
} // namespace detail

template<typename T>
class Sammlung
{
public:
    Sammlung() = default;
    explicit Sammlung(QList<T> eintraege)
        : m_eintraege(std::move(eintraege))
    {}

    int Count() const { return int(m_eintraege.size()); }
    T Item(int index) const
    {
        detail::pruefeIndex(index, m_eintraege.size());
        return m_eintraege.at(index - 1);
    }

private:
    QList<T> m_eintraege;
};

} // namespace faxclient
