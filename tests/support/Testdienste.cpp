/*
 * Helpers behind VELMARISK_DIENST_FEHLT. The switch is read from the environment on every call,
 * and the warning goes to stderr and is flushed before the test is skipped.
 */
#include "Testdienste.h"

#include <cstdio>

namespace testsupport {

// Only the exact value "1" counts; unset, empty or "0" all leave services optional.
bool diensteSindPflicht() { return qEnvironmentVariable("VELMARISK_TESTDIENSTE_PFLICHT") == QLatin1String("1"); }

QString dienstPflichtText(const QString &grund)
{
    return QStringLiteral("%1 – hier aber Pflicht (VELMARISK_TESTDIENSTE_PFLICHT=1)").arg(grund);
}

void dienstFehltWarnen(const QString &grund)
{
    const QByteArray text = grund.toLocal8Bit();
    std::fprintf(stderr,
                 "\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n"
                 "!!! ÜBERSPRUNGEN: %s\n"
                 "!!! Dieser Lauf prüft das NICHT. scripts/test-services.sh startet die\n"
                 "!!! Testdienste, scripts/install-deps.sh installiert die Werkzeuge.\n"
                 "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\n",
                 text.constData());
    std::fflush(stderr);
}

} // namespace testsupport
