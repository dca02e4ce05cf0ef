// Fuzz entry of the image-document formats: the input is read as a page
// file and as a document file. A reader either refuses it or gives what
// the writer writes back into the same result, and never reads past the end.
// Round trips compare the bytes written: a rectangle may hold a NaN, which
// is a valid single but never equal to itself.

#include "../gemeinsam/QtUmgebung.h"

#include "ntf/NtfFormat.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qtUmgebungAnlegen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray eingabe(reinterpret_cast<const char *>(data), qsizetype(size));

    const ntf::SeitenErgebnis s = ntf::seiteLesen(eingabe);
    if (s.ok()) {
        const QByteArray b = ntf::seiteSchreiben(s.wert());
        FUZZ_PRUEFEN(b.size() <= eingabe.size());
        FUZZ_PRUEFEN(eingabe.startsWith(b));
        const ntf::SeitenErgebnis zurueck = ntf::seiteLesen(b);
        FUZZ_PRUEFEN(zurueck.ok() && ntf::seiteSchreiben(zurueck.wert()) == b);
    } else {
        FUZZ_PRUEFEN(!s.fehler().Beschreibung().isEmpty());
    }

    const ntf::DokumentErgebnis d = ntf::dokumentLesen(eingabe);
    if (d.ok()) {
        FUZZ_PRUEFEN(d.dokument.seiten.size() <= d.dokument.kopf.seitenzahl);
        // Written again with the pages that were read, it reads back the same.
        ntf::Dokument gelesen = d.dokument;
        gelesen.kopf.seitenzahl = qint16(gelesen.seiten.size());
        const auto geschrieben = ntf::dokumentSchreiben(gelesen);
        FUZZ_PRUEFEN(geschrieben.ok() && !geschrieben.wert().isEmpty());
        const QByteArray b = geschrieben.wert();
        const ntf::DokumentErgebnis zurueck = ntf::dokumentLesen(b);
        FUZZ_PRUEFEN(zurueck.ok() && zurueck.seitenFehler == ntf::Fehler::Keiner);
        FUZZ_PRUEFEN(ntf::dokumentSchreiben(zurueck.dokument).wertOder({}) == b);
    } else {
        FUZZ_PRUEFEN(d.dokument.seiten.isEmpty());
    }
    return 0;
}
