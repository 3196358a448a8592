#pragma once

// The process-wide table of bitmap and cursor resources: two maps from a
// resource id to a constant Qt resource path (UTF-8, zero-terminated). The
// resources subsystem fills it once while the program's static data is set
// up, before the application object exists; afterwards it is only read, so
// any thread may look paths up.

#include "Mac/MacMFC/WinTypes.h"

#include <map>

namespace ov {

// The kinds of resource that CBitmap::LoadBitmap looks up.
constexpr int kBitmapResourceKind = 0;
constexpr int kCursorResourceKind = 1;

struct BitmapResourcePaths {
    std::map<UINT, const char*> bitmaps;
    std::map<UINT, const char*> cursors;
};

// The table (empty until the resources subsystem fills it).
BitmapResourcePaths& GetBitmapResourcePaths();

// The path of an id in the map of the kind; none for an id without a path
// or another kind.
const char* FindBitmapResourcePath(UINT id, int kind);

} // namespace ov
