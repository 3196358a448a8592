#pragma once

// The page images made for drawing at the current scale, one slot per
// page-image entry of a part, each made on first use. The view owns the
// caches; the parts fill them.

#include <memory>
#include <vector>

namespace ov {

class CBitmap;

using PageBitmapCache = std::vector<std::unique_ptr<CBitmap>>;

} // namespace ov
