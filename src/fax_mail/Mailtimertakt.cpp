/*
 * Runs one timer tick against the Taktfenster interface, stopping the timer first and starting it
 * again only as the last step before the closing log line.
 */
#include "fax_mail/Mailtimertakt.h"

#include "session/DBZugriff.h"
#include "session/FaxSitzung.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

using globalVelmarisk::Protokoll;

namespace mailtimer {

namespace {
const QString kTag = QStringLiteral("fmstart.Timer1_Timer");
} // namespace

Taktfenster::~Taktfenster() = default;

Takt::Takt(Taktfenster &fenster)
    : m_fenster(fenster)
{}

void Takt::Tick()
{
    m_fenster.TimerAnhalten();
    const auto &werte = globalVelmarisk::Werte();
    if (werte.MailEmpfangAktiv) {
        Protokoll(kTag, QStringLiteral("Mail Empfang?"), QString());
        m_fenster.PostfaecherPruefen();
        // Closed while the check waited: the tick ends with it.
        if (cacheapi::ProgrammEndet()) {
            return;
        }
    }
    if (werte.FaxAktiv && !globalVelmarisk::FaxAlsVermittlung) {
        Protokoll(kTag, QStringLiteral("Fax Sendeüberprüfung"), QString());
        // The check is due when the counter has reached kSendePruefTakt or the pending mark is
        // set. After a check the counter is 1 and, if the mark is not set, rises to 2 in the same
        // tick, so the next periodic check comes 60 ticks later. While the mark is set, the
        // counter does not move.
        const bool faellig = m_sendePruefZaehler == kSendePruefTakt || globalVelmarisk::FaxPruefungOffen;
        if (faellig && globalVelmarisk::FaxSitzung && !m_fenster.FaxListeZurBearbeitung()) {
            m_fenster.Sendeueberpruefung();
            m_sendePruefZaehler = 1;
        }
        if (!globalVelmarisk::FaxPruefungOffen && m_sendePruefZaehler < kSendePruefTakt) {
            ++m_sendePruefZaehler;
        }
        // The send check may have switched the timer on again when it ended.
        m_fenster.TimerAnhalten();
        Protokoll(kTag, QStringLiteral("Fax Empfangsüberprüfung"), QString());
        if (globalVelmarisk::FaxSitzung && !m_fenster.FaxListeZurBearbeitung()) {
            m_fenster.Empfangsueberpruefung();
        }
    }
    m_fenster.TimerStarten();
    Protokoll(kTag, QStringLiteral("erledigt Warten ..."), QString());
}

} // namespace mailtimer
