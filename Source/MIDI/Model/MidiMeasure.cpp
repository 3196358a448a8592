// CMidiMeasure: the event list, its order and lookups, changes and the
// range selection of its events.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiModelPlayback.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"
#include "MIDI/Events/MidiOrder.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

// Keeps a track's MIDI events for one system in a list of pointers, along with the note groups
// that act on them. AddEvent and RemoveEvent first ask the event, and change the list here when it
// answers false; note groups use the same handshake. Both also keep the track's instrument use
// counts in step with the list. Rebuild takes events back to their notated values, then lets
// styles and groups act again and restores the time order. The lookups walk the list as it stands,
// so their results depend on the last sort.
constexpr UINT kAddMidiMeasureName = 44176;
// Width of the DWORD channel mask in MarkRange. Channel numbers are taken modulo this, which keeps
// the shift below 32, where it is defined.
constexpr int kChannelBits = 32;

// Whether an effect left the event's performed values apart from its
// notated ones.
bool DepartsFromNotation(const CMidiTrackEvent& event)
{
    // One difference in time, duration or velocity is enough. A note with equal times and
    // durations but velocity 80 against a second velocity of 64 still gives true.
    if (event.GetTime() != event.GetSecondTime())
        return true;
    const auto* lasting = dynamic_cast<const CMidiDurationEvent*>(&event);
    if (lasting != nullptr && lasting->GetDuration() != lasting->GetSecondDuration())
        return true;
    const auto* note = dynamic_cast<const CMidiNote*>(&event);
    return note != nullptr && note->GetVelocity() != note->GetSecondVelocity();
}

bool Matches(const CMidiTrackEvent& event, int status, int subType)
{
    return event.GetStatus() == status && event.GetSubType() == subType;
}

} // namespace

CMidiMeasure::CMidiMeasure(LONG id) : CMidiRangeSelectionObject(id) {}

// Deletes the events still listed. RemoveEvent goes through the track and its part on the way, so
// a track that is set must still be alive here.
CMidiMeasure::~CMidiMeasure()
{
    RemoveAllEvents(true);
}

bool CMidiMeasure::AddNoteGroup(CMidiNoteGroup& group)
{
    // A group that had not registered the measure calls back here first.
    if (group.AddMeasure(*this))
        return true;
    // A group already listed is refused with false, so it can't act twice in ReapplyNoteGroups.
    if (std::find(m_noteGroups.begin(), m_noteGroups.end(), &group) != m_noteGroups.end())
        return false;
    m_noteGroups.push_back(&group);
    // The stable sort keeps groups of equal kind and start time in the order they were added.
    std::stable_sort(m_noteGroups.begin(), m_noteGroups.end(), [](const CMidiNoteGroup* a, const CMidiNoteGroup* b) {
        return CompareNoteGroups(a->GetKind(), a->GetStartTime(), b->GetKind(), b->GetStartTime());
    });
    return true;
}

bool CMidiMeasure::RemoveNoteGroup(CMidiNoteGroup& group)
{
    if (group.RemoveMeasure(*this))
        return true;
    // Erasing is harmless when the group isn't listed, and the result is true in that case as
    // well.
    m_noteGroups.erase(std::remove(m_noteGroups.begin(), m_noteGroups.end(), &group), m_noteGroups.end());
    return true;
}

void CMidiMeasure::DetachNoteGroups()
{
    // Takes the front group afresh on each pass because removal changes the list. The loop ends
    // only if RemoveNoteGroup really takes that group off.
    while (!m_noteGroups.empty())
        RemoveNoteGroup(*m_noteGroups.front());
}

bool CMidiMeasure::AddEvent(CMidiTrackEvent& event)
{
    if (event.AttachToMeasure(*this))
        return true;
    m_events.push_back(&event);
    // The list sort is stable, so an event appended here lands behind those that compare equal to
    // it.
    SortByTime();
    CountInstrumentUse(event, true);
    return true;
}

bool CMidiMeasure::RemoveEvent(CMidiTrackEvent& event, bool destroy)
{
    if (event.DetachFromMeasure(*this, destroy))
        return true;
    // Membership is noted before the entry is erased, since it decides below whether a use is
    // released and whether the event may be deleted.
    const bool held = std::find(m_events.begin(), m_events.end(), &event) != m_events.end();
    if (CMidi* model = m_pTrack != nullptr && m_pTrack->GetPart() != nullptr ? &m_pTrack->GetPart()->GetModel()
                                                                              : nullptr) {
        // Playback must drop the event while it still exists, hence before the delete below.
        if (IMidiModelPlayback* playback = GetMidiModelPlayback())
            playback->ForgetEvent(*model, event);
    }
    EraseEntries(event);
    // An event that wasn't in the list was not counted here, so it is neither released nor
    // deleted.
    if (held) {
        CountInstrumentUse(event, false);
        if (destroy)
            delete &event;
    }
    return true;
}

void CMidiMeasure::EraseEntries(const CMidiTrackEvent& event)
{
    m_events.remove(const_cast<CMidiTrackEvent*>(&event));
}

// Moves an event to its place without the attach handshake or instrument counting. With an owner,
// the search starts right behind it, so the event can't land before its owner even if it would
// sort earlier.
void CMidiMeasure::PlaceEvent(CMidiTrackEvent& event, CMidiTrackEvent* owner)
{
    EraseEntries(event);
    auto scan = m_events.begin();
    if (owner != nullptr) {
        scan = std::find(m_events.begin(), m_events.end(), owner);
        // An owner outside the list gives no starting point: the event goes to the end and its end
        // event is not placed.
        if (scan == m_events.end()) {
            m_events.push_back(&event);
            return;
        }
        ++scan;
    }
    // Stops at the first entry that doesn't sort before the event, so the event goes ahead of its
    // equals, unlike in AddEvent.
    while (scan != m_events.end() && CompareMeasureEvents(**scan, event))
        ++scan;
    m_events.insert(scan, &event);
    // The event now acts as owner, which keeps its end event behind it, as with a note-off at the
    // same time as its note.
    if (CMidiTrackEvent* end = event.GetEndEvent())
        PlaceEvent(*end, &event);
}

void CMidiMeasure::Sort(int which)
{
    // 1 selects the second time; any other value gives the normal time order that MarkRange relies
    // on.
    if (which == 1)
        SortBySecondTime();
    else
        SortByTime();
}

void CMidiMeasure::SortByTime()
{
    m_events.sort([](const CMidiTrackEvent* a, const CMidiTrackEvent* b) { return CompareMeasureEvents(*a, *b); });
}

void CMidiMeasure::SortBySecondTime()
{
    m_events.sort(
        [](const CMidiTrackEvent* a, const CMidiTrackEvent* b) { return CompareMeasureEventsNotated(*a, *b); });
}

void CMidiMeasure::RemoveAllEvents(bool destroy)
{
    // Groups leave first, so none is still listed here while the events go.
    DetachNoteGroups();
    while (!m_events.empty())
        RemoveEvent(*m_events.front(), destroy);
}

CMidiTrackEvent* CMidiMeasure::FindEventById(LONG id) const
{
    const auto found = std::find_if(m_events.begin(), m_events.end(),
                                    [id](const CMidiTrackEvent* event) { return event->GetId() == id; });
    return found != m_events.end() ? *found : nullptr;
}

CMidiTrackEvent* CMidiMeasure::FindNoteOn(LONG time, int pitch) const
{
    const auto found = std::find_if(m_events.begin(), m_events.end(), [time, pitch](const CMidiTrackEvent* event) {
        return event->GetStatus() == CMidiTrackEvent::kNoteOn && event->GetTime() == time
            && event->GetPitch() == pitch;
    });
    return found != m_events.end() ? *found : nullptr;
}

CMidiTrackEvent* CMidiMeasure::FindLastBefore(LONG tick, int which) const
{
    CMidiTrackEvent* found = nullptr;
    // Runs through the whole list without stopping early, so the last match in list order wins.
    // With times 0, 240 and 480, tick 480 gives the event at 240, because the bound is exclusive.
    for (CMidiTrackEvent* event : m_events) {
        if (event->GetTime(which) < tick)
            found = event;
    }
    return found;
}

CMidiTrackEvent* CMidiMeasure::FindLastBefore(LONG tick, int status, int subType) const
{
    CMidiTrackEvent* found = nullptr;
    for (CMidiTrackEvent* event : m_events) {
        if (event->GetTime() < tick && Matches(*event, status, subType))
            found = event;
    }
    return found;
}

CMidiTrackEvent* CMidiMeasure::FindFirstFrom(LONG tick, int which) const
{
    // The bound is inclusive: with times 0, 240 and 480, tick 480 gives the event at 480.
    const auto found = std::find_if(m_events.begin(), m_events.end(),
                                    [tick, which](const CMidiTrackEvent* event) { return event->GetTime(which) >= tick; });
    return found != m_events.end() ? *found : nullptr;
}

CMidiTrackEvent* CMidiMeasure::FindFirstFrom(LONG tick, int status, int subType) const
{
    const auto found = std::find_if(m_events.begin(), m_events.end(), [&](const CMidiTrackEvent* event) {
        return event->GetTime() >= tick && Matches(*event, status, subType);
    });
    return found != m_events.end() ? *found : nullptr;
}

CMidiTrackEvent* CMidiMeasure::FindNext(const CMidiTrackEvent* event) const
{
    // Null means "before the first event", so a walk can start with null. An event not in the list
    // ends the walk with null.
    if (event == nullptr)
        return m_events.empty() ? nullptr : m_events.front();
    auto held = std::find(m_events.begin(), m_events.end(), event);
    if (held == m_events.end() || ++held == m_events.end())
        return nullptr;
    return *held;
}

CMidiTrackEvent* CMidiMeasure::FindNext(const CMidiTrackEvent* event, int status, int subType) const
{
    // Starting from null tests the front event too. Each step searches the list again from its
    // beginning, so long walks cost more than a plain loop.
    CMidiTrackEvent* next = FindNext(event);
    while (next != nullptr && !Matches(*next, status, subType))
        next = FindNext(next);
    return next;
}

CMidiTrackEvent* CMidiMeasure::FindPrevious(const CMidiTrackEvent* event) const
{
    // Mirrors FindNext: null starts at the last event.
    if (event == nullptr)
        return m_events.empty() ? nullptr : m_events.back();
    const auto held = std::find(m_events.begin(), m_events.end(), event);
    if (held == m_events.end() || held == m_events.begin())
        return nullptr;
    return *std::prev(held);
}

CMidiTrackEvent* CMidiMeasure::FindPrevious(const CMidiTrackEvent* event, int status, int subType) const
{
    CMidiTrackEvent* previous = FindPrevious(event);
    while (previous != nullptr && !Matches(*previous, status, subType))
        previous = FindPrevious(previous);
    return previous;
}

CMeasure* CMidiMeasure::GetScoreMeasure() const
{
    return GetScorePartner<CMeasure>();
}

bool CMidiMeasure::IsScoreLinked(const CMidiMeasure& measure)
{
    return measure.m_pSystem != nullptr && measure.m_pSystem->GetScoreSystem() != nullptr
        && measure.GetScoreMeasure() != nullptr;
}

LONG CMidiMeasure::GetLength() const
{
    // Without a system the length is 0, and MarkRange then passes 0 as its limit.
    return m_pSystem != nullptr ? m_pSystem->GetLength() : 0;
}

LONG CMidiMeasure::GetBeatLength() const
{
    return m_pSystem != nullptr ? m_pSystem->GetBeatTicks() : 0;
}

LONG CMidiMeasure::UnitsToTicks(LONG units) const
{
    return m_pSystem != nullptr ? m_pSystem->ScoreUnitsToTicks(units) : 0;
}

SMidiTimeSignature CMidiMeasure::GetTimeSignature() const
{
    return m_pSystem != nullptr ? m_pSystem->GetTimeSignatureRecord() : SMidiTimeSignature();
}

void CMidiMeasure::MarkChanged(bool noteGroups)
{
    if (m_pTrack == nullptr)
        return;
    // The part records the measure even when the caller leaves styles and note groups out.
    if (CMidiPart* part = m_pTrack->GetPart())
        part->AddChangedMeasure(*this);
    if (!noteGroups)
        return;
    m_pTrack->GetStyles().MeasureChanged(*this);
    // A group may mark other measures, never drop this one from the list.
    const NoteGroupList groups = m_noteGroups;
    for (CMidiNoteGroup* group : groups)
        group->OnMeasureChanged(this);
}

void CMidiMeasure::UpdateChanged(bool noteGroups)
{
    if (m_pTrack != nullptr)
        m_pTrack->UpdateChanged(noteGroups);
}

void CMidiMeasure::Rebuild(bool reapply)
{
    // Only styles and note groups change what the score gave an event, and
    // their effects leave the notated values beside the performed ones;
    // what they generated goes or is remade by them, and a note-off follows
    // its note.
    const bool performed = !m_noteGroups.empty() || (m_pTrack != nullptr && !m_pTrack->GetStyles().IsEmpty());
    // Collected up front because ResyncFromScore may change the list, which would upset a loop
    // running over it.
    std::vector<CMidiTrackEvent*> notated;
    for (CMidiTrackEvent* event : m_events) {
        if (event->GetGeneratingGroup() == nullptr && event->GetStatus() != CMidiTrackEvent::kNoteOff
            && (performed || DepartsFromNotation(*event)))
            notated.push_back(event);
    }
    for (CMidiTrackEvent* event : notated) {
        // A resync may take an earlier event of the copy away with it.
        if (std::find(m_events.begin(), m_events.end(), event) != m_events.end())
            ResyncFromScore(*event);
    }
    // ReapplyNoteGroups ends with its own sort, so the plain sort is needed only on the other
    // path.
    if (reapply)
        ReapplyNoteGroups();
    else
        SortByTime();
}

void CMidiMeasure::ReapplyNoteGroups()
{
    if (m_pTrack == nullptr)
        return;
    const CMidiStylesGroup& styles = m_pTrack->GetStyles();
    styles.ApplyBefore(*this);
    // Sorted again because AddNoteGroup orders groups only on insertion; start times changed since
    // then take effect here.
    std::stable_sort(m_noteGroups.begin(), m_noteGroups.end(), [](const CMidiNoteGroup* a, const CMidiNoteGroup* b) {
        return CompareNoteGroups(a->GetKind(), a->GetStartTime(), b->GetKind(), b->GetStartTime());
    });
    // An effect may make a group leave the measure; such a group no longer
    // acts here.
    const NoteGroupList groups = m_noteGroups;
    for (CMidiNoteGroup* group : groups) {
        if (std::find(m_noteGroups.begin(), m_noteGroups.end(), group) != m_noteGroups.end())
            group->Apply(*this);
    }
    styles.ApplyAfter(*this);
    // Checked after the effects have run, so a measure whose last group has just left skips the
    // clean-up.
    if (!m_noteGroups.empty()) {
        ResolveOverlaps();
        RemoveDuplicateTempos();
    }
    SortByTime();
}

void CMidiMeasure::RegisterInstrumentUses()
{
    CountAllInstrumentUses(true);
}

void CMidiMeasure::ReleaseInstrumentUses()
{
    CountAllInstrumentUses(false);
}

void CMidiMeasure::CountAllInstrumentUses(bool add)
{
    // The track may add or delete its automatic program changes, in this
    // measure too, while it counts: only events of the list as it was that
    // are still in it count.
    const std::vector<const CMidiTrackEvent*> events(m_events.begin(), m_events.end());
    for (const CMidiTrackEvent* event : events) {
        if (std::find(m_events.begin(), m_events.end(), event) != m_events.end())
            CountInstrumentUse(*event, add);
    }
}

void CMidiMeasure::CountInstrumentUse(const CMidiTrackEvent& event, bool add)
{
    // The instrument is read at the moment of the call. If an event's instrument changes between
    // adding and releasing, the release hits a different one, so release before the change and
    // register after it.
    CMidiInstrument* instrument = event.IsChannelEvent() ? event.GetInstrument() : nullptr;
    if (m_pTrack == nullptr || instrument == nullptr)
        return;
    // Note-ons are counted apart from the other channel events, and a release must go to the same
    // count as its add.
    const bool note = event.GetStatus() == CMidiTrackEvent::kNoteOn;
    if (add && note)
        m_pTrack->AddNoteInstrument(*instrument);
    else if (add)
        m_pTrack->AddEventInstrument(*instrument);
    else if (note)
        m_pTrack->ReleaseNoteInstrument(*instrument);
    else
        m_pTrack->ReleaseEventInstrument(*instrument);
}

CMidiMeasure* CMidiMeasure::Create(COperationRecorder& recorder, CMidiTrack& track, CMidiSystem& system)
{
    CMidiPart* part = track.GetPart();
    if (part == nullptr)
        return nullptr;
    // Begun after the part check, so the early return leaves no step open.
    recorder.Begin(kAddMidiMeasureName);
    // Taken once, ahead of both lambdas, so the measure gets the same id whether the insertion is
    // recorded or applied directly.
    const DWORD id = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiMeasureIns>(part->GetModel(), track, system, id); },
        [&] { track.InsertMeasureInSystem(*new CMidiMeasure(static_cast<LONG>(id)), system); });
    // Stays between Begin and End so that the end-of-track change belongs to the same step as the
    // insertion.
    track.UpdateEndOfTrack(recorder, false);
    recorder.End();
    // Neither path hands back the new measure, so it is looked up through the system.
    return system.GetTrackMeasure(track);
}

void CMidiMeasure::UnlinkEvents()
{
    for (CMidiTrackEvent* event : m_events)
        event->Unlink();
}

void CMidiMeasure::MarkRange(LONG start, LONG end, DWORD channelMask)
{
    StoreRangeWithin(start, end, GetLength());
    Mark();
    // Reads back the stored range rather than the arguments, since StoreRangeWithin is given the
    // measure length as a limit.
    const LONG from = GetRangeStart();
    const LONG to = GetRangeEnd();
    for (CMidiTrackEvent* event : m_events) {
        // A negative bound is open. Both ends are inclusive: with a range of 0 to 480, an event at
        // 480 qualifies and one at 481 ends the loop, which is right only while the list is in
        // time order.
        const LONG time = event->GetTime();
        if (from >= 0 && time < from)
            continue;
        if (to >= 0 && time > to)
            break;
        // A channel event without channel (-1) is in no mask.
        const int channel = event->IsChannelEvent() ? event->GetChannelOrVoice() : 0;
        // Events without a channel are marked whatever the mask. For the others, mask 5 has bits 0
        // and 2 set and so takes channels 0 and 2, while channel 33 would test bit 1.
        if (!event->IsChannelEvent()
            || (channel >= 0 && ((channelMask >> (channel % kChannelBits)) & 1u) != 0))
            event->Mark();
    }
}

IMidiPathObject* CMidiMeasure::GetPathTrack() const
{
    return m_pTrack;
}

IMidiPathObject* CMidiMeasure::GetPathSystem() const
{
    return m_pSystem;
}

void CMidiMeasure::ForEachEvent(const std::function<void(CMidiObject&)>& visit)
{
    // The visitor must not remove the event it is given, as that would invalidate the loop's
    // iterator.
    for (CMidiTrackEvent* event : m_events)
        visit(*event);
}

} // namespace ov
