/*
 * Points HOME, TMPDIR and the user's XDG folders into one fresh temporary folder for as long as an
 * EigeneOrdner lives, and copies the whole environment so it can be put back later.
 * UmgebungSichern takes the copy in its constructor. Its destructor writes back every old variable
 * that is missing or changed and unsets every variable not in the copy. In EigeneOrdner,
 * m_umgebung is constructed before m_wurzel, so the copy is taken before the constructor body
 * changes any variable.
 */
#include "EigeneOrdner.h"

#include <QDir>
#include <QFile>

extern char **environ;

namespace testsupport {

namespace {

// Splits each "NAME=value" entry at its first '=', so a value may itself contain '='. An entry
// with no '=' (index -1), or one that starts with '=' (index 0), is skipped.
QList<QPair<QByteArray, QByteArray>> umgebung()
{
    QList<QPair<QByteArray, QByteArray>> l;
    for (char **e = environ; e && *e; ++e) {
        const QByteArray eintrag(*e);
        const qsizetype gleich = eintrag.indexOf('=');
        if (gleich > 0) {
            l.append({eintrag.left(gleich), eintrag.mid(gleich + 1)});
        }
    }
    return l;
}

} // namespace

UmgebungSichern::UmgebungSichern()
    : m_vorher(umgebung())
{}

UmgebungSichern::~UmgebungSichern()
{
    QList<QByteArray> vorherNamen;
    for (const auto &[name, wert] : std::as_const(m_vorher)) {
        vorherNamen.append(name);
        // Writes only where the variable is missing or differs, so unchanged variables are left
        // alone.
        if (!qEnvironmentVariableIsSet(name.constData()) || qgetenv(name.constData()) != wert) {
            qputenv(name.constData(), wert);
        }
    }
    // Reads the environment again after the restore, so any variable added since the copy is found
    // and unset.
    for (const auto &[name, wert] : umgebung()) {
        if (!vorherNamen.contains(name)) {
            qunsetenv(name.constData());
        }
    }
}

EigeneOrdner::EigeneOrdner()
    : m_wurzel(QDir::tempPath() + QStringLiteral("/vt-XXXXXX"))
{
    if (!m_wurzel.isValid()) {
        qFatal("Testordner nicht angelegt: %s", qPrintable(m_wurzel.errorString()));
    }
    const struct {
        const char *variable;
        const char *ordner;
    } ordner[] = {{"HOME", "home"},
                  {"TMPDIR", "tmp"},
                  {"XDG_CONFIG_HOME", "home/.config"},
                  {"XDG_DATA_HOME", "home/.local/share"},
                  {"XDG_STATE_HOME", "home/.local/state"},
                  {"XDG_CACHE_HOME", "home/.cache"}};
    for (const auto &o : ordner) {
        const QString pfad = m_wurzel.filePath(QString::fromLatin1(o.ordner));
        if (!QDir().mkpath(pfad)) {
            qFatal("Testordner %s nicht angelegt", qPrintable(pfad));
        }
        qputenv(o.variable, QFile::encodeName(pfad));
    }
    // Qt wants the runtime folder to be the user's alone.
    const QString laufzeit = m_wurzel.filePath(QStringLiteral("run"));
    QDir().mkpath(laufzeit);
    // Owner-only read, write and execute (0700); mkpath alone would leave the default mode.
    QFile::setPermissions(laufzeit, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit));
}

EigeneOrdner::~EigeneOrdner() = default;

} // namespace testsupport
