// Fuzz entry of the RTF reader: a whole-document read, a paste into the
// middle of a paragraph, and the writer's promise that what it writes reads
// back to the same RTF.

#include "../gemeinsam/QtUmgebung.h"

#include "textengine/Rtf.h"
#include "textengine/TextInhalt.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace textcontrol;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qtUmgebungAnlegen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView rtf(reinterpret_cast<const char *>(data), qsizetype(size));

    TextInhalt inhalt;
    const RtfErgebnis e = rtfLesen(rtf, inhalt);
    FUZZ_PRUEFEN(e.ok == istRtf(rtf));
    inhalt.haupttext()->documentLayout()->documentSize();
    const QByteArray eins = inhalt.rtf();
    TextInhalt zwei;
    const RtfErgebnis e2 = rtfLesen(eins, zwei);
    FUZZ_PRUEFEN(e2.ok && !e2.beschaedigt);
    FUZZ_PRUEFEN(zwei.rtf() == eins);
    FUZZ_PRUEFEN(zwei.seite() == inhalt.seite());

    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Anfang Ende"));
    c.setPosition(7);
    const RtfErgebnis e3 = rtfEinfuegen(c, rtf);
    FUZZ_PRUEFEN(e3.ok == e.ok);
    FUZZ_PRUEFEN(c.position() == e3.ende && e3.anfang <= e3.ende && e3.ende < doc.characterCount());
    FUZZ_PRUEFEN(klartext(doc).endsWith(QStringLiteral("Ende")));
    return 0;
}
