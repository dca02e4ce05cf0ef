#include "session/Protokoll.h"
#include "session/frmProgrammverlauf.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmarisk"));
    QApplication::setOrganizationName(QStringLiteral("Velmarisk"));

    // Until the main window exists the program only shows its log.
    globalVelmarisk::Protokoll(QStringLiteral("main"), QStringLiteral("Programmstart"), app.arguments().mid(1).join(QLatin1Char(' ')));
    globalVelmarisk::Programmverlauf().show();
    const int rc = app.exec();
    globalVelmarisk::ProgrammverlaufEntladen();
    return rc;
}
