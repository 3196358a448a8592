#pragma once

// CShortVoiceFit: a voice of a staff's bar that reads short of the staves
// beside it because a beam was read over notes that are longer: another
// group's beam running on over them, an engraver's beam left open over
// quarters, or a second beam that makes eighths look like sixteenths. Each
// filled note hanging from a beam is tried one or two durations longer (a
// quarter at most), in every combination that ends the voice where the
// staves reading the full bar end; it takes the one that starts every note
// stacked over or under those staves' notes with them, the fewest changes
// first, where the notes read longer stand as far apart as their lengths
// ask and the notes it moves that stand with none of those staves' notes
// move towards the time their places give them, and that moves a note at
// all (the last note read longer alone moves none). Two readings that do so
// alike change nothing, and so does a voice none of whose notes stands
// with the full staves' notes.
// Pure: one table in, the changes out.

#include "Recognition/bars/BarTable.h"
#include "Recognition/bars/TableVoice.h"

#include <vector>

namespace ov {

class CShortVoiceFit : private CTableVoice {
public:
    // The voice (column, staff and voice of the table) and the staves that
    // read the full bar, whose notes place its notes.
    using CTableVoice::CTableVoice;

    // The changes that make the voice end at `target`; none when no
    // reading does so with its notes in the columns of the references.
    std::vector<SBarChange> Mend(int target) const;

    // Whether a note of the staff's bar hangs from a beam and could be read
    // longer.
    static bool HasLongerReading(const SStaffBar& staff);

private:
    // Whether the notes the changes read longer stand as far from the
    // notes after them as their lengths ask beside the voice's others.
    bool SpacedAsRead(const std::vector<SBarChange>& changes) const;
    // Whether every note the changes move that stands with no note of the
    // references moves towards the time the references' notes beside it
    // give its place.
    bool KeepsUnstackedNotesInPlace(const std::vector<SBarChange>& changes) const;
};

} // namespace ov
