#include "session/Protokoll.h"

namespace globalVelmarisk {

void Programmprotokoll::ZeileEinfuegen(const QString &programmteil, const QString &text, const QString &parameter)
{
    // The three texts stay three cells: a ";" inside a text must not shift the columns.
    QStringList zeile{programmteil, text, parameter};
    m_zeilen.prepend(zeile);
    if (m_zeilen.size() > MaxZeilen) {
        m_zeilen.removeLast();
    }
    emit zeileEingefuegt(zeile);
}

void Programmprotokoll::Leeren()
{
    m_zeilen.clear();
    emit geleert();
}

Programmprotokoll &Programmverlauf()
{
    static Programmprotokoll p;
    return p;
}

void Protokoll(const QString &programmteil, const QString &text, const QString &parameter)
{
    Programmverlauf().ZeileEinfuegen(programmteil, text, parameter);
}

void ProgrammverlaufEntladen() { Programmverlauf().Leeren(); }

} // namespace globalVelmarisk
