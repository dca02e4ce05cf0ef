/*
 * Checks the incoming-fax folders for unread faxes and leads the user through showing and
 * archiving them, with FaxRueckfrage handling the messages and questions. Ausfuehren goes through
 * each subfolder. A single unread fax is saved, shown and offered for archiving at once, while
 * several faxes are sent as rows through the ListeFuellen and ListeZeigen signals. Oeffnen handles
 * a row the user picks and then runs the check again with Intern set. When ZurBearbeitung is set,
 * every message is listed and handed over for editing instead of archived. Work files go to a
 * temporary folder and are not deleted in that mode.
 */
#include "fax_mail/Empfangspruefung.h"

#include "fax_mail/FacSysParameter.h"
#include "fax_mail/FaxOrdner.h"
#include "fax_mail/FaxRueckfrage.h"
#include "faxclient/FaxSession.h"
#include "runtime/Pfade.h"
#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/KTWStandard.h"
#include "session/Protokoll.h"
#include "session/Sitzung.h"

#include <QDir>

namespace FaxPruefung {

using globalVelmarisk::Protokoll;

namespace {
// Tag under which errors of the whole check are logged.
const QString kTagEmpfang = QStringLiteral("frmFaxHintergrund.Empfangsüberprüfung");
const QString CRLF = QStringLiteral("\r\n");

QString personalcode() { return cacheapi::Sitzungsdaten().Personalcode; }

// Archive status of a received fax: transmitted, or failed on the way in.
QString empfangsstatus(const faxclient::FaxRecipient &empfaenger)
{
    // Only the "done" transmission result counts as received; any other status is archived as a
    // fax error.
    return empfaenger.TransmissionStatus() == FacSysParameter::ErgebnisErledigt
        ? globalVelmarisk::archivwert::FaxEmpfangen
        : globalVelmarisk::archivwert::FaxFehler;
}
} // namespace

Empfangspruefung::Empfangspruefung(FaxRueckfrage &frage, QObject *parent)
    : QObject(parent)
    , m_frage(frage)
{}

void Empfangspruefung::ArbeitsdateienLoeschen() const
{
    // In editing mode the saved images must stay, so nothing is deleted.
    if (ZurBearbeitung) {
        return;
    }
    DateienLoeschen(FaxPruefung::Arbeitsverzeichnis(), QStringLiteral("image") + personalcode());
}

void Empfangspruefung::Ausfuehren(bool &Intern)
{
    // Held for the whole check and released when Ausfuehren returns, including after an error.
    const MailTimerAus timerAus;
    m_arbeitsverzeichnis = ZurBearbeitung ? runtime::TempVerzeichnis() : FaxPruefung::Arbeitsverzeichnis();
    // An empty path is not created; the check still runs.
    if (!m_arbeitsverzeichnis.isEmpty()) {
        QDir().mkpath(m_arbeitsverzeichnis);
    }
    // A runtime error in one folder ends the loop, so the remaining folders are skipped; it is
    // logged, and cleanup still runs.
    try {
        for (const faxclient::FaxFolder &ordner : Unterordner(OrdnerEingang)) {
            GetRecivedMessgeses(ordner, Intern);
        }
    } catch (const runtime::Laufzeitfehler &e) {
        Protokoll(kTagEmpfang, QStringLiteral("Fehler bei der Empfangsüberprüfung"), FehlerText(e));
    }
    if (!ZurBearbeitung) {
        DateienLoeschen(m_arbeitsverzeichnis, QStringLiteral("image") + personalcode());
    }
}

void Empfangspruefung::GetRecivedMessgeses(const faxclient::FaxFolder &ordner, bool &Intern)
{
    const faxclient::FaxMessages nachrichten = ordner.Messages();
    int ungelesen = 0;
    int position = 0;
    // Items are counted from 1; position ends at the last unread item. For example, unread items 2
    // and 5 give ungelesen 2 and the list path, and only item 4 gives position 4.
    for (int l = 1; l <= nachrichten.Count(); ++l) {
        if (nachrichten.Item(l).Unread()) {
            ++ungelesen;
            position = l;
        }
    }
    // Intern or editing mode forces the value 2, so the list path runs even with zero or one
    // unread fax.
    const int u = Intern || ZurBearbeitung ? 2 : ungelesen;
    if (u == 0) {
        return;
    }
    if (u == 1) {
        // The message is fetched again through the session by its id before it is handled alone.
        EinzelnesFax(globalVelmarisk::FaxSitzung->MessageById(nachrichten.Item(position).Id()), position);
    } else {
        FaxListe(nachrichten, u, Intern);
    }
}

bool Empfangspruefung::Speichern(const faxclient::FaxMessage &nachricht, const QString &suffix)
{
    // The name is "image" plus the user's staff code plus the suffix; the single-fax path passes
    // an empty suffix and the list path passes the row number.
    const Gespeichert gespeichert =
        AnhaengeSpeichern(nachricht, m_arbeitsverzeichnis, QStringLiteral("image") + personalcode() + suffix, true);
    // A received fax is about to be shown and archived: the user is told.
    if (!gespeichert.fehler.isEmpty()) {
        m_frage.Melden(QStringLiteral("Das Fax Nr. ") + QString::number(nachricht.Id())
                           + QStringLiteral(" konnte nicht gespeichert werden:") + CRLF + gespeichert.fehler.join(CRLF)
                           + CRLF + QStringLiteral("Das Fax bleibt ungelesen."),
                       cacheapi::Symbol::Kritisch, QStringLiteral("Faxdokumente speichern"));
    }
    // Counts as saved when at least one attachment was written, or when there was nothing to save;
    // a fax with attachments that all failed returns false.
    return !gespeichert.anhaenge.isEmpty() || nachricht.Attachments().Count() == 0;
}

// Opens a saved fax with the program registered for TIFF files. A viewer
// that cannot be started is told and logged; the fax is handled all the same.
void Empfangspruefung::FaxAnzeigen(const QString &pfad)
{
    try {
        // Errors from starting the viewer are caught here, so the archive question that follows
        // still comes up.
        KTWStandard::AnwendungAufrufen(pfad, QStringLiteral("tif"), true);
    } catch (const runtime::Laufzeitfehler &e) {
        Protokoll(QStringLiteral("frmFaxHintergrund"), QStringLiteral("Betrachter nicht gestartet"), FehlerText(e));
        m_frage.Melden(QStringLiteral("Das Fax kann nicht angezeigt werden.") + CRLF + QStringLiteral("Fehler #")
                           + QString::number(e.Nummer()) + QStringLiteral(" Beschreibung: ") + e.Beschreibung(),
                       cacheapi::Symbol::Kritisch, QStringLiteral("Fax erhalten!"));
    }
}

void Empfangspruefung::EinzelnesFax(const faxclient::FaxMessage &nachricht, int position)
{
    Protokoll(QStringLiteral("frmFaxHintergrund"),
              QStringLiteral("Empfangene Nachrichten in Archivsystem übernhemen überrüfe"), QString::number(position));
    if (!Speichern(nachricht, QString())) {
        // Nothing to show or archive: the fax stays unread for the next check.
        return;
    }
    // Must match the name Speichern used with an empty suffix.
    const QString datei = QStringLiteral("image") + personalcode();

    // The main window is brought back before the notice, the viewer and the question, so they
    // appear in front.
    m_frage.HauptfensterWiederherstellen();
    m_frage.Melden(QStringLiteral("Sie haben ein Fax von ") + nachricht.Sender() + QStringLiteral(" erhalten.") + CRLF
                       + QStringLiteral("Das verbundene Betrachtungsprogamm wird geöffnet.") + CRLF
                       + QStringLiteral("Bitte geben Sie in das Abfrageformular die Dokumentinformationen ein um "
                                        "das Fax in der Archivdatenbank zu speichern."),
                   cacheapi::Symbol::Information, QStringLiteral("Fax erhalten!"));
    FaxAnzeigen(runtime::PfadVerbinden(m_arbeitsverzeichnis, datei));
    if (m_frage.Fragen(QStringLiteral("Soll das Dokument in das Archiv übernommen werden?"),
                       QStringLiteral("Übernahme in das Archiv"))) {
        // Passes false, so the document details are asked for without the date as text.
        Archivieren(nachricht, datei, false);
    }
    faxclient::FaxMessage gelesen = nachricht;
    gelesen.setUnread(false);
}

void Empfangspruefung::FaxListe(const faxclient::FaxMessages &nachrichten, int ungelesen, bool Intern)
{
    QList<EmpfangsZeile> zeilen;
    zeilen.reserve(nachrichten.Count());
    const QString tag = QStringLiteral("frmFaxHintergrund.GetRecivedMessgeses");
    const QString text =
        QStringLiteral("Empfangene Nachricht in Archivsystem überprüfe (Ungelesene) ") + QString::number(ungelesen);
    for (int l = 1; l <= nachrichten.Count(); ++l) {
        const faxclient::FaxMessage n = nachrichten.Item(l);
        // Editing mode lists every message; otherwise only unread ones are listed.
        if (n.Unread() || ZurBearbeitung) {
            EmpfangsZeile z;
            z.id = n.Id();
            z.sender = n.Sender();
            // A message with no recipients gets a null time.
            z.zeit = n.RecipientCount() >= 1 ? n.Recipients().Item(1).TransmissionTime() : QDateTime();
            z.seiten = n.PageCount();
            z.status = n.Status();
            z.anhang = n.Attachments().Count() >= 1;
            zeilen.append(z);
        }
        // Logs each item's index, including read ones that were not listed.
        if (!ZurBearbeitung) {
            Protokoll(tag, text, QString::number(l));
        }
    }
    emit ListeFuellen(zeilen);
    m_frage.HauptfensterWiederherstellen();

    // The notice is skipped on the internal recheck from Oeffnen, so the user is not told again
    // after each fax is handled.
    if (!Intern && !ZurBearbeitung) {
        m_frage.Melden(QStringLiteral("Sie haben mehrere Faxe erhalten.") + CRLF
                           + QStringLiteral("Bitte wählen Sie mit Doppelclick das zu bearbeitende Fax aus und ") + CRLF
                           + QStringLiteral("geben Sie in das Abfrageformular die Dokumentinformationen ein um das "
                                            "Fax in der Archivdatenbank zu speichern."),
                       cacheapi::Symbol::Information, QStringLiteral("Fax erhalten!"));
    }
    if (!ZurBearbeitung) {
        emit ListeZeigen();
    }
}

void Empfangspruefung::Oeffnen(int zeile, qint64 id)
{
    try {
        const faxclient::FaxMessage nachricht = globalVelmarisk::FaxSitzung->MessageById(qint32(id));
        // The row number becomes the file suffix, so each listed fax gets its own work file.
        NR = QString::number(zeile);
        if (!Speichern(nachricht, NR)) {
            // Nothing to show, hand over or archive: the list stays, the fax unread.
            return;
        }
        const QString datei = QStringLiteral("image") + personalcode() + NR;
        FaxAnzeigen(runtime::PfadVerbinden(m_arbeitsverzeichnis, datei));

        // In editing mode the user only chooses whether to take the fax over; if so, the list
        // closes, and nothing is archived or rechecked.
        if (ZurBearbeitung) {
            if (m_frage.Fragen(QStringLiteral("Soll diese Dokument zur bearbeitung übernommern werden?"),
                               QStringLiteral("Übernahmen zur Bearbeitung"))) {
                emit ListeSchliessen();
            }
            return;
        }
        if (m_frage.Fragen(QStringLiteral("Soll das Dokument in das Archiv übernommen weren?"),
                           QStringLiteral("Übernahme in das Archiv"))) {
            // Unlike the single-fax path, the date is asked for as text here.
            Archivieren(nachricht, datei, true);
        }
        emit ListeSchliessen();
        faxclient::FaxMessage gelesen = nachricht;
        gelesen.setUnread(false);
        // The check runs again as internal, which refills the list through FaxListe without the
        // several-faxes notice.
        bool intern = true;
        Ausfuehren(intern);
    } catch (const runtime::Laufzeitfehler &e) {
        Protokoll(QStringLiteral("frmFaxHintergrund.lstMsgs_DblClick"), QStringLiteral("Fehler"), FehlerText(e));
        m_frage.Melden(QStringLiteral("Das Fax konnte nicht geöffnet werden.") + CRLF + QStringLiteral("Fehler #")
                           + QString::number(e.Nummer()) + QStringLiteral(" Beschreibung: ") + e.Beschreibung(),
                       cacheapi::Symbol::Kritisch, QStringLiteral("Empfangene Dokumente"));
    }
}

void Empfangspruefung::Archivieren(const faxclient::FaxMessage &nachricht, const QString &dateiname, bool datumAlsText)
{
    // The first recipient supplies both the time and the status, so the message must have at least
    // one recipient.
    const faxclient::FaxRecipient empfaenger = nachricht.Recipients().Item(1);
    const DatumZeit wann = Aufteilen(ZeitText(empfaenger.TransmissionTime()));
    const QString status = empfangsstatus(empfaenger);

    Belegverknuepfung link = m_frage.BelegErfragen(datumAlsText);
    // Set after the user's answers, so the staff code is always the session's.
    link.PERSONAL = personalcode();
    try {
        // Database errors while handing the document over are only logged; the user gets no
        // message.
        globalVelmarisk::SetDokument(EmpfangenesDokument(nachricht.Id(), wann, status, dateiname, link));
    } catch (const objectdb::DbError &e) {
        Protokoll(QStringLiteral("frmFaxHintergrund"), QStringLiteral("Archivübergabe Fehler"), FehlerText(e));
    }
}

} // namespace FaxPruefung
