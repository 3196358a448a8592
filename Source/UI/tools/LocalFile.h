#pragma once

// Opening a local file with the application the desktop prefers for it.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// Asks the desktop to open the file (a UTF-8 path; "#", "?" and "%" in it
// are part of the name). When the desktop refuses, logs a warning with the
// URL; nothing is shown to the user. GUI thread.
void OpenLocalFile(const CString& path);

} // namespace ov
