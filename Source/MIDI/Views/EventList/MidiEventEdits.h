#pragma once

// The values of an event's in-place editors (or the event dialog's)
// written into the event. GUI thread.

#include <array>
#include <memory>

namespace ov {

class CMidiParam;
class CMidiTrackEvent;
class CWnd;

// One parameter and one editor per event-list column; none where the
// event has none.
constexpr int kMidiEditColumns = 10;
using MidiParamSet = std::array<std::unique_ptr<CMidiParam>, kMidiEditColumns>;
using MidiEditorSet = std::array<std::unique_ptr<CWnd>, kMidiEditColumns>;

// Each parameter reads its editor (when it has one) and applies itself to
// the event (for a note-off: to its note). For a note of a score's model
// the time and duration change outside the history and one step "Move
// note pitch/time" writes the measures the note covers back into the
// notation; its channel or voice, pitch and velocity are recorded steps of
// their own. Every other event's columns are recorded through the model's
// recorder and the score is laid out again. The channel allocation
// follows. Whether the event changed; false without a model, recorder or
// document.
bool ApplyMidiEventEdits(CMidiTrackEvent& event, const MidiParamSet& params, const MidiEditorSet& editors);

} // namespace ov
