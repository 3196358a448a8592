#pragma once

// The sizes the image library accepts, checked before anything is
// allocated so that a file header cannot ask for more.

#include <cstdint>

namespace ov {

// Pixels a side: recognition keeps coordinates in 16 bits.
constexpr int kImageMaxSide = 32767;
// Bytes of the pixel rows of one record.
constexpr std::int64_t kImageMaxPixelBytes = std::int64_t(512) * 1024 * 1024;
// Bytes of all the blocks of one list of pages.
constexpr std::int64_t kImageMaxShellBytes = std::int64_t(2) * 1024 * 1024 * 1024;

} // namespace ov
