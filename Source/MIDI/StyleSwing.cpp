/*
 * Answers a changed measure with a warning only and leaves its notes alone.
 */
#include "MIDI/StyleSwing.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CStyleSwing::MeasureChanged(CMidiMeasure&)
{
    NotImplementedWarnOnce("CStyleSwing::MeasureChanged: the swing timing of a measure", __FILE__, __LINE__);
}

} // namespace ov
