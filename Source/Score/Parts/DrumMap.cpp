/*
 * Maps staff positions to percussion keys, with one row of entries for each staff line count from
 * one to five. GetKey, SetKey and FindPosition take a line count and find the row through
 * RowForLines, while GetRow, SetRow and AssignKey take the 1-based row itself. FitKeys rearranges
 * a row around the keys a part uses and returns the row to use. A key of 0 marks an empty entry
 * throughout.
 */
#include "Score/Parts/DrumMap.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ov {

namespace {

// The default keys; 0 where a row has no key.
constexpr BYTE kDefaultKeys[CDrumMap::kRows][CDrumMap::kEntries] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 46, 44, 45, 69, 49, 51, 53, 74, 54, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 38, 42, 46, 44, 45, 69, 49, 51, 53, 74, 54, 55, 56, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 35, 37, 38, 42, 46, 44, 45, 69, 49, 51, 53, 74, 54, 55, 56, 76, 57, 0, 0, 0, 0 },
    { 0, 0, 60, 63, 35, 37, 38, 42, 46, 44, 45, 69, 49, 51, 53, 74, 54, 55, 56, 76, 57, 75, 59, 0, 0 },
    { 36, 61, 60, 63, 35, 37, 38, 42, 46, 44, 45, 69, 49, 51, 53, 74, 54, 55, 56, 76, 57, 75, 59, 79, 81 },
};

// Files before this version keep one drum map, the five-line row only.
constexpr WORD kFirstVersionWithFullMap = 576;
// With the reach below, the search in FitKeys covers entries 1 to 23 and leaves 0 and 24 alone.
constexpr int kDrumMiddleEntry = 12;
// How far from the middle entry a key of a five-line staff may land.
constexpr int kDrumFitReach = 11;
constexpr int kDrumMaxKey = 127;

// Where one to six used keys go (row, entries in ascending key order).
struct SDrumFit {
    // Counted from 1, as AssignKey expects it.
    int row;
    std::vector<int> entries;
};

// Null for no keys and for more than six, which sends FitKeys to its search in the five-line row.
const SDrumFit* DrumFitForCount(std::size_t count)
{
    static const SDrumFit kFits[] = {
        { 1, { 12 } },
        { 2, { 10, 14 } },
        { 3, { 10, 12, 14 } },
        { 3, { 10, 11, 12, 14 } },
        { 3, { 10, 11, 12, 13, 14 } },
        // Two lines are drawn as three with the middle one hidden: the keys
        // sit around it.
        { 2, { 9, 10, 11, 13, 14, 15 } },
    };
    return count >= 1 && count <= std::size(kFits) ? &kFits[count - 1] : nullptr;
}

} // namespace

CDrumMap::CDrumMap()
{
    SetDefault();
}

void CDrumMap::SetDefault()
{
    std::memcpy(m_keys, kDefaultKeys, sizeof(m_keys));
}

void CDrumMap::Reset()
{
    for (int row = 0; row < kRows; ++row)
        std::memcpy(m_keys[row], kDefaultKeys[row], sizeof(m_keys[row]));
}

bool CDrumMap::Equals(const CDrumMap& other) const
{
    return std::memcmp(m_keys, other.m_keys, sizeof(m_keys)) == 0;
}

// Line counts 1 to 5 give their own row, 6 starts over at row 1, and anything below 1 gives row 5.
// The result is 1-based, so callers subtract 1 to index.
int CDrumMap::RowForLines(int lines)
{
    return lines < 1 ? kRows : (lines - 1) % kRows + 1;
}

// A result of 0 can mean an empty entry or a position outside the table.
BYTE CDrumMap::GetKey(int lines, int position) const
{
    const int entry = position - kFirstPosition;
    if (entry < 0 || entry >= kEntries)
        return 0;
    return m_keys[RowForLines(lines) - 1][entry];
}

// If a key stands twice in the row, the lowest position wins.
int CDrumMap::FindPosition(int lines, int key) const
{
    const BYTE* row = m_keys[RowForLines(lines) - 1];
    for (int entry = 0; entry < kEntries; ++entry) {
        if (row[entry] == key)
            return kFirstPosition + entry;
    }
    return -1;
}

// Overwrites the entry without looking for the key elsewhere in the row, unlike AssignKey.
bool CDrumMap::SetKey(int lines, int position, int key)
{
    const int entry = position - kFirstPosition;
    if (entry < 0 || entry >= kEntries || key < 0 || key > kDrumMaxKey)
        return false;
    m_keys[RowForLines(lines) - 1][entry] = static_cast<BYTE>(key);
    return true;
}

std::array<BYTE, CDrumMap::kEntries> CDrumMap::GetRow(int row) const
{
    std::array<BYTE, kEntries> entries{};
    if (row >= 1 && row <= kRows)
        std::copy_n(m_keys[row - 1], kEntries, entries.begin());
    return entries;
}

void CDrumMap::SetRow(int row, const std::array<BYTE, kEntries>& entries)
{
    if (row >= 1 && row <= kRows)
        std::copy(entries.begin(), entries.end(), m_keys[row - 1]);
}

bool CDrumMap::AssignKey(int row, int entry, int key)
{
    if (row < 1 || row > kRows || entry < 0 || entry >= kEntries || key < 0 || key > kDrumMaxKey)
        return false;
    BYTE* keys = m_keys[row - 1];
    for (int other = 0; other < kEntries; ++other) {
        if (other != entry && keys[other] == key) {
            // The two entries trade keys, so no key is doubled or lost. Putting 38 on entry 10 of
            // the default row 3 moves that entry's 45 to entry 6, where 38 was.
            keys[other] = keys[entry];
            break;
        }
    }
    keys[entry] = static_cast<BYTE>(key);
    return true;
}

int CDrumMap::FitKeys(const DrumKeyTable& used)
{
    std::vector<int> keys;
    // Scanning upwards leaves the keys in ascending order, which the fit table relies on.
    for (int key = 0; key < 256; ++key) {
        if (used[key] != 0)
            keys.push_back(key);
    }
    if (const SDrumFit* fit = DrumFitForCount(keys.size())) {
        // Used keys 36 and 38 go to entries 10 and 14 of row 2. The keys are distinct, so a later
        // swap does not disturb one already placed.
        for (std::size_t i = 0; i < keys.size(); ++i)
            AssignKey(fit->row, fit->entries[i], keys[i]);
        return fit->row;
    }
    BYTE* row = m_keys[kRows - 1];
    const auto isUsed = [&used](BYTE key) { return used[key] != 0; };
    for (const int key : keys) {
        // A used key that already has an entry keeps it.
        if (key > kDrumMaxKey || std::find(row, row + kEntries, key) != row + kEntries)
            continue;
        // Searches outwards from the middle: 12, 13, 11, 14, 10 and so on. An entry is free while
        // its present key is unused, so a key just placed is not overwritten by the next. If no
        // entry is free, the key gets no place.
        for (int step = 0; step <= kDrumFitReach; ++step) {
            const int above = kDrumMiddleEntry + step;
            const int below = kDrumMiddleEntry - step;
            if (!isUsed(row[above])) {
                row[above] = static_cast<BYTE>(key);
                break;
            }
            if (!isUsed(row[below])) {
                row[below] = static_cast<BYTE>(key);
                break;
            }
        }
    }
    return kRows;
}

void CDrumMap::Read(CENFReader& reader)
{
    // An older file fills only the last row, and the other rows keep what they held before the
    // call.
    const int firstRow = reader.GetVersion() >= kFirstVersionWithFullMap ? 0 : kRows - 1;
    for (int row = firstRow; row < kRows; ++row) {
        for (BYTE& key : m_keys[row])
            reader.ReadBigEndian(&key, 1);
    }
}

// Writes all rows in the order Read takes them for a file with the full map. Changing the order or
// size on one side alone would shift whatever follows in the file.
void CDrumMap::Write(CENFWriter& writer) const
{
    for (const auto& row : m_keys) {
        for (const BYTE key : row)
            writer.WriteBigEndian(&key, 1);
    }
}

} // namespace ov
