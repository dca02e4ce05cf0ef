#pragma once
// Reading and writing RTF. Input is taken as bytes: unescaped 8-bit
// characters are Windows-1252, \'xx and \uN as usual.

#include "textengine/TextInhalt.h"

#include <QByteArray>
#include <QByteArrayView>

class QTextCursor;

namespace textcontrol {

// Inserts RTF at the cursor, replacing its selection (what a paste does).
// Header and footer of the RTF are ignored. Afterwards the cursor stands at
// the end of the inserted text; the result gives start and end. The
// insertion is one undo step. Text that is not RTF gives an error and
// inserts nothing; damaged RTF is read as far as it goes.
RtfErgebnis rtfEinfuegen(QTextCursor &cursor, QByteArrayView rtf);

// Reads a whole RTF document into the content (main text, header, footer,
// page settings), replacing what was there. Same as TextInhalt::setzeRtf.
RtfErgebnis rtfLesen(QByteArrayView rtf, TextInhalt &inhalt);

// True when the bytes begin like an RTF document ("{\rtf", blanks allowed).
bool istRtf(QByteArrayView daten);

// RTF text built in the program as a QString (letter head, signature, ...)
// as the bytes the reader takes: Windows-1252, characters it cannot hold as
// \uN escapes.
QByteArray rtfBytes(const QString &rtfText);

// RTF of the selection of the cursor (what the control calls RTFSelText);
// without a selection, an RTF document without text.
QByteArray rtfAuswahl(const QTextCursor &auswahl);
// RTF of a whole document (main text only, no page settings).
QByteArray rtfDokument(const QTextDocument &doc);

} // namespace textcontrol
