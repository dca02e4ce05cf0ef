/*
 * Puts RTF bytes on the clipboard as mime data and reads them back. Writing stores the same bytes
 * under "text/rtf" and "application/rtf", plus a plain text. That text is made from the RTF when
 * the caller gives none. Reading takes the first type of rtfTypen that the data carries. The
 * clipboard pair uses the application's clipboard when none is passed and works through the
 * mime-data pair.
 */
#include "textengine/Zwischenablage.h"

#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace textcontrol {

namespace {
// What other programs put on the clipboard for RTF, ours first.
constexpr const char *rtfTypen[] = {"text/rtf", "application/rtf", "text/richtext"};
} // namespace

std::unique_ptr<QMimeData> rtfMimeDaten(const QByteArray &rtf, const QString &klartextVorgabe)
{
    auto daten = std::make_unique<QMimeData>();
    daten->setData(QString::fromLatin1(RtfMimeTyp), rtf);
    daten->setData(QStringLiteral("application/rtf"), rtf);
    // The plain text is derived only when none was given: the RTF is inserted into a throwaway
    // QTextDocument and klartext takes its text.
    QString text = klartextVorgabe;
    if (text.isEmpty()) {
        QTextDocument doc;
        QTextCursor c(&doc);
        rtfEinfuegen(c, rtf);
        text = klartext(doc);
    }
    daten->setText(text);
    return daten;
}

std::optional<QByteArray> rtfAusMimeDaten(const QMimeData *daten)
{
    if (!daten)
        return std::nullopt;
    // The order of rtfTypen decides: when a program offers several RTF types, "text/rtf" wins over
    // "application/rtf", and that one over "text/richtext".
    for (const char *typ : rtfTypen) {
        const QString t = QString::fromLatin1(typ);
        if (daten->hasFormat(t))
            return daten->data(t);
    }
    return std::nullopt;
}

void rtfInZwischenablage(const QByteArray &rtf, const QString &klartext, QClipboard *ablage)
{
    if (!ablage)
        ablage = QGuiApplication::clipboard();
    // release hands the mime data to the clipboard, which takes ownership of it in setMimeData.
    ablage->setMimeData(rtfMimeDaten(rtf, klartext).release());
}

std::optional<QByteArray> rtfAusZwischenablage(QClipboard *ablage)
{
    if (!ablage)
        ablage = QGuiApplication::clipboard();
    return rtfAusMimeDaten(ablage->mimeData());
}

} // namespace textcontrol
