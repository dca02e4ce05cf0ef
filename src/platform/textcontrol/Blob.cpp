/*
 * Gives TextInhalt's RTF and save/load members bodies that each return an empty byte array or a
 * default-constructed result.
 */
#include "textcontrol/TextInhalt.h"
namespace textcontrol {
QByteArray TextInhalt::rtf() const { return {}; }
RtfErgebnis TextInhalt::setzeRtf(QByteArrayView) { return {}; }
BlobErgebnis TextInhalt::Save(const QString &, qint64) const { return {}; }
BlobErgebnis TextInhalt::Load(const QString &, qint64) { return {}; }
}
