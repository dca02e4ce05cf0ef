#pragma once
// The test program's own folders and environment, without any widget: the
// common test main uses them, and so do the tests of the widget-free cores
// through their own main (TestMainKern.h).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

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

} // namespace testsupport
