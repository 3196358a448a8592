#pragma once

// Which rows of a part the staves of a system belong to when the system
// shows fewer staves than the part has (an engraver leaves out a part that
// rests through the whole system). A staff keeps the row whose staff looks
// like it where a system showed every row: the same clef, the same number
// of lines, the same brace joins; the staves keep their order. Where the
// page tells nothing apart, the rows are the ones the user's part linking
// gives (counted from the bottom or from the top). Pure: no page, no score.

#include <cstdint>
#include <vector>

namespace ov {

class CStaffRowMatcher {
public:
    // What the page shows of one staff at its system's start.
    struct SLook {
        // The clef kind read at the start, 0 where none was read.
        int clef = 0;
        int lines = 5;
        // The brace joins to the next and the previous staff (the staff
        // table's link bits).
        std::int32_t braceLinks = 0;
    };

    // The row of each staff (top to bottom; rows increasing) among the
    // rows, given the look of every row and of every staff. With as many
    // staves as rows (or more), every staff keeps its own place; with none,
    // the result is empty. fromBottom: without evidence the staves take the
    // bottom rows, else the top ones.
    static std::vector<int> Match(const std::vector<SLook>& rows, const std::vector<SLook>& staves,
                                  bool fromBottom);
};

} // namespace ov
