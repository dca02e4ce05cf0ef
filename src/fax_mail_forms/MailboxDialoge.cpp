/*
 * Builds the mailbox dialogs on one base. The constructor lays out the name field, the optional
 * user, password and client fields and the two buttons; OK goes to each subclass. Add and edit
 * store through FelderSpeichern, delete removes the named entry, and preview starts the mail
 * program of the chosen mailbox. The combo box of stored names is refilled through NamenFuellen on
 * construction (edit, delete) and on each window activation (delete, preview), so changes made
 * elsewhere show up.
 */
#include "fax_mail_forms/MailboxDialoge.h"

#include "fax_mail/MailProgramm.h"
#include "fax_mail/Mailboxen.h"
#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"
#include "runtime/Laufzeitfehler.h"
#include "session/Protokoll.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

MailboxDialog::MailboxDialog(const QString &name, const QString &caption, bool auswahl, bool mitFeldern,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Each dialog frees itself on close, so a caller must not hold a plain pointer to it past that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *form = new QFormLayout;
    QWidget *namensFeld = nullptr;
    // auswahl decides which of the two name widgets exists; the other stays null, and AnzeigeName
    // relies on that.
    if (auswahl) {
        cmbAnzeigeName = new QComboBox(this);
        cmbAnzeigeName->setObjectName(QStringLiteral("cmbAnzeigeName"));
        cmbAnzeigeName->setEditable(true);
        // Typed names are not added to the list, so the list holds only stored names.
        cmbAnzeigeName->setInsertPolicy(QComboBox::NoInsert);
        namensFeld = cmbAnzeigeName;
    } else {
        txtAnzeigeName = new QLineEdit(this);
        txtAnzeigeName->setObjectName(QStringLiteral("txtAnzeigeName"));
        namensFeld = txtAnzeigeName;
    }
    form->addRow(QStringLiteral("&Anzeigename:"), namensFeld);

    // Without mitFeldern the user, password and client members stay null, so FelderSpeichern and
    // AnzeigeNameGeaendert work only on dialogs built with them (fmNew, fmEdit).
    if (mitFeldern) {
        txtUserName = new QLineEdit(this);
        txtUserName->setObjectName(QStringLiteral("txtUserName"));
        txtPassword = new QLineEdit(this);
        txtPassword->setObjectName(QStringLiteral("txtPassword"));
        runtime::AlsPasswortFeld(txtPassword);
        form->addRow(QStringLiteral("&Benutzername:"), txtUserName);
        form->addRow(QStringLiteral("&Kennwort:"), txtPassword);

        fraMailClient = new QGroupBox(QStringLiteral(" Mail Client"), this);
        fraMailClient->setObjectName(QStringLiteral("fraMailClient"));
        OptionOL = new QRadioButton(QStringLiteral("Outlook"), fraMailClient);
        OptionOL->setObjectName(QStringLiteral("OptionOL"));
        OptionTE = new QRadioButton(QStringLiteral("Terminalemulation"), fraMailClient);
        OptionTE->setObjectName(QStringLiteral("OptionTE"));
        auto *optionen = new QHBoxLayout(fraMailClient);
        optionen->addWidget(OptionOL);
        optionen->addWidget(OptionTE);
        form->addRow(fraMailClient);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The lambda calls the virtual OK at click time, so the subclass's version runs.
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(cmdOK);
    knoepfe->addWidget(cmdCancel);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addLayout(knoepfe);
    runtime::TitelPlatzGeben(this);
}

QString MailboxDialog::AnzeigeName() const
{
    return cmbAnzeigeName ? cmbAnzeigeName->currentText() : txtAnzeigeName->text();
}

void MailboxDialog::NamenFuellen()
{
    // The typed text is kept and put back after the refill. Signals are blocked so that clearing
    // and refilling fire no text-change handler.
    const QString text = cmbAnzeigeName->currentText();
    cmbAnzeigeName->blockSignals(true);
    cmbAnzeigeName->clear();
    cmbAnzeigeName->addItems(Mailboxen::Namen());
    // Index -1 keeps the list from selecting its first name; the edit text then restores what was
    // typed before.
    cmbAnzeigeName->setCurrentIndex(-1);
    cmbAnzeigeName->setEditText(text);
    cmbAnzeigeName->blockSignals(false);
}

bool MailboxDialog::FelderSpeichern()
{
    const QString name = AnzeigeName();
    // An unusable name stops here with a message, and the dialog stays open.
    if (!Mailboxen::NameGueltig(name)) {
        runtime::MsgBox(QStringLiteral("Bitte geben Sie einen Anzeigenamen ohne \"\\\" ein."),
                        runtime::vbOKOnly + runtime::vbExclamation);
        return false;
    }
    Mailboxen::Eintrag e;
    e.ntUser = txtUserName->text();
    e.passwort = txtPassword->text();
    e.clientOL = OptionOL->isChecked();
    e.clientTE = OptionTE->isChecked();
    // A partial store failure is reported, but true is still returned, so the dialog closes.
    if (!Mailboxen::Speichern(name, e)) {
        runtime::MsgBox(QStringLiteral("Die Mailbox \"") + name
                            + QStringLiteral("\" konnte nicht vollständig gespeichert werden."),
                        runtime::vbOKOnly + runtime::vbCritical);
    }
    return true;
}

// ---------------------------------------------------------------- fmNew

fmNew::fmNew(QWidget *parent)
    : MailboxDialog(QStringLiteral("fmNew"), QStringLiteral("Hinzufügen einer Mailbox"), false, true, parent)
{}

void fmNew::OK()
{
    if (FelderSpeichern()) {
        accept();
    }
}

// ---------------------------------------------------------------- fmEdit

fmEdit::fmEdit(QWidget *parent)
    : MailboxDialog(QStringLiteral("fmEdit"), QStringLiteral("Mailboxen Bearbeiten"), true, true, parent)
{
    NamenFuellen();
    // Connected after the first fill, so that fill loads nothing; each later typed or chosen name
    // loads its entry.
    connect(cmbAnzeigeName, &QComboBox::currentTextChanged, this, &fmEdit::AnzeigeNameGeaendert);
}

void fmEdit::AnzeigeNameGeaendert()
{
    // A name that matches no entry shows empty fields and both options off.
    const Mailboxen::Eintrag e = Mailboxen::Lesen(AnzeigeName());
    txtUserName->setText(e.ntUser);
    txtPassword->setText(e.passwort);
    // Radio buttons of one frame exclude each other; both off needs the
    // exclusivity lifted for a moment.
    OptionOL->setAutoExclusive(false);
    OptionTE->setAutoExclusive(false);
    OptionOL->setChecked(e.clientOL);
    OptionTE->setChecked(e.clientTE);
    OptionOL->setAutoExclusive(true);
    OptionTE->setAutoExclusive(true);
}

void fmEdit::OK()
{
    if (FelderSpeichern()) {
        accept();
    }
}

// ---------------------------------------------------------------- fmDelete

fmDelete::fmDelete(QWidget *parent)
    : MailboxDialog(QStringLiteral("fmDelete"), QStringLiteral("Löschen einer Mailbox"), true, false, parent)
{
    NamenFuellen();
}

bool fmDelete::event(QEvent *e)
{
    // Refilled on every activation so that mailboxes added or deleted meanwhile are listed; the
    // refill happens before the base class sees the event.
    if (e->type() == QEvent::WindowActivate) {
        NamenFuellen();
    }
    return MailboxDialog::event(e);
}

void fmDelete::OK()
{
    // Deletes whatever name is in the field, even a typed one, and closes without asking for
    // confirmation.
    Mailboxen::Loeschen(AnzeigeName());
    accept();
}

// ---------------------------------------------------------------- fmVorschau

fmVorschau::fmVorschau(QWidget *parent)
    : MailboxDialog(QStringLiteral("fmVorschau"), QStringLiteral("Anzeige einer Mailbox"), true, false, parent)
{}

bool fmVorschau::event(QEvent *e)
{
    // The base class handles the event first. The list is then refilled, and when exactly one
    // mailbox is stored it is chosen and OK runs by itself, closing the dialog.
    const bool ergebnis = MailboxDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        NamenFuellen();
        if (cmbAnzeigeName->count() == 1) {
            cmbAnzeigeName->setCurrentIndex(0);
            OK();
        }
    }
    return ergebnis;
}

void fmVorschau::OK()
{
    // An empty name leaves the dialog open.
    if (AnzeigeName().isEmpty()) {
        return;
    }
    try {
        MailProgrammAufruf::MailProgrammFuerMailbox(AnzeigeName());
    } catch (const runtime::Laufzeitfehler &e) {
        // Closes without a message, as the choice always did.
        globalVelmarisk::Protokoll(QStringLiteral("fmVorschau.OK"), QStringLiteral("Mailprogramm nicht gestartet"),
                                   e.Beschreibung());
    }
    // Closes whether or not the program started.
    accept();
}
