// CMidiPianoRoll: the measure rectangles of the grid and of the
// program-change lane, with the note bars and program-change markers of the
// shown track.

#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiShownPieces.h"
#include "MIDI/Views/PianoRoll/MidiPChRect.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kMaxVelocity = 127;

} // namespace

// Builds the rectangles from nothing, walking the part's systems with a running time x. Each
// measure gives one grid and one lane rectangle, so the same index in both lists means the same
// measure. Items are placed by GetStartTick, so x has to agree with the systems' start ticks.
void CMidiPianoRoll::RebuildRects()
{
    DeleteRects();
    DeleteLane();
    if (m_pPart == nullptr || m_pTrack == nullptr)
        return;
    m_rows.resize(1);
    LONG x = 0;
    for (CMidiSystem* system = m_pPart->GetFirstSystem(); system != nullptr; system = system->GetNext()) {
        CMidiMeasure* measure = system->GetTrackMeasure(*m_pTrack);
        // A system may stand for several measures and gets a rectangle for each; a count of 0
        // still gives one.
        for (int repeat = 0; repeat < std::max(1, system->GetMeasureCount()); ++repeat) {
            const LONG end = x + system->GetMeasureLength();
            auto grid = std::make_unique<CMidiMeasureRect>(measure, this);
            grid->SetRect(x, 0, end, kPitchCount * kPitchUnits);
            grid->m_nOutline = 1;
            auto lane = std::make_unique<CMidiMeasureRect>(measure, this);
            lane->SetRect(x, 0, end, kPitchUnits);
            lane->m_nOutline = 1;
            // Without a measure for this track the empty rectangles stay, so that later measures
            // keep their place in time.
            if (measure != nullptr)
                FillPianoRollMeasure(*grid, *lane, *measure);
            m_rows.front().push_back(std::move(grid));
            m_lane.push_back(std::move(lane));
            x = end;
        }
    }
}

// Fills one pair of rectangles from the measure's events. With several rectangles for one system
// it runs once for each, and the x test picks the events that fall inside.
void CMidiPianoRoll::FillPianoRollMeasure(CMidiMeasureRect& grid, CMidiMeasureRect& lane, CMidiMeasure& measure)
{
    grid.RemoveAll();
    lane.RemoveAll();
    const CMidiSystem* system = measure.GetSystem();
    if (system == nullptr)
        return;
    const LONG length = system->GetMeasureLength();
    const bool notated = GetTimeMode() == kTimeModeNotated;
    // Notated time takes the second time, duration and velocity of a note, the other modes the
    // first.
    const int which = notated ? 1 : 0;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        // Items lie relative to their measure rectangle.
        const LONG time = notated ? event->GetSecondTime() : event->GetTime();
        // Take a system at 3840 with measures of 1920 and an event at 2000. In the first rectangle
        // x is 2000, past its end; in the second, whose left is 5760, x is 80.
        const LONG x = system->GetStartTick() + time - grid.left;
        if (event->GetStatus() == CMidiTrackEvent::kNoteOn) {
            auto* note = dynamic_cast<CMidiNote*>(event);
            if (note == nullptr || !CanEdit(*note))
                continue;
            const LONG duration = notated ? note->GetSecondDuration() : note->GetDuration();
            if (x < 0)
                continue;
            // A note past the measure or without length ends what is shown.
            if (x >= length || duration < 1)
                break;
            const int velocity = note->GetVelocity(which);
            // The bar's height shows the velocity: 127 fills a whole row of kPitchUnits, and soft
            // notes keep at least kMinHalfThickness on each side of the middle.
            const int half =
                std::max(static_cast<int>(velocity * static_cast<double>(kPitchUnits) / kMaxVelocity),
                         2 * kMinHalfThickness) / 2;
            auto item = std::make_unique<CMidiRect>(note);
            // A higher pitch gives a smaller y and so lies further up.
            const LONG middle = kPitchCentre - kPitchUnits * note->GetPitch();
            item->SetRect(x, middle - half, x + duration, middle + half);
            if (const CMidiInstrument* instrument = note->GetInstrument())
                item->m_fillColour = instrument->GetColor();
            // The grid owns the item from here on; the returned pointer is needed because item is
            // now empty.
            CMidiRect* added = grid.AddRect(std::move(item));
            LinkShownPieces(*added, *note, this, notated);
        } else if (event->GetStatus() == CMidiTrackEvent::kProgramChange) {
            if (x < 0)
                continue;
            // Leaving the loop counts on the events standing in time order.
            if (x >= length)
                break;
            auto marker = std::make_unique<CMidiPChRect>(event);
            // The marker has no width: it stands for a moment, not a span.
            marker->SetRect(x, 0, x, kPitchUnits);
            if (const CMidiInstrument* instrument = event->GetInstrument())
                marker->m_fillColour = instrument->GetColor();
            lane.AddRect(std::move(marker));
        }
    }
}

} // namespace ov
