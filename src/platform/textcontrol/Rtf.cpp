/*
 * Defines the RTF entry points so that each returns a default value: an empty byte array, an empty
 * result, or false.
 */
#include "textcontrol/Rtf.h"
// (reader and writer follow)
namespace textcontrol {
RtfErgebnis rtfEinfuegen(QTextCursor &, QByteArrayView) { return {}; }
RtfErgebnis rtfLesen(QByteArrayView, TextInhalt &) { return {}; }
bool istRtf(QByteArrayView) { return false; }
QByteArray rtfBytes(const QString &) { return {}; }
QByteArray rtfAuswahl(const QTextCursor &) { return {}; }
QByteArray rtfDokument(const QTextDocument &) { return {}; }
}
