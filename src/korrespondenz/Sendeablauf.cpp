/*
 * Runs a piece from the send button to the archive. VollstaendigAusgefuellt writes the page files
 * and the one document file. Senden chooses the road by Werte().Versandart. Uebergabe first
 * delivers held pieces, then packs the document into the zip, and either holds the piece back or
 * deletes the document, writes the rendering job and registers the piece. The document and zip
 * paths depend only on ParDirPdfFile and the personal code, so each user has one of each at a
 * time. That is why a new hand-over must not start while an older zip is still pending.
 */
#include "korrespondenz/Sendeablauf.h"

#include "korrespondenz/Nachlieferung.h"
#include "korrespondenz/Sendefenster.h"

#include "runtime/Laufzeitfehler.h"
#include "runtime/Pfade.h"
#include "runtime/Uhr.h"
#include "session/Archiv.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Nachfrage.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"
#include "zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace korrespondenz {

namespace {

// This is the log tag for every step of the hand-over.
const QString kUebergabe = QStringLiteral("fmstart.\u00dcbergabeZumDokumentRenderingF\u00fcrArchiv");
const QString kUebergabeText = QStringLiteral("\u00dcbergabe zum Archivsystem");

// The user's document and zip file, mapped onto this machine.
QString dokumentdatei()
{
    // The path is built from the program's PDF folder and the personal code, then mapped onto this
    // machine by WindowsPfadAbbilden.
    return runtime::WindowsPfadAbbilden(
        versand::Dokumentdatei(Werte().ParDirPdfFile, cacheapi::Sitzungsdaten().Personalcode));
}

QString zipdatei()
{
    return runtime::WindowsPfadAbbilden(
        versand::Zipdatei(Werte().ParDirPdfFile, cacheapi::Sitzungsdaten().Personalcode));
}

} // namespace

Sendefenster::~Sendefenster() = default;

Sendeablauf::Sendeablauf(Sendefenster &fenster, cacheapi::Nachfrage &nachfrage, QObject *parent)
    : QObject(parent)
    , m_fenster(fenster)
    , m_nachfrage(nachfrage)
{}

Sendeablauf::~Sendeablauf() = default;

// A failure no step reports itself: the box names the step, the log keeps it.
void Sendeablauf::FehlerMelden(const QString &tag, const QString &schritt, const QString &beschreibung)
{
    // The log gets "<schritt> Fehler", and the box "<schritt> ist fehlgeschlagen:" with the
    // description on the next line.
    Protokoll(tag, schritt + QStringLiteral(" Fehler"), beschreibung);
    m_nachfrage.Melden(schritt + QStringLiteral(" ist fehlgeschlagen:\r\n") + beschreibung, cacheapi::Symbol::Kritisch,
                       QStringLiteral("Fehler!"));
}

// ---------------------------------------------------------------- completeness

bool Sendeablauf::VollstaendigAusgefuellt()
{
    const QString dokument = dokumentdatei();
    // The document's folder is made first, so neither the page nor the document save fails for a
    // missing directory.
    QDir().mkpath(QFileInfo(dokument).absolutePath());
    // The file procedures tell the user what failed; nothing may be sent then.
    const auto nichtGeschrieben = [](const QString &was) {
        Protokoll(QStringLiteral("fmstart.Vollst\u00e4ndigAusgef\u00fcllt"),
                  QStringLiteral("Datei nicht geschrieben, nichts gesendet"), was);
        return false;
    };
    // A page counts as saved exactly when its page file exists.
    const auto gespeichert = [this](int n) { return QFileInfo::exists(m_fenster.Seitendatei(n)); };

    // In rich-text mode only page file 0 and a one-page document are written. The subject is
    // checked after both writes, so a missing subject still leaves the files written.
    if (m_fenster.NormalModus()) {
        if (!m_fenster.SeiteSpeichern(m_fenster.Seitendatei(0))) {
            return nichtGeschrieben(m_fenster.Seitendatei(0));
        }
        if (!m_fenster.DokumentSpeichern(dokument, 1)) {
            return nichtGeschrieben(dokument);
        }
        if (m_fenster.Betreff().isEmpty()) {
            m_nachfrage.Melden(QStringLiteral("Es wurde kein Betreff eingegeben"), cacheapi::Symbol::Kritisch,
                               QStringLiteral("Fehler!"));
            return false;
        }
        return true;
    }

    const int seiten = m_fenster.Seitenzahl();
    // This is the page selected before the loop below; each visited page switches back to it.
    const int gemerkt = m_fenster.AusgewaehlteSeite();
    if (!gespeichert(0)) {
        if (!m_nachfrage.Fragen(QStringLiteral("Achtung: Deckblatt wurde noch nicht gespeichert.\r\nSpeichern ?"),
                                QString())) {
            return false;
        }
        // With an attachment page shown, its content is no cover page: go
        // to the cover page through the page list, which saves the page
        // left to its own file, and come back once the cover is saved.
        const int gezeigt = m_fenster.GezeigteSeite();
        // The switch happens only when an attachment page is shown; with no pages there is nothing
        // to switch to.
        if (gezeigt != 0 && seiten > 0) {
            m_fenster.SeiteZeigen(0);
        }
        if (!m_fenster.SeiteSpeichern(m_fenster.Seitendatei(0))) {
            return nichtGeschrieben(m_fenster.Seitendatei(0));
        }
        // The shown page is restored only if the switch actually changed it.
        if (m_fenster.GezeigteSeite() != gezeigt) {
            m_fenster.SeiteZeigen(gezeigt);
        }
    }
    // A page the user lets go unedited goes into the document as it is
    // shown: its picture, no text. It gets its page file now, which printing
    // the piece needs as well.
    for (int n = 1; n < seiten; ++n) {
        if (gespeichert(n)) {
            continue;
        }
        m_fenster.SeiteZeigen(n);
        if (!m_nachfrage.Fragen(QStringLiteral("Achtung: Seite %1 wurde noch nicht bearbeitet.\r\nWeiter?").arg(n),
                                QString())) {
            return false;
        }
        // The page is saved only if the window really shows page n after SeiteZeigen; otherwise no
        // file is written for it.
        if (m_fenster.GezeigteSeite() == n && !m_fenster.SeiteSpeichern(m_fenster.Seitendatei(n))) {
            return nichtGeschrieben(m_fenster.Seitendatei(n));
        }
        m_fenster.SeiteZeigen(gemerkt);
    }
    // The page count goes to DokumentSpeichern as a 16-bit value.
    if (!m_fenster.DokumentSpeichern(dokument, static_cast<qint16>(seiten))) {
        return nichtGeschrieben(dokument);
    }
    return true;
}

// ---------------------------------------------------------------- send button

void Sendeablauf::Senden()
{
    // An incomplete piece returns before any number is made or any question is asked.
    if (!VollstaendigAusgefuellt()) {
        return;
    }
    const QString tag = QStringLiteral("fmstart.cmdSend_Click");
    // This number is used by the letter and mail roads. The fax road in rich-text mode builds its
    // own fax id, and in page mode it hands over with an empty number.
    const QString belegNummer = versand::Belegnummer(cacheapi::Sitzungsdaten().Personalcode, runtime::Jetzt());
    // Kind 0 is fax, 1 letter and 2 mail; any other value does nothing.
    switch (Werte().Versandart) {
    case 0:
        if (!m_nachfrage.Fragen(QStringLiteral("Fax Senden?"), QStringLiteral("Fax Senden"))) {
            return;
        }
        globalVelmarisk::FaxPruefungOffen = true;
        Protokoll(tag, QStringLiteral("FaxSenden"), QString());
        if (m_fenster.NormalModus()) {
            FaxSenden();
        } else {
            // A page-mode fax is not sent through the fax session. With an empty number it gets a
            // rendering job but no archive registration.
            Uebergabe(QString(), false, false);
        }
        break;
    case 1:
        // The letter head is inserted before the question, so it runs whether or not the user goes
        // on.
        m_fenster.BriefkopfEinfuegen();
        if (!m_nachfrage.Fragen(
                QStringLiteral("Wollen Sie den Brief Drucken und ins Archivsystem \u00fcbernehmen?\r\n"
                               "(Falls Sie nur Drucken wollen W\u00e4hlen Drucken in Men\u00fc Datei.)"),
                QStringLiteral("Brief Drucken"))) {
            return;
        }
        Protokoll(tag, QStringLiteral("Brief Drucken"), QString());
        Uebergabe(belegNummer, true, false);
        break;
    case 2:
        if (!m_nachfrage.Fragen(
                QStringLiteral("Wollen Sie das E-Mail abschicken?\r\nHinweis: Formatierungen gehen verloren!"),
                QStringLiteral("Mail schicken"))) {
            return;
        }
        Protokoll(tag, QStringLiteral("Mail senden"), QString());
        if (m_fenster.NormalModus()) {
            MailSenden();
        } else {
            // A page-mode mail is not sent; it is only handed over.
            Uebergabe(belegNummer, false, false);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- hand-over

QString Sendeablauf::Kontaktname() const { return versand::Kontaktname(m_fenster.Kontakt()); }

// Digits from the box are returned as they are. A missing number is replaced by whatever the user
// types, which is not reduced to digits.
QString Sendeablauf::FaxnummerFuerEmpfaenger()
{
    const QString ziffern = versand::Faxziffern(m_fenster.Faxnummer());
    if (!versand::FaxnummerFehlt(ziffern)) {
        return ziffern;
    }
    return m_nachfrage.Eingeben(QStringLiteral("ACHTUNG: Es wurde keine Faxnummer eingegeben."),
                                QStringLiteral("Faxnummer eingeben."));
}

versand::Beleg Sendeablauf::BelegAusFenster(const QString &belegNummer) const
{
    const Belegverknuepfung match = m_fenster.Verknuepfung();
    versand::Beleg b;
    b.BelegArt = versand::BelegArt(Werte().Versandart);
    b.BelegNummer = belegNummer;
    b.Firma = cacheapi::Sitzungsdaten().Firma;
    b.PERSONAL = m_fenster.Benutzer();
    b.KKR = Werte().AktKontoKreis;
    b.Konto = m_fenster.Konto();
    b.Suchbegriff = match.Suchbegriff;
    b.Betreff = m_fenster.Betreff();
    b.LinkBelArt = match.LinkBelArt;
    b.LinkBelNr = match.LinkBelNr;
    // The link's date text is turned into digits for the record.
    b.LinkBelDat = versand::BelegDatumZiffern(match.LinkBelDatText);
    b.Baust = match.Baust;
    return b;
}

versand::Druckauftrag Sendeablauf::DruckauftragAusFenster(const versand::Beleg &beleg, const QString &zip)
{
    versand::Druckauftrag auftrag;
    auftrag.beleg = beleg;
    auftrag.EmpfaengerName = Kontaktname();
    // Fax uses the fax name and number, and mail uses the user's mail name and the mail address.
    // Every other kind gets an empty number and no recipient company.
    switch (Werte().Versandart) {
    case 0:
        auftrag.EmpfaengerFirma = m_fenster.Faxname();
        auftrag.EmpfaengerNummer = FaxnummerFuerEmpfaenger();
        break;
    case 2:
        auftrag.EmpfaengerFirma = cacheapi::Sitzungsdaten().EMailName;
        auftrag.EmpfaengerNummer = m_fenster.EMail();
        break;
    default:
        auftrag.EmpfaengerNummer = QStringLiteral("");
        break;
    }
    // Rich-text mode is always one page; page mode gives the window's page count.
    auftrag.Seiten = m_fenster.NormalModus() ? 1 : m_fenster.Seitenzahl();
    auftrag.zipDatei = zip;
    return auftrag;
}

void Sendeablauf::Uebergabe(const QString &belegNummer, bool drucken, bool ohneDruckauftrag,
                            const QString &dokumentstatus)
{
    // Everything, printing included, sits in one try block, so a runtime error at any step ends
    // the hand-over in the catch below.
    try {
        if (drucken) {
            m_fenster.Drucken();
        }
        Protokoll(kUebergabe, kUebergabeText, QString());
        // Pieces held back earlier go first, so the zip file left in place
        // is this piece's.
        nachlieferung::Nachliefern(kUebergabe);

        // Both paths are computed after Nachliefern, which may have packed held pieces into this
        // same zip path.
        const QString dokument = dokumentdatei();
        const QString zip = zipdatei();
        const auto gepackt = ziparchiv::Packen(zip, {dokument}, 9);
        Protokoll(kUebergabe, kUebergabeText, QStringLiteral("Zippen"));
        const versand::Beleg beleg = BelegAusFenster(belegNummer);
        // The registration is built only when needed, with the zip's file name alone and the time
        // of that call.
        const auto registrierung = [&] {
            globalVelmarisk::ArchivDokument d =
                versand::Archivdaten(beleg, QFileInfo(zip).fileName(), runtime::Jetzt());
            d.Dokumentstatus = dokumentstatus;
            return d;
        };
        if (!gepackt.ok()) {
            m_nachfrage.Melden(QStringLiteral("Fehler beim Zipfile erstellen"), cacheapi::Symbol::Kritisch,
                               QStringLiteral("Zippfehler"));
            Protokoll(kUebergabe, kUebergabeText,
                      QStringLiteral("Zippfehler:") + QString::number(gepackt.fehler().Nummer()));
            // Job and registration would carry or name the previous piece's
            // zip file: the piece waits in the archive outbox with its
            // document file until its own zip file can be written.
            globalVelmarisk::ZurueckgestellteUebergabe zurueck;
            zurueck.zipDatei = zip;
            // The held piece keeps a job and a registration under the same conditions as the
            // normal path below.
            if (!ohneDruckauftrag) {
                zurueck.auftrag = DruckauftragAusFenster(beleg, zip);
            }
            if (!belegNummer.isEmpty()) {
                zurueck.registrierung = registrierung();
            }
            const auto zurueckgestellt =
                nachlieferung::Zurueckstellen(zurueck, dokument, kUebergabe, gepackt.fehler().Beschreibung());
            // When even holding back fails, the box names where the document file is now.
            if (!zurueckgestellt.ok()) {
                m_nachfrage.Melden(
                    QStringLiteral("Die \u00dcbergabe zum Archivsystem konnte nicht aufbewahrt werden:\r\n")
                        + zurueckgestellt.fehler().Beschreibung() + QStringLiteral("\r\nDas Dokument bleibt in ")
                        + zurueck.dokument + QLatin1Char('.'),
                    cacheapi::Symbol::Kritisch, QStringLiteral("Zippfehler"));
            }
            return;
        }
        // The document is deleted only after packing succeeded, so its content now lives only in
        // the zip.
        QFile::remove(dokument);

        if (!ohneDruckauftrag) {
            Protokoll(kUebergabe, kUebergabeText, QStringLiteral("Druckauftrag \u00fcbergeben"));
            // When the job cannot be written, the method returns before registration, so the piece
            // stays unregistered.
            if (!versand::DruckauftragSchreiben(DruckauftragAusFenster(beleg, zip), kUebergabe)) {
                return;
            }
        }
        // An empty number skips registration, which is the case for the page-mode fax.
        if (!belegNummer.isEmpty()) {
            Protokoll(kUebergabe, kUebergabeText, QStringLiteral("\u00dcbergabe abgeschlossen"));
            globalVelmarisk::SetDokument(registrierung());
        }
    } catch (const runtime::Laufzeitfehler &e) {
        // While the program is ending, the error is logged but no box is shown.
        if (!cacheapi::ProgrammEndet()) {
            FehlerMelden(kUebergabe, kUebergabeText, e.Beschreibung());
        } else {
            // The program is ending: nothing to tell the user.
            Protokoll(kUebergabe, kUebergabeText + QStringLiteral(" Fehler"), e.Beschreibung());
        }
    }
}

} // namespace korrespondenz
