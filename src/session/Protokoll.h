#pragma once
// The program log (module globalVelmarisk): steps of the program, kept in
// memory, newest first, at most 100 lines. The window frmProgrammverlauf
// shows it.

#include <QObject>
#include <QStringList>

namespace globalVelmarisk {

class Programmprotokoll : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxZeilen = 100;

    // Inserts a line at the top and drops the 101st.
    void ZeileEinfuegen(const QString &programmteil, const QString &text, const QString &parameter);
    int Anzahl() const { return static_cast<int>(m_zeilen.size()); }
    // Cells of line i (0 = newest): program part, text, parameter.
    QStringList Zeile(int i) const { return m_zeilen.value(i); }
    void Leeren();

signals:
    void zeileEingefuegt(const QStringList &zeile);
    void geleert();

private:
    QList<QStringList> m_zeilen;
};

// Adds one line: program part (procedure tag), text and parameter.
void Protokoll(const QString &programmteil, const QString &text, const QString &parameter = QString());

// The program's one log, kept for the run.
Programmprotokoll &Programmverlauf();

// At the program's end the lines are gone.
void ProgrammverlaufEntladen();

} // namespace globalVelmarisk
