// Fuzz entry of the content blob: the input is a file holding chained
// blobs. Every load either fails or reports an end inside the file, and a
// loaded content saves and loads back exactly.

#include "../gemeinsam/QtUmgebung.h"

#include "textengine/TextInhalt.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace textcontrol;

namespace {
std::unique_ptr<QTemporaryDir> verzeichnis;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qtUmgebungAnlegen();
    verzeichnis = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString pfad = verzeichnis->filePath(QStringLiteral("eingabe"));
    {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    qint64 pos = 0;
    for (int i = 0; i < 4; ++i) {
        TextInhalt t;
        const BlobErgebnis e = t.Load(pfad, pos);
        if (!e.ok())
            break;
        FUZZ_PRUEFEN(e.wert() > pos && e.wert() <= qint64(size));
        pos = e.wert();

        const QString kopie = verzeichnis->filePath(QStringLiteral("kopie"));
        QFile::remove(kopie);
        const BlobErgebnis s = t.Save(kopie, 3);
        FUZZ_PRUEFEN(s.ok());
        TextInhalt zurueck;
        const BlobErgebnis l = zurueck.Load(kopie, 3);
        FUZZ_PRUEFEN(l.ok() && l.wert() == s.wert());
        FUZZ_PRUEFEN(zurueck.rtf() == t.rtf());
        FUZZ_PRUEFEN(zurueck.seite() == t.seite());
    }
    return 0;
}
