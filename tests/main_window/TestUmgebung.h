#pragma once
// Each test program gets its own configuration, data and temporary folders,
// so per-user settings and work files never touch the real ones.

#include "Protokollzeilen.h"
#include "session/Protokoll.h"
#include "session_forms/Anmeldeformulare.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

struct TestUmgebung {
    QTemporaryDir wurzel;
    Anmeldeformulare formulare; // the session asks the user through these, as in the program
    TestUmgebung()
    {
        const QString w = wurzel.path();
        qputenv("XDG_CONFIG_HOME", (w + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (w + QStringLiteral("/data")).toUtf8());
        qputenv("VELMARISK_REGISTRY_MASCHINE", (w + QStringLiteral("/maschine/registry")).toUtf8());
        qputenv("VELMARISK_USERNAME", "testnutzer");
        // Sockets and work files of the test stay in its own folder.
        QDir().mkpath(w + QStringLiteral("/tmp"));
        qputenv("TMPDIR", (w + QStringLiteral("/tmp")).toUtf8());
        // The user's runtime folder: only the user may enter it.
        const QString laufzeit = w + QStringLiteral("/run");
        QDir().mkpath(laufzeit);
        QFile::setPermissions(laufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", laufzeit.toUtf8());
    }
    QString pfad(const QString &rest) const { return wurzel.path() + QLatin1Char('/') + rest; }
};

using testsupport::protokollZeilen;
