#pragma once
// The plain text of an RTF body, good enough for a fax cover page until the
// rich-text engine renders it: groups of fonts, colours, styles, pictures and
// other destinations are dropped, \par and \line become line breaks, \tab a
// tab, \'hh (Windows-1252) and \uN characters are decoded. A text that is
// not RTF is returned as it is.

#include <QString>

namespace faxserver {

QString RtfAlsKlartext(const QString &rtf);

} // namespace faxserver
