#pragma once
// The main function of every test program, in place of QTEST_MAIN and
// QTEST_GUILESS_MAIN:
//   VELMARISK_TEST_MAIN(TstKlasse)          QApplication
//   VELMARISK_TEST_GUILESS_MAIN(TstKlasse)  QCoreApplication
// Before the test object exists the program gets folders of its own (HOME,
// TMPDIR and the XDG folders), and a strict dialog hook answers every box
// and modal form no test scripted: the running test fails at once with the
// box's text, and the box gets its safest answer instead of blocking until
// the time-out. A modal dialog that goes past the hook fails the same way
// and is rejected. At the end the environment is put back as it was and the
// folders are removed.

#include "EigeneOrdner.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <memory>

namespace testsupport {

// The program's dialog hook while no test installs its own (ScriptedDialogs
// puts it back when it dies). With a QApplication it also watches for modal
// dialogs that are run without the hook.
class StrengeDialoge
{
public:
    explicit StrengeDialoge(QCoreApplication &app);
    ~StrengeDialoge();
    StrengeDialoge(const StrengeDialoge &) = delete;
    StrengeDialoge &operator=(const StrengeDialoge &) = delete;

    ScriptedDialogs &hook() { return m_hook; }
    // The exit code of the program: a failure outside any test function
    // (while the test object is made or destroyed) fails the run as well.
    int ergebnis(int qExecErgebnis) const;
    // Where failures go: the running test, or stderr outside any test.
    void melden(const QString &text);

private:
    ScriptedDialogs m_hook;
    std::unique_ptr<QObject> m_waechter;
    bool m_fehlerAusserhalb = false;
};

} // namespace testsupport

#define VELMARISK_TEST_MAIN_MIT(Klasse, App)                                                                           \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        const ::testsupport::EigeneOrdner ordner;                                                                      \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<Klasse>();                                                 \
        App app(argc, argv);                                                                                           \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        ::testsupport::StrengeDialoge dialoge(app);                                                                    \
        int ergebnis = 0;                                                                                              \
        {                                                                                                              \
            Klasse tc;                                                                                                 \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            ergebnis = QTest::qExec(&tc, argc, argv);                                                                  \
        }                                                                                                              \
        return dialoge.ergebnis(ergebnis);                                                                             \
    }

#define VELMARISK_TEST_MAIN(Klasse) VELMARISK_TEST_MAIN_MIT(Klasse, QApplication)
#define VELMARISK_TEST_GUILESS_MAIN(Klasse) VELMARISK_TEST_MAIN_MIT(Klasse, QCoreApplication)
