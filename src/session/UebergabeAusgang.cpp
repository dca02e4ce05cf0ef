/*
 * Keeps held-back hand-overs in a per-user JSON list plus one folder per entry, named by the
 * entry's uuid, under the outbox folder. ablegen moves the document into a new folder and appends
 * the entry. eintraege returns the entries of one connection, company and user. entfernen drops an
 * entry and its folder. All three work under the list's lock file. The field tables below convert
 * the archive record and the receipt, member by member, between structs and JSON.
 */
#include "session/UebergabeAusgang.h"

#include "runtime/Pfade.h"
#include "session/JsonListe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <optional>
#include <utility>

namespace globalVelmarisk {

namespace {

using Feld = std::pair<const char *, QString ArchivDokument::*>;
// alsObjekt and ausObjekt both walk this table, so a member listed here is written and read under
// the same key, and an unlisted one is neither.
const Feld kArchivFelder[] = {
    {"BelegArt", &ArchivDokument::BelegArt},
    {"BelegNummer", &ArchivDokument::BelegNummer},
    {"Dokumentdatum", &ArchivDokument::Dokumentdatum},
    {"KKR", &ArchivDokument::KKR},
    {"Konto", &ArchivDokument::Konto},
    {"Dokumentstatus", &ArchivDokument::Dokumentstatus},
    {"Dokumentzeit", &ArchivDokument::Dokumentzeit},
    {"Suchbegriff", &ArchivDokument::Suchbegriff},
    {"DateiVorhanden", &ArchivDokument::DateiVorhanden},
    {"Dateiname", &ArchivDokument::Dateiname},
    {"LinkBelArt", &ArchivDokument::LinkBelArt},
    {"LinkBelNr", &ArchivDokument::LinkBelNr},
    {"Betreff", &ArchivDokument::Betreff},
    {"LinkBelDat", &ArchivDokument::LinkBelDat},
    {"PERSONAL", &ArchivDokument::PERSONAL},
    {"Dateityp", &ArchivDokument::Dateityp},
    {"Hauptdokument", &ArchivDokument::Hauptdokument},
    {"Baust", &ArchivDokument::Baust},
    {"Archivdatei", &ArchivDokument::Archivdatei},
    {"Doctype", &ArchivDokument::Doctype},
    {"Zusatzkennzeichen", &ArchivDokument::Zusatzkennzeichen},
};

using BelegFeld = std::pair<const char *, QString versand::Beleg::*>;
const BelegFeld kBelegFelder[] = {
    {"BelegArt", &versand::Beleg::BelegArt},
    {"BelegNummer", &versand::Beleg::BelegNummer},
    {"Firma", &versand::Beleg::Firma},
    {"PERSONAL", &versand::Beleg::PERSONAL},
    {"KKR", &versand::Beleg::KKR},
    {"Konto", &versand::Beleg::Konto},
    {"Suchbegriff", &versand::Beleg::Suchbegriff},
    {"Betreff", &versand::Beleg::Betreff},
    {"LinkBelArt", &versand::Beleg::LinkBelArt},
    {"LinkBelNr", &versand::Beleg::LinkBelNr},
    {"LinkBelDat", &versand::Beleg::LinkBelDat},
    {"Baust", &versand::Beleg::Baust},
};

// Each listed member is written as a string under its key.
template<typename T, typename Felder>
QJsonObject alsObjekt(const T &wert, const Felder &felder)
{
    QJsonObject o;
    for (const auto &[name, feld] : felder) {
        o.insert(QLatin1String(name), wert.*feld);
    }
    return o;
}

// A missing key or a value that is not a string gives "" for that member.
template<typename T, typename Felder>
T ausObjekt(const QJsonObject &o, const Felder &felder)
{
    T wert;
    for (const auto &[name, feld] : felder) {
        wert.*feld = o.value(QLatin1String(name)).toString();
    }
    return wert;
}

QJsonObject alsObjekt(const ZurueckgestellteUebergabe &u)
{
    // The time is kept in ISO form with milliseconds. An unreadable time comes back as an invalid
    // QDateTime and does not reject the entry.
    QJsonObject o{{QStringLiteral("id"), u.id},
                  {QStringLiteral("zeit"), u.zeit.toString(Qt::ISODateWithMs)},
                  {QStringLiteral("verbindung"), u.verbindung},
                  {QStringLiteral("firma"), u.firma},
                  {QStringLiteral("personalcode"), u.personalcode},
                  {QStringLiteral("dokument"), u.dokument},
                  {QStringLiteral("zip"), u.zipDatei}};
    // The order and the registration are written only when set. When reading, an absent key leaves
    // the optional empty.
    if (u.auftrag) {
        QJsonObject a{{QStringLiteral("beleg"), alsObjekt(u.auftrag->beleg, kBelegFelder)},
                      {QStringLiteral("EmpfaengerName"), u.auftrag->EmpfaengerName},
                      {QStringLiteral("EmpfaengerNummer"), u.auftrag->EmpfaengerNummer},
                      {QStringLiteral("Seiten"), u.auftrag->Seiten}};
        // An absent key, not an empty string, marks a recipient company that was never set.
        if (u.auftrag->EmpfaengerFirma) {
            a.insert(QStringLiteral("EmpfaengerFirma"), *u.auftrag->EmpfaengerFirma);
        }
        o.insert(QStringLiteral("auftrag"), a);
    }
    if (u.registrierung) {
        o.insert(QStringLiteral("registrierung"), alsObjekt(*u.registrierung, kArchivFelder));
    }
    return o;
}

ZurueckgestellteUebergabe ausObjekt(const QJsonObject &o)
{
    ZurueckgestellteUebergabe u;
    u.id = o.value(QStringLiteral("id")).toString();
    u.zeit = QDateTime::fromString(o.value(QStringLiteral("zeit")).toString(), Qt::ISODateWithMs);
    u.verbindung = o.value(QStringLiteral("verbindung")).toString();
    u.firma = o.value(QStringLiteral("firma")).toString();
    u.personalcode = o.value(QStringLiteral("personalcode")).toString();
    u.dokument = o.value(QStringLiteral("dokument")).toString();
    u.zipDatei = o.value(QStringLiteral("zip")).toString();
    if (o.contains(QStringLiteral("auftrag"))) {
        const QJsonObject a = o.value(QStringLiteral("auftrag")).toObject();
        versand::Druckauftrag auftrag;
        auftrag.beleg = ausObjekt<versand::Beleg>(a.value(QStringLiteral("beleg")).toObject(), kBelegFelder);
        auftrag.EmpfaengerName = a.value(QStringLiteral("EmpfaengerName")).toString();
        if (a.contains(QStringLiteral("EmpfaengerFirma"))) {
            auftrag.EmpfaengerFirma = a.value(QStringLiteral("EmpfaengerFirma")).toString();
        }
        auftrag.EmpfaengerNummer = a.value(QStringLiteral("EmpfaengerNummer")).toString();
        // Seiten falls back to 1 when the key is missing or holds no number.
        auftrag.Seiten = a.value(QStringLiteral("Seiten")).toInt(1);
        // The order's zip file is not stored inside "auftrag". It is taken from the entry's own
        // "zip".
        auftrag.zipDatei = u.zipDatei;
        u.auftrag = auftrag;
    }
    if (o.contains(QStringLiteral("registrierung"))) {
        u.registrierung = ausObjekt<ArchivDokument>(o.value(QStringLiteral("registrierung")).toObject(), kArchivFelder);
    }
    return u;
}

// The id names the entry's folder: nothing but a uuid may come in there.
std::optional<ZurueckgestellteUebergabe> gueltigAusObjekt(const QJsonObject &o)
{
    ZurueckgestellteUebergabe u = ausObjekt(o);
    // QUuid::fromString accepts the form with or without braces. An id such as "../x" is null, so
    // the entry is dropped and the file counts as damaged.
    if (QUuid::fromString(u.id).isNull() || u.dokument.isEmpty() || u.zipDatei.isEmpty()) {
        return std::nullopt;
    }
    return u;
}

// A named wrapper is needed because alsObjekt is an overloaded name, which cannot be passed as a
// template argument to schreiben.
QJsonObject eintragAlsObjekt(const ZurueckgestellteUebergabe &u) { return alsObjekt(u); }

using Inhalt = JsonListenInhalt<ZurueckgestellteUebergabe>;

} // namespace

UebergabeAusgang::UebergabeAusgang()
    : UebergabeAusgang(
        runtime::PfadVerbinden(runtime::DatenVerzeichnis(), QStringLiteral("archiv-ausgang-uebergaben.json")),
        runtime::PfadVerbinden(runtime::DatenVerzeichnis(), QStringLiteral("archiv-ausgang")))
{}

// false: the message about a damaged list that cannot be set aside gives no reason.
UebergabeAusgang::UebergabeAusgang(QString datei, QString ordner)
    : m_liste(std::move(datei), false)
    , m_ordner(std::move(ordner))
{}

runtime::Ergebnis<void> UebergabeAusgang::ablegen(ZurueckgestellteUebergabe &u, const QString &dokumentdatei)
{
    // u.dokument is set before anything can fail, so on every early return it still names the
    // given file.
    u.dokument = dokumentdatei;
    // The lock stays held until return, across the creation of the folder, the moves and the
    // write.
    const JsonListe::Sperre sperre(m_liste);
    Inhalt inhalt;
    // When the list is damaged, only the readable entries come back, and the rewrite below keeps
    // just those.
    if (auto gelesen = m_liste.zumAendernLesen(inhalt, gueltigAusObjekt); !gelesen.ok()) {
        return gelesen;
    }
    u.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    u.zeit = QDateTime::currentDateTimeUtc();
    const QString ordner = runtime::PfadVerbinden(m_ordner, u.id);
    // The document keeps its file name inside the new folder.
    const QString abgelegt = runtime::PfadVerbinden(ordner, QFileInfo(dokumentdatei).fileName());
    if (!QDir().mkpath(ordner)) {
        return JsonListe::fehlschlag(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ordner));
    }
    QFile dokument(dokumentdatei);
    if (!dokument.rename(abgelegt)) {
        // The folder created above is removed again, so a failed move leaves no empty folder
        // behind.
        QDir(ordner).removeRecursively();
        return JsonListe::fehlschlag(QStringLiteral("Die Datei %1 kann nicht nach %2 verschoben werden: %3")
                                         .arg(dokumentdatei, abgelegt, dokument.errorString()));
    }
    u.dokument = abgelegt;
    inhalt.eintraege << u;
    // The new entry is appended to the entries read under this same lock, so no other instance can
    // slip one in between.
    if (auto geschrieben = m_liste.schreiben(inhalt.eintraege, eintragAlsObjekt); !geschrieben.ok()) {
        // Without its entry the document goes back where it was. When even
        // that fails, its folder holds the only copy and stays.
        QFile zurueck(abgelegt);
        if (!zurueck.rename(dokumentdatei)) {
            return JsonListe::fehlschlag(
                geschrieben.fehler().Beschreibung()
                + QStringLiteral(
                      "; die Datei %1 kann auch nicht nach %2 zurückverschoben werden (%3) und bleibt in %1.")
                      .arg(abgelegt, dokumentdatei, zurueck.errorString()));
        }
        // The caller sees the document back at its old path.
        u.dokument = dokumentdatei;
        QDir(ordner).removeRecursively();
        return geschrieben;
    }
    return {};
}

QList<ZurueckgestellteUebergabe> UebergabeAusgang::eintraege(const QString &verbindung, const QString &firma,
                                                             const QString &personalcode) const
{
    // Reading under the lock keeps a rewrite by another instance from being read half-done. A
    // damaged list is only read here, never set aside.
    const JsonListe::Sperre sperre(m_liste);
    QList<ZurueckgestellteUebergabe> passend;
    for (const auto &u : m_liste.lesen<ZurueckgestellteUebergabe>(gueltigAusObjekt).eintraege) {
        // All three must match exactly. Entries of another connection or company stay in the list
        // but are not returned.
        if (u.verbindung == verbindung && u.firma == firma && u.personalcode == personalcode) {
            passend << u;
        }
    }
    return passend;
}

runtime::Ergebnis<void> UebergabeAusgang::entfernen(const ZurueckgestellteUebergabe &u)
{
    const JsonListe::Sperre sperre(m_liste);
    Inhalt inhalt;
    if (auto gelesen = m_liste.zumAendernLesen(inhalt, gueltigAusObjekt); !gelesen.ok()) {
        return gelesen;
    }
    // Entries are matched by id alone, and no other field of u is compared.
    const auto n = inhalt.eintraege.removeIf([&u](const ZurueckgestellteUebergabe &e) { return e.id == u.id; });
    // The list is rewritten when an entry went, or when it was damaged, so that only readable
    // entries stay. Otherwise the file is left untouched.
    if (n > 0 || inhalt.defekt) {
        if (auto geschrieben = m_liste.schreiben(inhalt.eintraege, eintragAlsObjekt); !geschrieben.ok()) {
            return geschrieben;
        }
    }
    // Only a folder of this outbox is removed, never what an entry names elsewhere.
    const QString ordner = runtime::PfadVerbinden(m_ordner, u.id);
    // Example: a document at <ordner>/<id>/a.pdf has <ordner>/<id> as its path, so that folder
    // goes. A document moved back to its old place keeps its folder out of reach. The folder goes
    // even when no entry matched.
    if (QFileInfo(u.dokument).absolutePath() == QFileInfo(ordner).absoluteFilePath()) {
        QDir(ordner).removeRecursively();
    }
    // A failed folder removal is not reported.
    return {};
}

} // namespace globalVelmarisk
