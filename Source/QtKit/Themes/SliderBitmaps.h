#pragma once

// The slider-picture tables of the themes: for each slider's
// user-interface id the bitmap ids of its six picture states
// (ESliderBitmapState). GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <map>

namespace ov {

using SliderBitmapTable = std::map<int, std::array<UINT, 6>>;

// The bitmap id of the state in the id's row; 0 for an id without a row or
// a state outside 0 to 5.
UINT FindSliderBitmapId(const SliderBitmapTable& table, int nID, int nState);

} // namespace ov
