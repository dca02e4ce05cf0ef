// The watched mailboxes: the three dialogs, the stored entries and the
// presence menu built from them.
#include "TestMain.h"
#include "TestUmgebung.h"

#include "FMStartZugriff.h"
#include "ScriptedDialogs.h"
#include "fax_mail/Mailboxen.h"
#include "fax_mail_forms/MailboxDialoge.h"
#include "fax_mail_forms/MailboxMenue.h"
#include "forms/Fensterhilfen.h"
#include "session/Konvertierung.h"
#include "session/Passwortschutz.h"
#include "session/Protokoll.h"
#include "settings/Datenschutz.h"
#include "settings/Einstellungen.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// Settings path where each mailbox is a section named by its display name. init deletes the parent
// "Mail Benachrichtigung", so every test starts with no entries.
const QString kApp = QStringLiteral("Mail Benachrichtigung\\Benutzer");

// Fills the add dialog as a user would and confirms it. ol decides which of the two client options
// gets checked; the other keeps whatever state the dialog gave it.
void neu(const QString &name, const QString &user, const QString &pw, bool ol)
{
    // A QPointer, because clicking OK may delete the dialog, and the pointer then turns null
    // instead of dangling.
    QPointer<fmNew> d = new fmNew;
    d->txtAnzeigeName->setText(name);
    d->txtUserName->setText(user);
    d->txtPassword->setText(pw);
    (ol ? d->OptionOL : d->OptionTE)->setChecked(true);
    d->cmdOK->click();
    // Accepting either a deleted or a hidden dialog means the helper does not depend on how the
    // dialog closes itself after OK.
    QVERIFY(d.isNull() || d->isHidden());
    // Deleting a null pointer does nothing, so this line covers both outcomes of the check above.
    delete d.data();
}
} // namespace

class TstMailboxen : public QObject
{
    Q_OBJECT
    TestUmgebung umgebung;

private slots:
    // Runs before every test function, so entries stored by one test never reach the next one.
    void init() { settings::DeleteSetting(QStringLiteral("Mail Benachrichtigung")); }
    // Qt calls this once, after the last test function of the class.
    void cleanupTestCase() { globalVelmarisk::ProgrammverlaufEntladen(); }

    void addStoresTheEntryWithProtectedPassword()
    {
        neu(QStringLiteral("Zentrale"), QStringLiteral("zentrale"), QStringLiteral("geheim!"), true);
        // The user name is stored under the key "NT-USER" of the section named after the display
        // name.
        QCOMPARE(settings::GetSetting(kApp, "Zentrale", "NT-USER"), QStringLiteral("zentrale"));
        const QString pw = settings::GetSetting(kApp, "Zentrale", "PW");
        // The stored password must be in protected form and must not contain the typed text, not
        // even its first part.
        QVERIFY(settings::IstGeschuetzt(pw));
        QVERIFY(!pw.contains(QStringLiteral("geheim")));
        // The two client switches are stored as separate texts. With ol true, the OL one reads
        // "Wahr" and the TE one reads "Falsch".
        QCOMPARE(settings::GetSetting(kApp, "Zentrale", "Mail-Client-OL"), QStringLiteral("Wahr"));
        QCOMPARE(settings::GetSetting(kApp, "Zentrale", "Mail-Client-TE"), QStringLiteral("Falsch"));
        QCOMPARE(Mailboxen::Namen(), QStringList{"Zentrale"});
    }

    void passwordEchoIsHidden()
    {
        fmNew d;
        QCOMPARE(d.txtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(d.windowTitle(), QStringLiteral("Hinzufügen einer Mailbox"));
        QCOMPARE(d.cmdCancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(d.fraMailClient->title(), QStringLiteral(" Mail Client"));
    }

    void passwordShowsAnAsteriskPerCharacterAndTitlesAreWhole()
    {
        fmNew neu;
        fmEdit bearbeiten;
        fmDelete loeschen;
        for (QDialog *d : std::initializer_list<QDialog *>{&neu, &bearbeiten, &loeschen}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // Each of the three dialogs must be at least as wide as runtime::TitelBreite says its
            // title needs. The title goes into the failure message so it shows which dialog was
            // too narrow.
            QVERIFY2(d->width() >= runtime::TitelBreite(d->windowTitle()), qPrintable(d->windowTitle()));
        }
        neu.txtPassword->setFocus();
        QTest::keyClicks(neu.txtPassword, QStringLiteral("Kies 2003"));
        // "Kies 2003" has nine characters, space included, so nine asterisks are shown while
        // text() still holds the real value.
        QCOMPARE(neu.txtPassword->displayText(), QStringLiteral("*********"));
        QCOMPARE(neu.txtPassword->text(), QStringLiteral("Kies 2003"));
    }

    void cancelStoresNothing()
    {
        QPointer<fmNew> d = new fmNew;
        d->txtAnzeigeName->setText(QStringLiteral("Nie"));
        d->cmdCancel->click();
        delete d.data();
        // Cancel must not write a section, even though a name was already typed.
        QVERIFY(Mailboxen::Namen().isEmpty());
    }

    void unusableNameKeepsTheDialogOpen()
    {
        ScriptedDialogs dialoge;
        // An empty name and a name containing a backslash are both refused. Each refusal expects
        // one box whose text mentions "Anzeigenamen", which is answered with OK, and the dialog
        // stays visible.
        for (const QString &name : {QString(), QStringLiteral("a\\b")}) {
            dialoge.expectBox(QStringLiteral("Anzeigenamen"), runtime::vbOK);
            fmNew d;
            d.show();
            d.txtAnzeigeName->setText(name);
            d.cmdOK->click();
            QVERIFY(d.isVisible());
        }
        // Neither refused name may leave an entry behind.
        QVERIFY(Mailboxen::Namen().isEmpty());
    }

    void editReadsBackAndStores()
    {
        // Two entries so that the combo box lists two items. The second one has an empty password
        // and the other client option.
        neu(QStringLiteral("Einkauf"), QStringLiteral("einkauf"), QStringLiteral("Pässwort 1"), false);
        neu(QStringLiteral("Verkauf"), QStringLiteral("verkauf"), QString(), true);
        QPointer<fmEdit> d = new fmEdit;
        QCOMPARE(d->windowTitle(), QStringLiteral("Mailboxen Bearbeiten"));
        QCOMPARE(d->cmbAnzeigeName->count(), 2);
        // Selecting an item loads its stored fields into the other controls. The password comes
        // back as the plain text that was typed, so the stored protection is undone on reading.
        d->cmbAnzeigeName->setCurrentIndex(d->cmbAnzeigeName->findText(QStringLiteral("Einkauf")));
        QCOMPARE(d->txtUserName->text(), QStringLiteral("einkauf"));
        QCOMPARE(d->txtPassword->text(), QStringLiteral("Pässwort 1"));
        QVERIFY(!d->OptionOL->isChecked());
        QVERIFY(d->OptionTE->isChecked());

        // A partly typed name shows empty fields and both options off.
        d->cmbAnzeigeName->setEditText(QStringLiteral("Ein"));
        QCOMPARE(d->txtUserName->text(), QString());
        QCOMPARE(d->txtPassword->text(), QString());
        QVERIFY(!d->OptionOL->isChecked() && !d->OptionTE->isChecked());

        // Back on the full name, the new password and client option are written over the existing
        // "Einkauf" entry.
        d->cmbAnzeigeName->setEditText(QStringLiteral("Einkauf"));
        d->txtPassword->setText(QStringLiteral("neu"));
        d->OptionOL->setChecked(true);
        d->cmdOK->click();
        delete d.data();
        // Lesen returns the entry with the password already in plain text.
        const auto e = Mailboxen::Lesen(QStringLiteral("Einkauf"));
        QCOMPARE(e.passwort, QStringLiteral("neu"));
        QVERIFY(e.clientOL);
        QVERIFY(!e.clientTE);
    }

    void editWithNewNameCreatesAnEntry()
    {
        QPointer<fmEdit> d = new fmEdit;
        // A name typed into the combo box that matches no entry makes OK create a new entry
        // instead of refusing.
        d->cmbAnzeigeName->setEditText(QStringLiteral("Lager"));
        d->txtUserName->setText(QStringLiteral("lager"));
        d->cmdOK->click();
        delete d.data();
        QCOMPARE(Mailboxen::Namen(), QStringList{"Lager"});
    }

    void olderScrambledPasswordIsStillRead()
    {
        // The entry is written with PasswortCodieren, a different encoding from the protected form
        // checked earlier, and Lesen must still return the plain text.
        settings::SaveSetting(kApp, "Alt", "PW", cacheapi::PasswortCodieren(QStringLiteral("alt123")));
        QCOMPARE(Mailboxen::Lesen(QStringLiteral("Alt")).passwort, QStringLiteral("alt123"));
    }

    void deleteRemovesOnlyTheNamedEntry()
    {
        neu(QStringLiteral("A"), "a", "1", true);
        neu(QStringLiteral("B"), "b", "2", true);
        // "Unbekannt" and the empty name match no entry and remove nothing; only "A" is deleted,
        // so just "B" remains afterwards.
        for (const QString &name : {QStringLiteral("Unbekannt"), QString(), QStringLiteral("A")}) {
            QPointer<fmDelete> d = new fmDelete;
            QCOMPARE(d->windowTitle(), QStringLiteral("Löschen einer Mailbox"));
            // The delete dialog has no user name field, so this member is null.
            QVERIFY(!d->txtUserName);
            d->cmbAnzeigeName->setEditText(name);
            d->cmdOK->click();
            QVERIFY(d.isNull() || d->isHidden());
            delete d.data();
        }
        QCOMPARE(Mailboxen::Namen(), QStringList{"B"});
    }

    void presenceMenu()
    {
        FMStart fenster;
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        // With no entries, the menu holds one action, the heading.
        QCOMPARE(ui(fenster).mUser().size(), 1);

        neu(QStringLiteral("Zentrale"), "z", "1", true);
        neu(QStringLiteral("Technik"), "t", "2", false);
        neu(QStringLiteral("Buchhaltung"), "b", "3", false);
        // "Technik" is stored as "Falsch", "Buchhaltung" as "1", and "Zentrale" has no value at
        // all. Only "Technik" is expected to be unchecked, so "1" counts as watched.
        settings::SaveSetting(kApp, "Technik", "Angezeigt", QStringLiteral("Falsch"));
        settings::SaveSetting(kApp, "Buchhaltung", "Angezeigt", QStringLiteral("1"));
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        // Built again: the old entries go, the heading stays.
        MailProgrammAufruf::MailboxMenueAufbauen(*fenster.mAnwesenheit());
        const auto eintraege = ui(fenster).mUser();
        // Three entries plus the heading. After two builds this proves that rebuilding does not
        // add duplicates.
        QCOMPARE(eintraege.size(), 4);
        QCOMPARE(eintraege.at(0)->text(), QStringLiteral("Anwesend sind .."));
        QStringList namen;
        for (int i = 1; i < eintraege.size(); ++i) {
            // Object names are numbered from 1, matching each action's position after the heading.
            QCOMPARE(eintraege.at(i)->objectName(), QStringLiteral("mUser(%1)").arg(i));
            QVERIFY(eintraege.at(i)->isCheckable());
            namen << eintraege.at(i)->text();
            // Missing "Angezeigt" counts as watched.
            QCOMPARE(eintraege.at(i)->isChecked(), eintraege.at(i)->text() != QLatin1String("Technik"));
        }
        // The menu lists the mailboxes in the same order as Mailboxen::Namen.
        QCOMPARE(namen, Mailboxen::Namen());
    }

    void menuOpensTheDialogsWithoutBlocking()
    {
        FMStart fenster;
        // The first three mailbox menu actions open the add, edit and delete dialogs, in the order
        // the loop below looks them up. trigger() returns while each dialog stays open, which is
        // only possible because they are shown non-modal.
        ui(fenster).m_Mailbox[0]->trigger();
        ui(fenster).m_Mailbox[1]->trigger();
        ui(fenster).m_Mailbox[2]->trigger();
        for (const char *name : {"fmNew", "fmEdit", "fmDelete"}) {
            // The dialogs are found as children of the window by object name, so each one must
            // have its window as parent.
            auto *d = fenster.findChild<QDialog *>(QString::fromLatin1(name));
            QVERIFY2(d, name);
            QVERIFY(d->isVisible());
            QVERIFY(!d->isModal());
            d->close();
        }
    }
};

VELMARISK_TEST_MAIN(TstMailboxen)
#include "tst_mailboxen.moc"
