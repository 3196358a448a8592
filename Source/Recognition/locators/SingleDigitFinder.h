#pragma once

// The digits the leftover classification accepted as fingering candidates
// (collected only while text recognition is on); the page store keeps
// them until its fingering pass consumes them. The single-digit finder
// that fills the list is not built yet.

#include "Recognition/Box.h"

#include <cstdint>
#include <vector>

namespace ov {

struct TFoundDigit {
    CBox box;
    std::int32_t digit = 0;
};

using TFoundDigits = std::vector<TFoundDigit>;

} // namespace ov
