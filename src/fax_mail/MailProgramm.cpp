/*
 * Launches or raises a user's mail program. In desktop-client mode it raises the matching
 * top-level window and calls EnterSenden, or else starts the configured command or the mailto:
 * handler with its placeholder arguments removed. In the other mode it raises the check program's
 * window titled for the user, or starts that program from the configured directory.
 * MailProgrammFuerMailbox sets the shared MailClientOutlook switch from a mailbox entry before
 * starting.
 */
#include "fax_mail/MailProgramm.h"

#include "desktop/Fenster.h"
#include "fax_mail/Mailboxen.h"
#include "registry/Registry.h"
#include "runtime/Laufzeitfehler.h"
#include "runtime/Pfade.h"
#include "session/DBHilfen.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"
#include "session/clsRegistry.h"
#include "settings/Einstellungen.h"

#include <QProcess>

namespace MailProgrammAufruf {

namespace {

// A failed read, a value that is not text, or an empty text all give vorgabe; so an empty Programm
// value falls back to the mailto: handler.
QString maschinenWert(const QString &name, const QString &vorgabe)
{
    const auto gelesen = registry::Registry().wertLesen(registry::Wurzel::LokaleMaschine,
                                                        QStringLiteral("Software\\Velmarisk\\Mail"), name);
    if (gelesen.ok() && gelesen.wert().typ == registry::Typ::Text && !gelesen.wert().text.isEmpty()) {
        return gelesen.wert().text;
    }
    return vorgabe;
}

// The desktop's command for mailto: links, as the classes root holds it.
QString mailtoBefehl()
{
    // A registry error is logged and, like a missing key, gives an empty command, which
    // mailClientStarten reports as no mail program.
    try {
        clsRegistry reg;
        reg.setAutoCreate(false);
        reg.setKey(QStringLiteral("HKCR\\mailto\\Shell\\Open\\command\\"));
        if (reg.KeyExists()) {
            return reg.getValue();
        }
    } catch (const ObjektFehler &e) {
        globalVelmarisk::Protokoll(QStringLiteral("MailProgrammAufruf"),
                                   QStringLiteral("Mail-Programm nicht ermittelt"), e.Beschreibung());
    }
    return {};
}

// Started as a program with its arguments, never through a shell.
void starten(const QString &programm, const QStringList &argumente)
{
    // An empty name and a failed start both raise error 53, so the caller learns of either
    // failure.
    if (programm.isEmpty() || !QProcess::startDetached(programm, argumente)) {
        throw runtime::Laufzeitfehler(53, QStringLiteral("Datei nicht gefunden: ") + programm,
                                      QStringLiteral("MailProgrammStarten"));
    }
}

void mailClientStarten()
{
    QString befehl = ClientEinstellungen().programm;
    if (befehl.isEmpty()) {
        befehl = mailtoBefehl();
    }
    // The client opens on its own; the link's place holder stays empty.
    QStringList teile = QProcess::splitCommand(befehl);
    // Each token that holds the link placeholder is dropped after splitCommand has resolved the
    // quotes; for example, mail.exe /m "%1" becomes the program mail.exe with the single argument
    // /m.
    teile.removeIf([](const QString &t) { return t.contains(QLatin1String("%1")); });
    // An empty command, or one made only of placeholders, ends here with error 53.
    if (teile.isEmpty()) {
        throw runtime::Laufzeitfehler(53, QStringLiteral("Es ist kein Mailprogramm eingerichtet."),
                                      QStringLiteral("MailProgrammStarten"));
    }
    const QString programm = teile.takeFirst();
    starten(programm, teile);
}

} // namespace

MailClientEinstellungen ClientEinstellungen()
{
    return {maschinenWert(QStringLiteral("Programm"), QString()),
            maschinenWert(QStringLiteral("Fensterklasse"), QStringLiteral("rctrl_renwnd32")),
            maschinenWert(QStringLiteral("Titelende"), QStringLiteral(" Microsoft Outlook"))};
}

QString TerminalFenstertitel(const QString &benutzer)
{
    return QStringLiteral("PowerTCP Brennholm IMAP Client ") + benutzer;
}

QString OutlookFensterSuchen()
{
    const MailClientEinstellungen e = ClientEinstellungen();
    for (desktop::FensterId f : desktop::FensterVonOben()) {
        const QString titel = desktop::Titel(f);
        if (titel.isEmpty()) {
            continue;
        }
        // The tail after the last '-' keeps its leading space. A title "Inbox - Client" gives "
        // Client", and that is compared with titelende exactly, space included.
        const qsizetype strich = titel.lastIndexOf(QLatin1Char('-'));
        if (desktop::Klasse(f) == e.fensterklasse && strich >= 0 && titel.mid(strich + 1) == e.titelende) {
            return titel;
        }
    }
    return {};
}

void MailProgrammStarten(const QString &benutzer)
{
    const auto &werte = globalVelmarisk::Werte();
    if (werte.MailClientOutlook) {
        const QString titel = OutlookFensterSuchen();
        // The found title is looked up again as a window; if that window has gone in between, the
        // client is started instead.
        const desktop::FensterId fenster = titel.isEmpty() ? 0 : desktop::FensterMitTitel(titel);
        if (fenster) {
            desktop::NachVorne(fenster);
            desktop::EnterSenden();
        } else {
            mailClientStarten();
        }
        return;
    }
    // Read as the program always did; the terminal server is not needed here.
    cacheapi::LeseParameter(QStringLiteral("FTL"), QStringLiteral("TSServer"));
    const desktop::FensterId fenster = desktop::FensterMitTitel(TerminalFenstertitel(benutzer));
    if (fenster) {
        desktop::NachVorne(fenster);
        return;
    }
    // An empty server value is removed rather than passed as an empty argument, so the program
    // then gets only the user.
    QStringList argumente{werte.ParEXServer, benutzer};
    argumente.removeAll(QString());
    starten(runtime::PfadVerbinden(runtime::WindowsPfadAbbilden(werte.ParMailVorsp), QStringLiteral("Ostrelin")),
            argumente);
}

void MailProgrammFuerMailbox(const QString &anzeigeName)
{
    const std::optional<bool> outlook = Mailboxen::BoolLesen(anzeigeName, QStringLiteral("Mail-Client-OL"));
    const std::optional<bool> terminal = Mailboxen::BoolLesen(anzeigeName, QStringLiteral("Mail-Client-TE"));
    // Both switches are checked before either is used, so a bad value leaves MailClientOutlook
    // untouched and nothing starts.
    if (!outlook || !terminal) {
        throw runtime::Laufzeitfehler(13, QStringLiteral("Typen unverträglich"), QStringLiteral("Mailbox"));
    }
    auto &werte = globalVelmarisk::Werte();
    if (*outlook) {
        werte.MailClientOutlook = true;
    } else if (*terminal) {
        werte.MailClientOutlook = false;
    }
    MailProgrammStarten(Mailboxen::Lesen(anzeigeName).ntUser);
}

} // namespace MailProgrammAufruf
