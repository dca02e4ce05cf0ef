#pragma once
// The fax server session ("facsys.faxsession"): log-on to a server spool as
// a user, then profiles, new messages, the folders and messages by number.
// Every member may throw FaxError (number, German description).

#include "faxclient/FaxError.h"
#include "faxclient/FaxFolder.h"
#include "faxclient/FaxMessage.h"

#include <memory>

namespace faxclient {

class FaxSession
{
public:
    FaxSession();
    ~FaxSession(); // releasing the session logs it off
    FaxSession(const FaxSession &) = delete;
    FaxSession &operator=(const FaxSession &) = delete;

    // server: a name below the spool root or an absolute spool path (see
    // SpoolVerzeichnis). Unknown user: FaxError 0x80041100. Our server keeps
    // no passwords; the password is not looked at.
    void Logon(const QString &server, const QString &user, const QString &password);
    void Logoff();

    FaxProfiles Profiles() const;
    FaxMessage NewMessage() const;
    FaxFolder RootFolder() const;
    FaxMessage MessageById(qint32 id) const;

private:
    const std::shared_ptr<detail::Verbindung> &verbindung() const;

    std::shared_ptr<detail::Verbindung> m_verbindung;
};

// Creates the object registered under the program identifier; only
// "facsys.faxsession" is known (else run-time error 429).
std::shared_ptr<FaxSession> CreateObject(const QString &progId);

} // namespace faxclient
