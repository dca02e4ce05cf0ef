#include "datenbestand/Demodaten.h"
#include "forms/Dialogskript.h"
#include "main_window/Beendigungssignal.h"
#include "main_window/FMStart.h"
#include "main_window/Splash.h"
#include "objectdb/Datenbestand.h"
#include "runtime/Startfenster.h"
#include "session/Anmeldung.h"
#include "session/DBZugriff.h"
#include "session/Sitzung.h"
#include "session_forms/Anmeldeformulare.h"
#include "session_forms/Anwendung.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <sys/prctl.h>

int main(int argc, char *argv[])
{
    // Started through the command velmarisk: the process keeps its name.
    prctl(PR_SET_NAME, "velmarisk", 0, 0, 0);
    runtime::StartfensterUebernehmen();
    // When the log-in needs no dialog (command line or stored log-in data),
    // the slow password hash runs while the application object is built.
    cacheapi::PasswortpruefungVorbereiten(argc, argv);
    Anwendung app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmarisk"));
    QApplication::setOrganizationName(QStringLiteral("Velmarisk"));
    QApplication::setApplicationVersion(QStringLiteral(VELMARISK_VERSION));
    // Every way out (a refused log-in too) lets go of the session's connection
    // while Qt's database drivers are still there: the factory is a static
    // and would otherwise be released after them, at the process's end.
    const auto sitzungFreigeben = qScopeGuard([] {
        cacheapi::Trennen();
        cacheapi::Sitzungsdaten().CacheFactory.reset();
    });
    // The embedded default database is created with the demo data on first use.
    objectdb::SetzeStandardErstanlage(objectdb::DemoDatenLaden);
    // A test driver answers the dialogs from a script; only when it names one.
    const std::unique_ptr<runtime::Dialogskript> skript = runtime::Dialogskript::AusUmgebung();

    // When the log-in needs no dialog, the slow password hash runs on a
    // worker thread while the windows are built (started above, or from here
    // on when Qt options were on the command line), with the wait window
    // shown at once; it names nothing of the session before the log-in
    // accepts it.
    const bool vorgezogen = cacheapi::PasswortpruefungVorziehen();
    hauptfenster::Splash warteFenster;
    if (vorgezogen) {
        // Where the start program's window stood: centred on the screen.
        if (const QScreen *schirm = QGuiApplication::primaryScreen()) {
            const QSize groesse = warteFenster.sizeHint();
            warteFenster.move(schirm->geometry().center() - QPoint(groesse.width() / 2, groesse.height() / 2));
        }
        warteFenster.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The start program's window gives way to this one, or to the log-in.
    runtime::StartfensterSchliessen();

    // The session's dialogs, which ask the user for the session core; they
    // live as long as the program.
    Anmeldeformulare formulare;

    // The main window is the program: its start-up logs in, its unloading ends the run.
    FMStart fenster(nullptr, &warteFenster);
    try {
        if (!fenster.Form_Load()) {
            return 0;
        }
    } catch (const cacheapi::ProgrammEnde &) {
        // A connection given up during the start-up, after the log-in.
        return 0;
    }
    // Ended from outside: no question, but the same clean-up. In place before
    // the window shows, so a SIGTERM as soon as it is seen is not lost.
    Beendigungssignal sigterm;
    QObject::connect(&sigterm, &Beendigungssignal::beenden, &fenster, [&fenster] { fenster.BeendenVonAussen(3); });
    fenster.showMaximized();
    if (qEnvironmentVariableIsSet("VELMARISK_STARTMESSUNG")) {
        // Start-up measurement: leave as soon as the shown window is idle.
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    }
    // Leaving the program (Form_Unload, ProgrammBeenden) ends this loop.
    return cacheapi::ProgrammEndet() ? 0 : app.exec();
}
