#pragma once

// The page recogniser's record of one page's staves and barlines: the staff
// table (TStaveTable, up to 36 staff records in page order from the top),
// the two barline tables (BarlinesOnPage and SpaceBarLines: 36 lists of 150
// TBarline entries, one list per staff index) and the candidate-run table.
// Staff finding fills the staff table, the barline analysis adds its words
// and fills the barline tables; the later stages read them. Every table
// belongs to one page recogniser (one worker).
//
// All lengths are page pixels; rectangles are (x0, y0, x1, y1) with x1 and
// y1 exclusive.

#include <algorithm>
#include <array>
#include <cstdint>

namespace ov {

constexpr int kMaxStaves = 36;
constexpr int kMaxStaveSamples = 9;
constexpr int kMaxStaffLines = 12;
constexpr int kBarlineListEntries = 150;

// The staff's lines measured at one column: the y of each line from the top
// line down, and a last value carried with the sample (for staves of three
// lines or fewer, how far the staff reaches beyond its outer lines).
struct TStaveSample {
    std::int32_t x = 0;
    std::int32_t lineCount = 0;
    std::array<std::int32_t, kMaxStaffLines> lineY{};
    std::int32_t extra = 0;

    std::int32_t TopLine() const { return lineY[0]; }
    // The y of line `lineCount` (the top line when the count is not 1..12).
    std::int32_t BottomLine() const
    {
        return lineCount >= 1 && lineCount <= kMaxStaffLines ? lineY[lineCount - 1] : lineY[0];
    }
};
static_assert(sizeof(TStaveSample) == 15 * 4, "a staff sample is 15 words");

// Bits of the link words.
constexpr std::int32_t kStaveLinkDown = 0x4; // joined to the next staff
constexpr std::int32_t kStaveLinkUp = 0x8; // joined to the previous staff

// One staff: 159 signed 32-bit words in the order below.
struct TStaveRecord {
    // 0x4 joined to the next staff in one system, 0x8 to the previous; 0x2
    // as staff finding left it and set by the barline verification.
    std::int32_t links = 0;
    // 0x2 the right-end stroke of a joined pair confirmed here, 0x4 / 0x8
    // confirmed on both staves of the pair (upper / lower), 0x10 the group.
    std::int32_t groupLinks = 0;
    // 0x2 barlines from the system trace, 0x4 continuing to the next staff,
    // 0x8 continuing from the previous.
    std::int32_t barlineLinks = 0;
    // 0x4 / 0x8 joined to the next / previous staff by a bracket.
    std::int32_t bracketLinks = 0;
    // Word 4: the joins' marks of staff finding; cleared by the bracket
    // search.
    std::int32_t joinMarks = 0;
    // 0x4 / 0x8 joined to the next / previous staff by a brace.
    std::int32_t braceLinks = 0;
    // Word 6: cleared with braceLinks.
    std::int32_t braceSpare = 0;
    // Black pixels in one column across the staff where only its lines are.
    std::int32_t lineInk = 0;
    // Distance between neighbouring lines.
    std::int32_t spacing = 0;
    // The top line's drift, later the columns it runs per pixel of rise.
    std::int32_t slope = 0;
    // First and last column of the staff.
    std::int32_t left = 0;
    std::int32_t right = 0;
    // left and right minus those of the first staff of the group.
    std::int32_t leftOffset = 0;
    std::int32_t rightOffset = 0;
    // On a group's first staff: 2 corrects x between its staves by the end
    // offsets, 1 by the slope.
    std::int32_t skewMode = 0;
    // Words 15 to 18: the staff's right end; endBlockInner and
    // endBlockOuter (words 17 and 18) mark a solid block there.
    std::int32_t endWord15 = 0;
    std::int32_t endWord16 = 0;
    std::int32_t endBlockInner = 0;
    std::int32_t endBlockOuter = 0;
    // 1 to kMaxStaveSamples.
    std::int32_t sampleCount = 0;
    // Word 20: the split flags (left part 0x1 | 0x2 first | 0x4 last, right
    // part 0x10 | 0x20 first | 0x40 last).
    std::int32_t splitFlags = 0;
    // Words 21 and 22: staff finding's own.
    std::int32_t finderWord21 = 0;
    std::int32_t finderWord22 = 0;
    // Word 23: 1 for an ossia staff entered by the symbol stage.
    std::int32_t ossiaMark = 0;
    // Ordered by x: samples[0] at the staff's left end, samples[sampleCount
    // - 1] at its right end.
    std::array<TStaveSample, kMaxStaveSamples> samples{};

    // The staff's samples when the count is in range, else none.
    int ValidSampleCount() const { return sampleCount >= 1 && sampleCount <= kMaxStaveSamples ? sampleCount : 0; }
    TStaveSample& FirstSample() { return samples[0]; }
    const TStaveSample& FirstSample() const { return samples[0]; }
    // The last sample (the first when the count is out of range).
    TStaveSample& LastSample() { return samples[ValidSampleCount() > 0 ? sampleCount - 1 : 0]; }
    const TStaveSample& LastSample() const { return samples[ValidSampleCount() > 0 ? sampleCount - 1 : 0]; }
};
static_assert(sizeof(TStaveRecord) == 159 * 4, "a staff record is 159 words");

// The page's staves.
struct TStaveTable {
    std::int32_t count = 0;
    // Every step working on one staff stores its index (and record) here
    // first: the staff queries read the current staff. -1 for none.
    std::int32_t current = -1;
    // Non-zero asks the page recogniser to retry the page rotated.
    std::int32_t skew = 0;
    TStaveRecord* currentRecord = nullptr;
    std::array<TStaveRecord, kMaxStaves> staves{};

    // Makes staff `index` current; false (nothing current) outside 0 ..
    // count - 1.
    bool SetCurrent(int index)
    {
        if (index < 0 || index >= count || index >= kMaxStaves) {
            current = -1;
            currentRecord = nullptr;
            return false;
        }
        current = index;
        currentRecord = &staves[index];
        return true;
    }
    // The current staff's record, or null.
    const TStaveRecord* Current() const
    {
        return current >= 0 && current < count && current < kMaxStaves ? &staves[current] : nullptr;
    }
};

// Other names of the same records.
using CStaffSection = TStaveSample;
using TStaffCrossSection = TStaveSample;
using CStaffGeometry = TStaveRecord;
using TStaffRecord = TStaveRecord;
using TStaffGeometry = TStaveRecord;

// Kinds of a TBarline (bits beyond these are added by the barline tests).
constexpr std::int16_t kBarlineEmpty = 0;
constexpr std::int16_t kBarlineUnclassed = 1;
constexpr std::int16_t kBarlineThin = 2;
constexpr std::int16_t kBarlineThick = 4;
constexpr std::int16_t kBarlineSystemStart = 8;
constexpr std::int16_t kBarlineRepeatDots = 16;
constexpr std::int16_t kBarlineBeforeStaff = 32;

struct TBarline {
    std::int16_t x0 = 0;
    std::int16_t y0 = 0;
    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
    std::int16_t kind = 0;
};
static_assert(sizeof(TBarline) == 10, "a barline entry is five 16-bit values");

// One staff's list. Entry 0 is the header: x0 the count (the index of the
// first free entry; entries 1 .. count - 1 are in use), y0 and x1 the two
// counters of the system tracing, y1 and kind scratch of the tracing.
struct TBarlineList {
    std::array<TBarline, kBarlineListEntries> entries{};

    int Count() const { return entries[0].x0; }
    // The entries in use end before this index (1 for an empty list).
    int EndIndex() const { return std::clamp<int>(Count(), 1, kBarlineListEntries); }
    void SetCount(int count) { entries[0].x0 = static_cast<std::int16_t>(count); }
    // Appends an entry; false when the list is full.
    bool Append(const TBarline& barline)
    {
        const int count = Count() < 1 ? 1 : Count();
        if (count >= kBarlineListEntries)
            return false;
        entries[count] = barline;
        SetCount(count + 1);
        return true;
    }
};

// BarlinesOnPage or SpaceBarLines: one list per staff index.
struct TBarlineTable {
    std::array<TBarlineList, kMaxStaves> lists{};
};
static_assert(sizeof(TBarlineTable) == 54000, "a barline table holds 36 lists of 150 entries");

// Column runs of a candidate search: the first value twice the number of
// runs, the second 0, then up to 99 pairs (x, width) ordered by x.
struct TCandidateRuns {
    static constexpr int kMaxRuns = 99;
    std::int16_t doubledCount = 0;
    std::int16_t zero = 0;
    std::array<std::array<std::int16_t, 2>, kMaxRuns> runs{};

    int Count() const { return doubledCount / 2; }
    // Appends a run; false when the table is full.
    bool Append(int x, int width)
    {
        const int n = Count();
        if (n < 0 || n >= kMaxRuns)
            return false;
        runs[n] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(width)};
        doubledCount = static_cast<std::int16_t>(2 * (n + 1));
        return true;
    }
};

} // namespace ov
