#pragma once

// CEnding: a volta ending found by the arc pass: the staff below it, the
// bracket's line with its hooks, the ending numbers read under it.

#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Rect.h"

#include <cstdint>

namespace ov {

class CEnding : public CObject {
public:
    CEnding() = default;
    ~CEnding() override;

    // Page-wide index of the staff below the ending.
    std::int32_t staff = 0;
    // From the line's left end to its exclusive right end, from the line's
    // top row down to the end of the longer hook.
    CRect rect;
    // Bit k for the ending number k + 1 (1 .. 8); 0 when none was read.
    std::uint8_t numberBits = 0;
    // 1 when a text engine looked for the number under the left hook.
    std::uint8_t numberSought = 0;
    // 1 when that hook is at least one and a half staff spaces long.
    std::uint8_t leftHook = 0;
    std::uint8_t rightHook = 0;
};

} // namespace ov
