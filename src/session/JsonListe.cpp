/*
 * Keeps a list as a JSON array in one file, guarded by a ".lock" file next to it. Reading
 * separates a missing file (an empty list) from an unreadable or malformed one (no value), so the
 * latter is not written over. Writing and copying a damaged file aside both report failure as
 * error 75 from "Archivausgang".
 */
#include "session/JsonListe.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace globalVelmarisk {

namespace {
constexpr int kSperrWarteMs = 10000;
constexpr int kSperreVeraltetMs = 60000;
} // namespace

JsonListe::JsonListe(QString datei, bool grundNennen)
    : m_datei(std::move(datei))
    , m_grundNennen(grundNennen)
{}

JsonListe::Sperre::Sperre(const JsonListe &liste)
    : m_lock(liste.datei() + QStringLiteral(".lock"))
{
    // The folder is created first, so the lock file can be created inside it.
    QDir().mkpath(QFileInfo(liste.datei()).absolutePath());
    // A lock older than 60 s is treated as abandoned and taken over.
    m_lock.setStaleLockTime(kSperreVeraltetMs);
    // A holder that does not let go within the time: go on without the
    // lock rather than lose an entry.
    m_lock.tryLock(kSperrWarteMs);
}

std::optional<QJsonArray> JsonListe::feldLesen() const
{
    QFile f(m_datei);
    if (!f.exists()) {
        return QJsonArray();
    }
    // What cannot be read must not be written over either.
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // Valid JSON that is not an array counts as unreadable.
    if (pe.error != QJsonParseError::NoError || !doc.isArray()) {
        return std::nullopt;
    }
    return doc.array();
}

runtime::Ergebnis<void> JsonListe::fehlschlag(const QString &text)
{
    return runtime::Fehlschlag(75, text, QStringLiteral("Archivausgang"));
}

runtime::Ergebnis<void> JsonListe::feldSchreiben(const QJsonArray &feld) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old list in place.
    QSaveFile f(m_datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(feld).toJson(QJsonDocument::Indented)) < 0
        || !f.commit()) {
        return fehlschlag(
            QStringLiteral("Der Archivausgang %1 kann nicht geschrieben werden: %2").arg(m_datei, f.errorString()));
    }
    return {};
}

runtime::Ergebnis<void> JsonListe::defektBeiseite() const
{
    const QString ziel = m_datei + QStringLiteral(".defekt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QFile quelle(m_datei);
    // QFile::copy does not overwrite, so an existing target also counts as a failure.
    if (quelle.copy(ziel)) {
        return {};
    }
    return fehlschlag(
        QStringLiteral("Der beschädigte Archivausgang %1 kann nicht nach %2 gesichert werden").arg(m_datei, ziel)
        + (m_grundNennen ? QStringLiteral(" (%1); er wird nicht überschrieben.").arg(quelle.errorString())
                         : QStringLiteral(".")));
}

} // namespace globalVelmarisk
