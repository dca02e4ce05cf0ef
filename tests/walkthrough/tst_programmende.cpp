// The ways out of the real program under a private X server: a refused
// log-in ended with "Abbruch", and closing while the mailbox check waits
// for a server that never answers. Each must end the process normally with
// exit code 0.

#include "Durchlauf.h"
#include "TestMain.h"
#include "Testdienste.h"

#include "ImapAttrappe.h"
#include "fax_mail/Mailboxen.h"
#include "settings/Einstellungen.h"

using durchlauf::Programm;

namespace {

QJsonObject antwort(const char *text, const char *antwortText)
{
    return {{QStringLiteral("text"), QString::fromUtf8(text)},
            {QStringLiteral("antwort"), QString::fromUtf8(antwortText)}};
}

void beobachteteMailbox(const QString &name, const QString &benutzer)
{
    Mailboxen::Eintrag e;
    e.ntUser = benutzer;
    e.passwort = QStringLiteral("Ton2003");
    e.clientTE = true;
    QVERIFY(Mailboxen::Speichern(name, e));
    settings::SaveSetting(QStringLiteral("Mail Benachrichtigung\\Benutzer"), name, QStringLiteral("Angezeigt"),
                          Mailboxen::BoolText(true));
}

} // namespace

class TstProgrammende : public QObject
{
    Q_OBJECT
    durchlauf::XServer x;

private slots:
    void initTestCase() { x.starten(); }

    // A wrong password or an inactive user on the command line: the box, then
    // the log-in dialog, left with "Abbruch".
    void refusedLogInEndedWithAbbruch_data()
    {
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<QString>("kennwort");
        QTest::newRow("falsches Kennwort") << "ABC"
                                           << "Falsch2003";
        QTest::newRow("inaktiver Benutzer") << "ALT"
                                            << "Altbau2003";
    }
    void refusedLogInEndedWithAbbruch()
    {
        DURCHLAUF_X_NOETIG(x);
        QFETCH(QString, benutzer);
        QFETCH(QString, kennwort);
        Programm p(x.display());
        p.skript(
            {{QStringLiteral("meldungen"), QJsonArray{antwort("Passwort Falsch oder Benutzer nicht Aktiv.", "ok")}},
             {QStringLiteral("formulare"),
              QJsonObject{{QStringLiteral("FMPass"),
                           QJsonObject{{QStringLiteral("felder"),
                                        QJsonArray{QJsonArray{QStringLiteral("BUAusst"), true}}}}}}}});
        p.startenAls(benutzer, kennwort);
        QVERIFY2(p.warteAufEnde(durchlauf::AntwortMs), qPrintable(p.bericht()));
        QVERIFY2(p.dialogDa(QStringLiteral("Passwort Falsch oder Benutzer nicht Aktiv.")), qPrintable(p.bericht()));
        QVERIFY2(p.dialogDa(QStringLiteral("FMPass")), qPrintable(p.bericht()));
    }

    // Two watched mailboxes on a server that takes the connection and says
    // nothing: closing while the first log-on waits ends the program, and
    // the second mailbox is never tried.
    void closingWhileTheMailboxCheckWaits_data()
    {
        QTest::addColumn<bool>("ueberMenue");
        QTest::newRow("Datei | Beenden") << true;
        QTest::newRow("SIGTERM") << false;
    }
    void closingWhileTheMailboxCheckWaits()
    {
        DURCHLAUF_X_NOETIG(x);
        QFETCH(bool, ueberMenue);
        imaptest::ImapAttrappe still(imaptest::ImapAttrappe::Art::Stumm);
        QVERIFY(still.lauscht());
        Programm p(x.display());
        p.parameter(QStringLiteral("MAILE_JN"), QStringLiteral("J"));
        p.parameter(QStringLiteral("EXServer"), still.server());
        beobachteteMailbox(QStringLiteral("Anna"), QStringLiteral("anna"));
        beobachteteMailbox(QStringLiteral("Bernd"), QStringLiteral("bernd"));
        settings::SaveSetting(QStringLiteral("Mail Benachrichtigung"), QStringLiteral("Timer"),
                              QStringLiteral("Timer1"), QStringLiteral("1000"));
        p.skript({{QStringLiteral("meldungen"), QJsonArray{antwort("Wollen Sie das Programm verlassen?", "ja")}}});
        QVERIFY(p.starten());
        QVERIFY2(Programm::warte([&] { return still.verbindungen() >= 1; }, durchlauf::AntwortMs),
                 "the mailbox check never reached the server");
        if (ueberMenue) {
            p.klicken(QStringLiteral("FMStart/Menue/Datei"));
            p.klickenZumEnde(QStringLiteral("Datei/Datei/Beenden"));
        } else {
            p.terminieren();
        }
        QVERIFY2(p.warteAufEnde(durchlauf::AntwortMs), "the program did not end after closing");
        QCOMPARE(still.verbindungen(), 1);
        QVERIFY2(p.probleme().isEmpty(), qPrintable(p.probleme().join(QLatin1Char('\n'))));
    }
};

VELMARISK_TEST_MAIN(TstProgrammende)
#include "tst_programmende.moc"
