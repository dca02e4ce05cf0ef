// The document file: header fields and every page file.

#include "documents/Bilddokument.h"
#include "documents/Bilddokumenthilfen.h"
#include "documents/Bildfenster.h"

#include "forms/MessageBox.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSaveFile>

#include <array>

namespace FILE_ {

using globalVelmarisk::Protokoll;
using namespace intern;

namespace {

// Index i here pairs with index i of adresswerte, so both lists keep the same seven fields in the
// same order.
constexpr Adressfeld KopfFelder[] = {Adressfeld::Name,    Adressfeld::Faxnummer, Adressfeld::KurzAnrede,
                                     Adressfeld::Strasse, Adressfeld::PLZ,       Adressfeld::Ort,
                                     Adressfeld::EMail};

// Pointers into k, valid only while k lives.
std::array<ntf::Wert *, 7> adresswerte(ntf::Kopf &k)
{
    return {&k.name, &k.faxnummer, &k.kurzAnrede, &k.strasse, &k.plz, &k.ort, &k.email};
}

ntf::Kopf kopfAusFenster(Bildfenster &f, qint16 seitenzahl)
{
    ntf::Kopf k;
    // The kind comes from the program's values, not from the window; fields the window has no
    // control for under this kind keep what a fresh ntf::Kopf holds.
    const int art = globalVelmarisk::Werte().Versandart;
    k.seitenzahl = seitenzahl;
    k.art = qint16(art);
    // Customer only when the first radio button exists and is checked.
    k.kunde = ntf::Wert::wahrheitswert(f.o_KontoKreis(0) && f.o_KontoKreis(0)->isChecked());
    k.kontonummer = ntf::Wert::zeichenkette(f.txt_KKRNr()->text());
    const auto werte = adresswerte(k);
    for (size_t i = 0; i < werte.size(); ++i) {
        if (const QLineEdit *feld = f.Adresse(KopfFelder[i], art))
            *werte[i] = ntf::Wert::zeichenkette(feld->text());
    }
    k.betreff = ntf::Wert::zeichenkette(f.txt_Betreff()->text());
    return k;
}

// A line edit cuts its text at its maximum length (32767 by default); a
// file's texts may be longer.
void ganzSetzen(QLineEdit *feld, const QString &text)
{
    // Raises the limit only when needed: a 40000-character text sets maxLength to 40000 instead of
    // being cut at 32767.
    if (feld->maxLength() < text.size())
        feld->setMaxLength(int(text.size()));
    feld->setText(text);
}

void kopfAnwenden(Bildfenster &f, const ntf::Kopf &k)
{
    // The file's kind, not the program value that kopfAusFenster reads, selects the controls
    // below.
    f.ArtAnwenden(k.art);
    const bool kunde = k.kunde.alsWahrheitswert();
    // Button 0 for a customer, 1 otherwise; a missing button leaves the choice as it was.
    if (QRadioButton *o = f.o_KontoKreis(kunde ? 0 : 1))
        o->setChecked(true);
    // The handler gets the index that is actually checked, so when a button is missing it follows
    // the window's state, not the file's.
    f.o_KontoKreis_Click(f.o_KontoKreis(0) && f.o_KontoKreis(0)->isChecked() ? 0 : 1);
    ganzSetzen(f.txt_KKRNr(), k.kontonummer.alsText());
    // adresswerte needs a non-const header, so a copy supplies the pointers.
    ntf::Kopf kopie = k;
    const auto werte = adresswerte(kopie);
    for (size_t i = 0; i < werte.size(); ++i) {
        if (QLineEdit *feld = f.Adresse(KopfFelder[i], k.art))
            ganzSetzen(feld, werte[i]->alsText());
    }
    // The file carries no contact, so the combo's text is emptied.
    if (QComboBox *kontakt = f.cmb_AdzuHanden(k.art))
        kontakt->setEditText(QString());
    ganzSetzen(f.txt_Betreff(), k.betreff.alsText());
}

} // namespace

bool SaveEditDocDB(Bildfenster &f, const QString &pfad, qint16 seitenzahl)
{
    // An empty path gives false with no log and no message.
    if (pfad.isEmpty())
        return false;
    const QString tag = QStringLiteral("file.SaveEditDocDB");
    Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern"), pfad);
    // Written beside the file and renamed into place; on any failure no
    // document stays under the name (the old one is gone, as before).
    auto scheitern = [&pfad] {
        // An uncommitted QSaveFile leaves the target untouched; this remove deletes the previous
        // document itself.
        QFile::remove(pfad);
        return false;
    };
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly)) {
        nichtGeoeffnetSchreiben(pfad);
        Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern FehlerÖffnen"), datei.errorString());
        return scheitern();
    }
    Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern"), QStringLiteral("Header"));
    ntf::Dokument dokument;
    dokument.kopf = kopfAusFenster(f, seitenzahl);
    // The header goes first; when it cannot be encoded, the error's description is both logged and
    // shown.
    auto geschrieben = ntf::dokumentSchreiben(dokument);
    if (!geschrieben) {
        const QString zuLang = geschrieben.fehler().Beschreibung();
        Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern Fehler"), zuLang);
        runtime::MsgBox(QStringLiteral("Die Dokumentdatei kann nicht geschrieben werden: ") + pfad
                            + QStringLiteral("\r\n") + zuLang,
                        runtime::vbCritical);
        return scheitern();
    }
    // The whole document is built in memory and written at once, so a bad page stops the save
    // before any byte reaches the file.
    QByteArray daten = std::move(geschrieben).wert();
    // Page i is page file i − 1: a count of 3 copies files 0, 1 and 2, and a count of 0 or less
    // writes the header alone.
    for (int i = 1; i <= seitenzahl; ++i) {
        Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern Seite"), QString::number(i));
        const QString seitenpfad = Seitendatei(i - 1);
        // The page record is copied as bytes; the log shows the page read
        // as if it went through the off-screen pair.
        Protokoll(QStringLiteral("file.LoadDummy"), QStringLiteral("Dokument Dummy öffnen"), seitenpfad);
        QByteArray seitendaten;
        const Lesen gelesen = dateiLesen(seitenpfad, seitendaten);
        // Any result other than NichtGeoeffnet is reported as a file too big.
        if (gelesen != Lesen::Ok) {
            if (gelesen == Lesen::NichtGeoeffnet)
                nichtGeoeffnetLesen(seitenpfad);
            else
                beschaedigt(tag, seitenpfad, QStringLiteral("Die Datei ist zu groß."));
            return scheitern();
        }
        // Each page file is parsed whole; a wrong id gets the wrong-file-type message, any other
        // error the damaged-file one.
        const ntf::SeitenErgebnis e = ntf::seiteLesen(seitendaten);
        if (ntf::fehlerArt(e) == ntf::Fehler::FalscheId) {
            falscherFiletyp(seitenpfad);
            return scheitern();
        }
        if (!e.ok()) {
            beschaedigt(tag, seitenpfad, e.fehler().Beschreibung());
            return scheitern();
        }
        Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern "), QStringLiteral("Header"));
        Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern Editboxen"), QString::number(e.wert().boxen.size()));
        Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern"), QStringLiteral("Hintergrund"));
        // The parsed page is encoded again as its record in the document.
        daten += ntf::seitensatzSchreiben(e.wert());
    }
    // A short write or a failed commit fails; commit puts the file in place only after everything
    // was written.
    if (datei.write(daten) != daten.size() || !datei.commit()) {
        nichtGeoeffnetSchreiben(pfad);
        Protokoll(tag, QStringLiteral("NTF DB Varinate Sichern FehlerÖffnen"), datei.errorString());
        return scheitern();
    }
    return true;
}

qint16 LoeadEditDockDB(Bildfenster &f, const QString &pfad)
{
    if (pfad.isEmpty())
        return 0;
    const QString tag = QStringLiteral("file.LoeadEditDockDB");
    // Page files of the previous document go first, even when this load then fails.
    SeitendateienLoeschen();
    Protokoll(tag, QStringLiteral("NTF DB File öffnen"), pfad);
    QByteArray daten;
    const Lesen gelesen = dateiLesen(pfad, daten);
    if (gelesen == Lesen::NichtGeoeffnet) {
        nichtGeoeffnetLesen(pfad);
        return 0;
    }
    Protokoll(tag, QStringLiteral("NTF DB File öffnen"), QStringLiteral("Header Lesen"));
    if (gelesen == Lesen::ZuGross) {
        beschaedigt(tag, pfad, QStringLiteral("Die Datei ist zu groß."));
        return 0;
    }
    // The whole file is parsed before anything changes, so a wrong or damaged file leaves the
    // window as it was.
    const ntf::DokumentErgebnis e = ntf::dokumentLesen(daten);
    if (e.fehler == ntf::Fehler::FalscheId) {
        falscherFiletyp(pfad);
        return 0;
    }
    if (!e.ok()) {
        beschaedigt(tag, pfad, e.beschreibung);
        return 0;
    }
    kopfAnwenden(f, e.dokument.kopf);
    const QList<ntf::Seite> &seiten = e.dokument.seiten;
    for (int i = 1; i <= seiten.size(); ++i) {
        const ntf::Seite &s = seiten.at(i - 1);
        Protokoll(tag, QStringLiteral("NTF DB File öffnen Seite "), QString::number(i));
        Protokoll(tag, QStringLiteral("NTF DB File öffnen Seite "), QStringLiteral("Header"));
        Protokoll(tag, QStringLiteral("NTF DB File öffnen Seite Edixboxen "), QString::number(s.boxen.size()));
        Protokoll(tag, QStringLiteral("NTF DB File öffnen Seite Edixboxen "), QStringLiteral("Inhalt"));
        Protokoll(tag, QStringLiteral("NTF DB File öffnen Seite"), QStringLiteral("Hintergrund"));
        const QString seitenpfad = Seitendatei(i - 1);
        QFile seite(seitenpfad);
        const QByteArray bytes = ntf::seiteSchreiben(s);
        // A page that cannot be written is reported and its partial file removed, but the load
        // goes on with the next pages.
        if (!seite.open(QIODevice::WriteOnly) || seite.write(bytes) != bytes.size()) {
            nichtGeoeffnetSchreiben(seitenpfad);
            seite.close();
            QFile::remove(seitenpfad);
        }
    }
    // A page with a wrong id does not fail the result: the header and the pages read are already
    // applied and written when the message comes.
    if (e.seitenFehler == ntf::Fehler::FalscheId) {
        Protokoll(tag, QStringLiteral("NTF DB File öffnen Seite "), e.beschreibung);
        falscherFiletyp(pfad);
    }
    // The header's count, which nothing here matches against the number of pages written.
    return e.dokument.kopf.seitenzahl;
}

} // namespace FILE_
