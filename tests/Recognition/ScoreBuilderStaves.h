#pragma once

// Hand-made staff tables for the page score builder's suites.

#include "Recognition/staves/StaveTable.h"

#include <algorithm>
#include <vector>

namespace ov::test {

// At this resolution a page pixel is one score unit.
constexpr int kUnitDpi = 9144;

// A staff of the table: lines from `top`, `spacing` apart, from x 100 to
// 2100; links 0x4 join it to the next staff.
inline TStaveRecord BuilderStaff(int top, int lines = 5, int spacing = 20, int links = 0)
{
    TStaveRecord staff;
    staff.links = links;
    staff.spacing = spacing;
    staff.left = 100;
    staff.right = 2100;
    staff.sampleCount = 2;
    for (int s = 0; s < 2; ++s) {
        TStaveSample& sample = staff.samples[static_cast<std::size_t>(s)];
        sample.x = s == 0 ? 100 : 2100;
        sample.lineCount = lines;
        for (int line = 0; line < lines; ++line)
            sample.lineY[static_cast<std::size_t>(line)] = top + line * spacing;
    }
    return staff;
}

inline TStaveTable BuilderTable(const std::vector<TStaveRecord>& staves)
{
    TStaveTable table;
    table.count = static_cast<int>(staves.size());
    std::copy(staves.begin(), staves.end(), table.staves.begin());
    return table;
}

} // namespace ov::test
