// CMidiTrack: placing events at absolute ticks, splitting notes into tied
// pieces per measure, and keeping absolute ticks through a division change.

#include "MIDI/Model/MidiTrack.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace ov {

namespace {

// Whether the measure's system holds the tick (up to its end inclusive with
// endInclusive); its start then.
bool MeasureHolds(const CMidiMeasure* measure, LONG tick, bool endInclusive, LONG& start)
{
    // Without a measure or system, start is left untouched, so callers set it beforehand and use
    // it only when the result is true.
    const CMidiSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    if (system == nullptr)
        return false;
    start = system->GetStartTick();
    // Computed in long long because the sum can pass the largest LONG. With start 1920 and length
    // 480, tick 2399 is held either way, but 2400 only with endInclusive.
    const long long end = static_cast<long long>(start) + system->GetLength() + (endInclusive ? 1 : 0);
    return start <= tick && tick < end;
}

} // namespace

bool CMidiTrack::MoveEventTo(CMidiTrackEvent& event, LONG tick, bool endInclusive)
{
    // Notes go their own way because they may have to be split across measures. The -1 keeps the
    // length of the whole tied chain, and endInclusive does not apply to them.
    if (auto* note = dynamic_cast<CMidiNote*>(&event))
        return MoveNoteTo(*note, tick, -1);
    if (event.GetTrack() == this && event.GetAbsoluteTime() == tick)
        return true;
    CMidiMeasure* measure = event.GetMeasure();
    LONG start = 0;
    if (MeasureHolds(measure, tick, endInclusive, start)) {
        const LONG time = tick - start;
        if (event.GetTime() == time)
            return false;
        event.SetTimes(time, time);
        // The new times are set first, because the measure places the event by them.
        measure->PlaceEvent(event, nullptr);
        return true;
    }
    // The target is found first, so that an event with nowhere to go stays
    // where it is.
    CMidiSystem* target = m_pPart != nullptr ? m_pPart->GetOrCreateSystemAt(tick, endInclusive) : nullptr;
    CMidiMeasure* targetMeasure = target != nullptr ? target->GetTrackMeasure(*this) : nullptr;
    if (targetMeasure == nullptr)
        return false;
    // The event is put into another measure right below, so it is taken out without being deleted.
    if (measure != nullptr)
        measure->RemoveEvent(event, false);
    // Tick 4000 in a system starting at 3840 becomes time 160.
    const LONG time = tick - target->GetStartTick();
    event.SetTimes(time, time);
    targetMeasure->AddEvent(event);
    return true;
}

void CMidiTrack::PlaceEventAt(CMidiTrackEvent* event, LONG tick)
{
    if (event == nullptr || (event->GetTrack() == this && event->GetAbsoluteTime() == tick))
        return;
    // Not inclusive: a tick on the boundary between two systems belongs to the one that starts
    // there.
    MoveEventTo(*event, tick, false);
}

// Moves the first piece and lets SetNoteDuration lay out the rest of the chain. A negative
// duration means keeping the present total length.
bool CMidiTrack::MoveNoteTo(CMidiNote& note, LONG tick, LONG duration)
{
    // The whole chain moves: a duration of one piece would cut its ties.
    if (duration < 0)
        duration = note.GetTiedDuration(0);
    if (note.GetTrack() == this && note.GetAbsoluteTime() == tick && note.GetTiedDuration(0) == duration)
        return true;
    CMidiMeasure* measure = note.GetMeasure();
    LONG start = 0;
    if (note.GetTrack() == this && MeasureHolds(measure, tick, false, start)) {
        const LONG time = tick - start;
        if (note.GetTime() != time) {
            note.SetTimes(time, time);
            measure->PlaceEvent(note, nullptr);
        }
        // Even within the same measure a later start leaves less room before the measure's end, so
        // the pieces must be split again.
        return SetNoteDuration(note, duration);
    }
    CMidiSystem* target = m_pPart != nullptr ? m_pPart->GetOrCreateSystemAt(tick, false) : nullptr;
    CMidiMeasure* targetMeasure = target != nullptr ? target->GetTrackMeasure(*this) : nullptr;
    if (targetMeasure == nullptr)
        return false;
    // Happens only once the target is known, so a note with nowhere to go keeps its place.
    if (measure != nullptr)
        measure->RemoveEvent(note, false);
    const LONG time = tick - target->GetStartTick();
    note.SetTimes(time, time);
    targetMeasure->AddEvent(note);
    // The following pieces still lie in their old measures here; this call brings them after the
    // note.
    return SetNoteDuration(note, duration);
}

// Spreads the duration over tied pieces, one per measure. With systems of length 1920, a note at
// time 1440 lasting 3000 becomes pieces of 480, 1920 and 600. The note must already be in a
// measure of this track, otherwise nothing changes and the result is false.
bool CMidiTrack::SetNoteDuration(CMidiNote& note, LONG duration)
{
    CMidiMeasure* measure = note.GetMeasure();
    if (m_pPart == nullptr || measure == nullptr || measure->GetTrack() != this || measure->GetSystem() == nullptr)
        return false;
    duration = std::max<LONG>(duration, 0);
    const long long end = static_cast<long long>(note.GetAbsoluteTime()) + duration;
    // Called for its effect, not its result: it provides the systems up to the note's end before
    // the loop looks for next measures. The end is inclusive, so a note ending on a boundary needs
    // no further system.
    m_pPart->GetOrCreateSystemAt(static_cast<LONG>(std::min<long long>(end, 0x7FFFFFFF)), true);

    CMidiNote* piece = &note;
    long long left = duration;
    long long room = static_cast<long long>(measure->GetSystem()->GetLength()) - note.GetTime();
    // Strictly less: a note that exactly fills its measure gets no tied piece of length 0 in the
    // next one.
    while (room < left) {
        // A system without length takes no piece.
        CMidiMeasure* next = measure->GetNext();
        while (next != nullptr && (next->GetSystem() == nullptr || next->GetSystem()->GetLength() <= 0))
            next = next->GetNext();
        // With no measure left to continue in, the current piece takes the whole rest, even past
        // its measure's end.
        if (next == nullptr)
            break;
        // Room is negative when the note starts beyond its system's length; such a piece gets
        // duration 0.
        const LONG part = static_cast<LONG>(std::max<long long>(room, 0));
        piece->SetDurations(part, part);
        // Existing pieces are used again, and new ones are made only where the chain is too short.
        CMidiNote* following = piece->GetNextTie();
        if (following == nullptr) {
            following = new CMidiNote(m_pPart->GetModel().NewId(), *piece);
            following->SetInstrument(piece->GetInstrument());
            piece->SetNextTie(following);
        } else if (following->GetMeasure() != nullptr && following->GetMeasure() != next) {
            following->GetMeasure()->RemoveEvent(*following, false);
        }
        // Covers both a piece just made and one just taken out of a wrong measure.
        if (following->GetMeasure() != next) {
            following->SetTimes(0, 0);
            next->AddEvent(*following);
        } else if (following->GetTime() != 0) {
            // A continued piece must start at its measure's beginning, or a gap would open in the
            // tied note.
            following->SetTimes(0, 0);
            next->PlaceEvent(*following, nullptr);
        }
        left -= part;
        piece = following;
        measure = next;
        room = next->GetSystem()->GetLength();
    }
    piece->SetDurations(static_cast<LONG>(left), static_cast<LONG>(left));
    // A shortened note leaves pieces over. Each is unlinked before it is deleted, so the chain
    // does not point at a deleted piece; the measure deletes those it holds, and the others are
    // deleted here.
    while (CMidiNote* surplus = piece->GetNextTie()) {
        piece->SetNextTie(surplus->GetNextTie());
        if (CMidiMeasure* holder = surplus->GetMeasure())
            holder->RemoveEvent(*surplus, true);
        else
            delete surplus;
    }
    return true;
}

// Either marks the measures as changed, for tracks rebuilt from the score or drum patterns, or
// puts each event back at the tick it had. It expects the systems to have their new lengths
// already and gets the old ones from oldDivision.
void CMidiTrack::ApplyDivision(int oldDivision)
{
    const bool rebuiltFromScore = GetStaff() != nullptr || IsDrumTrack()
        || (m_bFixed && m_pPart != nullptr && m_pPart->GetScorePart() != nullptr);
    if (rebuiltFromScore) {
        for (CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext())
            measure->MarkChanged(false);
        return;
    }
    // Absolute ticks under the old division: note ends follow their notes,
    // tied pieces their chain's first piece.
    std::vector<std::tuple<CMidiTrackEvent*, LONG, LONG>> placed;
    // Adds up the old system lengths: with 1920 per system, an event at time 240 of the second
    // measure is noted at tick 2160.
    long long offset = 0;
    for (const CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext()) {
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            const auto* note = dynamic_cast<const CMidiNote*>(event);
            if (event->GetStatus() == CMidiTrackEvent::kNoteOff || (note != nullptr && note->GetPrevTie() != nullptr))
                continue;
            placed.emplace_back(event, static_cast<LONG>(offset + event->GetTime()),
                                note != nullptr ? note->GetTiedDuration(0) : -1);
        }
        if (measure->GetSystem() != nullptr)
            offset += measure->GetSystem()->GetLengthAtDivision(oldDivision);
    }
    // Moving starts only after all ticks are collected, since it changes the event lists read
    // above. If systems are now 960 long, tick 2160 lands in the third one at time 240. Only the
    // end of track may sit on a system's end tick.
    for (const auto& [event, tick, duration] : placed) {
        if (auto* note = dynamic_cast<CMidiNote*>(event)) {
            // The pieces split again under the new lengths, also where the
            // first piece keeps its tick.
            MoveNoteTo(*note, tick, duration);
            SetNoteDuration(*note, duration);
        } else
            MoveEventTo(*event, tick, event->IsEndOfTrack());
    }
}

} // namespace ov
