#pragma once
// Internal: pictures of one bit per pixel (scanned and faxed pages) stay one
// bit in the document and are scaled only when drawn. A whole fax page as
// 32-bit pixels would hold 16 MB; as one bit about half a megabyte.

class QImage;
class QTextDocument;

namespace textcontrol {

// Whether the picture is kept as it is rather than as 32-bit pixels.
bool istEinbitbild(const QImage &bild);

// Lets the document draw one-bit pictures held as QImage resources; the
// document's other pictures are drawn as before. Once per document is enough.
void einbitbilderZeichnen(QTextDocument *doc);

} // namespace textcontrol
