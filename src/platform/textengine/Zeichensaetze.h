#pragma once
// Internal: the code pages RTF text comes in. A font's \fcharset names the
// code page of its bytes (else the document's \ansicpg); Symbol and
// Wingdings put pictographs on plain byte values, mapped here to the
// Unicode characters they show.

#include <QtGlobal>

namespace textcontrol::intern {

// Code page numbers beyond the Windows ones for the two symbol fonts.
inline constexpr int CodepageSymbol = -2;
inline constexpr int CodepageWingdings = -3;

// The code page of an RTF \fcharset, or 0 for "the document's".
int codepageVonCharset(int charset);

// One table per single-byte code page: the character of each byte. Null
// for a code page Qt does not know or one of several bytes per character.
const char16_t *codepageTabelle(int codepage);

// Double-byte code pages (Japanese, Chinese, Korean): whether the byte
// starts a pair, and the character of a pair.
bool istDoppelbyteCodepage(int codepage);
bool istFuehrungsbyte(int codepage, quint8 b);
char16_t doppelbyteZeichen(int codepage, quint8 erstes, quint8 zweites);

} // namespace textcontrol::intern
