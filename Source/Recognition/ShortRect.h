#pragma once

// CShortRect: the 16-bit rectangle of the page recogniser and the locators,
// left, top, right, bottom in page pixels. The run-table queries take right
// and bottom as exclusive; the box-growing walks take them as inclusive.

#include <cstdint>

namespace ov {

struct CShortRect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    // Empty as an exclusive rectangle.
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

using TRect16 = CShortRect;

} // namespace ov
