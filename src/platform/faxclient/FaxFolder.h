#pragma once
// Folders of the logged-on user: the root folder holds "Sent Items" and
// "Inbox". Messages are read from the server each time Messages is asked.

#include "faxclient/FaxMessage.h"
#include "faxclient/FaxSpool.h"
#include "faxclient/Sammlung.h"

#include <memory>
#include <optional>

namespace faxclient {

namespace detail {
struct Verbindung;
}

class FaxFolder;
using FaxFolders = Sammlung<FaxFolder>;

class FaxFolder
{
public:
    // ordner empty: the root folder.
    FaxFolder(std::shared_ptr<detail::Verbindung> v, std::optional<Ordner> ordner);

    QString Name() const;
    FaxFolders SubFolders() const;
    // All messages of the folder in number order; a damaged message is
    // reported in the log and left out.
    FaxMessages Messages() const;

private:
    std::shared_ptr<detail::Verbindung> v;
    std::optional<Ordner> m_ordner;
};

} // namespace faxclient
