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

#include "ScriptedDialogs.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testsupport {

// Takes a copy of the whole process environment and puts it back when it
// dies: variables set meanwhile are removed, changed and removed ones get
// their old values. For a test that changes variables for itself.
class UmgebungSichern
{
public:
    UmgebungSichern();
    ~UmgebungSichern();
    UmgebungSichern(const UmgebungSichern &) = delete;
    UmgebungSichern &operator=(const UmgebungSichern &) = delete;

private:
    QList<QPair<QByteArray, QByteArray>> m_vorher;
};

// HOME, TMPDIR and the XDG folders of the user (XDG_RUNTIME_DIR too) point into one temporary
// folder while the object lives, so no test reads or writes the real ones
// and test programs running side by side never share a file.
class EigeneOrdner
{
public:
    EigeneOrdner();
    ~EigeneOrdner();
    EigeneOrdner(const EigeneOrdner &) = delete;
    EigeneOrdner &operator=(const EigeneOrdner &) = delete;
    QString wurzel() const { return m_wurzel.path(); }

private:
    UmgebungSichern m_umgebung; // restored before the folder is removed
    QTemporaryDir m_wurzel;
};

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
