#pragma once
// The program log (module globalVelmarisk): steps of the program, kept in
// memory in the window frmProgrammverlauf, newest first, at most 100 lines.

#include <QString>

class frmProgrammverlauf;

namespace globalVelmarisk {

// Adds one line: program part (procedure tag), text and parameter.
void Protokoll(const QString &programmteil, const QString &text, const QString &parameter = QString());

// The log window; created hidden with the first line and kept for the run.
frmProgrammverlauf &Programmverlauf();

// Unloads the window at the program's end (its lines are gone then).
void ProgrammverlaufEntladen();

} // namespace globalVelmarisk
