#pragma once

// The symbol stage's per-staff work records: the three staff records a
// staff's passes look at (the staff above, the staff, the staff below),
// the three regions of a measure area, and the work record with the
// profile buffers every profile of the stage writes. One page recogniser
// (one worker) owns them.

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/ShortRect.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ov {

struct TStaveRecord;

// The outer two are null when there is no such staff.
struct TStaffTriple {
    const TStaveRecord* above = nullptr;
    const TStaveRecord* current = nullptr;
    const TStaveRecord* below = nullptr;
};

// The regions of one measure area of a staff.
struct TStaffRegions {
    // Set by the caller for its own use.
    std::int32_t callerValue = 0;
    // The lower bound of the left edge of every measure area after the
    // first.
    std::int32_t lowerBound = 0;
    CShortRect above;
    CShortRect inside;
    CShortRect below;
};

// The values a segment list may use: the header and 249 entries.
constexpr int kSegmentListValues = 1000;

// A segment list: value 0 the used length (4 when empty), value 1 where
// the current batch of entries begins, values 2 and 3 zero, then entries of
// four values. One value more than the list may use is kept for the end
// mark the merge writes after the last entry.
struct TSegmentList {
    TSegmentList()
    {
        Clear();
    }
    void Clear()
    {
        values.fill(0);
        values[0] = values[1] = 4;
    }
    int Used() const
    {
        return values[0];
    }
    int BatchStart() const
    {
        return values[1];
    }
    void StartBatch()
    {
        values[1] = values[0];
    }
    int EntryCount() const
    {
        return (Used() - 4) / 4;
    }
    // Entry k's value j (0 .. 3).
    std::int16_t& At(int k, int j)
    {
        return values[std::size_t(4 + 4 * k + j)];
    }
    std::int16_t At(int k, int j) const
    {
        return values[std::size_t(4 + 4 * k + j)];
    }
    // False, nothing written, when the entry would pass the used limit.
    bool Append(int a, int b, int c, int d)
    {
        if (Used() + 4 > kSegmentListValues)
            return false;
        std::int16_t* entry = &values[std::size_t(Used())];
        entry[0] = static_cast<std::int16_t>(a);
        entry[1] = static_cast<std::int16_t>(b);
        entry[2] = static_cast<std::int16_t>(c);
        entry[3] = static_cast<std::int16_t>(d);
        values[0] = static_cast<std::int16_t>(Used() + 4);
        return true;
    }
    // A symbol rectangle list's entry k.
    CShortRect RectAt(int k) const
    {
        return CShortRect{At(k, 0), At(k, 1), At(k, 2), At(k, 3)};
    }

    std::array<std::int16_t, kSegmentListValues + 1> values{};
};

// A staff's list of the symbols found on it: the segment-list header (value
// 1 the index of the last insertion) and up to 255 rectangles ordered by
// left edge, then top.
using TStaffSymbolList = std::array<std::int16_t, 1024>;
// Inserts the rectangle in order (before those with the same left and a top
// not above its own); 0, unchanged, when 255 rectangles are held.
int InsertStaffSymbolRect(const CShortRect& box, TStaffSymbolList& list);

struct TLocWorkArea {
    // Blobs {x, width, height, vertical centre} of the staff's measure
    // areas, in x order.
    TSegmentList boxList;
    // Column segments {x, width, largest count, region centre} of the
    // regions above, inside and below the staff.
    TSegmentList above;
    TSegmentList inside;
    TSegmentList below;
    // Symbols whose ink the segmentation removes: A from a region's top
    // down to their bottom, B from their top down to the region's bottom.
    TSegmentList symbolsA;
    TSegmentList symbolsB;

    // The staff parameter records' work buffers, each `length` values
    // long; the pointers go into the records.
    void PrepareStaffBuffers(int length)
    {
        for (int i = 0; i < kStaveWorkBuffers; ++i) {
            std::vector<std::int16_t>& buffer = staffBuffers[std::size_t(i)];
            if (buffer.size() < std::size_t(std::max(length, 1)))
                buffer.resize(std::size_t(std::max(length, 1)));
            staffBufferPointers[std::size_t(i)] = buffer.data();
        }
    }
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> staffBuffers;
    std::array<std::int16_t*, kStaveWorkBuffers> staffBufferPointers{};

    // One 16-bit count per column or row of the last profile each; the
    // users grow them to the page's larger side.
    std::vector<std::int16_t> profile;
    std::vector<std::int16_t> secondProfile;
};

} // namespace ov
