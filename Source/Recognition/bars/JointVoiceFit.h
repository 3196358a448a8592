#pragma once

// CJointVoiceFit: a measure column that none of its staves reads to the
// full bar, in a system printed with beams left open (a beam there runs on
// across a barline): every staff misread alike under beams running over
// longer notes, no staff places the others' notes. The column's events
// stand in stacks across the page (within three quarters of a staff space
// of each other); the voices are read together, each filled note hanging
// from a beam tried longer up to a quarter, in every combination that ends
// every voice with the bar and starts the notes of one stack together, a
// stack later across the page later in the bar. Of those that give each
// note read longer at least the room of its voice's shorter notes (within
// a staff space) it takes the one with the fewest changes; two such
// readings alike, a voice without a beamed note to read longer, or two
// notes of one voice in one stack change nothing.
// Pure: one table in, the changes out.

#include "Recognition/bars/BarTable.h"

#include <cstddef>
#include <vector>

namespace ov {

class CJointVoiceFit {
public:
    // The column `column` of the table, which outlives the fit.
    CJointVoiceFit(const SSystemBars& system, int column);

    // Whether a beam of the system runs on across a barline.
    static bool HasOpenBeams(const SSystemBars& system);

    // The changes that end every voice of the column's staves (whole-bar
    // rests aside) at `target`; none when no one reading does so.
    std::vector<SBarChange> Mend(int target) const;

private:
    struct SLine;
    struct SSearch;

    // Follows the readings of the search's event `next` (in stack order)
    // on, the events before it read as the search holds them.
    void Follow(SSearch& search, std::size_t next) const;
    // Whether event `i` of the line, as read now, and every event before it
    // stand as far from the events after them as their lengths ask beside
    // each other, where one of the two is read longer.
    bool SpacedAsRead(const SLine& line, std::size_t i) const;

    const SSystemBars& m_system;
    int m_column;
};

} // namespace ov
