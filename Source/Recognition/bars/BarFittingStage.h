#pragma once

// CBarFittingStage: the bar fitting as a step of the recognition's road,
// run on the score the page scores were joined into, after each part's
// clean-up and timing and before its pickups and short bars are decided:
// every part's bar tables read (CBarTableReader), fitted (CBarFitter) and
// the changes written back (CBarMendWriter). Each staff's bar that no
// reading makes fit stays in the score as read, where its measure carries
// the rhythm-error mark, and is logged (category ov.recognition.bars) and
// answered with its page, system, staff and bar number, with the lengths
// every column's staves agree on. The thread that finishes the recognised
// score.

#include "Recognition/bars/BarTable.h"

#include <vector>

namespace ov {

class CScore;

struct SScoreBarFitting {
    std::vector<SUnfitBar> unfit;
    // Per part (in the score's order), per measure column the length the
    // column's staves agree on: the score keeps a column short (a pickup,
    // a bar split at a phrase end) only where they agree it is.
    std::vector<std::vector<int>> lengths;
};

class CBarFittingStage {
public:
    SScoreBarFitting Run(CScore& score) const;
};

} // namespace ov
