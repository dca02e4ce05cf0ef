/*
 * Compares the user's open fax records with the first subfolder of the server's sent folder and
 * handles each record whose message failed. It saves that message's cover and attachments to the
 * work directory and may resend it after asking. It then registers the saved files with the
 * archive and deletes the open record. Errors of one record are logged and the other records still
 * run; the user's temporary files are deleted at the end.
 */
#include "fax_mail/Sendepruefung.h"

#include "fax_mail/FacSysParameter.h"
#include "fax_mail/FaxOrdner.h"
#include "fax_mail/FaxRueckfrage.h"
#include "faxclient/FaxSession.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "session/DBHilfen.h"
#include "session/DBKlammer.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "session/Versand.h"

#include <QDir>

namespace FaxPruefung {

using globalVelmarisk::Protokoll;

namespace {
const QString kTagAbgleich = QStringLiteral("frmFaxHintergrung.GetSentMessages");
const QString kTagNochmal = QStringLiteral("frmFaxHintergrund.FaxNochmalSenden");
const QString kTagPruefung = QStringLiteral("frmFaxHintergrund.Sendeüberpfüfung");
const QString CRLF = QStringLiteral("\r\n");

QString personalcode() { return cacheapi::Sitzungsdaten().Personalcode; }
} // namespace

Sendepruefung::Sendepruefung(FaxRueckfrage &frage)
    : m_frage(frage)
{}

int Sendepruefung::Ausfuehren()
{
    // Held for the whole check, including any box it opens.
    const MailTimerAus timerAus;
    m_arbeitsverzeichnis = FaxPruefung::Arbeitsverzeichnis();
    if (!m_arbeitsverzeichnis.isEmpty()) {
        QDir().mkpath(m_arbeitsverzeichnis);
    }
    int gescheitert = 0;
    try {
        const QList<faxclient::FaxFolder> gesendet = Unterordner(OrdnerGesendet);

        // The table always holds at least one row, so first() below is valid; the empty
        // placeholder row has an empty id, which skips the comparison.
        m_faxTabelle = {FaxZeile()};
        try {
            const auto zeilen = OffeneFaxeLesen(cacheapi::Sitzungsdaten().Firma, personalcode());
            if (!zeilen.isEmpty()) {
                m_faxTabelle = zeilen;
                // The index of the last row, as text: three rows give "2". GetSentMessages uses it
                // as its bound, and the single-row test in FehlgeschlagenBehandeln compares it
                // with "0".
                m_letzteZeile = QString::number(zeilen.size() - 1);
            }
        } catch (const objectdb::DbError &e) {
            Protokoll(kTagPruefung, QStringLiteral("Offene Faxe nicht lesbar"), FehlerText(e));
            m_faxTabelle = {FaxZeile()};
        }

        // Only the first sent subfolder is compared.
        if (!m_faxTabelle.first().id.isEmpty() && !gesendet.isEmpty()) {
            gescheitert = GetSentMessages(gesendet.first());
        }
    } catch (const faxclient::FaxError &e) {
        Protokoll(kTagPruefung, QStringLiteral("Faxserver nicht lesbar"), FehlerText(e));
    }
    // Runs whether or not the server could be read, so files of an aborted comparison do not stay
    // behind.
    DateienLoeschen(m_arbeitsverzeichnis, QStringLiteral("image") + personalcode());
    return gescheitert;
}

int Sendepruefung::GetSentMessages(const faxclient::FaxFolder &ordner)
{
    const faxclient::FaxMessages nachrichten = ordner.Messages();
    // Maps a message number to its item position in the collection, so each table row costs one
    // lookup instead of a scan of the folder.
    const QHash<qint64, int> index = NachrichtenIndex(nachrichten);
    const int letzte = m_letzteZeile.toInt();
    // A copy: a check started while a box of this one is open refills the table.
    const QList<FaxZeile> tabelle = m_faxTabelle;
    const QString letzteZeile = m_letzteZeile;
    int gescheitert = 0;
    // Rows 0 to letzte are checked, and the copy's size bounds them too.
    for (int i = 0; i <= letzte && i < tabelle.size(); ++i) {
        const FaxZeile &zeile = tabelle.at(i);
        const std::optional<qint64> nummer = NachrichtenNummer(zeile.faxid);
        if (!nummer) {
            Protokoll(kTagAbgleich, QStringLiteral("Faxkennung zu kurz, Zeile übersprungen"), zeile.faxid);
            continue;
        }
        const auto treffer = index.constFind(*nummer);
        // A record whose message is not in the sent folder is left for a later check.
        if (treffer == index.constEnd()) {
            continue;
        }
        try {
            const faxclient::FaxMessage nachricht = nachrichten.Item(*treffer);
            // Only a Gescheitert result is counted and handled; that count is what Ausfuehren
            // returns.
            if (Pruefen(nachricht) == Befund::Gescheitert) {
                ++gescheitert;
                FehlgeschlagenBehandeln(i, zeile, letzteZeile, nachricht);
            }
        } catch (const runtime::Laufzeitfehler &e) {
            // A fax library or archive error of one record: the others still get checked.
            Protokoll(kTagAbgleich, QStringLiteral("Fehler bei Nachricht ") + QString::number(*nummer), FehlerText(e));
        }
    }
    return gescheitert;
}

void Sendepruefung::FehlgeschlagenBehandeln(int i, const FaxZeile &zeile, const QString &letzteZeile,
                                            const faxclient::FaxMessage &nachricht)
{
    const qint64 nummer = nachricht.Id();
    const QString code = personalcode();

    const Gespeichert gespeichert =
        AnhaengeSpeichern(nachricht, m_arbeitsverzeichnis, QStringLiteral("image") + code, false);
    const faxclient::FaxRecipient empfaenger = nachricht.Recipients().Item(1);
    // The first recipient's transmission time is split into date and time; a missing time becomes
    // 0:0:0, so the archive documents still carry a time.
    DatumZeit wann = Aufteilen(ZeitText(empfaenger.TransmissionTime()));
    if (wann.zeit.isEmpty()) {
        wann.zeit = QStringLiteral("0:0:0");
    }

    // The resend is offered before registration, and a resend error only produces a message, so
    // the failed fax is registered and its record deleted either way.
    if (m_frage.Fragen(FehlerFrage(zeile, nummer), QStringLiteral("Fehler beim Faxsenden!"))) {
        try {
            FaxNochmalSenden(nummer, zeile);
        } catch (const runtime::Laufzeitfehler &e) {
            Protokoll(kTagNochmal, QStringLiteral("Fehler"), FehlerText(e));
            m_frage.Melden(QStringLiteral("Das Fax konnte nicht erneut gesendet werden.") + CRLF
                               + QStringLiteral("Fehler #") + QString::number(e.Nummer())
                               + QStringLiteral(" Beschreibung: ") + e.Beschreibung(),
                           cacheapi::Symbol::Kritisch, QStringLiteral("Fax nochmal senden"));
        }
    }

    // A registration the archive refused waits in the outbox; the record
    // is settled all the same, so the failure is not reported twice.
    const auto registrieren = [&](const globalVelmarisk::ArchivDokument &d) {
        try {
            globalVelmarisk::SetDokument(d);
        } catch (const objectdb::DbError &e) {
            Protokoll(kTagAbgleich, QStringLiteral("Archivübergabe Fehler ") + d.Dateiname, FehlerText(e));
        }
    };
    // Only what was saved is registered; the first of it is the main document.
    if (gespeichert.deckblatt) {
        Protokoll(kTagAbgleich,
                  QStringLiteral("Gesendete Nachricht in Archivsystem übernehmen Nachricht ") + QString::number(i)
                      + QStringLiteral(" von"),
                  letzteZeile);
        registrieren(GescheitertesDokument(zeile, nummer, wann, QStringLiteral("image") + code + QStringLiteral("_C"),
                                           true, true));
    }
    // With a cover, the cover is the main document and no attachment is; without one, the first
    // saved attachment takes its place. The names are image plus the personal code, followed by _C
    // or by _ and the attachment number.
    for (const int k : std::as_const(gespeichert.anhaenge)) {
        registrieren(GescheitertesDokument(zeile, nummer, wann,
                                           QStringLiteral("image") + code + QStringLiteral("_") + QString::number(k),
                                           false, !gespeichert.deckblatt && k == gespeichert.anhaenge.first()));
    }

    // A failure to open the record is logged like a failure to delete it, and in both cases the
    // check goes on.
    try {
        cacheapi::DBKlammer klammer;
        const auto fax =
            klammer.halten(cacheapi::Sitzungsdaten().CacheFactory->OpenId(QStringLiteral("FTL.Faxe"), zeile.id));
        try {
            fax->sys_DeleteId(zeile.id);
        } catch (const objectdb::DbError &e) {
            // Deleting is best effort: the next check finds the record again.
            Protokoll(kTagAbgleich, QStringLiteral("Faxsatz nicht gelöscht ") + zeile.id, FehlerText(e));
        }
    } catch (const objectdb::DbError &e) {
        Protokoll(kTagAbgleich, QStringLiteral("Faxsatz nicht geöffnet ") + zeile.id, FehlerText(e));
    }

    // "0" means the table had a single row; once that row's failure is handled, the pending-check
    // mark is cleared.
    if (letzteZeile == QLatin1String("0")) {
        globalVelmarisk::FaxPruefungOffen = false;
    }
}

void Sendepruefung::FaxNochmalSenden(qint64 nummer, const FaxZeile &zeile)
{
    const QString code = personalcode();
    const QString nr = QString::number(nummer);

    // The old message supplies the profile, subject and body, plus its first recipient; only that
    // one recipient goes into the new message.
    const faxclient::FaxMessage alt = globalVelmarisk::FaxSitzung->MessageById(qint32(nummer));
    faxclient::FaxMessage neu = globalVelmarisk::FaxSitzung->NewMessage();
    Protokoll(kTagNochmal, QStringLiteral("Texte übernehmen"), nr);

    neu.setProfile(alt.Profile());
    neu.setSubject(alt.Subject());
    neu.setBody(alt.Body());

    faxclient::FaxRecipient empfaenger = neu.Recipients().Add();
    const faxclient::FaxRecipient altEmpfaenger = alt.Recipients().Item(1);
    empfaenger.setName(altEmpfaenger.Name());
    empfaenger.setName2(altEmpfaenger.Name2());
    const QString altNummer = altEmpfaenger.FaxNumber();
    // The user confirms or edits the number, with the old number offered as the default.
    empfaenger.setFaxNumber(m_frage.Eingeben(QStringLiteral("Bitte Faxnummer bestätigen. Alt:") + altNummer,
                                             QStringLiteral("Faxnummerbestätigung"), altNummer));

    const faxclient::FaxAttachments anhaenge = alt.Attachments();
    // Each attachment is saved as old, the personal code and its number in the work directory,
    // then attached, with Warten(100) after each step. The first attach failure ends the loop, so
    // later attachments are left out of the new message.
    for (int k = 1; k <= anhaenge.Count(); ++k) {
        const QString kopie =
            runtime::PfadVerbinden(m_arbeitsverzeichnis, QStringLiteral("old") + code + QString::number(k));
        try {
            anhaenge.Item(k).SaveToFile(kopie);
        } catch (const faxclient::FaxError &e) {
            // Attaching below reports what is missing.
            Protokoll(kTagNochmal, QStringLiteral("Anhang nicht gespeichert ") + kopie, FehlerText(e));
        }
        cacheapi::Warten(100);
        try {
            neu.Attachments().Add(kopie, 0, 0);
            cacheapi::Warten(100);
        } catch (const faxclient::FaxError &e) {
            // Error number 0 is only logged; any other number is also shown to the user.
            if (e.Nummer() != 0) {
                m_frage.Melden(
                    QStringLiteral("Fehler beim übernehmen des Anhanges! Dokument wird nicht vollständig gesendet!"),
                    cacheapi::Symbol::Kritisch, QStringLiteral("Fax nochmal senden"));
            }
            Protokoll(kTagNochmal, QStringLiteral("Fehler beim Anhang übernehmen"), FehlerText(e));
            break;
        }
    }

    Protokoll(kTagNochmal, QStringLiteral("Sendeanforderung"), nr);
    bool gesendet = false;
    try {
        neu.Send();
        gesendet = true;
        Protokoll(kTagNochmal, QStringLiteral("Sendeanforderung übernommen"), nr);
    } catch (const faxclient::FaxError &e) {
        Protokoll(kTagNochmal, QStringLiteral("Sendeanforderung Fehler ") + nr, e.Beschreibung());
        m_frage.Melden(QStringLiteral("Fehler #") + QString::number(e.Nummer()) + QStringLiteral(" Beschreibung: ")
                           + e.Beschreibung(),
                       cacheapi::Symbol::Kritisch, QString());
    }

    // The copies are deleted whether or not the send went out.
    DateienLoeschen(m_arbeitsverzeichnis, QStringLiteral("old") + code);
    if (!gesendet) {
        // Nothing went out: no registration as sent, no record to check.
        return;
    }

    // The new fax id is the current day as yyyyMMdd followed by the new message id; for example,
    // id 4711 gives eight date digits and then 4711.
    const QString neueFaxid = runtime::Heute().toString(QStringLiteral("yyyyMMdd")) + QString::number(neu.Id());
    Protokoll(kTagNochmal, QStringLiteral("Archivübergabe"), neueFaxid);
    try {
        globalVelmarisk::SetDokument(NeuGesendetesDokument(zeile, neueFaxid));
    } catch (const objectdb::DbError &e) {
        // kept in the archive outbox; the new record below still goes in
        Protokoll(kTagNochmal, QStringLiteral("Archivübergabe Fehler"), FehlerText(e));
    }

    // Only a true result writes the closing log line.
    if (versand::FaxsatzSchreiben(NeuerFaxsatz(zeile, neueFaxid),
                                  QStringLiteral("FaxHintergrund Zwischenspeicher erstellen für FaxNochmalSenden"),
                                  kTagNochmal, QStringLiteral("Archivübergabe Fehler"))) {
        Protokoll(kTagNochmal, QStringLiteral("Archivübergabe"), QStringLiteral("abgeschlossen"));
    }
}

} // namespace FaxPruefung
