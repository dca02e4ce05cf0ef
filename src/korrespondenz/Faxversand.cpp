// Fax sending through the program's fax session.
#include "korrespondenz/Sendeablauf.h"
#include "korrespondenz/Sendefenster.h"

#include "faxclient/FaxSession.h"
#include "runtime/Laufzeitfehler.h"
#include "runtime/Uhr.h"
#include "session/FaxSitzung.h"
#include "session/Nachfrage.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <optional>

using globalVelmarisk::Protokoll;

namespace korrespondenz {

// Every step runs in order, and any failure in the first three ends the method: first the session
// check, then the link question, then building the message with the default profile. Only then is
// the message sent and its Id read, which gives the fax id. The fax record is written only for an
// accepted fax, and the hand-over always goes without a rendering job.
void Sendeablauf::FaxSenden()
{
    const QString tag = QStringLiteral("fmstart.faxsenden");
    const auto sitzung = globalVelmarisk::FaxSitzung;
    // Without a session, the method logs, shows the box and returns before the window or the
    // server is touched.
    if (!sitzung) {
        Protokoll(tag, QStringLiteral("Keine Faxserver-Sitzung"), globalVelmarisk::ParFaxServer);
        m_nachfrage.Melden(QStringLiteral("Der Faxserver ist nicht erreichbar (keine Anmeldung am Faxserver).\r\n"
                                          "Das Fax wurde nicht gesendet und bleibt im Editor."),
                           cacheapi::Symbol::Kritisch, QStringLiteral("Fax Senden"));
        return;
    }

    // The link is asked for before any server step; BelegAusFenster later reads it through
    // Verknuepfung() for the fax record.
    m_fenster.VerknuepfungErfragen();

    std::optional<faxclient::FaxMessage> nachricht;
    try {
        nachricht = sitzung->NewMessage();
        std::optional<faxclient::FaxProfile> profil;
        const faxclient::FaxProfiles profile = sitzung->Profiles();
        // The profile list counts from 1, and the first profile marked default is taken. With none
        // marked, profil stays empty and setProfile receives an empty optional.
        for (int i = 1; i <= profile.Count(); ++i) {
            if (profile.Item(i).IsDefault()) {
                profil = profile.Item(i);
                break;
            }
        }
        Protokoll(QStringLiteral("fmstart.faxSenden"), QStringLiteral("Text \u00fcbernehmen"), QString());
        nachricht->setProfile(profil);
        nachricht->setSubject(m_fenster.Betreff());
        nachricht->setBody(m_fenster.Rtf());
        faxclient::FaxRecipient empfaenger = nachricht->Recipients().Add();
        empfaenger.setName(Kontaktname());
        empfaenger.setName2(m_fenster.Faxname());
        // FaxnummerFuerEmpfaenger may open an input box here when the number box holds no digits.
        empfaenger.setFaxNumber(FaxnummerFuerEmpfaenger());
    } catch (const runtime::Laufzeitfehler &e) {
        // The message could not even be built: nothing went to the server.
        FehlerMelden(tag, QStringLiteral("Faxnachricht erstellen"), e.Beschreibung());
        return;
    }

    Protokoll(tag, QStringLiteral("Faxserver Sendeaufforderung"), QString());
    // Only a throwing Send() turns this false, and the method goes on either way, so a refused fax
    // still gets an id and a hand-over.
    bool angenommen = true;
    try {
        nachricht->Send();
    } catch (const runtime::Laufzeitfehler &e) {
        angenommen = false;
        Protokoll(tag, QStringLiteral("Faxserver \u00dcbernahme verweigert"), e.Beschreibung());
        m_nachfrage.Melden(QStringLiteral("Fehler #%1 Beschreibung: %2").arg(e.Nummer()).arg(e.Beschreibung()),
                           cacheapi::Symbol::Kritisch, QString());
    }
    // The fax id is the day as eight digits directly followed by the message Id. An Id of 417
    // appends "417", and a missing Id appends "0".
    const QString sendedatum = runtime::Heute().toString(QStringLiteral("yyyyMMdd"));
    qint32 nummer = 0;
    try {
        nummer = nachricht->Id();
    } catch (const runtime::Laufzeitfehler &e) {
        nummer = 0; // a refused message has no number
        Protokoll(tag, QStringLiteral("Faxserver Nachrichtennummer fehlt"), e.Beschreibung());
    }
    const QString faxid = sendedatum + QString::number(nummer);

    // Only an accepted fax gets a fax record.
    if (angenommen) {
        Protokoll(tag, QStringLiteral("Faxserver Fax \u00fcbernommen"), QString());
        Protokoll(tag, QStringLiteral("\u00fcbergabe nach FTL.Faxe"), QString());
        versand::Faxsatz satz;
        satz.faxid = faxid;
        satz.beleg = BelegAusFenster(faxid);
        if (!versand::FaxsatzSchreiben(satz)) {
            // When the record cannot be written, no hand-over takes place.
            return;
        }
    }
    // A refused fax is handed over all the same, registered as failed, so
    // the archive does not list it as sent.
    Uebergabe(faxid, false, true,
              angenommen ? globalVelmarisk::archivwert::Versendet : globalVelmarisk::archivwert::FaxFehler);
}

} // namespace korrespondenz
