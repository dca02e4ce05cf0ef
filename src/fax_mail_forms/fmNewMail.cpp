/*
 * Builds the new-mail notice and fills it from the session's MailboxName. The constructor lays out
 * the label, the bold name and the two buttons, then loads. The name is copied into m_anzeigename
 * on load, so Open_Click starts the program of the mailbox shown even if the session value changes
 * first; Aktualisieren reloads it.
 */
#include "fax_mail_forms/fmNewMail.h"

#include "fax_mail/MailProgramm.h"
#include "forms/Fensterhilfen.h"
#include "runtime/Laufzeitfehler.h"
#include "session/Programmwerte.h"
#include "session/Protokoll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

fmNewMail::fmNewMail(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmNewMail"));
    setWindowTitle(QStringLiteral("Neue Nachricht!"));
    lblNachricht = new QLabel(QStringLiteral("Neue Nachricht für"), this);
    NameBox = new QLabel(this);
    NameBox->setObjectName(QStringLiteral("NameBox"));
    QFont gross = NameBox->font();
    gross.setBold(true);
    NameBox->setFont(gross);
    Open = new QPushButton(QStringLiteral("Ö&ffnen"), this);
    Open->setObjectName(QStringLiteral("Open"));
    Open->setToolTip(QStringLiteral("Mailprogramm Öffnen"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(Open, &QPushButton::clicked, this, &fmNewMail::Open_Click);
    connect(OKButton, &QPushButton::clicked, this, &fmNewMail::OKButton_Click);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(Open);
    knoepfe->addWidget(OKButton);
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(lblNachricht);
    haupt->addWidget(NameBox);
    haupt->addLayout(knoepfe);
    runtime::TitelPlatzGeben(this);
    // Loading comes last, after NameBox exists, because Form_Load writes into it.
    Form_Load();
}

void fmNewMail::Form_Load()
{
    m_anzeigename = globalVelmarisk::Werte().MailboxName;
    NameBox->setText(m_anzeigename);
}

void fmNewMail::Aktualisieren() { Form_Load(); }

void fmNewMail::OKButton_Click() { close(); }

void fmNewMail::Open_Click()
{
    try {
        MailProgrammAufruf::MailProgrammFuerMailbox(m_anzeigename);
    } catch (const runtime::Laufzeitfehler &e) {
        // The notice closes without a box, as it always did.
        globalVelmarisk::Protokoll(QStringLiteral("fmNewMail.Open_Click"),
                                   QStringLiteral("Mailprogramm nicht gestartet"), e.Beschreibung());
    }
    // Closes whether or not the program started; a failure is only logged.
    close();
}
