#pragma once

// The work tables of staff finding, which live for one staff search of a
// page: the long horizontal runs crossing the middle of the page (the
// pieces of staff lines) and the staff candidates built from them. Pixels
// of the page, x to the right, y downwards; 16-bit values as the staff
// table's stages read them.

#include <array>
#include <cstdint>

namespace ov {

// One long run: its ends (each with the row it was found in), its part
// inside the central strip, and its representative row.
struct TLongRun {
    std::int16_t runLeft = 0;
    std::int16_t leftY = 0;
    // Exclusive.
    std::int16_t runRight = 0;
    std::int16_t rightY = 0;
    std::int16_t stripLeft = 0;
    std::int16_t stripRight = 0;
    std::int16_t midY = 0;
    std::int16_t midY2 = 0;
    // The run's slope in 1/1024 pixel per pixel, kept by staff formation.
    std::int16_t slope = 0;
    std::int16_t reserved = 0;

    int Length() const { return runRight - runLeft; }
};

// Runs 1 .. count - 1 in row order (entry 0 stands for the header).
struct TLongRunTable {
    static constexpr int kMaxRuns = 198;
    // Entries in use plus one.
    int count = 0;
    // The summed run lengths divided by count.
    int meanLength = 0;
    int current = 0;
    // The most frequent distance between neighbouring runs, 0 when none.
    int lineGap = 0;
    // The smaller of the two most frequent distances.
    int smallGap = 0;
    // Three quarters of the estimated line distance, or the resolution's
    // default.
    int mergeGap = 0;
    std::array<TLongRun, kMaxRuns + 1> runs{};
};

// One line of a staff candidate: points first .. end - 1 of 18 (x, y); a
// new line holds points 7 to 10 (its left end, its part in the central
// strip, its right end) and grows outwards.
struct TCandidateLine {
    static constexpr int kPoints = 18;
    static constexpr int kFirstNewPoint = 7;
    static constexpr int kEndNewPoint = 11;
    std::int16_t first = 0;
    std::int16_t end = 0;
    // The long run the line came from (0 for a re-scanned or copied line).
    std::int16_t run = 0;
    // 1/1024 pixel per pixel (0 for a re-scanned line).
    std::int16_t lineSlope = 0;
    std::array<std::array<std::int16_t, 2>, kPoints> points{};

    int PointCount() const { return end - first; }
    int FirstX() const { return points[first][0]; }
    int FirstY() const { return points[first][1]; }
    int LastX() const { return points[end - 1][0]; }
    int LastY() const { return points[end - 1][1]; }
};

// A staff candidate: line slots 1 to 14 (firstLine .. endLine - 1 in use),
// the line distance, and the two main clusters of line ends on each side.
struct TStaffCandidate {
    static constexpr int kSlots = 15;
    std::int16_t firstLine = 0;
    std::int16_t endLine = 0;
    std::int16_t lineDistance = 0;
    std::int16_t leftX = 0;
    std::int16_t leftCount = 0;
    std::int16_t leftLine = 0;
    std::int16_t leftX2 = 0;
    std::int16_t leftCount2 = 0;
    std::int16_t leftLine2 = 0;
    std::int16_t rightX = 0;
    std::int16_t rightCount = 0;
    std::int16_t rightLine = 0;
    std::int16_t rightX2 = 0;
    std::int16_t rightCount2 = 0;
    std::int16_t rightLine2 = 0;
    std::array<TCandidateLine, kSlots> lines{};

    int LineCount() const { return endLine - firstLine; }
};

} // namespace ov
