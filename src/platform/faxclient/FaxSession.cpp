/*
 * Keeps one shared connection record to a fax server spool and hands it to every profile list, new
 * message, folder and looked-up message made from the session. Logon resolves the spool directory,
 * checks that it is readable and that the user is known, and only then stores the connection.
 * Every other member reaches it through verbindung(), which throws NichtAngemeldet while no
 * connection is held. Logoff clears the connection's logged-on flag before dropping the session's
 * reference, so objects still sharing it see the change.
 */
#include "faxclient/FaxSession.h"
#include "Zustand.h"

namespace faxclient {

FaxSession::FaxSession() = default;

FaxSession::~FaxSession() { Logoff(); }

void FaxSession::Logon(const QString &server, const QString &user, const QString &)
{
    // Any earlier connection ends first, so objects handed out before are cut off even if this
    // logon then throws.
    Logoff();
    Spool spool(SpoolVerzeichnis(server));
    spool.pruefeLesbar(server);
    // benutzerFinden compares in lower case, so "Anna" and "anna" find the same stored name; an
    // empty result means unknown.
    const QString benutzer = spool.benutzerFinden(user);
    if (benutzer.isEmpty()) {
        throw FaxError(Fehler::UnbekannterBenutzer,
                       QStringLiteral("Der Benutzer \u201E%1\u201C ist am Faxserver \u201E%2\u201C nicht bekannt.")
                           .arg(user, server));
    }
    m_verbindung = std::make_shared<detail::Verbindung>(detail::Verbindung{spool, server, benutzer, true});
}

void FaxSession::Logoff()
{
    if (m_verbindung) {
        // Objects handed out before keep their data but can no longer reach the server.
        m_verbindung->angemeldet = false;
        m_verbindung.reset();
    }
}

const std::shared_ptr<detail::Verbindung> &FaxSession::verbindung() const
{
    if (!m_verbindung) {
        throw FaxError(Fehler::NichtAngemeldet, QStringLiteral("Die Sitzung ist nicht am Faxserver angemeldet."));
    }
    return m_verbindung;
}

FaxProfiles FaxSession::Profiles() const
{
    QList<FaxProfile> liste;
    for (const auto &p : verbindung()->spool.profile()) {
        liste.append(FaxProfile(p.name, p.isDefault));
    }
    return FaxProfiles(liste);
}

FaxMessage FaxSession::NewMessage() const
{
    auto z = std::make_shared<detail::NachrichtZustand>();
    z->verbindung = verbindung();
    z->setzen(std::make_shared<const NachrichtDaten>());
    return FaxMessage(z);
}

FaxFolder FaxSession::RootFolder() const { return FaxFolder(verbindung(), std::nullopt); }

FaxMessage FaxSession::MessageById(qint32 id) const
{
    const auto &v = verbindung();
    auto n = v->spool.nachricht(v->benutzer, id);
    if (!n) {
        throw FaxError(Fehler::NachrichtUnbekannt,
                       QStringLiteral("Die Nachricht Nr. %1 gibt es am Faxserver nicht.").arg(id));
    }
    auto z = std::make_shared<detail::NachrichtZustand>();
    z->verbindung = v;
    z->setzen(std::make_shared<const NachrichtDaten>(std::move(*n)));
    // Unlike NewMessage's empty data, this state is marked gesendet, as its data were read from
    // the spool.
    z->gesendet = true;
    return FaxMessage(z);
}

std::shared_ptr<FaxSession> CreateObject(const QString &progId)
{
    // The comparison ignores case, so "FACSYS.FaxSession" is accepted too.
    if (progId.compare(QLatin1String("facsys.faxsession"), Qt::CaseInsensitive) != 0) {
        throw FaxError(Fehler::ObjektErstellung,
                       QStringLiteral("Objekterstellung durch ActiveX-Komponente nicht möglich"));
    }
    return std::make_shared<FaxSession>();
}

} // namespace faxclient
