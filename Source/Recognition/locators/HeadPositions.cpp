#include "Recognition/locators/HeadPositions.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocStaveParams.h"
#include "Recognition/StaffCrossSection.h"
#include "Recognition/StaveTable.h"

#include <cmath>

namespace ov {

int GetStaffPositionCode(const CLocStaveParams& params, int x, int y)
{
    if (params.m_pStaff == nullptr)
        return 0;
    TStaveSample section;
    section.x = x;
    StaffLinesAt(*params.m_pStaff, section);
    const int n = section.lineCount;
    if (n < 1 || n > kMaxStaffLines)
        return 0;
    const int y0 = section.TopLine();
    const int yL = section.BottomLine();
    // The line spacing; a staff of one line carries it in its last value.
    const int spacing = n >= 2 ? (yL - y0 + 2) / (n - 1) : section.extra;
    const double f = spacing / 2.0;
    if (y < y0 - f)
        return n + 130 + static_cast<int>((y0 + f - y) / f);
    // The middle of the space below the bottom line is that space: the walk
    // below would call it the line.
    if (y >= yL + f)
        return 132 - n - static_cast<int>((y - yL - f / 2) / f);
    int code = 132 - n;
    double h = std::abs(y - yL);
    for (int i = n - 1; i >= 0; --i) {
        const int line = section.lineY[std::size_t(i)];
        const double m = std::abs(y - line);
        if (h < m)
            return code;
        // The middle of the space above the line.
        h = std::abs(y - line + f);
        code += 2;
        if (m < h)
            return code - 1;
    }
    return code;
}

int GetStaffPositionCode(const CLocStaveParams& params, const CRect& rect)
{
    return GetStaffPositionCode(params, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace ov
