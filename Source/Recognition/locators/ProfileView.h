#pragma once

// A column or row profile of a page rectangle written into a borrowed
// buffer, with its smallest, largest and rounded mean values: the form in
// which the accidental and time-signature readers look at the page. A
// rectangle that is empty or does not fit the buffer gives an empty view
// (count 0, all measures 0).

#include "Recognition/ShortRect.h"
#include "Recognition/locators/WorkSpan.h"

#include <cstdint>

namespace ov {

class CRlePage;

struct TProfileView {
    const std::int16_t* values = nullptr;
    int count = 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;

    // The value at i, 0 outside the profile.
    int At(int i) const { return i >= 0 && i < count ? values[i] : 0; }
    bool IsEmpty() const { return count == 0; }
    // Within one of its mean both ways.
    bool IsFlat() const { return minimum >= mean - 1 && maximum <= mean + 1; }
    // The rounded mean of entries from .. to (inclusive, held to the
    // profile); 0 for no entries.
    int MeanOf(int from, int to) const;
};

TProfileView ColumnsOf(const CRlePage& page, const TRect16& rect, TWorkSpan buffer);
TProfileView RowsOf(const CRlePage& page, const TRect16& rect, TWorkSpan buffer);

TRect16 MakeRect16(int left, int top, int right, int bottom);

} // namespace ov
