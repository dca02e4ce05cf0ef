// faxclient_sendehelfer SERVER USER COUNT: sends COUNT messages with one
// recipient and one attachment and prints each message number.

#include "faxclient/FaxSession.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    // The application object must exist before arguments() is called. Four entries are the program
    // name plus server, user and message count.
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        return 2;
    }
    QTemporaryFile anhang(QStringLiteral("XXXXXX.txt"));
    // One attachment file is written once and reused for every message. Each step is checked so
    // that a short write or a failed flush ends the run with exit code 3.
    if (!anhang.open() || anhang.write("Anhang") != 6 || !anhang.flush()) {
        return 3;
    }
    QTextStream aus(stdout);
    try {
        faxclient::FaxSession s;
        s.Logon(a.at(1), a.at(2), QString());
        // toInt gives 0 for a count that is not a number, so the loop sends nothing and the helper
        // exits with 0.
        const int anzahl = a.at(3).toInt();
        for (int i = 1; i <= anzahl; ++i) {
            faxclient::FaxMessage m = s.NewMessage();
            m.setSubject(QStringLiteral("%1 Nr. %2").arg(a.at(2)).arg(i));
            m.setBody(QStringLiteral("{\\rtf1 Text %1\\par}").arg(i));
            m.Recipients().Add().setFaxNumber(QStringLiteral("0711 %1").arg(i));
            m.Attachments().Add(anhang.fileName(), 0, 0);
            m.Send();
            // Each number goes on its own line so the calling test can split stdout on newlines.
            aus << m.Id() << '\n';
        }
    } catch (const faxclient::FaxError &e) {
        // Exit codes 2, 3 and 1 let the caller tell a usage error, an attachment failure and a
        // FaxError apart.
        QTextStream(stderr) << e.Nummer() << ' ' << e.Beschreibung() << '\n';
        return 1;
    }
    return 0;
}
