// Saving and loading image-document pages and document files on real
// rich-text controls and real files.

#include "NtfBeispiele.h"
#include "TestBildfenster.h"
#include "TestMain.h"

#include "ScriptedDialogs.h"
#include "documents/Bilddokument.h"
#include "runtime/Pfade.h"
#include "session/Protokoll.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using runtime::TwipsRect;

namespace {

// Gives an empty array both for a missing file and for an empty one.
QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString &pfad, const QByteArray &b)
{
    // WriteOnly truncates, so any earlier content is replaced; a failed open fails the running
    // test.
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Returns the log rows added since the log held vorher rows, oldest first, with cells joined by
// '|'. Row 0 of the log is the newest, so vorher 5 with 8 rows now yields rows 2, 1, 0. An empty
// parameter leaves a trailing '|'.
QStringList protokollSeit(int vorher)
{
    QStringList l;
    auto &p = globalVelmarisk::Programmverlauf();
    for (int i = p.Anzahl() - vorher - 1; i >= 0; --i)
        l << p.Zeile(i).join(QLatin1Char('|'));
    return l;
}

// Spaces only group the bytes for reading and are removed before the hex is turned into bytes.
QByteArray hex(const char *h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

} // namespace

// Each test builds fresh TestBildfenster windows. Pages go to the files Seitendatei names, and
// documents go under temp.
class TstBilddokument : public QObject
{
    Q_OBJECT
    QTemporaryDir temp;

private slots:
    // QTemporaryFile follows TMPDIR through QDir::tempPath, so the run's temporary files land in
    // this object's own directory.
    void initTestCase() { qputenv("TMPDIR", temp.path().toUtf8()); }
    void init()
    {
        // Several tests check that a page file does not exist, so each test starts without any.
        FILE_::SeitendateienLoeschen();
        globalVelmarisk::Programmverlauf();
    }

    // Three boxes come back at their places with their texts; a fourth box
    // that existed before the load is removed.
    void seiteSpeichernUndLaden()
    {
        TestBildfenster f;
        f.boxSetzen(false, 1, {960, 120, 3615, 375}, QStringLiteral("Erste"));
        f.boxSetzen(false, 2, {100, 2000, 2000, 500}, QStringLiteral("Zweite Größe"));
        f.boxSetzen(false, 3, {5000, 9000, 1500, 300}, QStringLiteral("Dritte"));
        f.Hintergrund(false).setText(QStringLiteral("Hintergrund"));
        const QString pfad = FILE_::Seitendatei(3);
        const int vorher = globalVelmarisk::Programmverlauf().Anzahl();
        QVERIFY(FILE_::SaveEditDoc(f, pfad));
        // Each page save writes these six log rows in this order; the first one has an empty
        // parameter.
        QCOMPARE(protokollSeit(vorher),
                 (QStringList{"file.SaveEditDoc|NTF Speichern|", "file.SaveEditDoc|NTF Speichern|" + pfad,
                              "file.SaveEditDoc|NTF Speichern|Header", "file.SaveEditDoc|NTF Speichern Editfelder|3",
                              "file.SaveEditDoc|NTF Speichern Editfelder|Inhalt",
                              "file.SaveEditDoc|NTF Speichern|Hintergrund"}));
        // The file is checked against its bytes, not only by loading it back.
        const QByteArray b = lesen(pfad);
        QCOMPARE(b.left(6), hex("6A190100 0300"));
        QCOMPARE(b.mid(22, 16), hex("0000C842 0000FA44 0000FA44 0000FA43")); // 100, 2000, 2000, 500

        TestBildfenster g;
        // Box 4 forces boxes 2 to 4 into the window, so the load must remove one box and overwrite
        // box 1's text.
        g.boxSetzen(false, 4, {1, 1, 1, 1}, QStringLiteral("weg"));
        g.Box(false, 1)->setText(QStringLiteral("alt"));
        QVERIFY(FILE_::LoadEditDoc(g, pfad));
        QCOMPARE(g.BoxAnzahl(false), 3);
        QCOMPARE(g.Box(false, 2)->Rechteck(), (TwipsRect{100, 2000, 2000, 500}));
        QCOMPARE(g.Box(false, 3)->Rechteck(), (TwipsRect{5000, 9000, 1500, 300}));
        QCOMPARE(g.Box(false, 1)->Text(), QStringLiteral("Erste"));
        QCOMPARE(g.Box(false, 2)->Text(), QStringLiteral("Zweite Größe"));
        QCOMPARE(g.Hintergrund(false).Text(), QStringLiteral("Hintergrund"));
        // The third box stays visible after the load.
        QVERIFY(!g.Box(false, 3)->isHidden());
        QVERIFY(g.einstellungen.isEmpty()); // page 3 is no cover page
    }

    // A page whose box holds what another writer put there: the program
    // saves it so that it loads again with the same text.
    void geladeneSeiteLaedtNachDemSpeichernWieder()
    {
        ntf::Seite fremd = beispielSeite(1);
        // Box text in the form another writer stores it. It holds a footer group and hidden text
        // (\v), and the load drops both, which leaves "Kopf", a line break and "X Z".
        fremd.boxTexte[0] = "{\\rtf1 Kopf\\par X{\\footer \\sb12000 Fuss\\v yy} Z\\v w}";
        const QString pfad = FILE_::Seitendatei(1);
        schreiben(pfad, ntf::seiteSchreiben(fremd));
        TestBildfenster f;
        QVERIFY(FILE_::LoadEditDoc(f, pfad));
        QCOMPARE(f.Box(false, 1)->Text(), QStringLiteral("Kopf\r\nX Z"));
        // Saving must give a blob that loads back to the same text.
        QVERIFY(FILE_::SaveEditDoc(f, pfad));

        ScriptedDialogs dialoge; // no box may come
        TestBildfenster g;
        QVERIFY(FILE_::LoadEditDoc(g, pfad));
        QCOMPARE(g.Box(false, 1)->Text(), QStringLiteral("Kopf\r\nX Z"));
        // This background comes from beispielSeite's default word.
        QCOMPARE(g.Hintergrund(false).Text(), QStringLiteral("Hintergrund Box"));
    }

    void deckblattEinrichtung_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<QStringList>("einstellungen");
        // Only page 0, the cover page, sets the control up: no image, header and footer on, the
        // shown side.
        QTest::newRow("Deckblatt") << 0 << QStringList{"0 1 RTXT"};
        QTest::newRow("Seite 10") << 10 << QStringList{};
        QTest::newRow("Seite 20") << 20 << QStringList{};
    }
    void deckblattEinrichtung()
    {
        QFETCH(int, seite);
        QFETCH(QStringList, einstellungen);
        TestBildfenster f;
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(seite)));
        QVERIFY(FILE_::LoadEditDoc(f, FILE_::Seitendatei(seite)));
        QCOMPARE(f.einstellungen, einstellungen);
    }

    // A wrong, cut or damaged page file is refused before any control changes.
    void falscheSeitendateien_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QString>("meldung");
        // A well-formed page with two boxes, which each row alters.
        const QByteArray gut = ntf::seiteSchreiben(beispielSeite(2));
        // Replacing the first four bytes triggers the file-type check.
        QTest::newRow("falsche id") << hex("01020304") + gut.mid(4) << "Falscher Filetyp: ";
        QTest::newRow("leer") << QByteArray() << "Falscher Filetyp: ";
        // Being three bytes short ends the data inside the page.
        QTest::newRow("abgeschnitten") << gut.left(gut.size() - 3) << "Die Datei ist beschädigt";
        // Bytes 4 and 5 are replaced by a box count the row calls too big for the data.
        QTest::newRow("boxzahl zu groß") << gut.left(4) + hex("0010") + gut.mid(6) << "Die Datei ist beschädigt";
    }
    void falscheSeitendateien()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QString, meldung);
        const QString pfad = FILE_::Seitendatei(1);
        schreiben(pfad, daten);
        TestBildfenster f;
        // This window state must survive a refused file.
        f.boxSetzen(false, 2, {10, 20, 30, 40}, QStringLiteral("bleibt"));
        f.Hintergrund(false).setText(QStringLiteral("bleibt auch"));
        ScriptedDialogs dialoge;
        // Only the wrong-type message ends in the path. For a damaged file the expected text is
        // the message alone, and the path is checked in the shown text afterwards.
        dialoge.expectBox(meldung + (meldung.startsWith("Falscher") ? pfad : QString()));
        QVERIFY(!FILE_::LoadEditDoc(f, pfad));
        QVERIFY(dialoge.shown().constFirst().text.contains(pfad));
        QCOMPARE(f.BoxAnzahl(false), 2);
        QCOMPARE(f.Box(false, 2)->Text(), QStringLiteral("bleibt"));
        QCOMPARE(f.Hintergrund(false).Text(), QStringLiteral("bleibt auch"));
    }

    void fehlendeSeitendatei()
    {
        TestBildfenster f;
        ScriptedDialogs dialoge;
        // init removed every page file, so page 7 does not exist.
        const QString pfad = FILE_::Seitendatei(7);
        dialoge.expectBox("File kann nicht geöffnet werden: " + pfad);
        QVERIFY(!FILE_::LoadEditDoc(f, pfad));
        dialoge.expectBox("File kann nicht geöffnet werden: " + pfad);
        // LoadDummy takes the page number as text and fails on the same file.
        QVERIFY(!FILE_::LoadDummy(f, QStringLiteral("7")));
        const QString verzeichnis = temp.filePath(QStringLiteral("gibtsnicht/x"));
        // Saving into a missing directory gives its own message, which has a space before the
        // colon.
        dialoge.expectBox("File kann nicht geöffnet werden : " + verzeichnis);
        QVERIFY(!FILE_::SaveEditDoc(f, verzeichnis));
    }

    void dummyPaar()
    {
        TestBildfenster f;
        // Fills only the dummy side.
        f.boxSetzen(true, 2, {300, 400, 500, 600}, QStringLiteral("Dummybox"));
        f.Hintergrund(true).setText(QStringLiteral("Dummy"));
        QVERIFY(FILE_::SaveDummy(f, FILE_::Seitendatei(2)));
        TestBildfenster g;
        QVERIFY(FILE_::LoadDummy(g, QStringLiteral("2")));
        QCOMPARE(g.BoxAnzahl(true), 2);
        QCOMPARE(g.Box(true, 2)->Text(), QStringLiteral("Dummybox"));
        QCOMPARE(g.Hintergrund(true).Text(), QStringLiteral("Dummy"));
        QCOMPARE(g.BoxAnzahl(false), 1); // the shown page is untouched
    }

    // The fax of two pages to customer 4711: header bytes, records from the
    // page files, and back into an equal window and equal page files.
    void kundenfaxAnKonto4711()
    {
        TestBildfenster f;
        // Kind 0 fills the fax fields: name, fax number and the contact box.
        f.ArtAnwenden(0);
        f.konto.setText(QStringLiteral("4711"));
        f.Adresse(FILE_::Adressfeld::Name, 0)->setText(QStringLiteral("Baustoffe Müller"));
        f.Adresse(FILE_::Adressfeld::Faxnummer, 0)->setText(QStringLiteral("0711 4711"));
        f.kontakt[0]->setEditText(QStringLiteral("Herrn Kies"));
        f.betreff.setText(QStringLiteral("Angebot"));
        f.Hintergrund(false).setText(QStringLiteral("Deckblatt"));
        // Page 0 is saved with one box, and page 1 after box 2 is added.
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(0)));
        f.boxSetzen(false, 2, {100, 2000, 2000, 500}, QStringLiteral("Bitte prüfen"));
        f.Hintergrund(false).setText(QStringLiteral("Anlage"));
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(1)));
        const QByteArray seite0 = lesen(FILE_::Seitendatei(0));
        const QByteArray seite1 = lesen(FILE_::Seitendatei(1));

        const QString dok = temp.filePath(QStringLiteral("ABC.ntf"));
        // An older document at the target path must be replaced.
        schreiben(dok, "alter Inhalt");
        const int vorher = globalVelmarisk::Programmverlauf().Anzahl();
        QVERIFY(FILE_::SaveEditDocDB(f, dok, 2));
        const QString db = QStringLiteral("file.SaveEditDocDB|NTF DB Varinate Sichern");
        // For each page, the writer reopens its page file on the dummy side, then writes a header,
        // the boxes and the background.
        QCOMPARE(protokollSeit(vorher),
                 (QStringList{db + "|" + dok, db + "|Header", db + " Seite|1",
                              "file.LoadDummy|Dokument Dummy öffnen|" + FILE_::Seitendatei(0), db + " |Header",
                              db + " Editboxen|1", db + "|Hintergrund", db + " Seite|2",
                              "file.LoadDummy|Dokument Dummy öffnen|" + FILE_::Seitendatei(1), db + " |Header",
                              db + " Editboxen|2", db + "|Hintergrund"}));
        const QByteArray b = lesen(dok);
        // Text fields appear as raw bytes, with ü as the single byte \xFC.
        QByteArray kopf = hex("6A190100 0200 0000 0B00FFFF 0800 0400 34373131 0800 1000") + "Baustoffe M\xFCller"
            + hex("0800 0900") + "0711 4711" + hex("0000 0000 0000 0000 0000 0800 0700") + "Angebot";
        QCOMPARE(b.left(kopf.size()), kopf);
        // Each page file follows the header with its first four bytes replaced by the six-byte
        // record mark.
        QCOMPARE(b.mid(kopf.size()), hex("6A190100 0200") + seite0.mid(4) + hex("6A190100 0200") + seite1.mid(4));
        // No temporary or backup file is left beside the document.
        QCOMPARE(QDir(temp.path()).entryList({"ABC.ntf*"}, QDir::Files), QStringList{"ABC.ntf"});

        TestBildfenster g;
        // This state differs from the document, so the test can see what the load resets and what
        // it keeps.
        g.kreis[1]->setChecked(true);
        g.Adresse(FILE_::Adressfeld::Name, 1)->setText(QStringLiteral("Briefname bleibt"));
        g.kontakt[0]->setEditText(QStringLiteral("alt"));
        // The load must write the page files itself.
        FILE_::SeitendateienLoeschen();
        QCOMPARE(FILE_::LoeadEditDockDB(g, dok), qint16(2));
        // Loading sets the global Versandart back from the constructor's kind 1 to the fax kind 0.
        QCOMPARE(globalVelmarisk::Werte().Versandart, 0);
        QVERIFY(g.art[0]->isChecked());
        QVERIFY(g.kreis[0]->isChecked());
        // The constructor's o_Art_Click(1) comes first; the load then applies kind and circle
        // through the same calls a click makes.
        QCOMPARE(g.aufrufe, (QStringList{"o_Art_Click(1)", "o_Art_Click(0)", "o_KontoKreis_Click(0)"}));
        QCOMPARE(g.konto.text(), QStringLiteral("4711"));
        QCOMPARE(g.Adresse(FILE_::Adressfeld::Name, 0)->text(), QStringLiteral("Baustoffe Müller"));
        QCOMPARE(g.Adresse(FILE_::Adressfeld::Faxnummer, 0)->text(), QStringLiteral("0711 4711"));
        // Letter fields are not part of a fax document, so they keep their text.
        QCOMPARE(g.Adresse(FILE_::Adressfeld::Name, 1)->text(), QStringLiteral("Briefname bleibt"));
        // The contact box ends empty, although the saved window had a contact.
        QCOMPARE(g.kontakt[0]->currentText(), QString());
        QCOMPARE(g.betreff.text(), QStringLiteral("Angebot"));
        // Page files come back byte for byte, and none is written for a third page.
        QCOMPARE(lesen(FILE_::Seitendatei(0)), seite0);
        QCOMPARE(lesen(FILE_::Seitendatei(1)), seite1);
        QVERIFY(!QFile::exists(FILE_::Seitendatei(2)));
    }

    void kopfJeArt_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QByteArray>("adresse"); // name .. e-mail
        QTest::newRow("Brief") << 1
                               << hex("0800 0400") + "Name" + hex("0000 0800 0400") + "Kurz" + hex("0800 0600")
                + "Stra\xDF"
                  "e"
                + hex("0800 0300") + "PLZ" + hex("0800 0300") + "Ort" + hex("0000");
        QTest::newRow("Mail") << 2 << hex("0000 0000 0000 0000 0000 0000 0800 0300") + "a@b";
    }
    void kopfJeArt()
    {
        QFETCH(int, art);
        QFETCH(QByteArray, adresse);
        TestBildfenster f;
        f.ArtAnwenden(art);
        f.kreis[1]->setChecked(true);
        using F = FILE_::Adressfeld;
        const std::map<F, QString> werte{{F::Name, "Name"},      {F::Faxnummer, "Fax"}, {F::KurzAnrede, "Kurz"},
                                         {F::Strasse, "Straße"}, {F::PLZ, "PLZ"},       {F::Ort, "Ort"},
                                         {F::EMail, "a@b"}};
        // Only the fields this kind has are filled; Adresse gives null for the others.
        for (const auto &[feld, text] : werte) {
            if (QLineEdit *e = f.Adresse(feld, art))
                e->setText(text);
        }
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(0)));
        const QString dok = temp.filePath(QStringLiteral("art.ntf"));
        QVERIFY(FILE_::SaveEditDocDB(f, dok, 1));
        const QByteArray b = lesen(dok);
        const QByteArray erwartet =
            hex("6A190100 0100") + char(art) + '\0' + hex("0B00 0000 0800 0000") + adresse + hex("0800 0000");
        QCOMPARE(b.left(erwartet.size()), erwartet);
        QCOMPARE(b.mid(erwartet.size(), 4), hex("6A190100")); // exactly one record follows

        TestBildfenster g;
        // The combo and fax name are set before loading to show what the load leaves alone.
        g.kontakt[1]->setEditText(QStringLiteral("Kontakt"));
        g.Adresse(F::Name, 0)->setText(QStringLiteral("Faxname"));
        QCOMPARE(FILE_::LoeadEditDockDB(g, dok), qint16(1));
        QVERIFY(g.kreis[1]->isChecked());
        QCOMPARE(g.aufrufe.last(), QStringLiteral("o_KontoKreis_Click(1)"));
        for (const auto &[feld, text] : werte) {
            if (QLineEdit *e = g.Adresse(feld, art))
                QCOMPARE(e->text(), text);
        }
        QCOMPARE(g.Adresse(F::Name, 0)->text(), QStringLiteral("Faxname"));
        // A letter has contact box kontakt[1], which the load empties. Mail has none, since
        // cmb_AdzuHanden(2) is null, so kontakt[1] keeps its text.
        QCOMPARE(g.kontakt[1]->currentText(), art == 1 ? QString() : QStringLiteral("Kontakt"));
    }

    void dokumentLesenFehler()
    {
        TestBildfenster f;
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(0)));
        // An empty path returns 0 pages.
        QCOMPARE(FILE_::LoeadEditDockDB(f, QString()), qint16(0));
        QVERIFY(QFile::exists(FILE_::Seitendatei(0))); // the empty path deletes nothing

        const QString keins = temp.filePath(QStringLiteral("kein.ntf"));
        schreiben(keins, "{\\rtf1 kein Dokument}");
        ScriptedDialogs dialoge;
        dialoge.expectBox("Falscher Filetyp: " + keins);
        f.konto.setText(QStringLiteral("bleibt"));
        // A wrong file type still removes page file 0, but leaves the window's fields alone.
        QCOMPARE(FILE_::LoeadEditDockDB(f, keins), qint16(0));
        QVERIFY(!QFile::exists(FILE_::Seitendatei(0)));
        QCOMPARE(f.konto.text(), QStringLiteral("bleibt"));

        // cut inside the second record: nothing applied, no page file
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(0)));
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(1)));
        const QString dok = temp.filePath(QStringLiteral("kurz.ntf"));
        f.konto.setText(QStringLiteral("4711"));
        QVERIFY(FILE_::SaveEditDocDB(f, dok, 2));
        const QByteArray b = lesen(dok);
        // Cutting ten bytes ends the file inside the second of the two records.
        schreiben(dok, b.left(b.size() - 10));
        f.konto.setText(QStringLiteral("bleibt"));
        dialoge.expectBox("Die Datei ist beschädigt und wird nicht geladen: " + dok);
        // Although the first record is whole, neither a page file nor a field is written.
        QCOMPARE(FILE_::LoeadEditDockDB(f, dok), qint16(0));
        QCOMPARE(f.konto.text(), QStringLiteral("bleibt"));
        QVERIFY(!QFile::exists(FILE_::Seitendatei(0)));

        dialoge.expectBox("File kann nicht geöffnet werden: " + keins + "x");
        // A missing document gives the open message and 0.
        QCOMPARE(FILE_::LoeadEditDockDB(f, keins + "x"), qint16(0));
    }

    // A document whose third record is damaged gives page files 0 and 1,
    // the message, and the header's page count.
    void dritterSatzBeschaedigt()
    {
        TestBildfenster f;
        for (int i = 0; i < 3; ++i) {
            f.Hintergrund(false).setText(QStringLiteral("Seite %1").arg(i));
            QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(i)));
        }
        const QString dok = temp.filePath(QStringLiteral("drei.ntf"));
        QVERIFY(FILE_::SaveEditDocDB(f, dok, 3));
        QByteArray b = lesen(dok);
        // The last occurrence of this pattern is taken as the third record's start; overwriting
        // its first byte breaks its mark.
        const qsizetype dritter = b.lastIndexOf(hex("6A190100 0200 0100"));
        b[dritter] = 'X';
        schreiben(dok, b);
        ScriptedDialogs dialoge;
        dialoge.expectBox("Falscher Filetyp: " + dok);
        // The header's page count is still returned, and the pages before the damage are written.
        QCOMPARE(FILE_::LoeadEditDockDB(f, dok), qint16(3));
        QVERIFY(QFile::exists(FILE_::Seitendatei(0)));
        QVERIFY(QFile::exists(FILE_::Seitendatei(1)));
        QVERIFY(!QFile::exists(FILE_::Seitendatei(2)));
    }

    // A subject longer than 32767 bytes goes into the document whole; one
    // longer than the format holds writes no document and says so.
    void langerBetreff()
    {
        TestBildfenster f;
        // QLineEdit limits text to 32767 characters by default, so the limit is raised first.
        f.betreff.setMaxLength(100000);
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(0)));
        const QString dok = temp.filePath(QStringLiteral("lang.ntf"));
        // This makes 40004 characters, past 32767.
        const QString lang = QString(40000, QLatin1Char('b')) + QStringLiteral("ende");
        f.betreff.setText(lang);
        QVERIFY(FILE_::SaveEditDocDB(f, dok, 1));
        TestBildfenster g;
        QCOMPARE(FILE_::LoeadEditDockDB(g, dok), qint16(1));
        QCOMPARE(g.betreff.text(), lang);

        // 65536 characters is more than the format holds.
        f.betreff.setText(QString(65536, QLatin1Char('b')));
        ScriptedDialogs dialoge;
        dialoge.expectBox("Die Dokumentdatei kann nicht geschrieben werden: " + dok
                          + "\nDas Feld \"Betreff\" ist mit 65536 Zeichen zu lang");
        QVERIFY(!FILE_::SaveEditDocDB(f, dok, 1));
        // The document saved just before is gone as well, so a failed write leaves no old
        // document.
        QVERIFY(!QFile::exists(dok));
    }

    // A missing page file writes no document, and no old one stays behind.
    void dokumentSchreibenOhneSeitendatei()
    {
        TestBildfenster f;
        // Only page file 0 exists, but a two-page document needs page 1 as well.
        QVERIFY(FILE_::SaveEditDoc(f, FILE_::Seitendatei(0)));
        const QString dok = temp.filePath(QStringLiteral("halb.ntf"));
        schreiben(dok, "alt");
        ScriptedDialogs dialoge;
        dialoge.expectBox("File kann nicht geöffnet werden: " + FILE_::Seitendatei(1));
        QVERIFY(!FILE_::SaveEditDocDB(f, dok, 2));
        QVERIFY(!QFile::exists(dok));
        // No partial or temporary file with the document's name remains.
        QCOMPARE(QDir(temp.path()).entryList({"halb.ntf*"}, QDir::Files), QStringList{});
        // An empty path fails with no message box expected.
        QVERIFY(!FILE_::SaveEditDocDB(f, QString(), 1));
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output is included below.
VELMARISK_TEST_MAIN(TstBilddokument)
#include "tst_bilddokument.moc"
