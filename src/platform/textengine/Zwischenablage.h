#pragma once
// RTF through the system clipboard: the rich-text format is the MIME type
// "text/rtf" (other programs also read "application/rtf"), with the plain
// text as an alternative.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QClipboard;
class QMimeData;

namespace textcontrol {

inline constexpr char RtfMimeTyp[] = "text/rtf";

// Mime data carrying the RTF and its plain text; an empty `klartext` is
// made from the RTF.
std::unique_ptr<QMimeData> rtfMimeDaten(const QByteArray &rtf, const QString &klartext = {});
// The RTF in mime data, if any of the RTF types is there.
std::optional<QByteArray> rtfAusMimeDaten(const QMimeData *daten);

// Puts the RTF on the clipboard (default: the application's), replacing its
// content.
void rtfInZwischenablage(const QByteArray &rtf, const QString &klartext = {}, QClipboard *ablage = nullptr);
std::optional<QByteArray> rtfAusZwischenablage(QClipboard *ablage = nullptr);

} // namespace textcontrol
