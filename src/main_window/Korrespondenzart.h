#pragma once
// Kind of correspondence and account circle: the per-kind captions of the
// main window and the letter of the account circle.

#include <QString>

namespace Korrespondenzart {

enum Art : unsigned char { Fax = 0, Brief = 1, Mail = 2 };

struct ArtTexte {
    QString cmdSend;    // caption of the send button
    QString fr_Betreff; // caption of the subject frame
    QString fr_Edit;    // caption of the editor frame
    QString logText;    // parameter of the log line "Index"
};

// Texts of kind 0..2; an index out of range gives empty texts.
ArtTexte Texte(int art);

// "K" for 0, "L" for 1, "" for anything else (no change).
QString KontoKreisKennung(int index);

} // namespace Korrespondenzart
