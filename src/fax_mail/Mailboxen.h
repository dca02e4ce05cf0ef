#pragma once
// The watched mailboxes (Mailboxeintrag): one settings section per mailbox,
// named by its display name, in the application "Mail Benachrichtigung\Benutzer".

#include <QString>
#include <QStringList>

#include <optional>

namespace Mailboxen {

inline constexpr char Anwendung[] = "Mail Benachrichtigung\\Benutzer";

struct Eintrag {
    QString ntUser;
    QString passwort; // clear text
    bool clientOL = false;
    bool clientTE = false;
};

// A display name that can name a section of its own: not empty, no "\".
bool NameGueltig(const QString &anzeigeName);

// The display names, in the order the registry class returns them; empty
// when there is none or the key cannot be read.
QStringList Namen();

// Reads an entry; missing values are "" and "Falsch".
Eintrag Lesen(const QString &anzeigeName);
bool Existiert(const QString &anzeigeName);

// Stores the four values; the password protected for the user. False when a
// value could not be stored (a password that cannot be protected is not stored).
bool Speichern(const QString &anzeigeName, const Eintrag &e);

// Deletes the entry's whole section; an invalid or unknown name changes nothing.
void Loeschen(const QString &anzeigeName);

// "Wahr"/"Falsch" as stored for Booleans.
QString BoolText(bool wert);
// A stored Boolean ("Wahr"/"Falsch", "True"/"False" or a number); nothing
// when the value is missing or no Boolean.
std::optional<bool> BoolLesen(const QString &anzeigeName, const QString &wertName);
// Watched: "Wahr" or "1"; a missing value counts as "Wahr".
bool Angezeigt(const QString &anzeigeName);

} // namespace Mailboxen
