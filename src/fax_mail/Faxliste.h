#pragma once
// The rows of the fax folder browser ("Faxe am Faxserver") without a
// window: a sent fax gives one row per recipient, a received fax one row.
// Each message is read once; the window turns only the rows on the screen
// into texts.

#include "faxclient/FaxFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace FaxPruefung {

struct OrdnerZeile {
    qint64 id = 0;
    QString name;    // the recipient's name, a received fax's sender
    QString betreff; // "" for a received fax
    QDateTime zeit;  // the recipient's (first recipient's) transmission time
    int seiten = 0;
    int code = 0; // the recipient's result, a received fax's job state
    bool ungelesen = false;
    int dokumente = 0;
};
} // namespace FaxPruefung
Q_DECLARE_TYPEINFO(FaxPruefung::OrdnerZeile, Q_RELOCATABLE_TYPE);
namespace FaxPruefung {

// The rows of a folder's messages in folder order ("Sent Items" when
// gesendet, else "Inbox"); every row writes its log line
// ("frmFaxServer.GetMessages").
QList<OrdnerZeile> OrdnerZeilen(const faxclient::FaxMessages &nachrichten, bool gesendet);

} // namespace FaxPruefung
