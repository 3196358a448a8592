#pragma once

// CDrumMap: which General MIDI percussion key each staff position of a
// percussion staff stands for, by the number of lines the staff shows. Five
// rows (1 to 5 lines) of 25 entries; entry k is the key at the own-staff
// position code 0x87FF8 + k (entry 8 is the bottom line of a five-line
// staff); 0 means no key.

#include "Mac/MacMFC/WinTypes.h"

#include <array>

namespace ov {

class CENFReader;
class CENFWriter;

// Marks the General MIDI keys a track uses: non-zero = used.
using DrumKeyTable = BYTE[256];

class CDrumMap {
public:
    static constexpr int kRows = 5;
    static constexpr int kEntries = 25;
    static constexpr int kFirstPosition = 0x87FF8;
    static constexpr int kLastPosition = kFirstPosition + kEntries - 1;

    // The default map.
    CDrumMap();

    // Clears every entry and fills the default rows.
    void SetDefault();
    // Gives every row its default keys (the same map as SetDefault).
    void Reset();
    bool Equals(const CDrumMap& other) const;

    // The row (1 to 5) a staff showing that many lines uses: ((lines - 1)
    // mod 5) + 1, so six lines use the one-line row. A staff whose lines are
    // all hidden (0 lines, or fewer) uses the five-line row.
    static int RowForLines(int lines);

    // The key of the row for that line count at the position code; 0 outside
    // the 25 positions.
    BYTE GetKey(int lines, int position) const;
    // The position code of the first entry of the line count's row holding
    // the key; -1 when none does.
    int FindPosition(int lines, int key) const;
    // Stores the key in the line count's row at the position code. Import
    // passes outside data: a position outside the 25 positions or a key
    // outside 0..127 changes nothing and answers false.
    bool SetKey(int lines, int position, int key);
    // Row 1 to 5, entry 0 to 24: the entry gets the key; when the key stood
    // at another entry of the row, that entry takes the key the given entry
    // held (the two swap). Out-of-range arguments change nothing (false).
    bool AssignKey(int row, int entry, int key);
    // Row 1 to 5 as stored, whatever bytes it holds (editors show and keep
    // them); all 0 outside.
    std::array<BYTE, kEntries> GetRow(int row) const;
    // Row 1 to 5 takes the bytes as they are; outside nothing changes.
    void SetRow(int row, const std::array<BYTE, kEntries>& entries);
    // Fits the used keys (non-zero entries of the table) into the map and
    // answers the line count the staff should show: one to five keys go to
    // the entries around the middle line of a 1-, 2- or 3-line staff, six
    // around the hidden middle line of a 2-line staff; otherwise the keys not
    // yet in the five-line row replace the nearest entries to its middle that
    // hold no used key, and the answer is 5.
    int FitKeys(const DrumKeyTable& used);

    // 125 bytes, row by row, in files of version 576 and later; older files
    // hold only the five-line row (25 bytes), and the other rows keep what
    // they held.
    void Read(CENFReader& reader);
    // 125 bytes, row by row.
    void Write(CENFWriter& writer) const;

private:
    BYTE m_keys[kRows][kEntries];
};

} // namespace ov
