// Stored passwords: argon2id through libsodium, salted, in its own text form.
#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/GrosseSeiten.h"
#include "objectdb/Verbindung.h"
#include "objectdb/WerkzeugVerbindung.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <sodium.h>

#include <future>
#include <mutex>
#include <optional>

namespace objectdb {

namespace {
void sodiumBereit()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw DbError(Fehlernummer::Datenbankfehler, QStringLiteral("Die Kryptobibliothek ist nicht verfügbar."));
}
} // namespace

QString PasswortHash(const QString &klartext)
{
    sodiumBereit();
    const QByteArray p = klartext.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const GrosseSeiten grosseSeiten;
    if (crypto_pwhash_str(hash, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(Fehlernummer::Datenbankfehler, QStringLiteral("Das Passwort kann nicht verschlüsselt werden."));
    return QString::fromLatin1(hash);
}

namespace {

bool pruefen(const QString &hash, const QByteArray &eingabe)
{
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES || !h.startsWith("$argon2id$"))
        return false;
    const GrosseSeiten grosseSeiten;
    return crypto_pwhash_str_verify(h.constData(), eingabe.constData(), static_cast<unsigned long long>(eingabe.size()))
        == 0;
}

// A check run ahead on a worker thread: the stored hash it was run against,
// the input (wiped once taken) and its result.
struct Vorpruefung {
    QString hash;
    QByteArray eingabe;
    bool gelesen = false;
    bool passt = false;
    bool aktiv = false;
};

std::mutex &vorpruefungSperre()
{
    static std::mutex m;
    return m;
}

std::optional<std::shared_future<Vorpruefung>> &vorpruefung()
{
    static std::optional<std::shared_future<Vorpruefung>> f;
    return f;
}

// The check started ahead, taken once: nobody else holds it afterwards.
std::optional<std::shared_future<Vorpruefung>> vorpruefungNehmen()
{
    std::optional<std::shared_future<Vorpruefung>> f;
    const std::lock_guard sperre(vorpruefungSperre());
    f.swap(vorpruefung());
    return f;
}

} // namespace

bool PasswortPasst(const QString &hash, const QString &eingabe)
{
    sodiumBereit();
    QByteArray p = eingabe.toUtf8();
    std::optional<bool> vorab;
    if (const auto f = vorpruefungNehmen()) {
        const Vorpruefung &v = f->get();
        if (v.gelesen && v.hash == hash && v.eingabe == p)
            vorab = v.passt;
        // The state is ours alone now: its copy of the input goes.
        auto &kopie = const_cast<QByteArray &>(v.eingabe);
        sodium_memzero(kopie.data(), size_t(kopie.size()));
    }
    const bool passt = vorab ? *vorab : pruefen(hash, p);
    sodium_memzero(p.data(), size_t(p.size()));
    return passt;
}

void PasswortVorpruefen(const QString &connectString, const QString &firma, const QString &code, const QString &eingabe)
{
    sodiumBereit();
    // A check started before and not asked for is of no use any more.
    if (const auto alt = vorpruefungNehmen())
        alt->wait();
    if (!QCoreApplication::instance()) {
        // Started before the application object: Qt's main thread is this
        // one, not the worker, and the driver plugins are looked up here,
        // since the application object resets the plugin paths while it is
        // built and the worker must not read them then.
        QThread::currentThread();
        QSqlDatabase::drivers();
    }
    auto f = std::async(std::launch::async, [connectString, firma, code, p = eingabe.toUtf8()]() mutable {
        Vorpruefung v;
        v.eingabe = std::move(p);
        try {
            // A connection of its own, in this thread; anything amiss leaves
            // the check to the log-in, which reports it.
            auto verbindung = WerkzeugVerbinden(connectString, false);
            QSqlQuery &q = verbindung->ausfuehren(
                QStringLiteral("SELECT passwort, aktiv FROM tl_parpersedv WHERE firma = ? AND pcode = ?"),
                {firma, code});
            if (q.next()) {
                v.hash = q.value(0).toString();
                v.aktiv = q.value(1).toString() == QLatin1String("J");
                v.gelesen = true;
                v.passt = pruefen(v.hash, v.eingabe);
            }
        } catch (const std::exception &e) {
            // The log-in checks again and reports the error to the user.
            qWarning().noquote()
                << QStringLiteral("Passwort-Vorprüfung nicht möglich: %1").arg(QString::fromUtf8(e.what()));
            v.gelesen = false;
        }
        return v;
    });
    const std::lock_guard sperre(vorpruefungSperre());
    vorpruefung() = f.share();
}

std::optional<bool> PasswortVorpruefungPasst()
{
    std::optional<std::shared_future<Vorpruefung>> f;
    {
        const std::lock_guard sperre(vorpruefungSperre());
        f = vorpruefung();
    }
    if (!f)
        return std::nullopt;
    const Vorpruefung &v = f->get();
    if (!v.gelesen)
        return std::nullopt;
    return v.passt && v.aktiv;
}

void PasswortSetzen(const QString &connectString, const QString &firma, const QString &code, const QString &passwort)
{
    auto v = WerkzeugVerbinden(connectString, false);
    QSqlQuery &q = v->ausfuehren(QStringLiteral("UPDATE tl_parpersedv SET passwort = ? WHERE firma = ? AND pcode = ?"),
                                 {PasswortHash(passwort), firma, code});
    if (q.numRowsAffected() < 1)
        throw DbError(Fehlernummer::NichtGefunden, QStringLiteral("Benutzer %1||%2 gibt es nicht.").arg(firma, code));
}

} // namespace objectdb
