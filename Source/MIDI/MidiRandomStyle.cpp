/*
 * Receives the notice that a measure changed and only reports it, leaving the measure and both
 * spreads as they are.
 */
#include "MIDI/MidiRandomStyle.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CMidiRandomStyle::MeasureChanged(CMidiMeasure&)
{
    NotImplementedWarnOnce("CMidiRandomStyle::MeasureChanged: the random variation of a measure", __FILE__,
                           __LINE__);
}

} // namespace ov
