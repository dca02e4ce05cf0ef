/*
 * Builds the log-in dialog and keeps it and the server dialog as lazily created singletons, stored
 * in function-local unique_ptrs until FormulareEntladen. "Anmelden" saves the settings from both
 * dialogs under "Cache Login"/"Login", switches the user if the main window is shown, and accepts
 * the dialog. Cancelling, in any way, clears the user ID and ends the program. Event filters on
 * the two fields select their text on focus and upper-case the user code when its field loses
 * focus.
 */
#include "session/FMPass.h"

#include "forms/DialogHook.h"
#include "runtime/Warten.h"
#include "session/Anmeldung.h"
#include "session/DBZugriff.h"
#include "session/FMServer.h"
#include "session/Passwortschutz.h"
#include "session/Sitzung.h"
#include "settings/Einstellungen.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {
std::unique_ptr<FMPass> &passForm()
{
    static std::unique_ptr<FMPass> f;
    return f;
}
std::unique_ptr<FMServer> &serverForm()
{
    static std::unique_ptr<FMServer> f;
    return f;
}
const QString kAnwendung = QStringLiteral("Cache Login");
const QString kAbschnitt = QStringLiteral("Login");
} // namespace

FMPass &FMPassForm()
{
    if (!passForm()) {
        passForm() = std::make_unique<FMPass>();
    }
    return *passForm();
}

FMServer &FMServerForm()
{
    if (!serverForm()) {
        serverForm() = std::make_unique<FMServer>();
    }
    return *serverForm();
}

void FormulareEntladen()
{
    // The server dialog is reset first: while it is shown it is a child of the log-in dialog, and
    // destroying the log-in dialog would delete it as well.
    serverForm().reset();
    passForm().reset();
}

FMPass::FMPass(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FMPass"));
    setWindowTitle(QStringLiteral("TOLVAR Benutzeranmeldung"));

    m_passwort = new QLineEdit(this);
    m_passwort->setObjectName(QStringLiteral("BPASSWORT"));
    m_passwort->setEchoMode(QLineEdit::Password);
    m_passwort->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    m_passwort->setMaxLength(MaxLaenge);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("BUSER"));
    m_user->setMaxLength(MaxLaenge);
    // Both fields share one minimum width so the form rows line up.
    for (QLineEdit *e : {m_passwort, m_user}) {
        e->setMinimumWidth(180);
    }

    m_speich = new QPushButton(QStringLiteral("Anmelden"), this);
    m_speich->setObjectName(QStringLiteral("BUSpeich"));
    m_speich->setDefault(true);
    m_ausst = new QPushButton(QStringLiteral("Abbruch"), this);
    m_ausst->setObjectName(QStringLiteral("BUAusst"));
    m_ausst->setAutoDefault(false);
    m_server = new QPushButton(QStringLiteral("Server"), this);
    m_server->setObjectName(QStringLiteral("BUServer"));
    m_server->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Passwort:"), m_passwort);
    form->addRow(QStringLiteral("User(WWS Personalcode):"), m_user);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_speich);
    knoepfe->addWidget(m_ausst);
    knoepfe->addStretch();
    knoepfe->addWidget(m_server);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addLayout(knoepfe);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order follows the fill-in order: password, user, then the buttons from left to right.
    setTabOrder(m_passwort, m_user);
    setTabOrder(m_user, m_speich);
    setTabOrder(m_speich, m_ausst);
    setTabOrder(m_ausst, m_server);

    // Only the two line edits are filtered; this dialog's eventFilter below handles their focus
    // events.
    m_passwort->installEventFilter(this);
    m_user->installEventFilter(this);

    connect(m_speich, &QPushButton::clicked, this, &FMPass::BUSpeich_Click);
    connect(m_ausst, &QPushButton::clicked, this, &FMPass::BUAusst_Click);
    connect(m_server, &QPushButton::clicked, this, [this] {
        // Owned by the log-in dialog while it is shown, so it stays in front of it.
        FMServer &server = FMServerForm();
        // Passing the current window flags keeps the server dialog a separate dialog window;
        // setParent with only a parent would drop its window type.
        server.setParent(this, server.windowFlags());
        runtime::ZeigeModal(server);
        // Detached again afterwards so it outlives the log-in dialog and can be shown on its own.
        server.setParent(nullptr, server.windowFlags());
    });
}

bool FMPass::eventFilter(QObject *objekt, QEvent *ereignis)
{
    auto *feld = qobject_cast<QLineEdit *>(objekt);
    if (feld && ereignis->type() == QEvent::FocusIn) {
        // After the focus event the line edit places its cursor; select afterwards.
        QTimer::singleShot(0, feld, [feld] { feld->selectAll(); });
    } else if (feld == m_user && ereignis->type() == QEvent::FocusOut) {
        // The user code is stored in upper case; the button handler does the same when the focus
        // is still in the field.
        m_user->setText(m_user->text().toUpper());
    }
    // The base result is returned, so the event still reaches the line edit.
    return QDialog::eventFilter(objekt, ereignis);
}

void FMPass::changeEvent(QEvent *ereignis)
{
    // Each time the dialog becomes the active window, the focus goes back to the password field.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_passwort->setFocus();
    }
    QDialog::changeEvent(ereignis);
}

void FMPass::focusInEvent(QFocusEvent *ereignis)
{
    QDialog::focusInEvent(ereignis);
    m_passwort->setFocus();
}

void FMPass::Sichern()
{
    const FMServer &server = FMServerForm();
    settings::Einstellungen e;
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Firma"), server.BFIRMA()->text());
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Filiale"), server.BFIL()->text());
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Name"), m_user->text());
    // The password is written only while the session has no log-in error, in the form
    // PasswortFuerEinstellung produces.
    if (!cacheapi::Sitzungsdaten().AnmeldeFehler) {
        e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Passwort"), cacheapi::PasswortFuerEinstellung(m_passwort->text()));
    }
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Server"), server.BSERVERIP()->text());
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Port"), server.BPORT()->text());
    e.SaveSetting(kAnwendung, kAbschnitt, QStringLiteral("Namespace"), server.BNAMESPACE()->text());
}

void FMPass::BUAusst_Click()
{
    cacheapi::Sitzungsdaten().BenutzerKennung.clear();
    cacheapi::ProgrammBeenden();
}

// Escape and the close button take the "Abbruch" path, so the program ends instead of the dialog
// returning Rejected.
void FMPass::reject() { BUAusst_Click(); }

void FMPass::BUSpeich_Click()
{
    if (m_user->hasFocus()) {
        m_user->setText(m_user->text().toUpper()); // the focus has not left the field yet
    }
    Sichern();
    QWidget *haupt = cacheapi::Hauptfenster();
    // A user change is only made when a main window exists and is visible.
    if (haupt && haupt->isVisible()) {
        cacheapi::Benutzerwechsel(*haupt);
    }
    // Pending events run before the dialog closes, after the saving and any user change.
    runtime::DoEvents();
    done(QDialog::Accepted);
}
