/*
 * Logs a watched mailbox on through the shared IMAP control and sorts each failure into a delayed
 * report, a silent flag or an immediate box. The time limit lives in a file-local value and is
 * applied before each log-on; the plaintext permission is read from the machine registry each
 * time. ServerNichtErreichbar and the session value AnmeldefehlerGemeldet carry state between
 * calls: the first is cleared on success, the second keeps the wrong-password report from
 * repeating.
 */
#include "fax_mail_forms/MailGlobals.h"

#include "fax_mail/Mailboxen.h"
#include "fax_mail_forms/MailboxDialoge.h"
#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"
#include "mail/Imap.h"
#include "registry/Registry.h"
#include "runtime/Uhr.h"
#include "runtime/Warten.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <QComboBox>
#include <QPointer>

#include <cstdlib>

namespace MailGlobals {

namespace {
int zeitlimit = 10000;

// HKLM\Software\Velmarisk\Mail "ImapKlartextErlaubt": the administrator
// lets mailbox passwords go to a server without TLS ("1", "Wahr" or a
// double word other than 0).
bool klartextErlaubt()
{
    const auto gelesen =
        registry::Registry().wertLesen(registry::Wurzel::LokaleMaschine, QStringLiteral("Software\\Velmarisk\\Mail"),
                                       QStringLiteral("ImapKlartextErlaubt"));
    if (!gelesen.ok()) {
        return false;
    }
    const registry::Wert &wert = gelesen.wert();
    if (wert.typ == registry::Typ::DoppelWort) {
        return wert.dword != 0;
    }
    // Text values are trimmed and compared, with "Wahr" matched without regard to case; for
    // example " wahr " allows, while "true" or "2" do not.
    const QString text = wert.text.trimmed();
    return text == QLatin1String("1") || text.compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0;
}

bool nahe(const QTime &zeit, const QTime &mitte)
{
    // Milliseconds are dropped before the distance is taken, and the absolute value covers both
    // sides. 07:30:00 is 900 seconds from 07:45 and so outside the window; 07:30:01 is inside.
    const int sekunden = std::abs(QTime(zeit.hour(), zeit.minute(), zeit.second()).secsTo(mitte));
    return sekunden < 15 * 60;
}
} // namespace

int AnmeldeZeitlimit() { return zeitlimit; }
void setzeAnmeldeZeitlimit(int millisekunden) { zeitlimit = millisekunden; }

bool ImMeldefenster(const QTime &zeit) { return nahe(zeit, QTime(7, 45)) || nahe(zeit, QTime(13, 15)); }

bool MailboxAnmelden(mail::Imap &Imap1, const QString &anzeigeName, QWidget *besitzer)
{
    auto &werte = globalVelmarisk::Werte();
    Imap1.setTimeout(zeitlimit);
    Imap1.setKlartextErlaubt(klartextErlaubt());
    const Mailboxen::Eintrag eintrag = Mailboxen::Lesen(anzeigeName);
    try {
        Imap1.Logon(werte.ParEXServer, eintrag.ntUser, eintrag.passwort);
        Imap1.AfterLogon();
        // Success clears the unreachable flag, so the next timeout or refusal is recorded anew.
        ServerNichtErreichbar = false;
        return true;
    } catch (const mail::ImapFehler &fehler) {
        const qint32 n = fehler.Nummer();
        globalVelmarisk::Protokoll(QStringLiteral("MailGlobals.MailboxAnmelden"),
                                   QStringLiteral("Anmeldung fehlgeschlagen"),
                                   anzeigeName + QStringLiteral(": Error#") + QString::number(n) + QStringLiteral(": ")
                                       + fehler.Beschreibung());
        const bool imFenster = ImMeldefenster(runtime::Zeit());
        // A wrong user or password is reported only inside a window, and only once until
        // AnmeldefehlerGemeldet is cleared.
        if (n == mail::FehlerAnmeldung && imFenster && !werte.AnmeldefehlerGemeldet) {
            // The user may close the editor while the box is open.
            QPointer<fmEdit> editor = new fmEdit(besitzer);
            runtime::NichtblockierendZeigen(editor);
            runtime::DoEvents();
            // The flag is set before the modal box, so the report counts as given while the box is
            // open.
            werte.AnmeldefehlerGemeldet = true;
            runtime::MsgBox(QStringLiteral("Passwort oder Benutzernahme von ") + anzeigeName
                                + QStringLiteral(" falsch!"),
                            runtime::vbOKOnly, QStringLiteral("Falscher Eintrag! Bitte um Änderung!!"));
            // Setting the editor's text fires its name change, which loads that mailbox's stored
            // values into the fields.
            if (editor) {
                editor->cmbAnzeigeName->setCurrentText(anzeigeName);
            }
        } else if ((n == mail::FehlerZeitueberschreitung || n == mail::FehlerVerbindungAbgelehnt)
                   && !ServerNichtErreichbar) {
            // An unreachable server only sets the flag. Repeats while it is set fall through to
            // the next branch and stay silent.
            ServerNichtErreichbar = true;
        } else if (n == 12011 || n == mail::FehlerAnmeldung || n == mail::FehlerVerbindungAbgelehnt
                   || n == mail::FehlerZeitueberschreitung) {
            // Outside a window the once-only report is re-armed, so the wrong-password box can
            // appear again in the next window.
            if (werte.AnmeldefehlerGemeldet && !imFenster) {
                werte.AnmeldefehlerGemeldet = false;
            }
        } else {
            runtime::MsgBox(QStringLiteral("Error#") + QString::number(n) + QStringLiteral(": ")
                                + fehler.Beschreibung(),
                            runtime::vbOKOnly, QStringLiteral("Mailbenachrichtgung unerwarteter Fehler!"));
        }
        return false;
    }
}

} // namespace MailGlobals
