/*
 * Tests the session log-on against the demo database: the layout of the log-on and server dialogs,
 * log-on from the command line, from stored settings or through the dialog, refusal, cancel, a
 * user change while running and the server dialog's edit toggle. initTestCase sets up the database
 * once and picks an active demo user. init resets the session before every test, so no user,
 * connection, settings or command line carry over. Each ScriptedDialogs object answers the dialogs
 * and message boxes shown while it lives, so its scope decides which answers apply. Small helpers
 * read and write the "Cache Login"/"Login" settings and play the user's typing.
 */
#include "DemoSitzung.h"
#include "TestMain.h"
#include "Testdienste.h"
#include "session/Anmeldung.h"
#include "session/Konvertierung.h"
#include "session/Passwortschutz.h"
#include "settings/Datenschutz.h"
#include "settings/Einstellungen.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using namespace cacheapi;

namespace {
// Reads one key from the same settings section the session uses; the default "<fehlt>" lets a test
// tell an absent key from an empty value.
QString einstellung(const char *schluessel, const QString &vorgabe = QStringLiteral("<fehlt>"))
{
    return settings::GetSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QString::fromLatin1(schluessel),
                                vorgabe);
}
// Pre-stores a value where the log-on looks for it, so Anmelden can log on from settings without
// showing the dialog.
void speichere(const char *schluessel, const QString &wert)
{
    settings::SaveSetting(QStringLiteral("Cache Login"), QStringLiteral("Login"), QString::fromLatin1(schluessel),
                          wert);
}
// What the user does in the log-in dialog: type, leave the user field, press "Anmelden".
std::function<void(QDialog &)> tippen(const QString &benutzer, const QString &passwort)
{
    // Runs on the dialog that ScriptedDialogs hands over, or on a shown FMPass; the cast holds
    // only for the log-on dialog.
    return [=](QDialog &d) {
        auto &f = static_cast<FMPass &>(d);
        f.BPASSWORT()->setText(passwort);
        f.BUSER()->setText(benutzer);
        // No real focus change happens in a scripted test, so the focus-out is sent by hand;
        // whatever the dialog does on leaving the user field runs before the click.
        QFocusEvent weg(QEvent::FocusOut);
        QCoreApplication::sendEvent(f.BUSER(), &weg);
        // The click runs the log-on at once, so the caller sees its result as soon as the lambda
        // returns.
        f.BUSpeich()->click();
    };
}
// Matches the refusal box by exact text, title and icon, so a box with any other cause fails the
// expectation.
bool istAbgewiesen(const runtime::BoxRecord &b)
{
    return b.text == QStringLiteral("Passwort Falsch oder Benutzer nicht Aktiv.")
        && b.title == QStringLiteral("Anmeldung an Caché.") && b.icon == runtime::vbInformation;
}
} // namespace

class TstAnmeldung : public QObject
{
    Q_OBJECT
    DemoSitzung m_demo;
    // Code and password of the active demo user, read once in initTestCase and used by most tests.
    QString m_code;
    QString m_pw;

private slots:
    void initTestCase()
    {
        // einrichten returns false when the suite has to be skipped, and VELMARISK_DIENST_FEHLT
        // reports that reason.
        if (!m_demo.einrichten()) {
            VELMARISK_DIENST_FEHLT(QStringLiteral("kein PostgreSQL auf diesem Rechner"));
        }
        // benutzer(true) gives the first demo user marked active, or the list's first entry if
        // none is.
        m_code = QString::fromLatin1(DemoSitzung::benutzer(true).code);
        m_pw = QString::fromLatin1(DemoSitzung::benutzer(true).passwort);
    }
    void init() { m_demo.zuruecksetzen(); }
    // Leaves the session disconnected and the stored settings removed once the last test is done.
    void cleanupTestCase() { m_demo.zuruecksetzen(); }

    void dialogsAsDesigned()
    {
        FMPass &p = FMPassForm();
        QCOMPARE(p.windowTitle(), QStringLiteral("TOLVAR Benutzeranmeldung"));
        QCOMPARE(p.BPASSWORT()->echoMode(), QLineEdit::Password);
        QCOMPARE(p.BPASSWORT()->maxLength(), 20);
        QCOMPARE(p.BUSER()->maxLength(), 20);
        QCOMPARE(p.BUSpeich()->text(), QStringLiteral("Anmelden"));
        QCOMPARE(p.BUAusst()->text(), QStringLiteral("Abbruch"));
        QCOMPARE(p.BUServer()->text(), QStringLiteral("Server"));
        // Tab order: the user field follows the password field.
        QCOMPARE(p.BPASSWORT()->nextInFocusChain(), p.BUSER());
        QStringList labels;
        for (const QLabel *l : p.findChildren<QLabel *>()) {
            labels << l->text();
        }
        QVERIFY(labels.contains(QStringLiteral("Passwort:")));
        QVERIFY(labels.contains(QStringLiteral("User(WWS Personalcode):")));

        FMServer &s = FMServerForm();
        QCOMPARE(s.windowTitle(), QStringLiteral("TOLVAR Server"));
        // The server dialog shows the demo server and the default port, firm, branch and
        // namespace, all disabled until "Ändern" unlocks them.
        const QList<QPair<QLineEdit *, QString>> felder{{s.BSERVERIP(), m_demo.server},
                                                        {s.BPORT(), "1973"},
                                                        {s.BFIRMA(), "1"},
                                                        {s.BFIL(), "0"},
                                                        {s.BNAMESPACE(), "TOLVAR"}};
        for (const auto &[feld, text] : felder) {
            QVERIFY(!feld->isEnabled());
            QCOMPARE(feld->text(), text);
        }
        QVERIFY(s.BUEdit()->isCheckable());
        QVERIFY(!s.BUEdit()->isChecked());
        QCOMPARE(s.BUEdit()->text(), QStringLiteral("Ändern"));
        QCOMPARE(s.BUZurueck()->text(), QStringLiteral("Zurück"));
        // 30000 ms is 30 seconds. The dialog's timer is the same object as Leerlauf() and is not
        // running while nobody edits.
        QCOMPARE(s.Lock()->interval(), 30000);
        QCOMPARE(s.Lock(), Leerlauf()); // the core's timer
        QVERIFY(!s.Lock()->isActive());
        // "Server" shows the server dialog modally, owned by the log-in dialog.
        ScriptedDialogs dialoge;
        QWidget *besitzer = nullptr;
        dialoge.onForm(QStringLiteral("FMServer"), [&](QDialog &d) { besitzer = d.parentWidget(); });
        p.BUServer()->click();
        QCOMPARE(besitzer, &p);
        // The log-on dialog is the server dialog's parent only while it is shown; afterwards the
        // server dialog has none.
        QVERIFY(!s.parentWidget());

        labels.clear();
        for (const QLabel *l : s.findChildren<QLabel *>()) {
            labels << l->text();
        }
        // Unlike the log-on dialog's labels, these are compared in order.
        QCOMPARE(labels, (QStringList{"ServerIP:", "Port:", "Firma:", "Filiale:", "Namespace:"}));
    }

    void commandLineLogin_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("port");
        // Four fields carry no server or port, so that row is used only where the defaults reach
        // the test database (SQLite). It expects port 1972, not the 1973 held in the settings.
        if (!m_demo.postgres()) {
            QTest::newRow("vier Felder") << QStringLiteral("1 0 %1 %2") << QStringLiteral("1972");
        }
        // Seven fields name server, port and a namespace other than TOLVAR, which the session must
        // take over.
        QTest::newRow("sieben Felder") << QStringLiteral("1 0 %1 %2 %3 %4 ANDERS") << m_demo.port;
    }
    void commandLineLogin()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, port);
        // QString::replace changes zeile in place, so the check on "ANDERS" below sees the
        // filled-in line.
        setzeBefehlszeile(zeile.replace(QStringLiteral("%1"), m_code)
                              .replace(QStringLiteral("%2"), m_pw)
                              .replace(QStringLiteral("%3"), m_demo.server)
                              .replace(QStringLiteral("%4"), m_demo.port));
        // Nothing is scripted: this log-on is meant to show neither a dialog nor a box.
        ScriptedDialogs dialoge; // no dialog, no box
        QVERIFY(Anmelden());
        const auto &s = Sitzungsdaten();
        // The connection text is built from the server and the port the row expects, so the
        // four-field row proves that port 1972 was used.
        QCOMPARE(s.Verbindung, Verbindungstext(m_demo.server, port));
        QCOMPARE(s.ServerNamespace,
                 zeile.contains(QStringLiteral("ANDERS")) ? QStringLiteral("ANDERS") : QStringLiteral("TOLVAR"));
        QCOMPARE(s.Personalcode, m_code);
        QVERIFY(!s.PersonalName.isEmpty());
        // The user ID is the personnel code and the name joined by "|".
        QCOMPARE(s.BenutzerKennung, m_code + QLatin1Char('|') + s.PersonalName);
        QVERIFY(!s.AbteilungBez.isEmpty());
        QVERIFY(!s.EMailName.isEmpty());
        // The dialogs are filled from the command line even though they were never shown.
        QCOMPARE(FMPassForm().BUSER()->text(), m_code);
        QCOMPARE(FMServerForm().BPORT()->text(), port);
        QCOMPARE(einstellung("Name"), QStringLiteral("<fehlt>")); // nothing written
        // On connecting, the session sends exactly these two commands in this order, the first
        // naming firm, branch and the quoted personnel code.
        QCOMPARE(
            m_demo.befehle,
            (QStringList{QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=\"%1\"").arg(m_code), QStringLiteral("D ^%XTT")}));
        QVERIFY(!FMPassForm().isVisible());
    }

    // Started by the program before its application object exists: the
    // command line from main's arguments, the settings from the same files
    // as later, the database driver loaded without the application object.
    void passwordCheckBeforeTheApplicationObject_data()
    {
        QTest::addColumn<QString>("zeile");
        // When true, the test stores the active user's name and protected password before the
        // probe runs.
        QTest::addColumn<bool>("gespeichert"); // the active user's data in the settings
        // The probe's whole standard output, trimmed. The third word is the password verdict:
        // passt, falsch or ungelesen.
        QTest::addColumn<QString>("ergebnis");
        const auto &inaktiv = DemoSitzung::benutzer(false);
        // befehlszeile appends server and port only on PostgreSQL, so the same row fits both
        // databases.
        const QString richtig = m_demo.befehlszeile(m_code, m_pw);
        QTest::newRow("Befehlszeile") << richtig << false << QStringLiteral("1 1 passt");
        QTest::newRow("falsches Passwort")
            << m_demo.befehlszeile(m_code, QStringLiteral("falsch")) << false << QStringLiteral("1 1 falsch");
        // An inactive user with his own correct password gets the same verdict as a wrong
        // password.
        QTest::newRow("nicht aktiv") << m_demo.befehlszeile(QString::fromLatin1(inaktiv.code),
                                                            QString::fromLatin1(inaktiv.passwort))
                                     << false << QStringLiteral("1 1 falsch");
        // An empty command line makes the probe use the stored settings.
        QTest::newRow("Einstellungen") << QString() << true << QStringLiteral("1 1 passt");
        // A dialog asks first: nothing is started.
        QTest::newRow("ohne Passwort") << QStringLiteral("1 0 %1").arg(m_code) << true
                                       << QStringLiteral("0 0 ungelesen");
        // Qt's options leave the command line only in the application object:
        // the check starts after it, without them.
        QTest::newRow("Qt-Option") << QStringLiteral("-platform offscreen ") + richtig << false
                                   << QStringLiteral("0 1 passt");
        // The log-in finds out and reports it.
        QTest::newRow("keine Datenbank") << QStringLiteral("1 0 %1 %2 %3 1973")
                                                .arg(m_code, m_pw, m_demo.dir.filePath(QStringLiteral("fehlt.sqlite")))
                                         << false << QStringLiteral("1 1 ungelesen");
    }
    void passwordCheckBeforeTheApplicationObject()
    {
        QFETCH(QString, zeile);
        QFETCH(bool, gespeichert);
        QFETCH(QString, ergebnis);
        // The probe inherits this process's environment, including the XDG paths that einrichten
        // set, so it reads these same settings files.
        if (gespeichert) {
            speichere("Name", m_code);
            speichere("Passwort", PasswortFuerEinstellung(m_pw));
        }
        QProcess p;
        // Empty parts are skipped, so the trailing space after "offscreen" and an empty line add
        // no empty arguments; the empty line starts the probe with none.
        p.start(QStringLiteral(VELMARISK_VORPRUEFUNG_PROBE), zeile.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        // 300000 ms is five minutes, allowing for a slow database server.
        QVERIFY2(p.waitForFinished(300000), "the check program did not end");
        // Standard error is read before the checks so every failure message can show it.
        const QString fehler = QString::fromLocal8Bit(p.readAllStandardError());
        // The probe ends with 0 even when the password is refused or unread; the verdict is only
        // on standard output.
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), ergebnis);
        // No driver missing for want of the application object, no thread
        // taken for Qt's main thread but this one.
        // A check that could not run says why.
        QString uebrig = fehler;
        // Only the "keine Datenbank" row may write to standard error: exactly one line, beginning
        // with the reason prefix. Every other row must leave it empty.
        if (ergebnis == QLatin1String("1 1 ungelesen")) {
            const QString grund = QStringLiteral("Passwort-Vorprüfung nicht möglich: ");
            QVERIFY2(fehler.startsWith(grund) && fehler.count(QLatin1Char('\n')) == 1, qPrintable(fehler));
            uebrig.clear();
        }
        QVERIFY2(uebrig.isEmpty(), qPrintable(uebrig));
    }

    // A lone file path on the command line is taken as a document, not as log-on data: the log-on
    // uses the stored settings and their server and port.
    void documentFileOnCommandLineIsNoLoginData()
    {
        setzeBefehlszeile(QStringLiteral("/home/x/brief.vmd"));
        speichere("Name", m_code);
        speichere("Passwort", PasswortFuerEinstellung(m_pw));
        ScriptedDialogs dialoge;
        QVERIFY(Anmelden());
        QCOMPARE(Sitzungsdaten().ServerPort, m_demo.port);
        QCOMPARE(Sitzungsdaten().ServerAdresse, m_demo.server);
    }

    // With nothing stored, the dialog must be shown once, and its input is then saved.
    void missingSettingsShowDialogAndStoreProtected()
    {
        ScriptedDialogs dialoge;
        int gezeigt = 0;
        dialoge.onForm(QStringLiteral("FMPass"), [&](QDialog &d) {
            ++gezeigt;
            QVERIFY(!Sitzungsdaten().CacheFactory); // before the first connection
            // The code is typed in lower case to show it is stored in upper case.
            tippen(m_code.toLower(), m_pw)(d);
        });
        QVERIFY(Anmelden());
        QCOMPARE(gezeigt, 1);
        QCOMPARE(FMPassForm().BUSER()->text(), m_code);
        QCOMPARE(einstellung("Name"), m_code); // stored in upper case
        const QString gespeichert = einstellung("Passwort");
        // The password is stored in protected form, never as plain text, and
        // PasswortAusEinstellung must give it back unchanged.
        QVERIFY(settings::IstGeschuetzt(gespeichert));
        QVERIFY(!gespeichert.contains(m_pw));
        QCOMPARE(PasswortAusEinstellung(gespeichert), m_pw);
        // A dialog log-on also writes the server settings it used.
        QCOMPARE(einstellung("Port"), m_demo.port);
        QCOMPARE(einstellung("Server"), m_demo.server);
        QCOMPARE(einstellung("Namespace"), QStringLiteral("TOLVAR"));
        QCOMPARE(einstellung("Firma"), QStringLiteral("1"));
        QCOMPARE(einstellung("Filiale"), QStringLiteral("0"));
    }

    // A password stored in the older PasswortCodieren form is still read: the log-on succeeds with
    // no dialog scripted.
    void olderScrambledPasswordIsRead()
    {
        speichere("Name", m_code);
        speichere("Passwort", PasswortCodieren(m_pw));
        ScriptedDialogs dialoge;
        QVERIFY(Anmelden());
    }

    void refusedThenDialogWithPasswordSelected_data()
    {
        QTest::addColumn<bool>("aktiv");
        QTest::newRow("falsches Passwort") << true;
        QTest::newRow("nicht aktiv") << false;
    }
    // Both cases are refused with the same box: the active user with a wrong password, and the
    // inactive user with his own.
    void refusedThenDialogWithPasswordSelected()
    {
        QFETCH(bool, aktiv);
        const auto &b = DemoSitzung::benutzer(aktiv);
        speichere("Name", QString::fromLatin1(b.code));
        speichere("Passwort",
                  PasswortFuerEinstellung(aktiv ? QStringLiteral("falsch") : QString::fromLatin1(b.passwort)));
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(istAbgewiesen, runtime::vbOK);
            QVERIFY(!Anmelden());
            QVERIFY(Sitzungsdaten().PasswortFalsch);
            QVERIFY(Sitzungsdaten().BenutzerKennung.isEmpty());
            QLineEdit *pw = FMPassForm().BPASSWORT();
            // The whole password text is selected, so typing in the shown dialog replaces it.
            QCOMPARE(pw->selectedText(), pw->text());
            QVERIFY(!pw->text().isEmpty());
        }
        // The next attempt shows the dialog; the active user gets in.
        ScriptedDialogs dialoge;
        int gezeigt = 0;
        dialoge.onForm(QStringLiteral("FMPass"), [&](QDialog &d) {
            ++gezeigt;
            tippen(m_code, m_pw)(d);
        });
        QVERIFY(Anmelden());
        QCOMPARE(gezeigt, 1);
        QVERIFY(!Sitzungsdaten().PasswortFalsch);
    }

    // An unknown personnel code breaks off with an access error box instead of the refusal box.
    void unknownCodeBreaksOffAndKeepsTypedPassword()
    {
        speichere("Name", QStringLiteral("NIEMAND"));
        speichere("Passwort", PasswortFuerEinstellung(QStringLiteral("gespeichert")));
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(
                [](const runtime::BoxRecord &b) {
                    return b.title == QStringLiteral("Caché Zugriffsfehler") && b.icon == runtime::vbExclamation
                        && b.text.startsWith(
                            QStringLiteral("Vorgang: Anmeldung mit nicht existierendem Personalcode.\n\nFehler: "))
                        && b.text.endsWith(QStringLiteral("\n\n"));
                },
                runtime::vbOK);
            QVERIFY(!Anmelden());
        }
        // Both marks are set, which makes the next Anmelden show the dialog.
        QVERIFY(Sitzungsdaten().AnmeldeFehler);
        QVERIFY(Sitzungsdaten().PasswortFalsch);
        // Tried again with the mark still set (the dialog's own "Anmelden"):
        // the dialog keeps what was typed and "Anmelden" does not store it.
        ScriptedDialogs dialoge;
        dialoge.onForm(QStringLiteral("FMPass"), [&](QDialog &d) {
            auto &f = static_cast<FMPass &>(d);
            // The dialog still holds the stored password when it opens.
            QCOMPARE(f.BPASSWORT()->text(), QStringLiteral("gespeichert"));
            tippen(m_code, m_pw)(d);
        });
        QVERIFY(Anmelden());
        // The stored password stays as it was after the typed one got in.
        QCOMPARE(PasswortAusEinstellung(einstellung("Passwort")), QStringLiteral("gespeichert"));
        // The typed password got in (the stored one is wrong) and is not kept.
        QVERIFY(Sitzungsdaten().Passwort.isEmpty());
    }

    // Command-line log-on data that were refused are not tried again; the next attempt shows the
    // dialog and uses the settings.
    void refusedCommandLineDataAreNotUsedAgain()
    {
        setzeBefehlszeile(m_demo.befehlszeile(m_code, QStringLiteral("falsch")));
        {
            ScriptedDialogs dialoge;
            dialoge.expectBox(istAbgewiesen, runtime::vbOK);
            QVERIFY(!Anmelden());
        }
        ScriptedDialogs dialoge;
        dialoge.onForm(QStringLiteral("FMPass"), tippen(m_code, m_pw));
        QVERIFY(Anmelden());
        QCOMPARE(Sitzungsdaten().ServerPort, m_demo.port); // from the settings now
        // The connection text has no "[1972]" port part, so the command line's defaults were not
        // used again.
        QVERIFY(!Sitzungsdaten().Verbindung.contains(QStringLiteral("[1972]")));
    }

    void cancelEndsTheProgram()
    {
        ScriptedDialogs dialoge;
        // The cancel handler is called directly, as a click on "Abbruch" would.
        dialoge.onForm(QStringLiteral("FMPass"), [](QDialog &d) { static_cast<FMPass &>(d).BUAusst_Click(); });
        QVERIFY(!Anmelden()); // returns: no exception through the dialog's handler
        QVERIFY(ProgrammEndet());
        // The end observer that einrichten installed counted exactly one program end.
        QCOMPARE(m_demo.programmEnden, 1);
        QVERIFY(!Sitzungsdaten().CacheFactory); // nothing after the cancel connected
        QVERIFY(Sitzungsdaten().BenutzerKennung.isEmpty());
    }

    void userChangeWhileRunning()
    {
        speichere("Name", m_code);
        speichere("Passwort", PasswortFuerEinstellung(m_pw));
        ScriptedDialogs dialoge;
        QVERIFY(Anmelden());
        QWidget haupt;
        // The caption comes from Hauptfenstertitel, and the session updates it on a user change
        // once the window is registered.
        haupt.setWindowTitle(Hauptfenstertitel());
        haupt.show();
        // Registers the window so a later log-on through the dialog can retitle it.
        m_demo.formulare.setzeHauptfenster(&haupt);
        const QString ersterTitel = haupt.windowTitle();
        const QString ersteKennung = Sitzungsdaten().BenutzerKennung;
        // The exact spacing of the caption is part of the check.
        QCOMPARE(ersterTitel,
                 QStringLiteral("TOLVAR Velmarisk              Firma: 1     Filiale: 0     Benutzer: ")
                     + Sitzungsdaten().PersonalName);

        // A refused user does not take over.
        const auto &zweiter = objectdb::DemoBenutzerListe[1];
        FMPass &p = FMPassForm();
        // Shown non-modally: the click in tippen runs the user change in place.
        p.show();
        dialoge.expectBox(istAbgewiesen, runtime::vbOK);
        // The second demo user is refused here because the password is wrong.
        tippen(QString::fromLatin1(zweiter.code), QStringLiteral("falsch"))(p);
        QVERIFY(!p.isVisible());
        QCOMPARE(haupt.windowTitle(), ersterTitel);
        QCOMPARE(Sitzungsdaten().Personalcode, m_code);
        QCOMPARE(Sitzungsdaten().BenutzerKennung, ersteKennung);
        // After a refusal the user field shows the current user's code again.
        QCOMPARE(p.BUSER()->text(), m_code);
        // The refused attempt leaves the connection closed; the session data still belong to the
        // first user.
        QVERIFY(!Sitzungsdaten().CacheFactory->IsConnected());
        m_demo.befehle.clear();
        // Opening and closing a database access reconnects, and the first command still names the
        // first user.
        DBBeginn(false);
        DBEnde(false);
        QCOMPARE(m_demo.befehle.value(0), QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=\"%1\"").arg(m_code));

        // An accepted one does, and the caption names the new user.
        p.show();
        // The same user with his own password takes over the session and the caption.
        tippen(QString::fromLatin1(zweiter.code), QString::fromLatin1(zweiter.passwort))(p);
        QCOMPARE(Sitzungsdaten().Personalcode, QString::fromLatin1(zweiter.code));
        QVERIFY(haupt.windowTitle().endsWith(QStringLiteral("Benutzer: ") + Sitzungsdaten().PersonalName));
        QVERIFY(haupt.windowTitle() != ersterTitel);
        // Unregisters the stack window before it is destroyed at the end of the test, so formulare
        // keeps no pointer to it.
        m_demo.formulare.setzeHauptfenster(nullptr);
    }

    void serverDialogToggle()
    {
        FMServer &s = FMServerForm();
        {
            ScriptedDialogs dialoge;
            // Answering No to the unlock question leaves the button unchecked and every field
            // disabled.
            dialoge.expectBox(QStringLiteral("Änderungen erlauben?"), runtime::vbNo);
            s.BUEdit()->click();
            QVERIFY(!s.BUEdit()->isChecked());
            QVERIFY(!s.BPORT()->isEnabled());
            QVERIFY(!s.BNAMESPACE()->isEnabled());
        }
        // Connected session: unlock, edit the port, save.
        speichere("Name", m_code);
        speichere("Passwort", PasswortFuerEinstellung(m_pw));
        QVERIFY(Anmelden());
        ScriptedDialogs dialoge;
        dialoge.expectBox(QStringLiteral("Änderungen erlauben?"), runtime::vbYes);
        s.BUEdit()->click();
        QVERIFY(s.BUEdit()->isChecked());
        for (QLineEdit *e : {s.BSERVERIP(), s.BPORT(), s.BFIRMA(), s.BFIL(), s.BNAMESPACE()}) {
            QVERIFY(e->isEnabled());
        }
        s.BPORT()->setText(QStringLiteral("1975"));
        // Unchecking asks whether to save, with a Yes/No box under this title.
        dialoge.expectBox(
            [](const runtime::BoxRecord &b) {
                return b.text == QStringLiteral("Änderungen sichern?")
                    && b.title == QStringLiteral("Anmeldung an Caché") && b.buttons == runtime::vbYesNo;
            },
            runtime::vbYes);
        s.BUEdit()->click();
        QVERIFY(!s.BUEdit()->isChecked());
        QVERIFY(!s.BPORT()->isEnabled());
        // Yes writes the port to the settings and the session, drops the connection, stops the
        // timer and leaves the stored password untouched.
        QCOMPARE(einstellung("Port"), QStringLiteral("1975"));
        QCOMPARE(Sitzungsdaten().ServerPort, QStringLiteral("1975"));
        QVERIFY(!Sitzungsdaten().CacheFactory->IsConnected());
        QVERIFY(!s.Lock()->isActive());
        QCOMPARE(PasswortAusEinstellung(einstellung("Passwort")), m_pw);

        // Answering No keeps the edited text and saves nothing.
        dialoge.expectBox(QStringLiteral("Änderungen erlauben?"), runtime::vbYes);
        s.BUEdit()->click();
        s.BPORT()->setText(QStringLiteral("2000"));
        dialoge.expectBox(QStringLiteral("Änderungen sichern?"), runtime::vbNo);
        s.BUEdit()->click();
        QCOMPARE(s.BPORT()->text(), QStringLiteral("2000"));
        QCOMPARE(einstellung("Port"), QStringLiteral("1975"));
    }
};

VELMARISK_TEST_MAIN(TstAnmeldung)
#include "tst_anmeldung.moc"
