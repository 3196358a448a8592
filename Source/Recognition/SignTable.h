#pragma once

// The signs in force on the staves of a page while the symbol stage reads
// them. Slice 0 holds what every staff's start shows; slice m what follows
// the staff's barline m - 1 (the first barline of a list being the line at
// the staff's start). A slice keeps per staff the clef, the key and the time
// signature results and the boxes where its key and all its signs end. A
// key of 0 means no key change in that slice; a negative key is a cancelled
// key (minus the number of its naturals) and counts as no key.

#include "Recognition/ShortRect.h"

#include <vector>

namespace ov {

struct TBarlineTable;

class CSignTable {
public:
    // Page-wide staff numbers a slice holds.
    static constexpr int kStaves = 100;
    // Slices beside the one per barline.
    static constexpr int kExtraSlices = 3;

    struct SSigns {
        int clef = 0;
        int key = 0;
        int time = 0;
        // Where the key (or the clef, or the barline) ends, from where a
        // time signature is read, and where all the slice's signs end.
        TRect16 keyEnd{};
        TRect16 end{};
    };

    // Three slices more than `barlines` (a negative count counts as 0),
    // every value cleared.
    void Allocate(int barlines);
    int SliceCount() const { return m_slices; }
    bool Holds(int slice, int staff) const;
    // Throws CLocExc_BadNum for a slice or staff outside the table.
    SSigns& At(int slice, int staff);
    const SSigns& At(int slice, int staff) const;
    // Slice m of the staff starts as slice m - 1, with the key in force
    // before it: the nearest earlier slice's key that is not 0, none when
    // that one is negative. Nothing happens for slice 0.
    void BeginSlice(int slice, int staff);
    // The key in force when slice m begins (0 for none).
    int KeyInForce(int slice, int staff) const;

private:
    int m_slices = 0;
    std::vector<SSigns> m_signs;
};

// B: the largest count word of the barline lists of the given staves (the
// first staves of the systems); staves outside the table are skipped.
int LargestBarlineCount(const TBarlineTable& lists, const std::vector<int>& staves);

} // namespace ov
