/*
 * Refreshes a numeric parameter for programs, limited to 0 up to the highest program, from the
 * event it is bound to.
 */
#include "MIDI/MidiInstrumentParam.h"

#include "MIDI/MidiInstrument.h"
#include "MIDI/MidiProgramChange.h"

namespace ov {

CMidiInstrumentParam::CMidiInstrumentParam(int value, CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(value, 0, CMidiProgramChange::kHighestProgram, event, column, title)
{
}

void CMidiInstrumentParam::Refresh()
{
    const CMidiTrackEvent* event = GetEvent();
    if (const auto* change = dynamic_cast<const CMidiProgramChange*>(event)) {
        Reset(change->GetProgram());
        return;
    }
    const CMidiInstrument* instrument = event != nullptr && event->IsChannelEvent() ? event->GetInstrument() : nullptr;
    // With no event, a non-channel event or no instrument, the saved value is put back.
    Reset(instrument != nullptr ? instrument->GetProgram() : GetSavedValue());
}

} // namespace ov
