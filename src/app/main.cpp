#include "main_window/FMStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmarisk"));
    QApplication::setOrganizationName(QStringLiteral("Velmarisk"));
    QApplication::setApplicationVersion(QStringLiteral(VELMARISK_VERSION));

    // The main window is the program: its start-up logs in, its unloading ends the run.
    FMStart fenster;
    if (!fenster.Form_Load()) {
        return 0;
    }
    fenster.showMaximized();
    return app.exec();
}
