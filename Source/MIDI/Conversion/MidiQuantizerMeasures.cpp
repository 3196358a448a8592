// CMidiQuantizer: one measure's events onto the grids, with the note's
// length rounded ("NoteDuration") or its end placed ("NoteOff").

#include "MIDI/Conversion/MidiQuantizer.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"

#include <algorithm>
#include <set>

namespace ov {

// The candidates are copied into their own vector before the pass changes anything, so moving or
// deleting an event cannot upset the walk over the measure's list.
std::vector<CMidiTrackEvent*> CMidiQuantizer::CollectCandidates(CMidiMeasure& measure, LONG startGrid,
                                                                LONG lengthGrid) const
{
    std::set<const CMidiNote*> inTuplets;
    if (m_bTupletGroups) {
        // The finer of the two grids decides the tuplet cells: with grids 240 and 120 the runs are
        // sought at 120 x 2 / 3 = 80 ticks.
        for (const STupletGroup& group : FindTupletGroups(measure, 2, 3, std::min(startGrid, lengthGrid))) {
            for (const CMidiNote* note : group.GetNotes())
                inTuplets.insert(note);
        }
    }
    std::vector<CMidiTrackEvent*> candidates;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        if (event->GetStatus() == CMidiTrackEvent::kNoteOff)
            continue;
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        // A continuing piece is left out because its first piece carries the length of the whole
        // tie.
        if (note != nullptr && (note->GetPrevTie() != nullptr || inTuplets.count(note) != 0))
            continue;
        if ((m_bSelectedOnly && !event->IsSelected()) || (m_bMarkedOnly && !event->IsMarked()))
            continue;
        candidates.push_back(event);
    }
    return candidates;
}

bool CMidiQuantizer::QuantizeMeasureEvents(CMidiMeasure& measure, LONG startGrid, LONG lengthGrid, ELength kind)
{
    if (!CheckGrids(startGrid, lengthGrid))
        return false;
    const CMidiSystem* system = measure.GetSystem();
    const LONG systemStart = system != nullptr ? system->GetStartTick() : 0;
    for (CMidiTrackEvent* event : CollectCandidates(measure, startGrid, lengthGrid)) {
        const LONG time = event->GetTime();
        const LONG start = RoundNearest(time, startGrid);
        auto* note = dynamic_cast<CMidiNote*>(event);
        if (note == nullptr) {
            if (start != time)
                MoveEvent(measure, *event, start);
            continue;
        }
        const LONG total = note->GetTiedDuration(0);
        // A note at 50 lasting 140, on grids of 120, starts at 0. By duration in nearest mode it
        // gets 120; by its end, 190 goes to 240 and the length is 240 - 0. The sum is formed in 64
        // bits and capped so that the cast cannot overflow.
        const LONG length = kind == ELength::kDuration
            ? RoundByMode(total, lengthGrid)
            : RoundNearest(static_cast<LONG>(std::min<long long>(static_cast<long long>(time) + total, 0x7FFFFFFF)),
                           lengthGrid)
                - start;
        // A short note can collapse: from 70 to 100 on grids of 120 both ends land on 120, leaving
        // length 0.
        if (length < 1)
            DeleteNote(*note);
        else
            MoveNote(*note, systemStart, start, length);
    }
    measure.SortByTime();
    return true;
}

} // namespace ov
