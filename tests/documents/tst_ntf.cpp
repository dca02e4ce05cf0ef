// The image-document file formats byte for byte, and their readers on
// damaged input.

#include "NtfBeispiele.h"
#include "TestMain.h"

#include <QtEndian>
#include <QtTest>

using namespace ntf;

namespace {

// Spaces only group the fields for reading and are dropped before decoding, so "0800 0400" yields
// the four bytes 08 00 04 00.
QByteArray hex(const char *h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

// A two-page header with customer flag, account, name, fax number and subject set and every other
// value left empty; kundenfaxAnKonto4711 spells out its exact bytes, and the other tests reuse it.
Kopf faxKopf()
{
    Kopf k;
    k.seitenzahl = 2;
    k.art = 0;
    k.kunde = Wert::wahrheitswert(true);
    k.kontonummer = Wert::zeichenkette(QStringLiteral("4711"));
    k.name = Wert::zeichenkette(QStringLiteral("Baustoffe Müller"));
    k.faxnummer = Wert::zeichenkette(QStringLiteral("0711 4711"));
    k.betreff = Wert::zeichenkette(QStringLiteral("Angebot"));
    return k;
}

} // namespace

// Each slot writes with a Schreiben function, compares bytes at fixed offsets, and reads them back
// with the matching Lesen function, expecting an equal value.
class TstNtf : public QObject
{
    Q_OBJECT
private slots:
    void seiteMitEinerBox()
    {
        const Seite s = beispielSeite(1);
        const QByteArray b = seiteSchreiben(s);
        // id, M = 1 (plain), one rectangle, then the box's and the background's blob
        QCOMPARE(b.left(22), hex("6A190100 0100 00007044 0000F042 00F06145 0080BB43"));
        // Everything after the 22 fixed bytes is the two blobs, box text first, with nothing
        // between them.
        QCOMPARE(b.mid(22), s.boxTexte.at(0) + s.hintergrund);
        const SeitenErgebnis e = seiteLesen(b);
        // fehler() is only called when the result failed, so a successful read is never asked for
        // its error.
        QVERIFY2(e.ok(), qPrintable(e.ok() ? QString() : e.fehler().Beschreibung()));
        QCOMPARE(e.wert(), s);
    }

    // Where the page file has two bytes at offset 4, the record has a tagged integer, tag 0200 as
    // for Wert::ganzzahl in kopfWerte_data, holding the box count 3. From the page file's offset 6
    // on both are equal byte for byte, so a record is two bytes longer.
    void seitensatzHatGetaggteBoxzahl()
    {
        const Seite s = beispielSeite(3);
        const QByteArray satz = seitensatzSchreiben(s);
        QCOMPARE(satz.left(8), hex("6A190100 0200 0300"));
        QCOMPARE(satz.mid(8), seiteSchreiben(s).mid(6));
    }

    void kundenfaxAnKonto4711()
    {
        Dokument d;
        d.kopf = faxKopf();
        d.seiten = {beispielSeite(1, QStringLiteral("Deckblatt")), beispielSeite(2)};
        const QByteArray b = dokumentSchreiben(d).wert();
        // Page count 0200 and kind 0000 follow the id; each value then starts with its tag: 0B00
        // plus FFFF for the true flag, 0800 plus a byte length for text.
        QByteArray kopf = hex("6A190100 0200 0000 0B00FFFF 0800 0400 34373131");
        // The 16-character name has the length 16 because its ü is the single byte FC.
        kopf += hex("0800 1000") + QByteArray("Baustoffe M\xFCller");
        kopf += hex("0800 0900") + QByteArray("0711 4711");
        kopf += hex("0000 0000 0000 0000 0000"); // salutation, street, postcode, town, e-mail
        kopf += hex("0800 0700") + QByteArray("Angebot");
        QCOMPARE(b.left(kopf.size()), kopf);
        // Pages follow the header directly as records, in order, with nothing between them.
        QCOMPARE(b.mid(kopf.size()), seitensatzSchreiben(d.seiten.at(0)) + seitensatzSchreiben(d.seiten.at(1)));
        const DokumentErgebnis e = dokumentLesen(b);
        QVERIFY2(e.ok(), qPrintable(e.beschreibung));
        QCOMPARE(e.seitenFehler, Fehler::Keiner);
        QCOMPARE(e.dokument, d);
    }

    // Each row gives a value, the exact bytes written for it as the subject, and what alsText
    // reads back. An empty text keeps its tag and a zero length, unlike the empty value 0000, yet
    // both read as an empty string.
    void kopfWerte_data()
    {
        QTest::addColumn<Wert>("wert");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("leer") << Wert::leer() << hex("0000") << QString();
        QTest::newRow("leerer Betreff") << Wert::zeichenkette({}) << hex("0800 0000") << QString();
        QTest::newRow("wahr") << Wert::wahrheitswert(true) << hex("0B00 FFFF") << QStringLiteral("Wahr");
        QTest::newRow("falsch") << Wert::wahrheitswert(false) << hex("0B00 0000") << QStringLiteral("Falsch");
        QTest::newRow("ganzzahl") << Wert::ganzzahl(-2) << hex("0200 FEFF") << QStringLiteral("-2");
        // The length counts windows-1252 bytes: 12 characters, 0C00 = 12, each character one byte.
        QTest::newRow("windows-1252") << Wert::zeichenkette(QStringLiteral("Straße – 5 €"))
                                      << hex("0800 0C00")
                + QByteArray("Stra\xDF"
                             "e \x96 5 \x80")
                                      << QStringLiteral("Straße – 5 €");
        // A character outside the code page is written as "?", so the original does not come back.
        QTest::newRow("fremdes zeichen") << Wert::zeichenkette(QStringLiteral("Ωmega")) << hex("0800 0500") + "?mega"
                                         << QStringLiteral("?mega");
    }
    // The offset 26 is 4 bytes of id, 2 of page count, 2 of kind, then nine empty 2-byte values
    // before the subject, the tenth value. A default Dokument has no pages, so the comparison
    // covers the rest of the file.
    void kopfWerte()
    {
        QFETCH(Wert, wert);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        Dokument d;
        d.kopf.betreff = wert;
        const QByteArray b = dokumentSchreiben(d).wert();
        // id, N, kind and nine empty values come first
        QCOMPARE(b.mid(8 + 9 * 2), bytes);
        const DokumentErgebnis e = dokumentLesen(b);
        QVERIFY2(e.ok(), qPrintable(e.beschreibung));
        QCOMPARE(e.dokument.kopf.betreff.alsText(), text);
    }

    // A text's length is an unsigned 16-bit count: up to 65535 bytes are
    // written and read back whole; a longer text is refused, not cut.
    void langeTexte_data()
    {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<QByteArray>("laengenfeld"); // empty: refused
        QTest::newRow("32767") << 32767 << hex("FF7F");
        // 32768 would be negative in a signed 16-bit field; here it is written and read back.
        QTest::newRow("32768") << 32768 << hex("0080");
        QTest::newRow("65535") << 65535 << hex("FFFF");
        QTest::newRow("65536") << 65536 << QByteArray();
        QTest::newRow("100000") << 100000 << QByteArray();
    }
    // The subject is laenge - 1 'x' and a final 'ü', so it takes exactly laenge bytes and ends
    // with the non-ASCII byte FC; finding FC where expected shows a long text is neither cut nor
    // shifted.
    void langeTexte()
    {
        QFETCH(int, laenge);
        QFETCH(QByteArray, laengenfeld);
        Dokument d;
        d.kopf = faxKopf();
        d.kopf.seitenzahl = 1;
        d.kopf.betreff = Wert::zeichenkette(QString(laenge - 1, QLatin1Char('x')) + QStringLiteral("ü"));
        d.seiten = {beispielSeite(1)};
        const auto geschrieben = dokumentSchreiben(d);
        if (laengenfeld.isEmpty()) {
            QVERIFY(!geschrieben.ok());
            // The message carries the character count itself.
            QCOMPARE(geschrieben.fehler().Beschreibung(),
                     QStringLiteral("Das Feld \"Betreff\" ist mit %1 Zeichen zu lang für die Dokumentdatei "
                                    "(höchstens 65535).")
                         .arg(laenge));
            return;
        }
        QVERIFY2(geschrieben.ok(), qPrintable(geschrieben.ok() ? QString() : geschrieben.fehler().Beschreibung()));
        const QByteArray b = geschrieben.wert();
        // Tag, length field and leading "xxx" pin down the subject, the only value starting with
        // x.
        const qsizetype betreff = b.indexOf(hex("0800") + laengenfeld + "xxx");
        QVERIFY(betreff > 0);
        // 4 skips the tag and length field; for 32767 the FC sits at betreff + 32770.
        QCOMPARE(b.mid(betreff + 4 + laenge - 1, 1), QByteArray("\xFC"));
        const DokumentErgebnis e = dokumentLesen(b);
        QVERIFY2(e.ok(), qPrintable(e.beschreibung));
        QCOMPARE(e.dokument, d);
    }

    // Every prefix of a whole document is either refused or, from the first
    // complete record on, read as far as it is whole; nothing crashes.
    void abgeschnitteneDokumente()
    {
        Dokument d;
        d.kopf = faxKopf();
        d.seiten = {beispielSeite(1), beispielSeite(2)};
        const QByteArray b = dokumentSchreiben(d).wert();
        // Every proper prefix fails, the empty one and the one lacking only the last byte
        // included: fewer than 4 bytes count as a wrong id, longer ones as damaged, and no pages
        // are returned even when whole records precede the cut.
        for (qsizetype n = 0; n < b.size(); ++n) {
            const DokumentErgebnis e = dokumentLesen(QByteArrayView(b).first(n));
            QVERIFY2(!e.ok(), qPrintable(QString::number(n)));
            QCOMPARE(e.fehler, n < 4 ? Fehler::FalscheId : Fehler::Beschaedigt);
            QVERIFY(e.dokument.seiten.isEmpty());
        }
        // Page files must only fail on every proper prefix, whatever the error kind.
        const QByteArray s = seiteSchreiben(beispielSeite(2));
        for (qsizetype n = 0; n < s.size(); ++n)
            QVERIFY(!seiteLesen(QByteArrayView(s).first(n)).ok());
    }

    void beschaedigteDateien_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<bool>("seitendatei");
        QTest::addColumn<Fehler>("fehler");
        const QByteArray seite = seiteSchreiben(beispielSeite(1));
        const QByteArray dok = dokumentSchreiben({faxKopf(), {beispielSeite(1), beispielSeite(1)}}).wert();
        // b is taken by value, so each row changes its own copy and seite and dok stay intact for
        // later rows; the replaced span has the new bytes' length, so the size stays the same.
        auto geaendert = [](QByteArray b, qsizetype pos, const QByteArray &neu) {
            return b.replace(pos, neu.size(), neu);
        };

        QTest::newRow("leer") << QByteArray() << true << Fehler::FalscheId;
        QTest::newRow("falsche id") << geaendert(seite, 0, hex("6B190100")) << true << Fehler::FalscheId;
        QTest::newRow("rtf statt ntf") << QByteArray("{\\rtf1 hallo}") << true << Fehler::FalscheId;
        QTest::newRow("keine box") << geaendert(seite, 4, hex("0000")) << true << Fehler::Beschaedigt;
        QTest::newRow("negative boxzahl") << geaendert(seite, 4, hex("FFFF")) << true << Fehler::Beschaedigt;
        QTest::newRow("32767 boxen") << geaendert(seite, 4, hex("FF7F")) << true << Fehler::Beschaedigt;
        QTest::newRow("zwei boxen angegeben") << geaendert(seite, 4, hex("0200")) << true << Fehler::Beschaedigt;
        // Offset 40 lies past the 22 fixed bytes of a one-box page, inside the blobs.
        QTest::newRow("blob verfaelscht") << geaendert(seite, 40, "X") << true << Fehler::Beschaedigt;
        QTest::newRow("dokument falsche id") << geaendert(dok, 0, hex("00000000")) << false << Fehler::FalscheId;
        // In dok, offset 4 is the page count, 6 the kind, 8 the first value's tag and 14 the
        // account text's length field, as laid out in kundenfaxAnKonto4711.
        QTest::newRow("seitenzahl negativ") << geaendert(dok, 4, hex("FFFF")) << false << Fehler::Beschaedigt;
        QTest::newRow("art 7") << geaendert(dok, 6, hex("0700")) << false << Fehler::Beschaedigt;
        QTest::newRow("unbekannte feldart") << geaendert(dok, 8, hex("0500")) << false << Fehler::Beschaedigt;
        QTest::newRow("text laenger als datei") << geaendert(dok, 14, hex("FF7F")) << false << Fehler::Beschaedigt;
        QTest::newRow("65535 byte text, datei kuerzer")
            << geaendert(dok, 14, hex("FFFF")) << false << Fehler::Beschaedigt;
        // Three pages claimed with only two records present is damage, unlike a third record with
        // a wrong id in falscheIdImDrittenSatz.
        QTest::newRow("mehr seiten als da") << geaendert(dok, 4, hex("0300")) << false << Fehler::Beschaedigt;
        QTest::newRow("seitenzahl riesig") << geaendert(dok, 4, hex("FF7F")) << false << Fehler::Beschaedigt;
    }
    // Page results report their error kind through fehlerArt, document results through the fehler
    // field; either way a failure needs a non-empty description.
    void beschaedigteDateien()
    {
        QFETCH(QByteArray, daten);
        QFETCH(bool, seitendatei);
        QFETCH(Fehler, fehler);
        if (seitendatei) {
            // A failure holds no page at all, so none of its boxes either.
            const SeitenErgebnis e = seiteLesen(daten);
            QCOMPARE(fehlerArt(e), fehler);
            QVERIFY(!e.ok());
            QVERIFY(!e.fehler().Beschreibung().isEmpty());
        } else {
            const DokumentErgebnis e = dokumentLesen(daten);
            QCOMPARE(e.fehler, fehler);
            QVERIFY(!e.beschreibung.isEmpty());
            QVERIFY(e.dokument.seiten.isEmpty());
        }
    }

    // A record that does not begin with the id ends the pages; those before
    // it are read and the header is whole.
    void falscheIdImDrittenSatz()
    {
        const Dokument d{faxKopf(), {beispielSeite(1), beispielSeite(2), beispielSeite(1)}};
        QByteArray b = dokumentSchreiben({d.kopf, {d.seiten.at(0), d.seiten.at(1)}}).wert();
        const qsizetype dritter = b.size();
        b += seitensatzSchreiben(d.seiten.at(2));
        // The third record's first byte goes from 6A, the id's first byte, to 6B.
        b[dritter] = 0x6B;
        Dokument mitDrei = d;
        mitDrei.kopf.seitenzahl = 3;
        // A header-only document gives just the header bytes, as long as the two-page one since
        // only the page count differs, so the replace overwrites the header and leaves the records
        // in place.
        const QByteArray kopfMitDrei = dokumentSchreiben({mitDrei.kopf, {}}).wert();
        b.replace(0, kopfMitDrei.size(), kopfMitDrei);
        const DokumentErgebnis e = dokumentLesen(b);
        // The overall result is ok and keeps the count 3 although only two pages come back; the
        // stop shows only in seitenFehler.
        QVERIFY(e.ok());
        QCOMPARE(e.seitenFehler, Fehler::FalscheId);
        QCOMPARE(e.dokument.kopf.seitenzahl, 3);
        QCOMPARE(e.dokument.seiten.size(), 2);
        QCOMPARE(e.dokument.seiten.at(1), d.seiten.at(1));
    }
};

VELMARISK_TEST_MAIN(TstNtf)
#include "tst_ntf.moc"
