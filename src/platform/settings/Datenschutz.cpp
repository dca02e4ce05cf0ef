/*
 * Encrypts setting texts with a per-user secretbox key kept in SchluesselDatei. Schuetzen and
 * Entschuetzen both get the key through schluessel(), which reads the file with schluesselLesen
 * and, only for Schuetzen, creates it when there is none. Each call reads the key anew and wipes
 * it with sodium_memzero after use. A protected value is SchutzPraefix followed by base64 of
 * nonce, MAC and ciphertext.
 */
#include "settings/Datenschutz.h"

#include "runtime/Pfade.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>

namespace settings {

namespace {
using Schluessel = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Closes the descriptor on every path.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool sodiumBereit()
{
    // sodium_init runs once per process; if it fails, every later call finds no key.
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

std::optional<Schluessel> schluesselLesen(const QByteArray &pfad)
{
    // O_NOFOLLOW makes open fail on a symbolic link, so only a plain file at the path is read.
    Fd f{::open(pfad.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (f.fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // A file that is not a regular file, belongs to another user or is not exactly the key size is
    // refused with a warning.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || st.st_size != static_cast<off_t>(crypto_secretbox_KEYBYTES)) {
        qWarning().noquote() << QStringLiteral("Schlüsseldatei %1 ist unbrauchbar").arg(QFile::decodeName(pfad));
        return std::nullopt;
    }
    // Group or other permission bits are cleared before the key is read.
    if ((st.st_mode & 077) != 0) {
        ::fchmod(f.fd, 0600); // someone opened it up; only its owner may read it
    }
    Schluessel k{};
    // A short read leaves a partial key, which is wiped before giving up.
    if (::read(f.fd, k.data(), k.size()) != static_cast<ssize_t>(k.size())) {
        sodium_memzero(k.data(), k.size());
        return std::nullopt;
    }
    return k;
}

// Reads the key; makes it first when there is none. A new key is written to
// a temporary file and linked into place, so two instances starting at once
// end up with the same key.
std::optional<Schluessel> schluessel(bool anlegen)
{
    if (!sodiumBereit()) {
        return std::nullopt;
    }
    const QByteArray pfad = QFile::encodeName(SchluesselDatei());
    if (auto k = schluesselLesen(pfad)) {
        return k;
    }
    // An existing file that failed the checks is not replaced, and with anlegen false no key is
    // made.
    if (!anlegen || QFile::exists(SchluesselDatei())) {
        return std::nullopt;
    }
    QDir().mkpath(runtime::KonfigVerzeichnis());
    QByteArray tmp = pfad + ".XXXXXX";
    {
        Fd f{::mkstemp(tmp.data())};
        if (f.fd < 0) {
            return std::nullopt;
        }
        ::fchmod(f.fd, 0600);
        Schluessel neu{};
        crypto_secretbox_keygen(neu.data());
        // fsync comes before the link so the key is on disk before it appears under its final
        // name.
        const bool geschrieben =
            ::write(f.fd, neu.data(), neu.size()) == static_cast<ssize_t>(neu.size()) && ::fsync(f.fd) == 0;
        sodium_memzero(neu.data(), neu.size());
        if (!geschrieben) {
            ::unlink(tmp.constData());
            return std::nullopt;
        }
    }
    ::link(tmp.constData(), pfad.constData()); // fails when another instance was first: then its key holds
    ::unlink(tmp.constData());
    // Reading from the final path gives whichever key won the link, this one or another
    // instance's.
    return schluesselLesen(pfad);
}

void setze(bool *ok, bool wert)
{
    if (ok) {
        *ok = wert;
    }
}
} // namespace

QString SchluesselDatei()
{
    return runtime::PfadVerbinden(runtime::KonfigVerzeichnis(), QStringLiteral("datenschutz.schluessel"));
}

bool IstGeschuetzt(const QString &wert) { return wert.startsWith(QLatin1String(SchutzPraefix)); }

QString Schuetzen(const QString &klartext, bool *ok)
{
    if (klartext.isEmpty()) {
        setze(ok, true);
        return {};
    }
    auto k = schluessel(true);
    if (!k) {
        setze(ok, false);
        return {};
    }
    const QByteArray klar = klartext.toUtf8();
    // Layout is nonce, then MAC, then ciphertext as long as the UTF-8 text: "abc" gives 24 + 16 +
    // 3 = 43 bytes, 60 base64 characters.
    QByteArray paket(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + klar.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(paket.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(klar.constData()),
                          static_cast<unsigned long long>(klar.size()), nonce, k->data());
    sodium_memzero(k->data(), k->size());
    setze(ok, true);
    return QLatin1String(SchutzPraefix) + QString::fromLatin1(paket.toBase64());
}

QString Entschuetzen(const QString &geschuetzt, bool *ok)
{
    // ok starts false so that each early return reports failure.
    setze(ok, false);
    if (!IstGeschuetzt(geschuetzt)) {
        return {};
    }
    // sizeof counts the terminating NUL, so minus 1 is the prefix length, 6 for "VMDP1:".
    const auto dekodiert =
        QByteArray::fromBase64Encoding(geschuetzt.mid(static_cast<qsizetype>(sizeof(SchutzPraefix) - 1)).toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &paket = dekodiert.decoded;
    // Anything shorter than nonce plus MAC cannot be a package; the check also keeps the size of
    // klar from going negative.
    if (!dekodiert || paket.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        return {};
    }
    // Decrypting never creates a key: without one there is nothing it could open.
    auto k = schluessel(false);
    if (!k) {
        return {};
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(paket.constData());
    const qsizetype laenge = paket.size() - crypto_secretbox_NONCEBYTES;
    QByteArray klar(laenge - crypto_secretbox_MACBYTES, '\0');
    const int r =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(klar.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(laenge), nonce, k->data());
    sodium_memzero(k->data(), k->size());
    // A non-zero result means the MAC did not match: the text was altered or sealed with another
    // key.
    if (r != 0) {
        return {};
    }
    setze(ok, true);
    return QString::fromUtf8(klar);
}

} // namespace settings
