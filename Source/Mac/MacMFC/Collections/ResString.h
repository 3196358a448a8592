#pragma once

// The string table's lookup, declared here so that the framework's strings
// can load texts by id; the table itself lives with the program's resources.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CString;

// The translated text of a string resource; the empty string for an id
// without an entry.
CString LoadResString(UINT id);

} // namespace ov
