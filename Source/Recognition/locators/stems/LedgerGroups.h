#pragma once

// The ledger lines of one side of a staff between two columns: short dark
// strips at the first ledger position beyond the outer staff line, each
// followed outwards to the next ledger positions up to the neighbouring
// staff, and grouped where they stand above one another. A ledger box is
// (x, y, width, 1) with y the line's mean row.

#include "Recognition/Box.h"

#include <vector>

namespace ov {

class CLocPage;
class CLocStaveParams;

using TLedgerGroup = std::vector<CBox>;
using TLedgerGroups = std::vector<TLedgerGroup>;

// A ledger line being followed: its box, mean row and the row of the line
// it was found from (the outer staff line or the previous ledger line).
struct TLedgerSegment {
    CBox rect;
    int centre = 0;
    int reference = 0;
};

// The union of the box's dark two-row strips (over 700 per mille black)
// and the mean of their top rows; an empty box and 0 when there is none.
CBox FindDarkStrips(const CLocPage& page, const CBox& box, const CLocStaveParams& params, int& meanRow);
// The ledger groups above (or below) the staff between columns x0 and x1,
// appended to `groups`.
void FindLedgerGroups(const CLocPage& page, int x0, int x1, bool above, const CLocStaveParams& params,
                      TLedgerGroups& groups);

// The three steps, open for the suite.
std::vector<TLedgerSegment> CollectFirstLedgers(const CLocPage& page, int x0, int x1, bool above,
                                                const CLocStaveParams& params);
void ExtendLedgers(const CLocPage& page, std::vector<TLedgerSegment>& segments, const CLocStaveParams& params);
void GroupLedgers(const std::vector<TLedgerSegment>& segments, TLedgerGroups& groups);

} // namespace ov
