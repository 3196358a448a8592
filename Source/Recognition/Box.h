#pragma once

// CBox: a rectangle as x, y, width and height (page pixels), covering
// columns x .. x + width - 1 and rows y .. y + height - 1; used beside CRect
// by the page recogniser and the locators.

#include <cstdint>

namespace ov {

struct CBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

} // namespace ov
