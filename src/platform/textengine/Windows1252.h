#pragma once
// Internal: the program's Windows-1252 code page under the engine's names.

#include "runtime/Windows1252.h"

namespace textcontrol::intern {

using runtime::ausWindows1252;
using runtime::ausWindows1252Hoch;
using runtime::nachWindows1252;

} // namespace textcontrol::intern
