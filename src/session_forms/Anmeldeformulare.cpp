/*
 * Serves the session's log-in and server dialogs behind the Rueckfrage interface. Erzeugen creates
 * both dialogs together on the first call that needs them, and Entladen destroys both. Until the
 * dialogs exist, field reads and writes go to the Rueckfrage base class. Once they exist, the same
 * calls use the line edits of the two dialogs. The most recently constructed instance is kept in a
 * function-local static, which Aktuelle, FMPassForm and FMServerForm go through. Messages go
 * through a Boxnachfrage, and the hourglass through the application's override cursor.
 */
#include "session_forms/Anmeldeformulare.h"

#include "forms/DialogHook.h"
#include "forms/Fensterhilfen.h"
#include "session/DBZugriff.h"
#include "session_forms/Boxnachfrage.h"
#include "session_forms/FMPass.h"
#include "session_forms/FMServer.h"
#include "session_forms/Textmarkierung.h"

#include <QApplication>
#include <QLineEdit>

namespace {
// Returned by reference so the constructor and destructor can set the one pointer that Aktuelle
// reads.
Anmeldeformulare *&aktuelle()
{
    static Anmeldeformulare *a = nullptr;
    return a;
}
} // namespace

Anmeldeformulare::Anmeldeformulare()
{
    aktuelle() = this;
    cacheapi::setzeRueckfrage(this);
}

Anmeldeformulare::~Anmeldeformulare()
{
    // Clears the registration only if no later instance has replaced this one.
    if (aktuelle() == this) {
        aktuelle() = nullptr;
    }
    Entladen();
}

Anmeldeformulare *Anmeldeformulare::Aktuelle() { return aktuelle(); }

void Anmeldeformulare::Erzeugen()
{
    // m_pass and m_server are created and reset together, so m_pass alone tells whether both
    // exist.
    if (m_pass) {
        return;
    }
    // The fields seen so far (without dialogs) go into the new dialogs.
    const cacheapi::Anmeldefelder bisher = Rueckfrage::Felder();
    m_server = std::make_unique<FMServer>();
    m_pass = std::make_unique<FMPass>();
    m_pass->setzeHauptfenster(m_hauptfenster);
    // With a server given, all fields including the password go into the dialogs. With only a
    // password, just the password field is set and the rest keep their design texts.
    if (!bisher.Server.isEmpty()) {
        FelderZeigen(bisher, true);
    } else if (!bisher.Passwort.isEmpty()) {
        m_pass->BPASSWORT()->setText(bisher.Passwort);
    }
    QObject::connect(m_pass.get(), &FMPass::serverVerlangt, m_pass.get(), [this] {
        // Owned by the log-in dialog while it is shown, so it stays in front of it.
        FMServer &server = *m_server;
        // Passing the current window flags keeps the server dialog a separate window instead of
        // turning it into an embedded child widget.
        server.setParent(m_pass.get(), server.windowFlags());
        runtime::ZeigeModal(server);
        // The log-in dialog may have been unloaded during the modal show; the server dialog is
        // detached again only while it still exists.
        if (m_pass) {
            server.setParent(nullptr, server.windowFlags());
        }
    });
}

FMPass &Anmeldeformulare::Anmeldedialog()
{
    Erzeugen();
    return *m_pass;
}

FMServer &Anmeldeformulare::Serverdialog()
{
    Erzeugen();
    return *m_server;
}

void Anmeldeformulare::setzeHauptfenster(QWidget *fenster)
{
    m_hauptfenster = fenster;
    if (m_pass) {
        m_pass->setzeHauptfenster(fenster);
    }
}

void Anmeldeformulare::Entladen()
{
    // Detaching first matters: while the server dialog is a Qt child of the log-in dialog,
    // m_pass.reset() would delete it under m_server's ownership.
    if (m_server && m_pass && m_server->parent() == m_pass.get()) {
        m_server->setParent(nullptr);
    }
    // Dialogs made again start with their design texts.
    Rueckfrage::FelderZeigen({}, true);
    m_pass.reset();
    m_server.reset();
}

void Anmeldeformulare::Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel)
{
    Boxnachfrage().Melden(text, symbol, titel);
}

void Anmeldeformulare::Sanduhr(bool an)
{
    if (an) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool Anmeldeformulare::AnmeldungErfragen()
{
    FMPass &dialog = Anmeldedialog();
    // A call made while the dialog is already shown does not open a second modal show; it only
    // reports whether the program is ending.
    if (!dialog.isVisible()) {
        runtime::ZeigeModal(dialog);
    }
    return !cacheapi::ProgrammEndet();
}

void Anmeldeformulare::ServerdialogZeigen() { runtime::ZeigeModal(Serverdialog()); }

void Anmeldeformulare::DialogeVerbergen(bool auchAnmeldung)
{
    if (m_server) {
        m_server->hide();
    }
    if (auchAnmeldung && m_pass) {
        m_pass->hide();
    }
}

cacheapi::Anmeldefelder Anmeldeformulare::Felder() const
{
    // Without dialogs, the values kept by the base class answer.
    if (!m_pass) {
        return Rueckfrage::Felder();
    }
    // The braced list must follow the member order of Anmeldefelder: Firma, Filiale, Personalcode,
    // Passwort, Server, Port, Namespace.
    return {m_server->BFIRMA()->text(),    m_server->BFIL()->text(),      m_pass->BUSER()->text(),
            m_pass->BPASSWORT()->text(),   m_server->BSERVERIP()->text(), m_server->BPORT()->text(),
            m_server->BNAMESPACE()->text()};
}

void Anmeldeformulare::FelderZeigen(const cacheapi::Anmeldefelder &f, bool mitPasswort)
{
    if (!m_pass) {
        Rueckfrage::FelderZeigen(f, mitPasswort);
        return;
    }
    m_server->BFIRMA()->setText(f.Firma);
    m_server->BFIL()->setText(f.Filiale);
    m_server->BSERVERIP()->setText(f.Server);
    m_server->BPORT()->setText(f.Port);
    m_server->BNAMESPACE()->setText(f.Namespace);
    m_pass->BUSER()->setText(f.Personalcode);
    // Without mitPasswort, the password field keeps whatever it holds.
    if (mitPasswort) {
        m_pass->BPASSWORT()->setText(f.Passwort);
    }
}

void Anmeldeformulare::BenutzerZeigen(const QString &personalcode)
{
    if (!m_pass) {
        Rueckfrage::BenutzerZeigen(personalcode);
        return;
    }
    m_pass->BUSER()->setText(personalcode);
}

// Creates the dialogs if needed, and selects the password text without moving the focus.
void Anmeldeformulare::PasswortMarkieren() { cacheapi::TextMarkieren(Anmeldedialog().BPASSWORT(), true); }

void Anmeldeformulare::FensterEntladen()
{
    // From the last opened to the first; hidden windows are loaded too and
    // each gets its own close handling, which may delete others. The log-in
    // dialog's close cancels nothing now that the program ends.
    QList<QPointer<QWidget>> fenster;
    // QPointer entries turn null when an earlier close deletes a window, which is why each one is
    // checked before close().
    for (QWidget *w : runtime::FensterInOeffnungsfolge()) {
        fenster.append(w);
    }
    for (qsizetype i = fenster.size() - 1; i >= 0; --i) {
        // Only top-level windows and dialogs are closed; other window types are left alone.
        if (QWidget *w = fenster.at(i); w && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            w->close();
        }
    }
    DialogeVerbergen(true);
}

// Both require a registered instance, since Aktuelle() is nullptr before one is constructed.
FMPass &FMPassForm() { return Anmeldeformulare::Aktuelle()->Anmeldedialog(); }
FMServer &FMServerForm() { return Anmeldeformulare::Aktuelle()->Serverdialog(); }
