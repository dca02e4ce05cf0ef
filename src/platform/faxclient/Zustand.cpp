/*
 * Implements the checks and copy-on-write behind the handle state, the one-based index check used
 * by Sammlung, and copying a stored document out of the spool. NachrichtZustand keeps message data
 * behind a shared pointer to const; aendern() makes a private copy the first time and reuses it
 * afterwards, while setzen() replaces the data and forgets that copy, so the next change copies
 * again.
 */
#include "Zustand.h"
#include "faxclient/FaxError.h"

#include "runtime/Pfade.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace faxclient::detail {

void Verbindung::pruefe() const
{
    // angemeldet starts true, so this throws only after something has cleared it.
    if (!angemeldet) {
        throw FaxError(Fehler::NichtAngemeldet, QStringLiteral("Die Sitzung ist nicht am Faxserver angemeldet."));
    }
}

void NachrichtZustand::pruefeAenderbar() const
{
    if (gesendet) {
        throw FaxError(Fehler::BereitsGesendet,
                       QStringLiteral("Die Nachricht Nr. %1 ist bereits gesendet und kann nicht geändert werden.")
                           .arg(daten().id));
    }
}

NachrichtDaten &NachrichtZustand::aendern()
{
    // m_eigen is set only once this state owns its copy, so the first call copies the shared
    // record (other holders keep the old one) and later calls return the same object: two
    // aendern() calls after one setzen() copy once.
    if (!m_eigen) {
        auto eigen = std::make_shared<NachrichtDaten>(*m_daten);
        m_eigen = eigen.get();
        m_daten = std::move(eigen);
    }
    return *m_eigen;
}

void NachrichtZustand::setzen(std::shared_ptr<const NachrichtDaten> daten)
{
    m_daten = std::move(daten);
    // Cleared so the next aendern() copies instead of writing into data that may now be shared.
    m_eigen = nullptr;
}

QString NachrichtZustand::verzeichnis() const
{
    return verbindung->spool.nachrichtVerzeichnis(daten().owner, daten().ordner, daten().id);
}

void pruefeIndex(int index, qsizetype anzahl)
{
    // One-based: for anzahl 3, indices 1, 2 and 3 pass while 0 and 4 throw; with anzahl 0 every
    // index throws.
    if (index < 1 || index > anzahl) {
        throw FaxError(Fehler::IndexUngueltig, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    }
}

void dokumentKopieren(const QString &quelle, const QString &ziel)
{
    // O_NOFOLLOW: a link put into the spool after the record was checked
    // still leads nowhere outside it.
    QFile f;
    // Opened with the system call so the flags take effect; QFile then reads from the descriptor
    // and closes it itself.
    const int fd = ::open(QFile::encodeName(quelle).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // errno is consulted only when ::open failed; otherwise the reason comes from QFile.
        const QString grund = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString();
        if (fd >= 0) {
            ::close(fd);
        }
        throw FaxError(Fehler::DateiFehler,
                       QStringLiteral("Das Dokument %1 kann nicht gelesen werden: %2").arg(quelle, grund));
    }
    // The whole document is read into memory and written through dateiSchreiben, so the target
    // appears complete or not at all.
    Spool::dateiSchreiben(ziel, f.readAll());
}

} // namespace faxclient::detail
