/*
 * Limits a numeric parameter to 0 through 127 and refreshes it from the note's pitch instead of
 * the column's text.
 */
#include "MIDI/MidiPitchParam.h"

#include "MIDI/MidiNote.h"

namespace ov {

namespace {

constexpr int kHighestPitch = 127;

} // namespace

CMidiPitchParam::CMidiPitchParam(int value, CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(value, 0, kHighestPitch, event, column, title)
{
}

void CMidiPitchParam::Refresh()
{
    // The cast gives null for a missing event or one that is not a note; resetting to the saved
    // value then discards an edited value.
    const auto* note = dynamic_cast<const CMidiNote*>(GetEvent());
    Reset(note != nullptr ? note->GetPitch() : GetSavedValue());
}

} // namespace ov
