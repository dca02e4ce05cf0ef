/*
 * Keeps a hand-over whose zip file could not be written in the archive outbox, stamped with the
 * session's connection, company and personal code. Delivers such pieces later for that same owner.
 * Delivery runs per piece through these steps: the document must exist, the zip is packed, the
 * rendering job (if any) is written, the registration (if any) is stored, and the entry is
 * removed. The first failing step of the first three, or of the removal, ends the round, and the
 * remaining pieces wait for the next call.
 */
#include "korrespondenz/Nachlieferung.h"

#include "objectdb/DbError.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "session/Versand.h"
#include "zip/Zip.h"

#include <QFileInfo>

using globalVelmarisk::Protokoll;

namespace nachlieferung {

namespace {

// What the log names a held piece by.
QString bezeichnung(const globalVelmarisk::ZurueckgestellteUebergabe &u)
{
    // A registration's number wins over the job's; with neither, both parts are empty. The label
    // has the form "<art> <nummer> (<local time>)".
    const QString nummer = u.registrierung ? u.registrierung->BelegNummer
        : u.auftrag                        ? u.auftrag->beleg.BelegNummer
                                           : QString();
    const QString art = u.registrierung ? u.registrierung->BelegArt : u.auftrag ? u.auftrag->beleg.BelegArt : QString();
    return art + QLatin1Char(' ') + nummer + QStringLiteral(" (")
        + u.zeit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1Char(')');
}

} // namespace

runtime::Ergebnis<void> Zurueckstellen(globalVelmarisk::ZurueckgestellteUebergabe &u, const QString &dokumentdatei,
                                       const QString &tag, const QString &grund)
{
    const auto &s = cacheapi::Sitzungsdaten();
    // These stamps are what Nachliefern filters on, so a piece is only delivered again for the
    // same connection, company and user.
    u.verbindung = s.Verbindung;
    u.firma = s.Firma;
    u.personalcode = s.Personalcode;
    auto abgelegt = globalVelmarisk::UebergabeAusgang().ablegen(u, dokumentdatei);
    if (!abgelegt.ok()) {
        Protokoll(tag, QStringLiteral("\u00dcbergabe zum Archivsystem nicht aufbewahrt"),
                  abgelegt.fehler().Beschreibung());
        // The failure is returned unchanged; showing it to the user is left to the caller.
        return abgelegt;
    }
    Protokoll(tag, QStringLiteral("\u00dcbergabe zum Archivsystem im Archivausgang zur\u00fcckgestellt"),
              bezeichnung(u) + QStringLiteral(": ") + grund);
    return {};
}

int Nachliefern(const QString &tag)
{
    const auto &s = cacheapi::Sitzungsdaten();
    // Without a cache factory or a connection, nothing is read and 0 comes back.
    if (!s.CacheFactory || s.Verbindung.isEmpty()) {
        return 0;
    }
    globalVelmarisk::UebergabeAusgang ausgang;
    int geliefert = 0;
    for (const auto &u : ausgang.eintraege(s.Verbindung, s.Firma, s.Personalcode)) {
        // A missing document stops the whole round, not just this piece.
        if (!QFileInfo::exists(u.dokument)) {
            Protokoll(tag, QStringLiteral("Nachlieferung der \u00dcbergabe fehlgeschlagen"),
                      bezeichnung(u) + QStringLiteral(": Dokument fehlt: ") + u.dokument);
            break;
        }
        // Packing uses level 9, as Uebergabe does for a piece that is not held back.
        const auto gepackt = ziparchiv::Packen(u.zipDatei, {u.dokument}, 9);
        if (!gepackt.ok()) {
            Protokoll(tag, QStringLiteral("Nachlieferung der \u00dcbergabe fehlgeschlagen"),
                      bezeichnung(u) + QStringLiteral(": Zippfehler:") + QString::number(gepackt.fehler().Nummer())
                          + QLatin1Char(' ') + gepackt.fehler().Beschreibung());
            break;
        }
        // Only pieces held with a job write one; a piece held without a job skips this step.
        if (u.auftrag && !versand::DruckauftragSchreiben(*u.auftrag, tag)) {
            // The error box told it; the piece waits for the next try.
            Protokoll(tag, QStringLiteral("Nachlieferung der \u00dcbergabe fehlgeschlagen"), bezeichnung(u));
            break;
        }
        // A refused registration is only logged. The piece still counts as delivered and is
        // removed from the outbox.
        if (u.registrierung) {
            try {
                // A registration the archive refuses waits in the outbox of registrations.
                globalVelmarisk::SetDokument(*u.registrierung);
            } catch (const objectdb::DbError &e) {
                Protokoll(tag, QStringLiteral("Nachlieferung der Registrierung fehlgeschlagen"),
                          bezeichnung(u) + QStringLiteral(": ") + e.Beschreibung());
            }
        }
        // The piece is already delivered at this point, so it is counted even when its entry
        // cannot be removed.
        if (const auto entfernt = ausgang.entfernen(u); !entfernt.ok()) {
            // Delivered but still listed: stop, or the next round would deliver it twice.
            Protokoll(tag, QStringLiteral("Archivausgang nicht beschreibbar"), entfernt.fehler().Beschreibung());
            ++geliefert;
            break;
        }
        Protokoll(tag, QStringLiteral("\u00dcbergabe aus dem Archivausgang nachgeliefert"), bezeichnung(u));
        ++geliefert;
    }
    return geliefert;
}

} // namespace nachlieferung
