#pragma once
// Pictures inside the text. A picture is an image object of the document
// (QTextImageFormat); its original bytes (PNG, JPEG or a metafile) are kept as
// a resource of the same document so that RTF and the blob store them
// unchanged. Metafiles cannot be drawn here and show as a placeholder.

#include "runtime/Ergebnis.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QTextCursor;
class QTextDocument;

namespace textcontrol {

enum class BildArt { Png, Jpeg, Wmf, Emf };

struct Bild {
    BildArt art = BildArt::Png;
    QByteArray daten;
    int breiteTwips = 0; // shown size
    int hoeheTwips = 0;
    bool operator==(const Bild &) const = default;
};

// Inserts the picture at the cursor as one character; returns the image's
// resource name (as in QTextImageFormat::name()).
QString bildEinfuegen(QTextCursor &cursor, const Bild &bild);

// The picture stored under the resource name in the document.
std::optional<Bild> bildVon(const QTextDocument &doc, const QString &name);

// A picture file for inserting (the page background of image documents):
// PNG and JPEG are kept as they are, any other format Qt reads is stored as
// PNG. The size is the picture's size at its resolution (96 dpi if unknown).
// A file that cannot be opened fails with 53, one that is no picture with
// 481 (source "textcontrol").
runtime::Ergebnis<Bild> bildAusDatei(const QString &pfad);

} // namespace textcontrol
