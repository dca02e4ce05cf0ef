// velmarisk-faxserver: plays the fax server's side of a spool (see
// docs/faxclient.md). Exit code 0 on success, 1 on a server error, 2 on
// wrong usage.

#include "FaxServerSimulator.h"

#include "faxclient/FaxError.h"
#include "faxclient/FaxSpool.h"
#include "runtime/Deutsch.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <stdexcept>

using namespace faxserver;

namespace {
// Set by the SIGINT/SIGTERM handler; only the daemon loop reads it, between rounds and while
// sleeping.
volatile std::sig_atomic_t g_ende = 0;
void beenden(int) { g_ende = 1; }

// Function-local static streams, created on first use and shared by all output in this file.
QTextStream &aus()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &fehler()
{
    static QTextStream s(stderr);
    return s;
}

// Shown in the --help description and again after every usage error.
const char *Hilfe = "Befehle:\n"
                    "  create SERVER [BENUTZER...]    Spool anlegen (mit \"vermittlung\"), Benutzer eintragen\n"
                    "  adduser SERVER BENUTZER...     Benutzer eintragen\n"
                    "  list SERVER [--user U]         Nachrichten auflisten\n"
                    "  transmit SERVER --all|--id N [--result R] [--delay S]\n"
                    "                                 wartende Nachrichten senden (Ergebnis 1 = erledigt)\n"
                    "  daemon SERVER [--result R] [--interval S] [--delay S]\n"
                    "                                 laufend senden, bis SIGINT/SIGTERM\n"
                    "  receive SERVER --user U --sender S [--file F | --text T --pages N] [--result R]\n"
                    "                                 Fax in den Posteingang von U legen\n";

// Returns vorgabe when the option is absent. A value that is not an integer throws
// std::invalid_argument, which main turns into a usage error. Example: --result abc throws, and
// --result 7 gives 7.
int zahl(const QCommandLineParser &p, const QString &option, int vorgabe)
{
    if (!p.isSet(option)) {
        return vorgabe;
    }
    bool ok = false;
    const int wert = p.value(option).toInt(&ok);
    if (!ok) {
        throw std::invalid_argument(QStringLiteral("--%1 erwartet eine Zahl").arg(option).toStdString());
    }
    return wert;
}

void auflisten(const QString &server, const QString &benutzer)
{
    QStringList beschaedigt;
    // Auflisten collects damaged entries in beschaedigt. They go to stderr after the table, so
    // stdout holds only the tab-separated rows.
    const auto liste = Auflisten(server, benutzer, &beschaedigt);
    aus()
        << "Nr\tBenutzer\tOrdner\tStatus\tGelesen\tSeiten\tAbsender\tBetreff\tEmpfänger (Name, Fax, Ergebnis, Zeit)\n";
    for (const auto &n : liste) {
        QStringList empfaenger;
        for (const auto &e : n.recipients) {
            // Each recipient becomes "name, fax, status, time", with "-" when no transmission time
            // is set; all recipients share one column, joined by "; ".
            empfaenger << QStringLiteral("%1, %2, %3, %4")
                              .arg(e.name, e.faxNumber)
                              .arg(e.transmissionStatus)
                              .arg(e.transmissionTime.isValid() ? runtime::DatumZeitText(e.transmissionTime)
                                                                : QStringLiteral("-"));
        }
        aus() << n.id << '\t' << n.owner << '\t' << faxclient::OrdnerName(n.ordner) << '\t' << n.status << '\t'
              << (n.unread ? "ungelesen" : "gelesen") << '\t' << n.pageCount << '\t' << n.sender << '\t' << n.subject
              << '\t' << empfaenger.join(QStringLiteral("; ")) << '\n';
    }
    for (const QString &b : beschaedigt) {
        fehler() << "beschädigt: " << b << '\n';
    }
}

void ausgeben(const QList<qint32> &nummern)
{
    // One message number per line, flushed at once so that a process reading the output sees them
    // immediately.
    for (qint32 id : nummern) {
        aus() << id << '\n';
    }
    aus().flush();
}

int daemon(const QString &server, const Uebertragung &u, int intervall)
{
    // The signal handlers are installed only for the daemon command; the other commands keep the
    // default behaviour.
    std::signal(SIGINT, beenden);
    std::signal(SIGTERM, beenden);
    fehler() << "Faxserver " << server << " läuft (Ergebnis " << u.ergebnis << ", alle " << intervall << " s).\n";
    fehler().flush();
    while (!g_ende) {
        try {
            // A FaxError in one round is reported, and the loop goes on with the next round
            // instead of ending.
            ausgeben(Uebertragen(server, u));
        } catch (const faxclient::FaxError &e) {
            fehler() << "Fehler " << e.Nummer() << ": " << e.Beschreibung() << '\n';
            fehler().flush();
        }
        // Sleeps in 100 ms slices, so a signal ends the wait within about 0.1 s. Example: an
        // interval of 2 s is 20 slices.
        for (int i = 0; i < intervall * 10 && !g_ende; ++i) {
            QThread::msleep(100);
        }
    }
    return 0;
}

int ausfuehren(const QCommandLineParser &p)
{
    const QStringList args = p.positionalArguments();
    // Both the command and the server name are required positional arguments.
    if (args.size() < 2) {
        throw std::invalid_argument("Befehl und Server fehlen");
    }
    const QString befehl = args.at(0);
    const QString server = args.at(1);
    const QStringList rest = args.mid(2);
    if (befehl == QLatin1String("create")) {
        aus() << ServerAnlegen(server, rest) << '\n';
    } else if (befehl == QLatin1String("adduser")) {
        if (rest.isEmpty()) {
            throw std::invalid_argument("Benutzer fehlen");
        }
        BenutzerHinzufuegen(server, rest);
    } else if (befehl == QLatin1String("list")) {
        auflisten(server, p.value(QStringLiteral("user")));
    } else if (befehl == QLatin1String("transmit")) {
        Uebertragung u;
        // Exactly one of --id and --all must be given: equal isSet results mean both or neither.
        if (p.isSet(QStringLiteral("id")) == p.isSet(QStringLiteral("all"))) {
            throw std::invalid_argument("transmit braucht entweder --all oder --id");
        }
        if (p.isSet(QStringLiteral("id"))) {
            u.id = zahl(p, QStringLiteral("id"), 0);
        }
        u.ergebnis = zahl(p, QStringLiteral("result"), 1);
        // For transmit, --delay is a one-off wait before sending; for daemon, the same option
        // becomes the minimum age of a message.
        const int warten = zahl(p, QStringLiteral("delay"), 0);
        if (warten > 0) {
            QThread::sleep(static_cast<unsigned long>(warten));
        }
        ausgeben(Uebertragen(server, u));
    } else if (befehl == QLatin1String("daemon")) {
        Uebertragung u;
        u.ergebnis = zahl(p, QStringLiteral("result"), 1);
        u.mindestAlterSekunden = zahl(p, QStringLiteral("delay"), 0);
        // An interval of 0 or below is raised to 1 second.
        return daemon(server, u, std::max(1, zahl(p, QStringLiteral("interval"), 2)));
    } else if (befehl == QLatin1String("receive")) {
        Empfang e;
        e.benutzer = p.value(QStringLiteral("user"));
        e.absender = p.value(QStringLiteral("sender"));
        // Only --user and --sender are checked here: --file and --text may both be empty, and
        // --pages defaults to 1.
        if (e.benutzer.isEmpty() || e.absender.isEmpty()) {
            throw std::invalid_argument("receive braucht --user und --sender");
        }
        e.datei = p.value(QStringLiteral("file"));
        e.text = p.value(QStringLiteral("text"));
        e.seiten = zahl(p, QStringLiteral("pages"), 1);
        e.ergebnis = zahl(p, QStringLiteral("result"), 1);
        ausgeben({Empfangen(server, e)});
    } else {
        throw std::invalid_argument(QStringLiteral("unbekannter Befehl %1").arg(befehl).toStdString());
    }
    aus().flush();
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Fonts for the cover pages need a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // A platform already set in the environment is kept; only an unset or empty one becomes
        // offscreen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("velmarisk-faxserver"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Fax-Server-Simulator für Velmarisk\n\n") + QString::fromUtf8(Hilfe));
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("root"), QStringLiteral("Spool-Wurzel (sonst $VELMARISK_FAXSPOOL)."),
         QStringLiteral("verzeichnis")},
        {QStringLiteral("user"), QStringLiteral("Benutzer."), QStringLiteral("name")},
        {QStringLiteral("sender"), QStringLiteral("Absender eines empfangenen Faxes."), QStringLiteral("text")},
        {QStringLiteral("file"), QStringLiteral("Bild- oder TIFF-Datei des empfangenen Faxes."),
         QStringLiteral("pfad")},
        {QStringLiteral("text"), QStringLiteral("Text eines Testfaxes."), QStringLiteral("text")},
        {QStringLiteral("pages"), QStringLiteral("Seiten eines Testfaxes."), QStringLiteral("n")},
        {QStringLiteral("id"), QStringLiteral("Nachrichtennummer."), QStringLiteral("n")},
        {QStringLiteral("all"), QStringLiteral("Alle wartenden Nachrichten.")},
        {QStringLiteral("result"), QStringLiteral("Ergebnis 1 bis 53 (1 = erledigt)."), QStringLiteral("n")},
        {QStringLiteral("delay"), QStringLiteral("Sekunden warten (daemon: Mindestalter einer Nachricht)."),
         QStringLiteral("s")},
        {QStringLiteral("interval"), QStringLiteral("Sekunden zwischen zwei Durchläufen des Daemons."),
         QStringLiteral("s")},
    });
    p.addPositionalArgument(QStringLiteral("befehl"),
                            QStringLiteral("create, adduser, list, transmit, daemon, receive"));
    // process() handles --help and unknown options itself and ends the program there.
    p.process(app);
    if (p.isSet(QStringLiteral("root"))) {
        // --root is exported as VELMARISK_FAXSPOOL before any command runs, overriding the
        // inherited value.
        qputenv("VELMARISK_FAXSPOOL", QFile::encodeName(p.value(QStringLiteral("root"))));
    }
    try {
        // A FaxError leads to exit code 1 with its number and description; std::invalid_argument
        // leads to exit code 2, followed by the command list.
        return ausfuehren(p);
    } catch (const faxclient::FaxError &e) {
        fehler() << "Fehler " << e.Nummer() << ": " << e.Beschreibung() << '\n';
        return 1;
    } catch (const std::invalid_argument &e) {
        fehler() << e.what() << "\n\n" << Hilfe;
        return 2;
    }
}
