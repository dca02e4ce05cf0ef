// The mail timer: its tick (mailtimer::Takt on the window's
// FMStartTaktfenster), the watched mailboxes' check (postfach::Postfachpruefung
// on the window's FMStartPostfachfenster), the presence menu and the two
// one-shot timers.
#include "main_window/FMStart.h"

#include "main_window/Bildlauf.h"
#include "main_window/FMStartPostfachfenster.h"
#include "main_window/FMStartUi.h"

#include "fax_mail/MailProgramm.h"
#include "fax_mail/Mailboxen.h"
#include "fax_mail_forms/MailGlobals.h"
#include "fax_mail_forms/fmNewMail.h"
#include "fax_mail_forms/frmFaxHintergrund.h"
#include "forms/Fensterhilfen.h"
#include "forms/MessageBox.h"
#include "imagingwidgets/Bildliste.h"
#include "mail/Imap.h"
#include "runtime/Laufzeitfehler.h"
#include "runtime/Warten.h"
#include "session/Protokoll.h"
#include "settings/Einstellungen.h"
#include "textcontrol/TextControl.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

using globalVelmarisk::Protokoll;

// The order is needed: Postfachpruefung and Takt take references to m_imap1, m_postfachfenster and
// m_taktfenster, so these are created before them. Timer1 is connected only after the tick exists.
void FMStart::MailTimerVerbinden()
{
    // The processing check reads ZurBearbeitung only once frmFaxHintergrundGeladen is true, and
    // reports false before that. The two other checks call the background form directly.
    m_faxPruefer = {[] { return frmFaxHintergrundGeladen() && frmFaxHintergrundForm().ZurBearbeitung; },
                    [] { frmFaxHintergrundForm().Sendeueberpruefung(); },
                    [] {
                        bool intern = false;
                        frmFaxHintergrundForm().Empfangsueberpruefung(intern);
                    }};
    m_imap1 = new mail::Imap(this);
    m_imap1->setObjectName(QStringLiteral("Imap1"));
    m_postfachfenster = std::make_unique<FMStartPostfachfenster>(*this);
    m_postfach = std::make_unique<postfach::Postfachpruefung>(*m_imap1, *m_postfachfenster);
    m_taktfenster = std::make_unique<FMStartTaktfenster>(*this);
    m_takt = std::make_unique<mailtimer::Takt>(*m_taktfenster);
    connect(ui->Timer1, &QTimer::timeout, this, &FMStart::Timer1_Timer);
    connect(ui->mStatusMail, &QAction::triggered, this, &FMStart::mStatusMail_Click);
    // The entries are built at start-up; a checkable entry toggles itself
    // when chosen, but only the answer "Nein" may change it.
    connect(ui->mAnwesenheit, &QMenu::triggered, this, [this](QAction *a) {
        // Only entries of the mUser list are handled; any other action of the menu is ignored.
        const int index = ui->mUser().indexOf(a);
        if (index < 0) {
            return;
        }
        if (a->isCheckable()) {
            // Undoes the automatic toggle, so the mark changes only in mUser_Click's "No" branch.
            a->setChecked(!a->isChecked());
        }
        mUser_Click(index);
    });
}

// Replaces all three checks that the tick runs through FMStartTaktfenster.
void FMStart::setzeFaxPruefer(FaxPruefer pruefer) { m_faxPruefer = std::move(pruefer); }

// The tick's workflow is the core's; the window only lends it the timer
// and the checks.
void FMStart::Timer1_Timer() { m_takt->Tick(); }

// The counter is kept by Takt, not by the window.
int FMStart::SendePruefZaehler() const { return m_takt->SendePruefZaehler(); }

// Each request from Takt is forwarded to the window: timer stop and start to Timer1, the mailbox
// check to mStatusMail_Click, the fax checks to m_faxPruefer.
FMStartTaktfenster::FMStartTaktfenster(FMStart &fenster)
    : f(fenster)
{}

void FMStartTaktfenster::TimerAnhalten() { f.ui->Timer1->stop(); }

void FMStartTaktfenster::TimerStarten() { f.ui->Timer1->start(); }

// The tick's mailbox check takes the same path as the menu entry.
void FMStartTaktfenster::PostfaecherPruefen() { f.mStatusMail_Click(); }

bool FMStartTaktfenster::FaxListeZurBearbeitung() { return f.m_faxPruefer.ZurBearbeitung(); }

void FMStartTaktfenster::Sendeueberpruefung() { f.m_faxPruefer.Sendeueberpruefung(); }

void FMStartTaktfenster::Empfangsueberpruefung() { f.m_faxPruefer.Empfangsueberpruefung(); }

FMStartPostfachfenster::FMStartPostfachfenster(FMStart &fenster)
    : f(fenster)
{}

// Takes a snapshot of the entries as QPointer, so an entry deleted later reads as null. Angehakt's
// index refers to this snapshot, so this must run first.
int FMStartPostfachfenster::EintraegeMerken()
{
    m_eintraege.clear();
    for (QAction *a : f.ui->mUser()) {
        m_eintraege << a;
    }
    return int(m_eintraege.size());
}

std::optional<QString> FMStartPostfachfenster::Angehakt(int index) const
{
    // at() requires an index inside the snapshot. A deleted or unchecked entry gives nullopt;
    // otherwise the entry's text is returned as the mailbox name.
    const QPointer<QAction> &eintrag = m_eintraege.at(index);
    if (!eintrag || !eintrag->isChecked()) {
        return std::nullopt;
    }
    return eintrag->text();
}

bool FMStartPostfachfenster::Anmelden(mail::Imap &imap, const QString &mailbox)
{
    return MailGlobals::MailboxAnmelden(imap, mailbox, &f);
}

void FMStartPostfachfenster::NeueMailZeigen(int index)
{
    // Each call makes a new notice window, named by index (for example "fmNewMail(3)"), and does
    // not wait for it.
    auto *hinweis = new fmNewMail(&f);
    hinweis->setObjectName(QStringLiteral("fmNewMail(%1)").arg(index));
    runtime::NichtblockierendZeigen(hinweis);
    hinweis->setFocus();
}

void FMStartPostfachfenster::Sanduhr(bool an)
{
    if (an) {
        f.setCursor(Qt::WaitCursor);
    } else {
        f.unsetCursor();
    }
}

void FMStart::mStatusMail_Click() { m_postfach->Pruefen(); }

void FMStart::mUser_Click(int Index)
{
    const QList<QAction *> eintraege = ui->mUser();
    // Entry 0 and indexes past the list are refused; entry 0 is the one SchalterAnwenden disables
    // when mail receiving is off.
    if (Index <= 0 || Index >= eintraege.size()) {
        return;
    }
    // The entry may be gone once the question is answered; the QPointer then reads null, and the
    // check below ends without any change.
    QPointer<QAction> eintrag = eintraege[Index];
    const int antwort = runtime::MsgBox(QStringLiteral("Wollen Sie das Mailprogramm aufrufen? (JA)\r\n"
                                                       "Oder wollen sie die Anwesenheit aktivieren? (NEIN)"),
                                        runtime::vbYesNo, QStringLiteral("Mailvorschau?"));
    if (!eintrag) {
        return;
    }
    // "Yes" opens the mail program for the mailbox named by the entry's text; a failure is only
    // logged.
    if (antwort == runtime::vbYes) {
        try {
            MailProgrammAufruf::MailProgrammFuerMailbox(eintrag->text());
        } catch (const runtime::Laufzeitfehler &e) {
            // Ends without a box, as choosing the entry always did.
            Protokoll(QStringLiteral("fmstart.mUser_Click"), QStringLiteral("Mailprogramm Fehler"),
                      QStringLiteral("Error#") + QString::number(e.Nummer()) + QStringLiteral(": ") + e.Beschreibung());
        }
        return;
    }
    // "No" flips the mark and stores it under the entry's text with the key "Angezeigt".
    eintrag->setChecked(!eintrag->isChecked());
    settings::SaveSetting(QString::fromLatin1(Mailboxen::Anwendung), eintrag->text(), QStringLiteral("Angezeigt"),
                          Mailboxen::BoolText(eintrag->isChecked()));
}

void FMStart::TimerFocusNachBildLaden_Timer()
{
    imaging::Bildliste &liste = *ui->LEADImgList1;
    // The timer keeps ticking until the list has images and the first one is not selected; only
    // then does the work below run once and the timer stop.
    if (liste.Count() == 0 || liste.ItemSelected(0)) {
        return;
    }
    ui->TimerFocusNachBildLaden->stop();
    textcontrol::TextControl &ed = *ui->RTXT;
    // ScrollSchritte yields a sequence of positions starting from the current one, and each is
    // applied in turn.
    for (int p : hauptfenster::ScrollSchritte(ed.ScrollPosY())) {
        ed.setScrollPosY(p);
    }
    // value(1) gives null when there is no second edit box, so show and focus are then skipped.
    if (ui->TXTEdit.value(1)) {
        ui->TXTEdit[1]->show();
        ui->TXTEdit[1]->SetFocus();
    }
    liste.setMousePointer(imaging::Bildliste::ZeigerStandard);
}
