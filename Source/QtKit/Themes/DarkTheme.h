#pragma once

// CDarkTheme: light text on dark grey; its icons come from the dark columns
// (4 to 7) of the command-icon map.

#include "QtKit/Themes/Theme.h"

namespace ov {

class CDarkTheme : public CTheme {
public:
    CDarkTheme();

    UINT GetSliderBitmapId(int nID, const int& nState) const override;
    // 5, 6 and 7 for the states 1, 2 and 3; 4 for any other state.
    int GetStateIndex(const int& nState) const override;
    // 8385, 8386 and 8387 for the kinds 0, 1 and 2.
    UINT GetColorSettingId(const int& nKind) const override;
};

} // namespace ov
