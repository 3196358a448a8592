#pragma once

// The user's library of page layouts, which the Document Page Setup dialog
// lists and keeps in "pages.ovp" in the "Pages" folder of the user's data:
// big-endian, the string "VER 008" (encoding byte, 16-bit length, bytes), a
// count byte and that many page-template records. Without a readable file
// the 24 built-in layouts stand in. GUI thread only.
//
// Reading never reads past the file: a file cut short keeps the records
// read whole before the damage, and a record that describes no usable page
// (a size of 0 or less, a negative margin, margins that leave no room,
// paper kind above 4 or orientation above 2) is skipped.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/PageLayout/Pages/PageTemplate.h"

#include <vector>

namespace ov {

// The count is one byte.
constexpr int kMaxPageLayouts = 255;

// "<user data>/Pages/pages.ovp"; the folders are created.
CString GetPageLayoutsPath();

// The 24 built-in layouts, row 0 first.
std::vector<CPageTemplate> BuiltInPageLayouts();

// The layouts of the bytes of a presets file. False, the list untouched,
// for a header other than "VER 008" (and bytes too short for one); true
// otherwise, with the usable records read whole (none for a count of 0).
bool ReadPageLayouts(const BYTE* data, int size, std::vector<CPageTemplate>& layouts);

// The layouts of the file; the built-in layouts when it cannot be read or
// has another header.
std::vector<CPageTemplate> LoadPageLayouts(const CString& path);

// Writes the file through a temporary file and a rename, so a failed write
// (logged) keeps the old file; false then. At most the first 255 layouts
// are written.
bool SavePageLayouts(const CString& path, const std::vector<CPageTemplate>& layouts);

} // namespace ov
