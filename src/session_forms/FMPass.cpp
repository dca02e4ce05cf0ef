/*
 * Builds the log-in dialog: password and user fields limited to MaxLaenge characters, plus three
 * buttons. It keeps the focus on the password field whenever the dialog becomes active, selects a
 * field's text on focus, and upper-cases the user field when the focus leaves it. "Anmelden" saves
 * the fields through the session core and accepts. "Abbruch", Escape and the close box either
 * cancel the log-in or, while the main window is visible, go through the main window's close.
 * SitzungLaeuft decides which, based on the window set by setzeHauptfenster. "Server" only emits
 * serverVerlangt.
 */
#include "session_forms/FMPass.h"

#include "runtime/Warten.h"
#include "session/Anmeldung.h"
#include "session/DBZugriff.h"
#include "session/Rueckfrage.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
    for (QLineEdit *e : {m_passwort, m_user}) {
        e->setMinimumWidth(180);
    }

    m_speich = new QPushButton(QStringLiteral("Anmelden"), this);
    m_speich->setObjectName(QStringLiteral("BUSpeich"));
    // Return triggers "Anmelden". The other buttons are not auto-default, so focusing them does
    // not take Return over.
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

    setTabOrder(m_passwort, m_user);
    setTabOrder(m_user, m_speich);
    setTabOrder(m_speich, m_ausst);
    setTabOrder(m_ausst, m_server);

    // Both fields report to eventFilter for the select-on-focus and upper-case handling.
    m_passwort->installEventFilter(this);
    m_user->installEventFilter(this);

    connect(m_speich, &QPushButton::clicked, this, &FMPass::BUSpeich_Click);
    connect(m_ausst, &QPushButton::clicked, this, &FMPass::BUAusst_Click);
    connect(m_server, &QPushButton::clicked, this, &FMPass::serverVerlangt);
}

bool FMPass::eventFilter(QObject *objekt, QEvent *ereignis)
{
    auto *feld = qobject_cast<QLineEdit *>(objekt);
    if (feld && ereignis->type() == QEvent::FocusIn) {
        // After the focus event the line edit places its cursor; select afterwards.
        QTimer::singleShot(0, feld, [feld] { feld->selectAll(); });
    } else if (feld == m_user && ereignis->type() == QEvent::FocusOut) {
        // Upper-casing happens on leaving the field; BUSpeich_Click repeats it for the case where
        // the focus never left.
        m_user->setText(m_user->text().toUpper());
    }
    // The base result is returned, so the fields still get their focus events.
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

// The fields are read through cacheapi::rueckfrage(), so the server dialog's values are saved
// along with this dialog's own.
void FMPass::Sichern() { cacheapi::AnmeldungSichern(cacheapi::rueckfrage().Felder()); }

bool FMPass::SitzungLaeuft() const
{
    // False when no main window is set or it was deleted (QPointer null), when it is hidden, or
    // when the program is already ending.
    return m_hauptfenster && m_hauptfenster->isVisible() && !cacheapi::ProgrammEndet();
}

void FMPass::BUAusst_Click()
{
    if (SitzungLaeuft()) {
        // The program ends through its main window, which asks first; on
        // "Nein" the session goes on as it was.
        QDialog::done(QDialog::Rejected);
        // The modal show was ended first. If the main window refuses to close, the dialog stays
        // closed and nothing is cancelled.
        if (!m_hauptfenster->close()) {
            return;
        }
    }
    cacheapi::AnmeldungAbbrechen();
    // The modal show returns; the program's end follows when the handler has left.
    QDialog::done(QDialog::Rejected);
}

void FMPass::reject()
{
    // Escape and the close box: while the session runs they only close the
    // dialog; before it they cancel the log-in as "Abbruch" does.
    if (cacheapi::ProgrammEndet() || SitzungLaeuft()) {
        // Once the program is ending, only a plain reject happens, so the cancel steps do not run
        // a second time.
        QDialog::reject();
        return;
    }
    BUAusst_Click();
}

void FMPass::BUSpeich_Click()
{
    if (m_user->hasFocus()) {
        m_user->setText(m_user->text().toUpper()); // the focus has not left the field yet
    }
    Sichern();
    // The title is refreshed only when the main window is visible and cacheapi::Benutzerwechsel()
    // reports a change.
    if (m_hauptfenster && m_hauptfenster->isVisible() && cacheapi::Benutzerwechsel()) {
        m_hauptfenster->setWindowTitle(cacheapi::Hauptfenstertitel());
    }
    // Pending events are processed before done() ends the modal show.
    runtime::DoEvents();
    done(QDialog::Accepted);
}
