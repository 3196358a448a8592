#pragma once

// What the MIDI clipboard asks of the events it copies, clears and pastes:
// whether an event is a note's end, a note piece that continues an earlier
// piece of its tie chain, and the notation span of a whole note. GUI
// thread.

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"

namespace ov::midi_clipboard {

inline bool IsNoteEnd(const CMidiTrackEvent& event)
{
    return event.GetStatus() == CMidiTrackEvent::kNoteOff || dynamic_cast<const CMidiDurationEndEvent*>(&event);
}

inline bool ContinuesEarlierPiece(const CMidiTrackEvent& event)
{
    const auto* note = dynamic_cast<const CMidiNote*>(&event);
    return note != nullptr && note->GetPrevTie() != nullptr;
}

inline bool IsProgramChange(const CMidiTrackEvent& event)
{
    return event.GetStatus() == CMidiTrackEvent::kProgramChange;
}

inline bool IsMeta(const CMidiTrackEvent& event, int type)
{
    return event.GetStatus() == CMidiTrackEvent::kMeta && event.GetSubType() == type;
}

// Start and end in absolute notation ticks: a note from its first piece
// over its whole tie chain, any other event a point.
inline void NotationSpan(const CMidiTrackEvent& event, LONG& start, LONG& end)
{
    if (const auto* note = dynamic_cast<const CMidiNote*>(&event)) {
        const CMidiNote* first = note->GetFirstTiePiece();
        start = first->GetSecondAbsoluteTime();
        end = start + first->GetTiedDuration(1);
        return;
    }
    start = event.GetSecondAbsoluteTime();
    end = start;
}

} // namespace ov::midi_clipboard
