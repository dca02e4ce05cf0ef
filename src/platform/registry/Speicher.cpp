/*
 * Keeps store files as parsed Baum trees and writes them back under a lock file. lesen checks the
 * file with stat and reuses a process-wide cache entry, shared by every Speicher and guarded by a
 * mutex, while device, inode, size and modification time still match. aendern takes the ".lock"
 * file, reads afresh, runs the change, sets a damaged file aside as ".defekt", writes through
 * QSaveFile, and puts the written tree into the cache, so the next lesen needs no parse.
 */
#include "registry/Speicher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace registry {

namespace {
// The last parsed content of each store file, by the file's identity: a
// rewrite renames a new file into place (new inode), an edit in place changes
// size or time, so an unchanged identity means unchanged content.
struct Zwischenstand {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t groesse = 0;
    qint64 sekunden = 0;
    long nanosekunden = 0;
    Baum baum;
    QString bericht;
    // All five fields must match; a rewrite changes the inode, an edit in place changes size or
    // time.
    bool gleicheDatei(const struct stat &st) const
    {
        return dev == st.st_dev && ino == st.st_ino && groesse == st.st_size && sekunden == st.st_mtim.tv_sec
            && nanosekunden == st.st_mtim.tv_nsec;
    }
};

QHash<QString, Zwischenstand> &zwischenspeicher()
{
    static QHash<QString, Zwischenstand> z;
    return z;
}

QMutex &zwischenspeicherSperre()
{
    static QMutex m;
    return m;
}

// A missing file counts as read with empty content; an existing file that cannot be opened reports
// gelesen false.
QByteArray dateiInhalt(const QString &datei, bool *gelesen)
{
    QFile f(datei);
    if (!f.exists()) {
        *gelesen = true;
        return {};
    }
    *gelesen = f.open(QIODevice::ReadOnly);
    return *gelesen ? f.readAll() : QByteArray();
}
} // namespace

Speicher::Speicher(QString datei, bool nurLesen)
    : m_datei(std::move(datei))
    , m_nurLesen(nurLesen)
{}

bool Speicher::beschreibbar() const
{
    if (m_nurLesen || m_datei.isEmpty()) {
        return false;
    }
    const QFileInfo info(m_datei);
    if (info.exists()) {
        // The folder must be writable too, because QSaveFile creates its temporary file beside the
        // target and renames it.
        return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    }
    // A missing user folder is created on the first write.
    QDir dir = info.absoluteDir();
    // Walks up to the nearest folder that exists: for ".config/app/registry" with "app" missing,
    // ".config" decides, since mkpath creates the rest.
    while (!dir.exists() && !dir.isRoot()) {
        dir.setPath(QFileInfo(dir.absolutePath()).absolutePath());
    }
    return QFileInfo(dir.absolutePath()).isWritable();
}

Baum Speicher::lesen(QString *bericht) const
{
    struct stat st {};
    // Only a regular file can be served from the cache; a missing file or a directory is always
    // read afresh.
    const bool vorhanden = ::stat(QFile::encodeName(m_datei).constData(), &st) == 0 && S_ISREG(st.st_mode);
    Baum baum;
    QString problem;
    bool ausZwischenspeicher = false;
    if (vorhanden) {
        // The mutex is held only for the lookup, not while the file is read and parsed.
        const QMutexLocker sperre(&zwischenspeicherSperre());
        const auto it = zwischenspeicher().constFind(m_datei);
        if (it != zwischenspeicher().cend() && it->gleicheDatei(st)) {
            baum = it->baum;
            problem = it->bericht;
            ausZwischenspeicher = true;
        }
    }
    if (!ausZwischenspeicher) {
        bool gelesen = false;
        const QByteArray daten = dateiInhalt(m_datei, &gelesen);
        baum = Baum::laden(daten, &problem);
        // An unreadable file replaces any parse report, and its result is never cached.
        if (!gelesen) {
            problem = QStringLiteral("Datei nicht lesbar");
        } else if (vorhanden && daten.size() == st.st_size) {
            const QMutexLocker sperre(&zwischenspeicherSperre());
            zwischenspeicher().insert(
                m_datei,
                Zwischenstand{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, baum, problem});
        }
    }
    if (!problem.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Registry-Datei %1: %2").arg(m_datei, problem);
    }
    if (bericht) {
        *bericht = problem;
    }
    return baum;
}

bool Speicher::defektBeiseite() const
{
    // Copied beside it under a name of its own first, so that an earlier
    // copy stays until the new one is whole.
    const QString kopie = m_datei + QStringLiteral(".defekt");
    // The copy goes to ".defekt.neu" first and is renamed over ".defekt", so the earlier copy is
    // replaced only by a complete one.
    const QString neu = kopie + QStringLiteral(".neu");
    QFile::remove(neu);
    QFile quelle(m_datei);
    QString fehler;
    if (!quelle.copy(neu)) {
        fehler = quelle.errorString();
    } else if (::rename(QFile::encodeName(neu).constData(), QFile::encodeName(kopie).constData()) != 0) {
        fehler = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(neu);
    }
    if (fehler.isEmpty()) {
        return true;
    }
    qWarning().noquote() << QStringLiteral("Registry-Datei %1: beschädigt und nicht nach %2 zu sichern (%3), nicht "
                                           "geschrieben")
                                .arg(m_datei, kopie, fehler);
    return false;
}

runtime::Ergebnis<void> Speicher::aendern(const std::function<runtime::Ergebnis<void>(Baum &)> &aenderung)
{
    if (!beschreibbar()) {
        return Fehler(Code::ZugriffVerweigert);
    }
    const QFileInfo info(m_datei);
    if (!QDir().mkpath(info.absolutePath())) {
        return Fehler(Code::ZugriffVerweigert);
    }
    // Writers hold the lock only for one rewrite: give up after ten seconds
    // rather than hang on a stuck instance; a crashed writer's lock is taken over.
    QLockFile dateiSperre(m_datei + QStringLiteral(".lock"));
    // Waits up to 10000 ms; a timeout fails with SpeicherDefekt and nothing is written.
    if (!dateiSperre.tryLock(10000)) {
        qWarning().noquote() << QStringLiteral("Registry-Datei %1: gesperrt, nicht geschrieben").arg(m_datei);
        return Fehler(Code::SpeicherDefekt);
    }
    QString bericht;
    // Reading again under the lock makes the change apply to the latest content, including another
    // process's writes.
    const Baum vorher = lesen(&bericht);
    Baum baum = vorher;
    auto geaendert = aenderung(baum);
    // A failed change, or an unchanged tree from a clean file, returns the callback's result
    // without touching the file; a damaged file is rewritten even when unchanged.
    if (!geaendert.ok() || (baum == vorher && bericht.isEmpty())) {
        return geaendert;
    }
    // When the file exists but cannot be copied aside, the damaged original stays as it was.
    if (!bericht.isEmpty() && QFile::exists(m_datei) && !defektBeiseite()) {
        return Fehler(Code::SpeicherDefekt);
    }
    QSaveFile datei(m_datei);
    if (!datei.open(QIODevice::WriteOnly)) {
        return Fehler(Code::SpeicherDefekt);
    }
    if (!info.exists()) {
        // A newly created store is readable and writable by its owner only.
        datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QByteArray inhalt = baum.speichern();
    if (datei.write(inhalt) != inhalt.size() || !datei.commit()) {
        return Fehler(Code::SpeicherDefekt);
    }
    // What was written is what the next read would parse.
    struct stat st {};
    // The cached entry has an empty report, since the written tree is what the next read would
    // parse.
    if (::stat(QFile::encodeName(m_datei).constData(), &st) == 0 && st.st_size == inhalt.size()) {
        const QMutexLocker sperre(&zwischenspeicherSperre());
        zwischenspeicher().insert(
            m_datei, Zwischenstand{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, baum, {}});
    }
    return {};
}

} // namespace registry
