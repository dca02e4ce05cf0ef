/*
 * Runs one round over the presence menu's ticked entries through the Postfachfenster interface.
 * For each entry it logs the shared IMAP control on, asks INBOX for recent mail and logs off.
 * m_laeuft turns away a second round that starts while one runs, and Beenden marks m_beenden only
 * during a round.
 */
#include "fax_mail/Postfachpruefung.h"

#include "mail/Imap.h"
#include "runtime/Laufzeitfehler.h"
#include "runtime/Warten.h"
#include "session/DBZugriff.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <QScopeGuard>

using globalVelmarisk::Protokoll;
using globalVelmarisk::Werte;

namespace postfach {

namespace {
// Notice windows of one check are numbered as the presence menu's entries.
constexpr int kHoechsterHinweis = 100;
} // namespace

Postfachfenster::~Postfachfenster() = default;

Postfachpruefung::Postfachpruefung(mail::Imap &imap, Postfachfenster &fenster)
    : m_imap(imap)
    , m_fenster(fenster)
{}

void Postfachpruefung::Pruefen()
{
    if (m_laeuft || cacheapi::ProgrammEndet()) {
        return;
    }
    m_laeuft = true;
    m_beenden = false;
    m_fenster.Sanduhr(true);
    // The guard resets both marks and the pointer on every exit, including the early returns and a
    // thrown exception.
    const auto ende = qScopeGuard([this] {
        m_laeuft = false;
        m_beenden = false;
        m_fenster.Sanduhr(false);
    });
    const auto abgebrochen = [this] { return m_beenden || cacheapi::ProgrammEndet(); };
    auto &werte = Werte();
    // The entries are taken once; a later menu change shows only as Angehakt returning nothing for
    // an entry that no longer exists.
    const int eintraege = m_fenster.EintraegeMerken();
    runtime::DoEvents();
    try {
        // Entry 0 is the heading, so the loop runs from 1 to the count minus one.
        for (int i = 1; i < eintraege; ++i) {
            const std::optional<QString> mailbox = m_fenster.Angehakt(i);
            if (!mailbox) {
                continue;
            }
            werte.MailboxName = *mailbox;
            Protokoll(QStringLiteral("fmstart.mStatusMail_click"), QStringLiteral("Suchlauf für Mailbox gestartet"),
                      werte.MailboxName);
            const bool angemeldet = m_fenster.Anmelden(m_imap, werte.MailboxName);
            // Checked after every log-on attempt, whether it succeeded or not; an abort ends the
            // round there without Logoff.
            if (abgebrochen()) {
                Protokoll(QStringLiteral("fmstart.mStatusMail_Click"),
                          QStringLiteral("Suchlauf für Mailbox abgebrochen"), werte.MailboxName);
                return;
            }
            if (!angemeldet) {
                continue;
            }
            if (!m_imap.Status(QStringLiteral("INBOX"), QStringLiteral("RECENT")).isEmpty()) {
                // Notices exist only for entries 1 to 100. A higher entry with new mail raises
                // error 9, which the catch below logs, and that ends the round.
                if (i > kHoechsterHinweis) {
                    throw runtime::Laufzeitfehler(9, QStringLiteral("Index außerhalb des gültigen Bereichs"),
                                                  QStringLiteral("mStatusMail_Click"));
                }
                m_fenster.NeueMailZeigen(i);
            }
            m_imap.Logoff();
        }
        Protokoll(QStringLiteral("fmstart.mStatusMail_Click"), QStringLiteral("Suchlauf für Mailbox beendet"),
                  werte.MailboxName);
    } catch (const runtime::Laufzeitfehler &e) {
        // The check ends here without a box; the next tick tries again.
        Protokoll(QStringLiteral("fmstart.mStatusMail_Click"),
                  abgebrochen() ? QStringLiteral("Suchlauf für Mailbox abgebrochen")
                                : QStringLiteral("Suchlauf für Mailbox Fehler"),
                  werte.MailboxName + QStringLiteral(": Error#") + QString::number(e.Nummer()) + QStringLiteral(": ")
                      + e.Beschreibung());
    }
}

} // namespace postfach
