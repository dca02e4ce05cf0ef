#pragma once
// Stored passwords of the per-user settings (log-in, watched mailboxes).
// New values are protected for the current user; a stored value without
// the protection's prefix is the older scrambled form.

#include <QString>

namespace cacheapi {

// The clear text of a stored password: protected values are decrypted ("" when
// that fails), older ones unscrambled with PasswortCodieren.
QString PasswortAusEinstellung(const QString &gespeichert);

// The form in which a password is stored; "" for "" and when the protection
// has no key (the password is then not stored at all, never in the clear).
QString PasswortFuerEinstellung(const QString &klartext);

} // namespace cacheapi
