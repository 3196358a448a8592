// CMidiMeasure: a measure of the automatic drum track filled from a drum
// pattern, one pattern bar per measure of its system.

#include "MIDI/Model/MidiMeasure.h"

#include "Score/Parts/DrumPattern.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Keys and velocities of hits are data bytes.
constexpr int kMaxHitValue = 127;

} // namespace

// Rebuilds the measure from scratch: pan and volume are set aside, everything else is destroyed,
// then the hits are added bar by bar. Without a part or system the measure stays as it was.
void CMidiMeasure::FillFromDrumPattern(IDrumPattern* pattern)
{
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    if (part == nullptr || m_pSystem == nullptr)
        return;
    CMidi& model = part->GetModel();
    CMidiInstrumentList* instruments = model.GetInstrumentList();
    CMidiInstrument* percussion = instruments != nullptr ? instruments->GetPercussionInstrument() : nullptr;

    // The track's first measure keeps the channel's pan and volume in front
    // of the pattern; a silent measure keeps nothing.
    std::vector<CMidiTrackEvent*> mix;
    if (pattern != nullptr && m_pPrevious == nullptr) {
        // The search starts at the first event, so one event per controller is kept; further ones
        // go with the rest below.
        for (const int controller : { CMidiControlEvent::kPanController, CMidiControlEvent::kVolumeController }) {
            CMidiTrackEvent* kept = FindNext(nullptr, CMidiTrackEvent::kControlChange, controller);
            if (kept != nullptr) {
                // Taken out without being deleted, so that the clearing below cannot destroy it;
                // AddEvent counts its instrument use again.
                RemoveEvent(*kept, false);
            } else if (percussion != nullptr) {
                auto* made = new CMidiControlEvent(model.NewId());
                made->StoreController(controller);
                made->StoreCoarse(controller == CMidiControlEvent::kPanController ? percussion->GetPan()
                                                                                  : percussion->GetVolume());
                made->SetInstrument(percussion);
                kept = made;
            }
            if (kept != nullptr)
                mix.push_back(kept);
        }
    }
    RemoveAllEvents(true);
    if (pattern == nullptr)
        return;
    // Added before the hits: AddEvent's sort is stable, so at an equal tick pan and volume stay in
    // front of the notes.
    for (CMidiTrackEvent* event : mix)
        AddEvent(*event);

    const LONG measureLength = m_pSystem->GetMeasureLength();
    const int numerator = m_pSystem->GetNumerator();
    const int firstBar = std::max(part->GetFirstMeasureNumber(*m_pSystem), 0);
    for (int index = 0; index < m_pSystem->GetMeasureCount(); ++index) {
        // Hit times count from their own bar, event times from the system's start: with bars of
        // 1920 ticks, a hit at 480 in the third bar (index 2) lands at 3840 + 480 = 4320.
        const LONG offset = measureLength * index;
        pattern->SelectBar(firstBar + index);
        SDrumHit hit;
        while (pattern->NextHit(measureLength, numerator, hit)) {
            if (hit.start >= measureLength)
                break;
            // A hit is cut at its bar's end: in 1920 ticks, one starting at 1800 with length 240
            // keeps 120.
            const LONG length = std::min(hit.length, measureLength - hit.start);
            // A negative start would fall before the bar, and a note needs at least one tick.
            if (hit.start < 0 || length < 1)
                continue;
            auto* note = new CMidiNote(model.NewId(), std::clamp(hit.key, 0, kMaxHitValue),
                                       std::clamp(hit.velocity, 0, kMaxHitValue), offset + hit.start, length);
            note->SetInstrument(percussion);
            AddEvent(*note);
        }
    }
}

} // namespace ov
