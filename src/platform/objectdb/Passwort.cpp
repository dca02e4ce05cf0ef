// Stored passwords: argon2id through libsodium, salted, in its own text form.
#include "objectdb/Datenbestand.h"
#include "objectdb/DbError.h"
#include "objectdb/Verbindung.h"
#include "objectdb/WerkzeugVerbindung.h"

#include <QSqlQuery>

#include <sodium.h>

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
    if (crypto_pwhash_str(hash, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(Fehlernummer::Datenbankfehler, QStringLiteral("Das Passwort kann nicht verschlüsselt werden."));
    return QString::fromLatin1(hash);
}

bool PasswortPasst(const QString &hash, const QString &eingabe)
{
    sodiumBereit();
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES || !h.startsWith("$argon2id$"))
        return false;
    const QByteArray p = eingabe.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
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
