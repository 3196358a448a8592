/*
 * Looks up a slider's bitmap id, checking row and range first because std::array's index operator
 * does not.
 */
#include "QtKit/Themes/SliderBitmaps.h"

namespace ov {

UINT FindSliderBitmapId(const SliderBitmapTable& table, int nID, int nState)
{
    const auto row = table.find(nID);
    if (row == table.end() || nState < 0 || nState >= static_cast<int>(row->second.size()))
        return 0;
    return row->second[static_cast<size_t>(nState)];
}

} // namespace ov
