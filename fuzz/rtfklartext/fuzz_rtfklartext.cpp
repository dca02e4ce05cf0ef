#include "RtfKlartext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString rtf = QStringLiteral("{\\rtf1 ") + QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    // Every character of the text stands for at least one of the input.
    if (faxserver::RtfAlsKlartext(rtf).size() > rtf.size()) {
        __builtin_trap();
    }
    return 0;
}
