/*
 * Finds the percussion key for a staff's line count and position code in a table that starts as
 * the default map and can be overwritten from a file. Reading and writing walk the rows in the
 * same order, one byte per key.
 */
#include "Score/DrumMap.h"

#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"

#include <cstring>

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

} // namespace

CDrumMap::CDrumMap()
{
    SetDefault();
}

void CDrumMap::SetDefault()
{
    std::memcpy(m_keys, kDefaultKeys, sizeof(m_keys));
}

bool CDrumMap::Equals(const CDrumMap& other) const
{
    return std::memcmp(m_keys, other.m_keys, sizeof(m_keys)) == 0;
}

BYTE CDrumMap::GetKey(int lines, int position) const
{
    const int entry = position - kFirstPosition;
    // Line counts below 1 must be turned away before the modulo: for 0 lines, (0 - 1) % 5 is -1 in
    // C++, an index before the table. Five lines at position 0x88000 give row 4, entry 8, which is
    // key 46 in the default map.
    if (lines < 1 || entry < 0 || entry >= kEntries)
        return 0;
    return m_keys[(lines - 1) % kRows][entry];
}

void CDrumMap::Read(CENFReader& reader)
{
    const int firstRow = reader.GetVersion() >= kFirstVersionWithFullMap ? 0 : kRows - 1;
    for (int row = firstRow; row < kRows; ++row) {
        for (BYTE& key : m_keys[row])
            reader.ReadBigEndian(&key, 1);
    }
}

void CDrumMap::Write(CENFWriter& writer) const
{
    for (const auto& row : m_keys) {
        for (const BYTE key : row)
            writer.WriteBigEndian(&key, 1);
    }
}

} // namespace ov
