#pragma once

// CLightTheme: dark text on light grey and white, with blue accents; its
// icons come from the light columns (0 to 3) of the command-icon map.

#include "QtKit/Themes/Theme.h"

namespace ov {

class CLightTheme : public CTheme {
public:
    CLightTheme();

    UINT GetSliderBitmapId(int nID, const int& nState) const override;
    // 1, 2 and 3 for the states 1, 2 and 3; 0 for any other state.
    int GetStateIndex(const int& nState) const override;
    // 1445, 1446 and 1447 for the kinds 0, 1 and 2.
    UINT GetColorSettingId(const int& nKind) const override;
};

} // namespace ov
