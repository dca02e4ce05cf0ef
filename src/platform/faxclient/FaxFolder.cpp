#include "faxclient/FaxFolder.h"
#include "Zustand.h"

namespace faxclient {

FaxFolder::FaxFolder(std::shared_ptr<detail::Verbindung> verbindung, std::optional<Ordner> ordner)
    : v(std::move(verbindung))
    , m_ordner(ordner)
{}

QString FaxFolder::Name() const { return m_ordner ? OrdnerName(*m_ordner) : v->benutzer; }

FaxFolders FaxFolder::SubFolders() const
{
    v->pruefe();
    if (m_ordner) {
        return FaxFolders();
    }
    return FaxFolders({FaxFolder(v, Ordner::Gesendet), FaxFolder(v, Ordner::Eingang)});
}

FaxMessages FaxFolder::Messages() const
{
    v->pruefe();
    QList<FaxMessage> liste;
    if (m_ordner) {
        const auto gelesen = v->spool.nachrichtenGeteilt(v->benutzer, *m_ordner);
        liste.reserve(gelesen.size());
        for (const auto &n : gelesen) {
            auto z = std::make_shared<detail::NachrichtZustand>();
            z->verbindung = v;
            z->setzen(n);
            z->gesendet = true;
            liste.append(FaxMessage(std::move(z)));
        }
    }
    return FaxMessages(liste);
}

} // namespace faxclient
