#pragma once
// The session's dialogs as the program's cacheapi::Rueckfrage: the log-in
// dialog FMPass and the server dialog FMServer (created hidden on first use,
// loaded until this object goes), message boxes through runtime::MsgBox,
// the hourglass, and the unloading of the windows at the program's end.
// The program owns one (main), and each test that drives the session.

#include "session/Rueckfrage.h"

#include <QPointer>
#include <memory>

class FMPass;
class FMServer;
class QWidget;

class Anmeldeformulare : public cacheapi::Rueckfrage
{
public:
    // Registers itself as the session's Rueckfrage.
    Anmeldeformulare();
    ~Anmeldeformulare() override;
    Anmeldeformulare(const Anmeldeformulare &) = delete;
    Anmeldeformulare &operator=(const Anmeldeformulare &) = delete;

    // The registered one; nullptr before the program made it.
    static Anmeldeformulare *Aktuelle();

    FMPass &Anmeldedialog();
    FMServer &Serverdialog();
    // The main window: "Anmelden" while it is shown is a user change.
    void setzeHauptfenster(QWidget *fenster);

    // Unloads both dialogs (tests; the next use creates them again).
    void Entladen();

    void Melden(const QString &text, cacheapi::Symbol symbol, const QString &titel) override;
    void Sanduhr(bool an) override;
    bool AnmeldungErfragen() override;
    void ServerdialogZeigen() override;
    void DialogeVerbergen(bool auchAnmeldung) override;
    cacheapi::Anmeldefelder Felder() const override;
    void FelderZeigen(const cacheapi::Anmeldefelder &felder, bool mitPasswort) override;
    void BenutzerZeigen(const QString &personalcode) override;
    void PasswortMarkieren() override;
    void FensterEntladen() override;

private:
    void Erzeugen();

    std::unique_ptr<FMServer> m_server;
    std::unique_ptr<FMPass> m_pass;
    QPointer<QWidget> m_hauptfenster;
};

// The dialogs of the registered Anmeldeformulare.
FMPass &FMPassForm();
FMServer &FMServerForm();
