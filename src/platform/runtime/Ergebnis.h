#pragma once
// The result of a step that can fail in an expected way (a record that is
// not there, a file that cannot be read, a server that refuses): its value,
// or the failure as a Laufzeitfehler with number, description and source.
// The caller looks at ok() and reports or passes the failure on; wert()
// on a failure throws it, for callers to whom it is unexpected. Failures
// nobody expects stay exceptions of the one error base.

#include "runtime/Laufzeitfehler.h"

#include <optional>
#include <utility>
#include <variant>

namespace runtime {

// The failing side, so that `return Fehlschlag{nummer, text, quelle};`
// fits any Ergebnis.
struct Fehlschlag {
    Fehlschlag(qint32 n, QString b, QString q = QString())
        : nummer(n)
        , beschreibung(std::move(b))
        , quelle(std::move(q))
    {}
    qint32 nummer;
    QString beschreibung;
    QString quelle;
};

template<typename T>
class [[nodiscard]] Ergebnis
{
public:
    Ergebnis(T wert)
        : m_inhalt(std::in_place_index<0>, std::move(wert))
    {}
    Ergebnis(Laufzeitfehler fehler)
        : m_inhalt(std::in_place_index<1>, std::move(fehler))
    {}
    Ergebnis(Fehlschlag f)
        : Ergebnis(Laufzeitfehler(f.nummer, std::move(f.beschreibung), std::move(f.quelle)))
    {}

    bool ok() const noexcept { return m_inhalt.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    // The value; on a failure the failure is thrown.
    const T &wert() const &
    {
        pruefen();
        return std::get<0>(m_inhalt);
    }
    T &&wert() &&
    {
        pruefen();
        return std::get<0>(std::move(m_inhalt));
    }
    T wertOder(T vorgabe) const & { return ok() ? std::get<0>(m_inhalt) : std::move(vorgabe); }

    // The failure; only when !ok().
    const Laufzeitfehler &fehler() const { return std::get<1>(m_inhalt); }

private:
    void pruefen() const
    {
        if (!ok()) {
            throw fehler();
        }
    }
    std::variant<T, Laufzeitfehler> m_inhalt;
};

// A step without a value: success, or its failure.
template<>
class [[nodiscard]] Ergebnis<void>
{
public:
    Ergebnis() = default;
    Ergebnis(Laufzeitfehler fehler)
        : m_fehler(std::move(fehler))
    {}
    Ergebnis(Fehlschlag f)
        : m_fehler(std::in_place, f.nummer, std::move(f.beschreibung), std::move(f.quelle))
    {}

    bool ok() const noexcept { return !m_fehler; }
    explicit operator bool() const noexcept { return ok(); }
    // Throws the failure, if there is one.
    void pruefen() const
    {
        if (m_fehler) {
            throw *m_fehler;
        }
    }
    const Laufzeitfehler &fehler() const { return *m_fehler; }

private:
    std::optional<Laufzeitfehler> m_fehler;
};

} // namespace runtime
