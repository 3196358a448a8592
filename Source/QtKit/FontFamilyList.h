#pragma once

// The font families the settings offer as choices of their font settings.

#include "Mac/MacMFC/Collections/String.h"

#include <list>

namespace ov {

// Replaces the list's contents with the names (UTF-8) of the system's font
// families for the Latin writing system, sorted ascending by unsigned
// byte-wise comparison (upper-case before lower-case letters), equal names
// kept in their order. The list is read from the font database once and
// again only after the database changed. GUI thread, after the Qt
// application exists.
void FillFontFamilyList(std::list<CString>& families);

} // namespace ov
