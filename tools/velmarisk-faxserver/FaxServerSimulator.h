#pragma once
// The server's side of the fax spool, as the simulator plays it: setting up
// a spool, users, transmitting queued messages with a chosen result and
// receiving faxes into a user's "Inbox". Server errors are FaxError, a
// result code out of range is std::invalid_argument.

#include "faxclient/FaxSpool.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace faxserver {

// Creates the spool of the server name (see faxclient::SpoolVerzeichnis)
// with the switchboard account and the given users; an existing spool keeps
// its content and gets the users added.
QString ServerAnlegen(const QString &server, const QStringList &benutzer);
void BenutzerHinzufuegen(const QString &server, const QStringList &benutzer);

struct Uebertragung {
    std::optional<qint32> id;     // one message, or every queued one
    int ergebnis = 1;             // recipient result 1..53 (1 = done)
    int mindestAlterSekunden = 0; // only messages queued at least this long ago
};

// Transmits queued messages (state 0): renders the cover pages, sets the job
// state (1 done, 2 cancelled, 3 failed), every recipient's result and
// transmission time and the page count. Returns the numbers transmitted.
// A given number that is not queued is an error.
QList<qint32> Uebertragen(const QString &server, const Uebertragung &u);

struct Empfang {
    QString benutzer;
    QString absender;
    QString datei;  // picture or TIFF; "" makes a test fax from text
    QString text;   // text of a test fax
    int seiten = 1; // pages of a test fax
    int ergebnis = 1;
};

// Puts a received fax, unread, into the user's "Inbox"; returns its number.
qint32 Empfangen(const QString &server, const Empfang &e);

// Every message of the server (or of one user), and the damaged ones.
QList<faxclient::NachrichtDaten> Auflisten(const QString &server, const QString &benutzer, QStringList *beschaedigt);

} // namespace faxserver
