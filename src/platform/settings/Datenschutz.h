#pragma once
// Per-user data protection: a text encrypted so that only the same user on
// this machine reads it back (libsodium secretbox, XSalsa20-Poly1305, with a
// random key in a file of that user, mode 0600, made on first use).
//
// A protected text is the prefix, then base64 of nonce and ciphertext. Texts
// without the prefix are not ours: callers decide how to read them.

#include <QString>

namespace settings {

inline constexpr char SchutzPraefix[] = "VMDP1:";

// <KonfigVerzeichnis>/datenschutz.schluessel
QString SchluesselDatei();

bool IstGeschuetzt(const QString &wert);

// The protected form; "" for "" and when no key can be had (ok false then).
QString Schuetzen(const QString &klartext, bool *ok = nullptr);

// The clear text; "" when the value is not protected, was altered, or the key
// is missing or another (ok false then). Never throws.
QString Entschuetzen(const QString &geschuetzt, bool *ok = nullptr);

} // namespace settings
