/*
 * Changes the tempo while a chunk with a fermata sounds, by means of one tempo event at its onset
 * and one at its end in the system's first track. SetChunk and ForgetChunk keep the chunk link,
 * the members and the registered measures in step. Apply then works out both ticks and tempos
 * afresh and hands them to PlaceTempo, which moves, creates or gives up the group's own events.
 * All deletion of those events goes through DeleteTempo, which clears the pointer before the event
 * goes.
 */
#include "MIDI/NoteGroups/MidiFermata.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "MIDI/NoteGroups/MidiTempoGroupSupport.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"

#include <algorithm>

namespace ov {

namespace {

constexpr double kFermataPercent = 100.0;
// Divided by beats per minute this gives microseconds per quarter: 60000000 / 120 = 500000.
constexpr int kFermataMicrosecondsPerMinute = 60000000;

// Microseconds per quarter in force at the tick for a fermata.
int FermataTempoAt(const CMidiTrack& track, LONG tick)
{
    const CMidiTempo* tempo = FermataTempoInForce(track, tick);
    return tempo != nullptr ? tempo->GetTempo() : InitialTempo(track);
}

} // namespace

CMidiFermata::~CMidiFermata()
{
    DeleteTempos();
    if (m_pChunk != nullptr)
        m_pChunk->ForgetFermataGroup(*this);
    m_pChunk = nullptr;
}

CMidiMeasure* CMidiFermata::GetChunkMeasure() const
{
    CMidiMeasure* measure = m_pChunk != nullptr ? MidiMeasureOf(m_pChunk->GetMeasure()) : nullptr;
    // A measure without a system counts as none, because GetOnset reads the system's start tick
    // without a further test.
    return measure != nullptr && measure->GetSystem() != nullptr ? measure : nullptr;
}

void CMidiFermata::SetChunk(CDurationChunk* chunk)
{
    if (chunk != m_pChunk) {
        DeleteTempos();
        if (m_pChunk != nullptr)
            m_pChunk->ForgetFermataGroup(*this);
        RemoveAllMeasures();
        // GetMeasures reads m_pChunk, so the old registrations go before this assignment and the
        // new ones are made after it.
        m_pChunk = chunk;
        for (CMidiMeasure* measure : GetMeasures())
            AddMeasure(*measure);
    }
    ReaddChunkNotes();
}

void CMidiFermata::ForgetChunk(const CChunk& chunk)
{
    if (static_cast<const CChunk*>(m_pChunk) != &chunk)
        return;
    // Cleared first, so that nothing below reaches the chunk. GetMeasures gives an empty list from
    // here on, which is why the loop below uses the registered measures instead.
    m_pChunk = nullptr;
    DeleteTempos();
    RemoveAllEvents();
    // A fermata that handed over to this one's tempo restores its own at
    // the next rebuild.
    for (CMidiMeasure* measure : GetRegisteredMeasures())
        measure->MarkChanged(false);
    // Comes after the loop, which still needs the registrations to find the measures to mark.
    RemoveAllMeasures();
}

std::vector<CMidiMeasure*> CMidiFermata::GetMeasures() const
{
    CMidiMeasure* measure = GetChunkMeasure();
    if (measure == nullptr)
        return {};
    std::vector<CMidiMeasure*> measures{ measure };
    CMidiMeasure* first = FirstTrackMeasureOf(*measure);
    // A chunk that already lies in the first track gives one measure, not the same one twice.
    if (first != nullptr && first != measure)
        measures.push_back(first);
    return measures;
}

void CMidiFermata::AttachToMeasures()
{
    CMidiNoteGroup::AttachToMeasures();
    ReaddChunkNotes();
}

void CMidiFermata::ReaddChunkNotes()
{
    // The members are rebuilt from nothing, so notes of heads that no longer belong to the chunk
    // drop out.
    RemoveAllEvents();
    for (CNoteBaseChunk* head : ChunkHeads(m_pChunk)) {
        CMidiNote* note = MidiNoteOf(head);
        if (note != nullptr && note->GetMeasure() != nullptr)
            AddEvent(*note);
    }
    // The chunk keeps the group in its measures, with or without notes
    // (a rest has none).
    for (CMidiMeasure* measure : GetMeasures())
        AddMeasure(*measure);
}

bool CMidiFermata::GetOnset(LONG& onset, LONG& length) const
{
    const CMidiMeasure* measure = GetChunkMeasure();
    if (measure == nullptr)
        return false;
    LONG start = 0;
    length = GetMidiSpan(*m_pChunk, *measure, start);
    // GetMidiSpan sets start relative to the system, so the system's start tick makes it absolute:
    // 120 in a system starting at 3840 gives 3960.
    onset = measure->GetSystem()->GetStartTick() + start;
    return true;
}

LONG CMidiFermata::GetStartTime() const
{
    LONG onset = 0;
    LONG length = 0;
    return GetOnset(onset, length) ? onset : 0;
}

LONG CMidiFermata::GetEndTime() const
{
    LONG onset = 0;
    LONG length = 0;
    return GetOnset(onset, length) ? onset + length : 0;
}

int CMidiFermata::GetSlowBpm(const CMidiTrack& track) const
{
    // A percentage of 0 stands for no chunk or no fermata and leads to the result 0, which callers
    // read as nothing to play.
    const int percent = m_pChunk != nullptr && m_pChunk->GetFermata() != 0 ? m_pChunk->GetFermataLength() : 0;
    LONG onset = 0;
    LONG length = 0;
    if (percent <= 0 || !GetOnset(onset, length))
        return 0;
    const int bpm = CMidiTempo::ConvertTempo(FermataTempoAt(track, onset));
    // Rounds to the nearest whole beat: 35 percent of 90 is 31.5 and gives 32. The lower limit of
    // 1 keeps a very slow fermata apart from the 0 that means none.
    return std::max(static_cast<int>(percent * bpm / kFermataPercent + 0.5), 1);
}

void CMidiFermata::Apply(CMidiMeasure& /*measure*/)
{
    CMidiMeasure* measure = GetChunkMeasure();
    CMidiMeasure* conductor = measure != nullptr ? FirstTrackMeasureOf(*measure) : nullptr;
    CMidiTrack* track = conductor != nullptr ? conductor->GetTrack() : nullptr;
    LONG onset = 0;
    LONG length = 0;
    const int slow = track != nullptr ? GetSlowBpm(*track) : 0;
    // slow stays 0 without a track, so testing it first guards the track access that follows.
    // PlaceTempo in turn relies on the part tested here when it asks for a new id.
    if (slow <= 0 || track->GetPart() == nullptr || !GetOnset(onset, length) || length <= 0) {
        DeleteTempos();
        return;
    }
    const LONG end = onset + length;
    // Tempo event values are microseconds per quarter, while slow and held are beats per minute;
    // ConvertTempo is used between the two.
    int restored = FermataTempoAt(*track, end);
    // A fermata ending inside a longer, slower one hands over to that
    // one's tempo: of those that hold on past the end the latest ending.
    const CMidiMeasure* endMeasure = track->GetMeasureAtTick(end, true);
    const CMidiFermata* holding = nullptr;
    for (const CMidiNoteGroup* group : (endMeasure != nullptr ? endMeasure : conductor)->GetNoteGroups()) {
        const auto* other = dynamic_cast<const CMidiFermata*>(group);
        // Only a fermata that starts before this end and stops after it counts; one ending on the
        // same tick does not. If this one ends at 480 and others run from 0 to 960 and from 0 to
        // 1440, the latter is chosen.
        if (other == nullptr || other == this || other->GetStartTime() >= end || other->GetEndTime() <= end)
            continue;
        if (holding == nullptr || other->GetEndTime() > holding->GetEndTime())
            holding = other;
    }
    const int held = holding != nullptr ? holding->GetSlowBpm(*track) : 0;
    // The hand-over happens only towards a slower tempo. With 90 beats to restore and 40 held, the
    // end event gets 60000000 / 40 = 1500000.
    if (held > 0 && held < CMidiTempo::ConvertTempo(restored))
        restored = kFermataMicrosecondsPerMinute / held;
    PlaceTempo(m_pStartTempo, *track, onset, CMidiTempo::ConvertTempo(slow), false);
    PlaceTempo(m_pEndTempo, *track, end, restored, true);
}

void CMidiFermata::PlaceTempo(CMidiTempo*& own, CMidiTrack& track, LONG tick, int tempo, bool atEnd)
{
    const std::vector<CMidiTempo*> there = TrackTempoEventsAt(track, tick);
    // When the group's own event already stands at the tick it is kept, and other groups' events
    // there are not looked at.
    if (own == nullptr || std::find(there.begin(), there.end(), own) == there.end()) {
        for (CMidiTempo* other : there) {
            const CMidiNoteGroup* group = other->GetGeneratingGroup();
            if (group != nullptr && group != this) {
                // The own event goes and its pointer becomes null, so a later DeleteTempos does
                // not touch the other group's event.
                DeleteTempo(own);
                other->SetTempo(tempo);
                return;
            }
        }
    }
    if (own == nullptr) {
        own = new CMidiTempo(track.GetPart()->GetModel().NewId());
        // The mark lets another fermata that looks at this tick see that the event belongs to a
        // group.
        own->SetGeneratingGroup(this);
    }
    own->SetTempo(tempo);
    track.MoveEventTo(*own, tick, atEnd);
    // An event that found no measure at the tick is deleted at once, so that the group does not
    // keep a detached one.
    if (own->GetMeasure() == nullptr)
        DeleteTempo(own);
}

void CMidiFermata::MarkMeasuresChanged()
{
    if (CMidiMeasure* measure = GetChunkMeasure())
        measure->MarkChanged(false);
}

void CMidiFermata::OnMeasureChanged(CMidiMeasure* /*measure*/)
{
    MarkMeasuresChanged();
}

void CMidiFermata::OnEventDestroyed(CMidiTrackEvent& event)
{
    // While DeleteTempo runs, the pointer concerned is already null, so notices that arrive during
    // the removal are ignored.
    if (m_busy)
        return;
    if (&event == m_pStartTempo)
        m_pStartTempo = nullptr;
    if (&event == m_pEndTempo)
        m_pEndTempo = nullptr;
}

void CMidiFermata::DeleteTempos()
{
    DeleteTempo(m_pStartTempo);
    DeleteTempo(m_pEndTempo);
}

void CMidiFermata::DeleteTempo(CMidiTempo*& tempo)
{
    CMidiTempo* going = tempo;
    // The parameter refers to the member itself, so clearing it here means no code called during
    // the removal finds the old pointer there.
    tempo = nullptr;
    if (going == nullptr)
        return;
    m_busy = true;
    // An event in a measure is taken out through that measure; one that was never placed is
    // deleted directly.
    if (CMidiMeasure* holder = going->GetMeasure())
        holder->RemoveEvent(*going, true);
    else
        delete going;
    m_busy = false;
}

} // namespace ov
