#include "session/ArchivAusgang.h"

#include "runtime/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

namespace globalVelmarisk {

namespace {

constexpr int kSperrWarteMs = 10000;

// Holds the outbox's lock file while an entry is read, changed and written.
class Sperre
{
public:
    explicit Sperre(const QString &datei)
        : m_lock(datei + QStringLiteral(".lock"))
    {
        QDir().mkpath(QFileInfo(datei).absolutePath());
        m_lock.setStaleLockTime(60000);
        // A holder that does not let go within the time: go on without the
        // lock rather than lose the registration.
        m_lock.tryLock(kSperrWarteMs);
    }

private:
    QLockFile m_lock;
};

struct Inhalt {
    QList<ArchivAusgangEintrag> eintraege;
    bool defekt = false;
};

Inhalt lesen(const QString &datei)
{
    Inhalt inhalt;
    QFile f(datei);
    if (!f.exists()) {
        return inhalt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        // What cannot be read must not be written over either.
        inhalt.defekt = true;
        return inhalt;
    }
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isArray()) {
        inhalt.defekt = true;
        return inhalt;
    }
    for (const QJsonValue &v : doc.array()) {
        const QJsonObject o = v.toObject();
        ArchivAusgangEintrag e;
        e.id = o.value(QStringLiteral("id")).toString();
        e.zeit = QDateTime::fromString(o.value(QStringLiteral("zeit")).toString(), Qt::ISODateWithMs);
        e.verbindung = o.value(QStringLiteral("verbindung")).toString();
        for (const QJsonValue &p : o.value(QStringLiteral("parameter")).toArray()) {
            e.parameter << p.toString();
        }
        if (e.id.isEmpty() || e.parameter.size() != 8) {
            inhalt.defekt = true;
            continue;
        }
        inhalt.eintraege << e;
    }
    return inhalt;
}

bool schreiben(const QString &datei, const QList<ArchivAusgangEintrag> &eintraege, QString *fehler)
{
    QJsonArray a;
    for (const auto &e : eintraege) {
        a.append(QJsonObject{{QStringLiteral("id"), e.id},
                             {QStringLiteral("zeit"), e.zeit.toString(Qt::ISODateWithMs)},
                             {QStringLiteral("verbindung"), e.verbindung},
                             {QStringLiteral("parameter"), QJsonArray::fromStringList(e.parameter)}});
    }
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(a).toJson(QJsonDocument::Indented)) < 0 || !f.commit()) {
        if (fehler) {
            *fehler =
                QStringLiteral("Der Archivausgang %1 kann nicht geschrieben werden: %2").arg(datei, f.errorString());
        }
        return false;
    }
    return true;
}

// A file that cannot be read as an outbox is kept beside it, never
// overwritten: when it cannot be kept, the outbox is not written.
bool defektBeiseite(const QString &datei, QString *fehler)
{
    const QString ziel = datei + QStringLiteral(".defekt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QFile quelle(datei);
    if (quelle.copy(ziel)) {
        return true;
    }
    if (fehler) {
        *fehler = QStringLiteral("Der beschädigte Archivausgang %1 kann nicht nach %2 gesichert werden (%3); er "
                                 "wird nicht überschrieben.")
                      .arg(datei, ziel, quelle.errorString());
    }
    return false;
}

} // namespace

ArchivAusgang::ArchivAusgang()
    : m_datei(runtime::PfadVerbinden(runtime::DatenVerzeichnis(), QStringLiteral("archiv-ausgang.json")))
{}

ArchivAusgang::ArchivAusgang(QString datei)
    : m_datei(std::move(datei))
{}

bool ArchivAusgang::ablegen(const QString &verbindung, const QStringList &parameter, QString *fehler)
{
    Sperre sperre(m_datei);
    Inhalt inhalt = lesen(m_datei);
    if (inhalt.defekt && !defektBeiseite(m_datei, fehler)) {
        return false;
    }
    ArchivAusgangEintrag e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.zeit = QDateTime::currentDateTimeUtc();
    e.verbindung = verbindung;
    e.parameter = parameter;
    inhalt.eintraege << e;
    return schreiben(m_datei, inhalt.eintraege, fehler);
}

QList<ArchivAusgangEintrag> ArchivAusgang::eintraege(const QString &verbindung) const
{
    Sperre sperre(m_datei);
    QList<ArchivAusgangEintrag> alle = lesen(m_datei).eintraege;
    if (verbindung.isEmpty()) {
        return alle;
    }
    QList<ArchivAusgangEintrag> passend;
    for (const auto &e : alle) {
        if (e.verbindung == verbindung) {
            passend << e;
        }
    }
    return passend;
}

bool ArchivAusgang::entfernen(const QString &id, QString *fehler)
{
    Sperre sperre(m_datei);
    Inhalt inhalt = lesen(m_datei);
    if (inhalt.defekt && !defektBeiseite(m_datei, fehler)) {
        return false;
    }
    const auto n = inhalt.eintraege.removeIf([&id](const ArchivAusgangEintrag &e) { return e.id == id; });
    if (n == 0 && !inhalt.defekt) {
        return true;
    }
    return schreiben(m_datei, inhalt.eintraege, fehler);
}

} // namespace globalVelmarisk
