#pragma once
// Hand-overs held back because their zip file could not be written
// (session/UebergabeAusgang.h): holding a piece back, and delivering the
// held pieces of the session's user once their zip file can be written, at
// the next hand-over and at the start.

#include "runtime/Ergebnis.h"
#include "session/UebergabeAusgang.h"

#include <QString>

namespace nachlieferung {

// Keeps the piece's document file and its job and registration in the
// archive outbox and logs it under tag; grund is why packing failed. Fails
// (logged) when it cannot be kept; uebergabe.dokument names where the
// document file is then.
runtime::Ergebnis<void> Zurueckstellen(globalVelmarisk::ZurueckgestellteUebergabe &uebergabe,
                                       const QString &dokumentdatei, const QString &tag, const QString &grund);

// Packs each held piece into its zip file, writes its job and its
// registration, and removes it from the outbox, oldest first; stops at the
// first piece whose zip file or job cannot be written (logged, no box from
// here). Returns how many were delivered.
int Nachliefern(const QString &tag);

} // namespace nachlieferung
