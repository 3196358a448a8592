#pragma once

// The shape tests of a stroke between staves, asked by staff finding (the
// joins at the staves' right ends) and by the barline analysis (the strokes
// in the gaps of joined staves).

#include "Recognition/ShortRect.h"
#include "Recognition/page/PageContext.h"
#include "Recognition/staves/StaveTable.h"

namespace ov {

// Whether the stroke in the window (the gap above the lower staff, or a
// staff's cross-section) has the shape of a joining stroke: positive yes, 0
// no, negative for the kinds of doubt. `meanSpacing` is the threshold of the
// stroke's own ink.
int CheckGapStrokeShape(const CPageContext& context, const TStaveRecord& lower, const CShortRect& window,
                        int meanSpacing);
// The least, over columns [left, right), of the longest paper run each holds
// between two of its ink runs inside rows [top, bottom).
int PaperBetweenInkInColumns(const CPageContext& context, int left, int right, int top, int bottom);

} // namespace ov
