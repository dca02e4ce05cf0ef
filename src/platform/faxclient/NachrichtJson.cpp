/*
 * Converts one message between NachrichtDaten and the JSON object kept as its record. ausNachricht
 * writes every field, with times as ISO text ("" for an invalid time) and an unset profile as JSON
 * null. zuNachricht reads a record back and rejects it, naming the reason in fehler, when its
 * format is not 1, its id, owner or folder is missing, or a cover or attachment file name is not a
 * plain name. Other absent fields take Qt's defaults, so a record without subject or status still
 * loads with "" or 0.
 */
#include "NachrichtJson.h"

#include <QJsonArray>

namespace faxclient::json {

namespace {
// The version written into every record and the only one zuNachricht accepts; a record without
// "format" reads as 0 and is rejected.
constexpr int Format = 1;

// Any folder but Eingang is written as "sent"; zuNachricht maps both keys back and rejects any
// other text.
QString ordnerSchluessel(Ordner o) { return o == Ordner::Eingang ? QStringLiteral("inbox") : QStringLiteral("sent"); }

// Only plain names: a record must not point outside its directory.
bool dateinameOk(const QString &n)
{
    // Empty names, any path separator and a leading point all fail, which also excludes "." and
    // ".."; for example "../x" and "a/b" fail, "deck.pdf" passes.
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\'))
        && !n.startsWith(QLatin1Char('.'));
}
} // namespace

// An invalid time becomes "", which zeitAusText turns back into an invalid QDateTime, so "not yet
// transmitted" survives a round trip.
QString zeitText(const QDateTime &t) { return t.isValid() ? t.toString(Qt::ISODate) : QString(); }

QDateTime zeitAusText(const QString &t)
{
    if (t.isEmpty()) {
        return {};
    }
    // Text that is not ISO 8601 also yields an invalid QDateTime, the same as "", so a damaged
    // time is not an error.
    return QDateTime::fromString(t, Qt::ISODate);
}

QJsonObject ausNachricht(const NachrichtDaten &n)
{
    QJsonArray empfaenger;
    for (const auto &e : n.recipients) {
        empfaenger.append(QJsonObject{
            {"name", e.name},
            {"name2", e.name2},
            {"faxNumber", e.faxNumber},
            {"transmissionTime", zeitText(e.transmissionTime)},
            {"transmissionStatus", e.transmissionStatus},
            {"coverFile", e.coverFile},
        });
    }
    QJsonArray anhaenge;
    for (const auto &a : n.attachments) {
        anhaenge.append(QJsonObject{{"file", a.file}, {"fileType", a.fileType}});
    }
    // An unset profile is written as null rather than "", so reading it back can tell no profile
    // from an empty profile name.
    return QJsonObject{
        {"format", Format},
        {"id", n.id},
        {"owner", n.owner},
        {"folder", ordnerSchluessel(n.ordner)},
        {"subject", n.subject},
        {"body", n.body},
        {"profile", n.profile ? QJsonValue(*n.profile) : QJsonValue(QJsonValue::Null)},
        {"sender", n.sender},
        {"status", n.status},
        {"unread", n.unread},
        {"pageCount", n.pageCount},
        {"submitted", zeitText(n.submitted)},
        {"coverPage", n.coverPage},
        {"recipients", empfaenger},
        {"attachments", anhaenge},
    };
}

std::optional<NachrichtDaten> zuNachricht(const QJsonObject &o, QString &fehler)
{
    // Checked before any field is read: a record of another format is rejected whole.
    if (o.value("format").toInt() != Format) {
        fehler = QStringLiteral("unbekanntes Format");
        return std::nullopt;
    }
    NachrichtDaten n;
    n.id = o.value("id").toInt();
    n.owner = o.value("owner").toString();
    const QString ordner = o.value("folder").toString();
    // A missing or non-numeric id reads as 0 and a missing owner as "", so this one test catches
    // absent keys as well as bad values.
    if (n.id <= 0 || n.owner.isEmpty() || (ordner != QLatin1String("sent") && ordner != QLatin1String("inbox"))) {
        fehler = QStringLiteral("Nummer, Besitzer oder Ordner fehlt");
        return std::nullopt;
    }
    n.ordner = ordner == QLatin1String("inbox") ? Ordner::Eingang : Ordner::Gesendet;
    n.subject = o.value("subject").toString();
    n.body = o.value("body").toString();
    // Only a string counts: null, absence or any other type leaves profile unset.
    if (o.value("profile").isString()) {
        n.profile = o.value("profile").toString();
    }
    n.sender = o.value("sender").toString();
    n.status = o.value("status").toInt();
    n.unread = o.value("unread").toBool();
    n.pageCount = o.value("pageCount").toInt();
    n.submitted = zeitAusText(o.value("submitted").toString());
    n.coverPage = o.value("coverPage").toBool();
    for (const auto &v : o.value("recipients").toArray()) {
        // A non-object entry becomes an empty object and yields a recipient with empty fields, not
        // an error.
        const QJsonObject e = v.toObject();
        EmpfaengerDaten d;
        d.name = e.value("name").toString();
        d.name2 = e.value("name2").toString();
        d.faxNumber = e.value("faxNumber").toString();
        d.transmissionTime = zeitAusText(e.value("transmissionTime").toString());
        d.transmissionStatus = e.value("transmissionStatus").toInt();
        d.coverFile = e.value("coverFile").toString();
        // An empty cover file name is allowed (not yet rendered); any other must be a plain name.
        if (!d.coverFile.isEmpty() && !dateinameOk(d.coverFile)) {
            fehler = QStringLiteral("ungültiger Deckblattname");
            return std::nullopt;
        }
        n.recipients.append(d);
    }
    for (const auto &v : o.value("attachments").toArray()) {
        const QJsonObject a = v.toObject();
        AnhangDaten d{a.value("file").toString(), a.value("fileType").toString()};
        // Unlike coverFile, an attachment name is required: an empty name fails dateinameOk and
        // rejects the whole record.
        if (!dateinameOk(d.file)) {
            fehler = QStringLiteral("ungültiger Anhangname");
            return std::nullopt;
        }
        n.attachments.append(d);
    }
    return n;
}

} // namespace faxclient::json
