#pragma once
// Messages of the fax server with their recipients, attachments and profile.
// The objects are references: copies share one message, and what a caller
// sets on a recipient or attachment goes into its message. Counts and items
// are 1-based. Every member may throw FaxError.

#include "faxclient/Sammlung.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace faxclient {

namespace detail {
struct NachrichtZustand;
}

class FaxProfile
{
public:
    FaxProfile(QString name, bool isDefault);
    bool IsDefault() const { return m_default; }

private:
    friend class FaxMessage;
    QString m_name;
    bool m_default = false;
};

using FaxProfiles = Sammlung<FaxProfile>;

class FaxRecipient
{
public:
    FaxRecipient(std::shared_ptr<detail::NachrichtZustand> d, int index);

    QString Name() const;
    void setName(const QString &name);
    QString Name2() const;
    void setName2(const QString &name2);
    QString FaxNumber() const;
    void setFaxNumber(const QString &nummer);
    // Invalid until the server transmitted (or received) the message.
    QDateTime TransmissionTime() const;
    // 0-53; 1 = done.
    int TransmissionStatus() const;
    // Writes the recipient's cover page there as a TIFF (the server renders
    // it when it transmits the message).
    void SaveCoverPage(const QString &pfad) const;

private:
    std::shared_ptr<detail::NachrichtZustand> d;
    int m_index;
};

class FaxRecipients
{
public:
    explicit FaxRecipients(std::shared_ptr<detail::NachrichtZustand> d);
    FaxRecipient Item(int index) const;
    // A new, empty recipient of an unsent message.
    FaxRecipient Add();

private:
    std::shared_ptr<detail::NachrichtZustand> d;
};

class FaxAttachment
{
public:
    FaxAttachment(std::shared_ptr<detail::NachrichtZustand> d, int index);
    void SaveToFile(const QString &pfad) const;
    // Extension without the point; "" stands for "tif".
    QString FileType() const;

private:
    std::shared_ptr<detail::NachrichtZustand> d;
    int m_index;
};

class FaxAttachments
{
public:
    explicit FaxAttachments(std::shared_ptr<detail::NachrichtZustand> d);
    int Count() const;
    FaxAttachment Item(int index) const;
    // Attaches the file (read now) to an unsent message; the two numbers
    // are the original's position arguments and are not used.
    FaxAttachment Add(const QString &pfad, int position = 0, int art = 0);

private:
    std::shared_ptr<detail::NachrichtZustand> d;
};

class FaxMessage
{
public:
    explicit FaxMessage(std::shared_ptr<detail::NachrichtZustand> d);

    // Unique on the server; 0 until Send returned.
    qint32 Id() const;
    // Queues the message in the sender's "Sent Items" (state 0, results 0).
    void Send();

    std::optional<FaxProfile> Profile() const;
    void setProfile(const std::optional<FaxProfile> &profil);
    QString Subject() const;
    void setSubject(const QString &betreff);
    // Rich text (RTF); the server renders it as the cover page's text.
    QString Body() const;
    void setBody(const QString &rtf);

    QString Sender() const;
    int PageCount() const;
    // Read flag; setting it on a stored message persists on the server.
    bool Unread() const;
    void setUnread(bool ungelesen);
    // Job state 0-7.
    int Status() const;

    int RecipientCount() const;
    FaxRecipients Recipients() const;
    FaxAttachments Attachments() const;
    // Attachments plus the cover page, if any.
    int DocumentCount() const;

private:
    std::shared_ptr<detail::NachrichtZustand> d;
};

using FaxMessages = Sammlung<FaxMessage>;

} // namespace faxclient
