#pragma once
// A list of JSON objects kept per user in one file, as the archive outbox
// keeps its registrations and its held-back hand-overs. Every change reads,
// changes and rewrites the whole file atomically (temporary file, then
// rename) under a lock file beside it, so a crash or a second program
// instance of the same user never loses or halves an entry. A file that
// cannot be read as a list is copied aside before it is written anew; when
// even that copy fails, nothing is written.

#include "runtime/Ergebnis.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLockFile>
#include <QString>

#include <optional>
#include <utility>

namespace globalVelmarisk {

template<typename T>
struct JsonListenInhalt {
    QList<T> eintraege;
    bool defekt = false; // the file, or one of its entries, could not be read
};

class JsonListe
{
public:
    // grundNennen: the message about a damaged file that cannot be set
    // aside also says why and that the file stays as it is.
    JsonListe(QString datei, bool grundNennen);

    const QString &datei() const { return m_datei; }

    // Holds the lock file while the list is read, changed and written.
    class Sperre
    {
    public:
        explicit Sperre(const JsonListe &liste);

    private:
        QLockFile m_lock;
    };

    // The entries; ausObjekt returns std::optional<T>, empty for an object
    // it cannot take (left out, and the file counts as damaged). No file:
    // no entries.
    template<typename T, typename Aus>
    JsonListenInhalt<T> lesen(Aus ausObjekt) const
    {
        JsonListenInhalt<T> inhalt;
        const std::optional<QJsonArray> feld = feldLesen();
        if (!feld) {
            inhalt.defekt = true;
            return inhalt;
        }
        for (const QJsonValue &v : *feld) {
            if (std::optional<T> eintrag = ausObjekt(v.toObject())) {
                inhalt.eintraege << std::move(*eintrag);
            } else {
                inhalt.defekt = true;
            }
        }
        return inhalt;
    }

    // Reads the entries for a change; fails when a damaged file could not be
    // set aside, and then nothing may be written.
    template<typename T, typename Aus>
    runtime::Ergebnis<void> zumAendernLesen(JsonListenInhalt<T> &inhalt, Aus ausObjekt) const
    {
        inhalt = lesen<T>(ausObjekt);
        if (!inhalt.defekt) {
            return {};
        }
        return defektBeiseite();
    }

    // Writes the entries, each through alsObjekt.
    template<typename T, typename Als>
    runtime::Ergebnis<void> schreiben(const QList<T> &eintraege, Als alsObjekt) const
    {
        QJsonArray feld;
        for (const T &e : eintraege) {
            feld.append(alsObjekt(e));
        }
        return feldSchreiben(feld);
    }

    // The failures of the outboxes: number 75, source "Archivausgang".
    static runtime::Ergebnis<void> fehlschlag(const QString &text);

private:
    // Empty when the file exists but cannot be read as a list.
    std::optional<QJsonArray> feldLesen() const;
    runtime::Ergebnis<void> feldSchreiben(const QJsonArray &feld) const;
    runtime::Ergebnis<void> defektBeiseite() const;

    QString m_datei;
    bool m_grundNennen;
};

} // namespace globalVelmarisk
