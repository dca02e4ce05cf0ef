/*
 * Builds the eight texts of an archive registration from an ArchivDokument and hands them to
 * AR.Dokumente's SetDokument inside a DBKlammer. When the call or taking the class object fails,
 * the texts go to the ArchivAusgang file under the session's connect string. After a successful
 * call, ArchivAusgangSenden replays that file's entries for the same connection in order and
 * removes each delivered one. A static flag keeps that replay from starting again inside itself.
 */
#include "session/Archiv.h"

#include "session/ArchivAusgang.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

namespace globalVelmarisk {

namespace {

// Every log line of this file carries this tag, both for direct registrations and for deliveries
// from the outbox.
const QString kTag = QStringLiteral("globalVelmarisk.SetDokument");

// A piece of a parameter: "|" would split it on the archive's side.
QString stueck(const QString &wert, const char *name, QStringList *ersetzt)
{
    // Example: Betreff "A|B" comes back as "A/B" and "Betreff" is added to ersetzt; a value
    // without "|" is returned unchanged and nothing is recorded.
    if (!wert.contains(QLatin1Char('|'))) {
        // A null value becomes an empty string, so every piece is a real text once joined.
        return wert.isNull() ? QStringLiteral("") : wert;
    }
    if (ersetzt) {
        *ersetzt << QLatin1String(name);
    }
    QString w = wert;
    return w.replace(QLatin1Char('|'), QLatin1Char('/'));
}

// A function-local static, so it starts false before any send; it is set only while
// ArchivAusgangSenden's Markierung lives.
bool &sendetGerade()
{
    static bool s = false;
    return s;
}

void ablegen(const QStringList &parameter, const QString &grund)
{
    // The whole parameter list is kept as built, together with the connection it was meant for, so
    // a later send only goes to that same database.
    const auto abgelegt = ArchivAusgang().ablegen(cacheapi::Sitzungsdaten().Verbindung, parameter);
    // A true result means the entry was written. parameter.value(1), the
    // BelegArt|BelegNummer|Dokumentstatus piece, names the document in the log and yields an empty
    // text rather than failing on a short list.
    if (abgelegt) {
        Protokoll(kTag, QStringLiteral("Archivübergabe fehlgeschlagen, im Archivausgang gespeichert"),
                  parameter.value(1) + QStringLiteral(": ") + grund);
    } else {
        Protokoll(kTag, QStringLiteral("Archivübergabe fehlgeschlagen, Archivausgang nicht beschreibbar"),
                  parameter.value(1) + QStringLiteral(": ") + grund + QStringLiteral(" / ")
                      + abgelegt.fehler().Beschreibung());
    }
}

} // namespace

QStringList ArchivParameter(const QString &firma, const ArchivDokument &d, QStringList *ersetzt)
{
    // Holds a reference: each Teil lives only inside the braced list of one p call, while the
    // strings it refers to outlive it.
    struct Teil {
        const QString &wert;
        const char *name;
    };
    // Pieces in their order, so that the changed names come in that order too.
    const auto p = [ersetzt](std::initializer_list<Teil> teile) {
        QStringList stuecke;
        for (const Teil &t : teile) {
            stuecke << stueck(t.wert, t.name, ersetzt);
        }
        return stuecke.join(QLatin1Char('|'));
    };
    return {
        p({{firma, "Firma"}, {d.KKR, "KKR"}, {d.Konto, "Konto"}, {d.PERSONAL, "PERSONAL"}, {d.Baust, "Baust"}}),
        p({{d.BelegArt, "BelegArt"}, {d.BelegNummer, "BelegNummer"}, {d.Dokumentstatus, "Dokumentstatus"}}),
        p({{d.Suchbegriff, "Suchbegriff"}, {d.Betreff, "Betreff"}}),
        p({{d.DateiVorhanden, "DateiVorhanden"},
           {d.Dateiname, "Dateiname"},
           {d.Dateityp, "Dateityp"},
           {d.Hauptdokument, "Hauptdokument"}}),
        p({{d.LinkBelArt, "LinkBelArt"}, {d.LinkBelNr, "LinkBelNr"}, {d.LinkBelDat, "LinkBelDat"}}) + QLatin1Char('|'),
        p({{d.Archivdatei, "Archivdatei"}, {d.Doctype, "Doctype"}, {d.Zusatzkennzeichen, "Zusatzkennzeichen"}}),
        p({{d.Dokumentdatum, "Dokumentdatum"}}),
        p({{d.Dokumentzeit, "Dokumentzeit"}}),
    };
}

void SetDokument(const ArchivDokument &dokument)
{
    // Filled by ArchivParameter in piece order; each changed value's name is logged once below.
    QStringList ersetzt;
    const QStringList p = ArchivParameter(cacheapi::Sitzungsdaten().Firma, dokument, &ersetzt);
    for (const QString &name : ersetzt) {
        Protokoll(kTag, QStringLiteral("Senkrechter Strich im Argument durch / ersetzt"), name);
    }

    try {
        cacheapi::DBKlammer klammer;
        const auto ar =
            klammer.halten(cacheapi::Sitzungsdaten().CacheFactory->ClassObject(QStringLiteral("AR.Dokumente")));
        try {
            // The eight texts go as separate arguments, in the order ArchivParameter built them.
            ar->SetDokument(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        } catch (const objectdb::DbError &e) {
            // The bracket is ended here, before the error box and the outbox write, not only when
            // it leaves scope.
            klammer.ende();
            cacheapi::CacheFehler(e, QStringLiteral("SetDokument"));
            ablegen(p, e.Beschreibung());
            // The failure is handled here and not passed on; the outbox is not sent on this run.
            return;
        }
    } catch (const objectdb::DbError &e) {
        ablegen(p, e.Beschreibung());
        throw;
    } catch (const cacheapi::ProgrammEnde &) {
        // The registration is not lost with the connection: the next run
        // delivers it from the outbox.
        ablegen(p, QStringLiteral("Das Programm wird beendet"));
        throw;
    }
    // Runs only after a successful call, so older kept registrations of this connection follow it.
    ArchivAusgangSenden();
}

void SetDokument(const QString &BelegArt, const QString &BelegNummer, const QString &Dokumentdatum, const QString &KKR,
                 const QString &Konto, const QString &Dokumentstatus, const QString &Dokumentzeit,
                 const QString &Suchbegriff, const QString &DateiVorhanden, const QString &Dateiname,
                 const QString &LinkBelArt, const QString &LinkBelNr, const QString &Betreff, const QString &LinkBelDat,
                 const QString &PERSONAL, const QString &Dateityp, const QString &Hauptdokument, const QString &Baust,
                 const QString &Archivdatei, const QString &Doctype, const QString &Zusatzkennzeichen)
{
    // The arguments arrive in a different order than ArchivParameter's pieces; the struct's member
    // order decides where each value lands.
    SetDokument(ArchivDokument{BelegArt,     BelegNummer, Dokumentdatum,    KKR,       Konto,         Dokumentstatus,
                               Dokumentzeit, Suchbegriff, DateiVorhanden,   Dateiname, LinkBelArt,    LinkBelNr,
                               Betreff,      LinkBelDat,  PERSONAL,         Dateityp,  Hauptdokument, Baust,
                               Archivdatei,  Doctype,     Zusatzkennzeichen});
}

int ArchivAusgangSenden()
{
    // A registration made while the outbox is being sent (events run inside
    // the bracket) leaves the sending to the loop already running.
    if (sendetGerade()) {
        return 0;
    }
    auto &s = cacheapi::Sitzungsdaten();
    // Outbox entries are matched by connect string, so without a factory or a connection there is
    // nowhere to send them.
    if (!s.CacheFactory || s.Verbindung.isEmpty()) {
        return 0;
    }
    ArchivAusgang ausgang;
    // A snapshot: entries added while the loop runs wait for the next call.
    const QList<ArchivAusgangEintrag> offen = ausgang.eintraege(s.Verbindung);
    if (offen.isEmpty()) {
        return 0;
    }
    // The destructor clears the flag on every exit, including an exception passing out of the
    // loop.
    struct Markierung {
        Markierung() { sendetGerade() = true; }
        ~Markierung() { sendetGerade() = false; }
    } markierung;
    int geliefert = 0;
    for (const auto &e : offen) {
        const QStringList &p = e.parameter;
        try {
            cacheapi::DBKlammer klammer;
            const auto ar = klammer.halten(s.CacheFactory->ClassObject(QStringLiteral("AR.Dokumente")));
            // ausObjekt keeps only entries with exactly eight texts, so p[0] to p[7] exist.
            ar->SetDokument(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        } catch (const objectdb::DbError &fehler) {
            Protokoll(kTag, QStringLiteral("Nachlieferung aus dem Archivausgang fehlgeschlagen"),
                      p.value(1) + QStringLiteral(": ") + fehler.Beschreibung());
            // The first failure ends the round. This entry and the later ones stay in the file, in
            // their order, for the next call.
            break;
        }
        if (const auto entfernt = ausgang.entfernen(e.id); !entfernt) {
            // Delivered but still in the file: stop, or the next round would send it twice.
            Protokoll(kTag, QStringLiteral("Archivausgang nicht beschreibbar"), entfernt.fehler().Beschreibung());
            // The archive did take this entry, so it counts as delivered even though it stays in
            // the file.
            ++geliefert;
            break;
        }
        Protokoll(kTag, QStringLiteral("Archivübergabe aus dem Archivausgang nachgeliefert"),
                  p.value(1) + QStringLiteral(" (")
                      + e.zeit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1Char(')'));
        ++geliefert;
    }
    return geliefert;
}

} // namespace globalVelmarisk
