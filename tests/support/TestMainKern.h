#pragma once
// The main function of the tests of the widget-free cores, which link no
// widget library (not even the common test main's):
//   VELMARISK_TEST_KERN_MAIN(TstKlasse)                   QCoreApplication
//   VELMARISK_TEST_KERN_MAIN_MIT(TstKlasse, QGuiApplication)
// As the common main, it gives the program folders of its own (HOME, TMPDIR
// and the XDG folders) before the test object exists; there is no dialog
// hook to install, as these cores ask through interfaces the tests script.

#include "EigeneOrdner.h"

#include <QCoreApplication>
#include <QTest>

#define VELMARISK_TEST_KERN_MAIN_MIT(Klasse, App)                                                                      \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        const ::testsupport::EigeneOrdner ordner;                                                                      \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<Klasse>();                                                 \
        App app(argc, argv);                                                                                           \
        Klasse tc;                                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

#define VELMARISK_TEST_KERN_MAIN(Klasse) VELMARISK_TEST_KERN_MAIN_MIT(Klasse, QCoreApplication)
