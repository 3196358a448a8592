#pragma once

// CBarFittingStage: the bar fitting as a step of the recognition's road,
// run on the score the page scores were joined into, after each part's
// clean-up and timing and before its pickups and short bars are decided:
// every part's bar tables read (CBarTableReader), fitted (CBarFitter) and
// the changes written back (CBarMendWriter). Each staff's bar that no
// reading makes fit stays in the score as read, where its measure carries
// the rhythm-error mark, and is logged (category ov.recognition.bars) and
// answered with its page, system, staff and bar number. The thread that
// finishes the recognised score.

#include "Recognition/bars/BarTable.h"

#include <vector>

namespace ov {

class CScore;

class CBarFittingStage {
public:
    std::vector<SUnfitBar> Run(CScore& score) const;
};

} // namespace ov
