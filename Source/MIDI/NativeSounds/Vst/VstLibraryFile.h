#pragma once

// What the host checks of a plug-in library file before it is loaded into
// the program or examined: an absolute path to a regular file that is an
// ELF shared object for the machine the program runs on (same word size,
// byte order and machine code). Anything else would fail to load at best.

#include <QtCore/QString>

namespace ov {

bool IsLoadableVstLibrary(const QString& path);

} // namespace ov
