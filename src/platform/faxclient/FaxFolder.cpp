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
        QList<NachrichtDaten> gelesen = v->spool.nachrichten(v->benutzer, *m_ordner);
        liste.reserve(gelesen.size());
        for (NachrichtDaten &n : gelesen) {
            auto z = std::make_shared<detail::NachrichtZustand>();
            z->verbindung = v;
            z->daten = std::move(n);
            z->gesendet = true;
            liste.append(FaxMessage(z));
        }
    }
    return FaxMessages(liste);
}

} // namespace faxclient
