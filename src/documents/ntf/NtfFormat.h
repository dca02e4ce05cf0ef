#pragma once
// The two binary formats of image documents: the page file (one page) and
// the document file (recipient header and every page). Little-endian, no
// padding; box rectangles are singles in twips; header fields are tagged
// values; box texts and backgrounds are content blobs of the rich-text
// engine (TextInhalt::Save), chained without lengths between them.
//
// Readers see the whole file as bytes and check every count and size
// against what is left before they allocate; a blob must be whole (its end
// found, its check group right). Nothing here touches a control.

#include "runtime/Ergebnis.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace ntf {

// The file-type id that begins every page file, document file and page record.
inline constexpr qint32 DateiTypId = 72042;

// Position and size of a box on its page, twips.
struct Rechteck {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const Rechteck &) const = default;
};

// One page: M boxes (M >= 1) with their rectangles and content blobs, and
// the background's blob. Blobs are kept as the bytes of the file.
struct Seite {
    QList<Rechteck> boxen;
    QList<QByteArray> boxTexte;
    QByteArray hintergrund;
    bool operator==(const Seite &) const = default;
};

// A tagged value: 0 empty, 2 integer, 8 string (Windows-1252, up to 65535
// bytes: its length is an unsigned 16-bit count), 11 Boolean.
struct Wert {
    enum Tag : qint16 { Leer = 0, Ganzzahl = 2, Zeichenkette = 8, Wahrheitswert = 11 };
    Tag tag = Leer;
    qint16 zahl = 0; // Ganzzahl; Wahrheitswert: -1 true, 0 false
    QString text;    // Zeichenkette

    static Wert leer() { return {}; }
    static Wert ganzzahl(qint16 z) { return {Ganzzahl, z, {}}; }
    static Wert zeichenkette(const QString &t) { return {Zeichenkette, 0, t}; }
    static Wert wahrheitswert(bool b) { return {Wahrheitswert, qint16(b ? -1 : 0), {}}; }

    // The value as the reader's fields take it: empty gives "", an integer
    // its decimal text, a Boolean "Wahr"/"Falsch".
    QString alsText() const;
    bool alsWahrheitswert() const; // nonzero integer or Boolean, "Wahr"/"-1" text
    qint16 alsGanzzahl() const;
    bool operator==(const Wert &) const = default;
};

// Header of a document file.
struct Kopf {
    qint16 seitenzahl = 0;
    qint16 art = 0; // 0 fax, 1 letter, 2 mail
    Wert kunde;     // customer flag
    Wert kontonummer;
    Wert name;
    Wert faxnummer;
    Wert kurzAnrede;
    Wert strasse;
    Wert plz;
    Wert ort;
    Wert email;
    Wert betreff;
    bool operator==(const Kopf &) const = default;
};

struct Dokument {
    Kopf kopf;
    QList<Seite> seiten;
    bool operator==(const Dokument &) const = default;
};

enum class Fehler {
    Keiner,
    FalscheId,   // the first four bytes (or a page record's) are not 72042
    Beschaedigt, // cut short, a count or length beyond the file, a damaged blob
};

// A page file: its page, or the failure (German description, for the log;
// its number is the Fehler, see fehlerArt).
using SeitenErgebnis = runtime::Ergebnis<Seite>;
// What went wrong with a page file; Keiner when it was read.
Fehler fehlerArt(const SeitenErgebnis &e);

// A document read as far as it goes. A page record that does not begin
// with the id ends the pages (seitenFehler FalscheId); `seiten` holds the
// records before it. `fehler` is about the header and the file as a whole.
struct DokumentErgebnis {
    Fehler fehler = Fehler::Keiner;
    QString beschreibung;
    Dokument dokument;
    Fehler seitenFehler = Fehler::Keiner;
    bool ok() const { return fehler == Fehler::Keiner; }
};

// Page file.
QByteArray seiteSchreiben(const Seite &seite);
SeitenErgebnis seiteLesen(QByteArrayView daten);

// Document file. The header's seitenzahl is written as given (the writer's
// caller passes the page count); the records follow in order. A header text
// longer than 65535 bytes is not cut: nothing is written, and the failure
// (number 6, overflow; source "ntf") says which field.
runtime::Ergebnis<QByteArray> dokumentSchreiben(const Dokument &dokument);
DokumentErgebnis dokumentLesen(QByteArrayView daten);

// A page file's bytes as a page record and back (only the box count's
// encoding differs).
QByteArray seitensatzSchreiben(const Seite &seite);

} // namespace ntf
