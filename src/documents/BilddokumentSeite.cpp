// Page files: the shown page and the off-screen pair.

#include "documents/Bilddokument.h"
#include "documents/Bilddokumenthilfen.h"
#include "documents/Bildfenster.h"
#include "documents/Drucken.h"

#include "forms/MessageBox.h"
#include "runtime/Pfade.h"
#include "session/Protokoll.h"
#include "textcontrol/TextControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QtEndian>

#include <cmath>

namespace FILE_ {

using globalVelmarisk::Protokoll;
using textcontrol::TextControl;
using namespace intern;

namespace {

// Box positions are read and set with the background scrolled back to its
// top; a load lowers the position by one first.
void zurueckrollen(TextControl &t, bool erstSenken)
{
    if (erstSenken)
        t.setScrollPosY(t.ScrollPosY() - 1);
    ZurueckScrollen(t);
}

// True for the prefix followed by a number equal to 0: "ImageEditDocSeite0" and
// "ImageEditDocSeite00" count, while "ImageEditDocSeite" alone fails toInt and gives false.
bool istDeckblatt(const QString &pfad)
{
    const QString name = QFileInfo(pfad).fileName();
    const QLatin1String praefix(SeitendateiName);
    if (!name.startsWith(praefix))
        return false;
    bool ok = false;
    return name.mid(praefix.size()).toInt(&ok) == 0 && ok;
}

// Writes the fixed fields of a page file (id, count, rectangles) and then
// the blobs of the boxes and of the background, each after the previous one.
bool seiteSchreiben(Bildfenster &f, bool dummy, const QString &pfad, const QString &tag)
{
    // With an empty tag no steps are logged, as for SaveDummy.
    const bool protokoll = !tag.isEmpty();
    auto log = [&](const QString &text, const QString &parameter) {
        if (protokoll)
            Protokoll(tag, text, parameter);
    };
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly)) {
        nichtGeoeffnetSchreiben(pfad);
        return false;
    }
    log(QStringLiteral("NTF Speichern"), QStringLiteral("Header"));
    const int m = f.BoxAnzahl(dummy);
    // Only rectangles go in; with empty texts and background, seiteSchreiben encodes just the
    // fixed fields.
    ntf::Seite kopf;
    for (int i = 1; i <= m; ++i)
        kopf.boxen.append(rechteckVon(*f.Box(dummy, i)));
    const QByteArray felder = ntf::seiteSchreiben(kopf);
    log(QStringLiteral("NTF Speichern Editfelder"), QString::number(m));
    const bool geschrieben = datei.write(felder) == felder.size();
    // Closed before the blobs, since each Save below writes to the file by path at its offset.
    datei.close();
    if (!geschrieben) {
        nichtGeoeffnetSchreiben(pfad);
        return false;
    }
    // Each Save returns the offset after its blob, or a negative value that skips every later
    // write.
    qint64 offset = felder.size();
    log(QStringLiteral("NTF Speichern Editfelder"), QStringLiteral("Inhalt"));
    for (int i = 1; i <= m && offset >= 0; ++i)
        offset = f.Box(dummy, i)->Save(pfad, offset);
    log(QStringLiteral("NTF Speichern"), QStringLiteral("Hintergrund"));
    if (offset >= 0)
        offset = f.Hintergrund(dummy).Save(pfad, offset);
    if (offset < 0) {
        // An untagged write logs its failure under file.SaveDummy.
        Protokoll(tag.isEmpty() ? QStringLiteral("file.SaveDummy") : tag, QStringLiteral("Fehler Speichern"), pfad);
        runtime::MsgBox(QStringLiteral("Die Seite kann nicht in die Datei geschrieben werden: ") + pfad,
                        runtime::vbCritical);
        return false;
    }
    return true;
}

// Reads a page file into a background and its boxes. The whole file is
// checked first; a wrong or damaged file leaves the controls as they are.
bool seiteLaden(Bildfenster &f, bool dummy, const QString &pfad, const QString &tag, bool protokoll)
{
    auto log = [&](const QString &text, const QString &parameter) {
        if (protokoll)
            Protokoll(tag, text, parameter);
    };
    QByteArray daten;
    const Lesen gelesen = dateiLesen(pfad, daten);
    if (gelesen == Lesen::NichtGeoeffnet) {
        nichtGeoeffnetLesen(pfad);
        return false;
    }
    if (gelesen == Lesen::ZuGross) {
        beschaedigt(tag, pfad, QStringLiteral("Die Datei ist zu groß."));
        return false;
    }
    const ntf::SeitenErgebnis e = ntf::seiteLesen(daten);
    qint32 id = 0;
    // The id only feeds the log; a file shorter than 4 bytes logs 0.
    if (daten.size() >= 4)
        id = qFromLittleEndian<qint32>(daten.constData());
    log(QStringLiteral("NTF ID Check"), QString::number(id));
    if (ntf::fehlerArt(e) == ntf::Fehler::FalscheId) {
        falscherFiletyp(pfad);
        return false;
    }
    if (!e.ok()) {
        beschaedigt(tag, pfad, e.fehler().Beschreibung());
        return false;
    }
    const ntf::Seite &seite = e.wert();
    // Boxes are unloaded only after the whole file parsed.
    f.BoxenEntladen(dummy);
    const int m = int(seite.boxen.size());
    log(QStringLiteral("NTF Editfleder"), QString::number(m));
    for (int i = 1; i <= m; ++i) {
        // The first box is taken as it is; each further one comes from BoxLaden.
        TextControl *box = i == 1 ? f.Box(dummy, 1) : f.BoxLaden(dummy);
        rechteckSetzen(*box, seite.boxen.at(i - 1));
        box->setText(QString());
    }
    // The first blob begins where the fixed fields end, measured by encoding the same rectangles
    // with empty texts and background, as seiteSchreiben wrote them.
    qint64 offset = ntf::seiteSchreiben({seite.boxen, {}, {}}).size();
    log(QStringLiteral("NTF Editfelder"), QStringLiteral("Inhalt"));
    for (int i = 1; i <= m; ++i) {
        TextControl *box = f.Box(dummy, i);
        box->Load(pfad, offset);
        // Offsets follow the blob sizes parsed from the file: fixed fields of 100 bytes and blobs
        // of 30 and 50 put the boxes at 100 and 130 and the background at 180.
        offset += seite.boxTexte.at(i - 1).size();
        if (!dummy)
            box->setVisible(true);
    }
    // Only for the shown pair and the cover page.
    if (!dummy && istDeckblatt(pfad))
        f.TXEinstellen(false, f.o_Art(1) && f.o_Art(1)->isChecked(), false);
    log(QStringLiteral("NTF"), QStringLiteral("Hintergrundbild"));
    f.Hintergrund(dummy).Load(pfad, offset);
    return true;
}

} // namespace

// Seitendatei(3) is "ImageEditDocSeite3" in the temporary directory.
QString Seitendatei(int n)
{
    return runtime::PfadVerbinden(runtime::TempVerzeichnis(), QLatin1String(SeitendateiName) + QString::number(n));
}

void SeitendateienLoeschen()
{
    QDir temp(runtime::TempVerzeichnis());
    // Hidden and system entries are listed too; startsWith checks each name again before removal.
    const QFileInfoList dateien = temp.entryInfoList({QLatin1String(SeitendateiName) + QLatin1Char('*')},
                                                     QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo &d : dateien) {
        if (d.fileName().startsWith(QLatin1String(SeitendateiName)))
            QFile::remove(d.filePath());
    }
}

bool SaveEditDoc(Bildfenster &f, const QString &pfad)
{
    const QString tag = QStringLiteral("file.SaveEditDoc");
    // Scrolled back to the top before the rectangles are read.
    zurueckrollen(f.Hintergrund(false), false);
    Protokoll(tag, QStringLiteral("NTF Speichern"), QString());
    QFile::remove(pfad);
    Protokoll(tag, QStringLiteral("NTF Speichern"), pfad);
    return seiteSchreiben(f, false, pfad, tag);
}

bool LoadEditDoc(Bildfenster &f, const QString &pfad)
{
    const QString tag = QStringLiteral("file.LoadEditDoc");
    zurueckrollen(f.Hintergrund(false), true);
    Protokoll(tag, QStringLiteral("Bildbearbeitungsdokument öffnen"), QString());
    return seiteLaden(f, false, pfad, tag, true);
}

bool SaveDummy(Bildfenster &f, const QString &pfad) { return seiteSchreiben(f, true, pfad, QString()); }

bool LoadDummy(Bildfenster &f, const QString &seite)
{
    // Only a page number names a work file.
    bool zahl = false;
    // Surrounding spaces are ignored: " 3 " names page 3, while "abc" or "-1" only gets logged,
    // with a path built from the raw text, and reported as not opened; no file is read.
    const int n = seite.trimmed().toInt(&zahl);
    const QString pfad = zahl && n >= 0
        ? Seitendatei(n)
        : runtime::PfadVerbinden(runtime::TempVerzeichnis(), QLatin1String(SeitendateiName) + seite);
    const QString tag = QStringLiteral("file.LoadDummy");
    if (!zahl || n < 0) {
        Protokoll(tag, QStringLiteral("Dokument Dummy öffnen"), pfad);
        nichtGeoeffnetLesen(pfad);
        return false;
    }
    Protokoll(tag, QStringLiteral("Dokument Dummy öffnen"), pfad);
    // This load logs no steps.
    return seiteLaden(f, true, pfad, tag, false);
}

} // namespace FILE_
