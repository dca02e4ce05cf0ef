#pragma once
// What a test does when an outside service or tool it needs is missing
// (PostgreSQL, Dovecot, the SMTP servers, CUPS, Xvfb, openbox, xdotool,
// LibreOffice, poppler-utils ...). With VELMARISK_TESTDIENSTE_PFLICHT=1, as in
// CI and scripts/test.sh, the test fails: a run there must not pass by
// leaving out what it is meant to test. Otherwise (a quick local run) it is
// skipped, with a warning on stderr nobody can miss.

#include <QString>
#include <QTest>

namespace testsupport {

// True when every test service is required (VELMARISK_TESTDIENSTE_PFLICHT=1).
bool diensteSindPflicht();
// The failure text under the switch.
QString dienstPflichtText(const QString &grund);
// The loud warning before a skip.
void dienstFehltWarnen(const QString &grund);

} // namespace testsupport

// Ends the running test function (in initTestCase: the whole test program)
// as failed or skipped, see above.
#define VELMARISK_DIENST_FEHLT(grund)                                                                                  \
    do {                                                                                                               \
        const QString velmariskDienstGrund = (grund);                                                                  \
        if (::testsupport::diensteSindPflicht()) {                                                                     \
            QFAIL(qPrintable(::testsupport::dienstPflichtText(velmariskDienstGrund)));                                 \
        }                                                                                                              \
        ::testsupport::dienstFehltWarnen(velmariskDienstGrund);                                                        \
        QSKIP(qPrintable(velmariskDienstGrund));                                                                       \
    } while (false)
