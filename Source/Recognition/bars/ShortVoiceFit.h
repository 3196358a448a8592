#pragma once

// CShortVoiceFit: a voice of a staff's bar that reads short of the staves
// beside it because a beam was read over notes that are longer: another
// group's beam running on over them, an engraver's beam left open over
// quarters, or a second or third beam that makes eighths look like
// sixteenths. Each filled note hanging from a beam is tried longer, up to
// a quarter, in every combination that ends the voice where the staves
// reading the full bar end. Of the readings that start every note stacked
// over or under those staves' notes with them and no other note they move
// with any of those notes (notes that sound together stand together), that
// give each note read longer whose length those notes do not place at
// least the room of the voice's shorter notes, that move no note standing
// with none of those staves' notes away from the time their places give
// it, and that move a note at all (the last note read longer alone moves
// none, unless its beam runs on across the barline), it takes the one
// with the fewest runs of notes read longer alike (one beam too many makes
// every note under it look one duration shorter), then the fewest
// changes. Two such readings alike change nothing, and so
// does a voice none of whose notes stands with the full staves' notes.
// Pure: one table in, the changes out.

#include "Recognition/bars/BarTable.h"
#include "Recognition/bars/TableVoice.h"

#include <cstddef>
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
    struct SSearch;

    // Follows the readings of note `i` on, starting at `onset`, with the
    // notes before it read as the search holds them.
    void Follow(SSearch& search, std::size_t i, int onset) const;
    // Whether note `i`, as the search reads it, and every note before it
    // stand as far from the notes after them as their lengths ask beside
    // each other, where one of the two is read longer.
    bool SpacedAsRead(const SSearch& search, std::size_t i) const;
    // Whether note `i`, starting at `onset`, stays at least as close to the
    // time the references' notes to either side give its place as read.
    bool KeptInPlace(const SSearch& search, std::size_t i, int onset) const;
    // The onsets of the references' events placed on the page, whole-bar
    // rests left out.
    std::vector<int> ReferenceOnsets() const;
    // The time the references' notes to either side of the event give its
    // place across the page; NaN where none stands on a side.
    double TimedOnset(const SBarEvent& event) const;
};

} // namespace ov
