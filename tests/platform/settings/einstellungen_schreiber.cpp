// einstellungen_schreiber <registry file> <prefix> <count>
#include "settings/Einstellungen.h"

#include <QCoreApplication>
#include <QStringList>

// Helper process for the parallel-save test. It saves <count> keys named <prefix>0 onward, with
// values 0 onward, into the given registry file. It exits with 2 on a wrong argument count and
// with 1 at the first failed save.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // arguments() includes the program name, so 4 means three arguments.
    if (a.size() != 4) {
        return 2;
    }
    settings::Einstellungen e(a[1]);
    const int anzahl = a[3].toInt();
    for (int i = 0; i < anzahl; ++i) {
        if (!e.SaveSetting(QStringLiteral("Velmarisk"), QStringLiteral("Parallel"), a[2] + QString::number(i),
                           QString::number(i))) {
            return 1;
        }
    }
    return 0;
}
