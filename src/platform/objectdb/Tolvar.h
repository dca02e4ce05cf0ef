#pragma once
// Tolvar text forms as the database side needs them (the program has its own
// copy of these rules in its conversion module; this layer must not depend on it).

#include <QString>

namespace objectdb::tolvar {

// 7-bit Tolvar form to umlauts: { | } ~ [ \ ] and U+00F5.
QString Anzeigeform(const QString &text);
// Umlauts to the 7-bit Tolvar form (used by the demo data).
QString Siebenbit(const QString &text);
// Search key: upper case, umlauts folded to AE/OE/UE/SS, at most 18 characters.
QString Suchform(const QString &text);
// Upper bound of the keys that start with prefix (prefix with its last
// character raised by one); "" for an empty prefix.
QString PrefixObergrenze(const QString &prefix);

} // namespace objectdb::tolvar
