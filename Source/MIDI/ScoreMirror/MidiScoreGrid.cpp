// CMidi as the score's MIDI model (IMidiModel): the mirror of each part's
// grid. A staff that is no ossia has a track (its normal index + 1: track 0
// is the part's fixed track), a column a system, a measure of such a staff
// a MIDI measure; each under its score partner's id and linked with it.

#include "MIDI/Model/Midi.h"

#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MidiScoreBuild.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

template <typename T>
T* MidiPartnerOf(const CScoreSyncObject& object)
{
    return dynamic_cast<T*>(object.GetMidiObject());
}

} // namespace

void CMidi::InsertTrack(CMidiSyncObject& midiPart, CStaff& staff, int index)
{
    CMidiPart* part = GetMidiPart(midiPart);
    const CMidiTrack* held = MidiPartnerOf<CMidiTrack>(staff);
    // The staff's place among the staves that are no ossia is its own.
    if (part == nullptr || index < 0 || (held != nullptr && held->GetPart() == part))
        return;
    CreateMidiTrack(staff, *part);
}

void CMidi::RemoveTrack(CMidiSyncObject& midiPart, CStaff& staff)
{
    CMidiPart* part = GetMidiPart(midiPart);
    CMidiTrack* track = MidiPartnerOf<CMidiTrack>(staff);
    if (part != nullptr && track != nullptr && track->GetPart() == part)
        part->RemoveTrack(*track, true);
}

void CMidi::InsertSystem(CMidiSyncObject& midiPart, CSystem& system, int index)
{
    CMidiPart* part = GetMidiPart(midiPart);
    const CMidiSystem* held = MidiPartnerOf<CMidiSystem>(system);
    // The column's index in its part is the one it stands at.
    if (part == nullptr || index < 0 || (held != nullptr && &held->GetPart() == part))
        return;
    CreateMidiSystem(system, *part);
}

void CMidi::RemoveSystem(CMidiSyncObject& midiPart, CSystem& system)
{
    CMidiPart* part = GetMidiPart(midiPart);
    CMidiSystem* removed = MidiPartnerOf<CMidiSystem>(system);
    if (part == nullptr || removed == nullptr || part->GetSystemIndex(*removed) < 0)
        return;
    // The column's measures go with it: none may keep pointing at the
    // system.
    part->RemoveSystem(*removed, true);
    delete removed;
}

void CMidi::InsertMeasure(CMeasure& measure)
{
    CMidiSystem* system = measure.GetSystem() != nullptr ? MidiPartnerOf<CMidiSystem>(*measure.GetSystem()) : nullptr;
    if (system != nullptr && &system->GetModel() == this)
        CreateMidiMeasure(measure, *system);
}

void CMidi::RemoveMeasure(CMeasure& measure)
{
    CMidiMeasure* removed = MidiPartnerOf<CMidiMeasure>(measure);
    if (removed != nullptr && removed->GetTrack() != nullptr)
        removed->GetTrack()->RemoveMeasure(*removed);
}

void CMidi::SwapMeasures(CMeasure& first, CMeasure& second)
{
    CMidiMeasure* firstMidi = MidiPartnerOf<CMidiMeasure>(first);
    CMidiMeasure* secondMidi = MidiPartnerOf<CMidiMeasure>(second);
    if (firstMidi == nullptr || secondMidi == nullptr || firstMidi->GetTrack() == nullptr
        || secondMidi->GetTrack() == nullptr)
        return;
    // The score measures stand in their new cells already: each MIDI measure
    // goes to the track and system of its measure's cell.
    CMidiTrack* firstTrack = secondMidi->GetTrack();
    CMidiSystem* firstSystem = secondMidi->GetSystem();
    CMidiTrack* secondTrack = firstMidi->GetTrack();
    CMidiSystem* secondSystem = firstMidi->GetSystem();
    secondTrack->TakeMeasure(*firstMidi);
    firstTrack->TakeMeasure(*secondMidi);
    firstTrack->InsertMeasureInSystem(*firstMidi, *firstSystem);
    secondTrack->InsertMeasureInSystem(*secondMidi, *secondSystem);
    firstMidi->MarkChanged(false);
    secondMidi->MarkChanged(false);
    firstMidi->UpdateChanged(true);
}

void CMidi::SetSystemLock(CSystem& system, bool locked)
{
    if (CMidiSystem* midiSystem = MidiPartnerOf<CMidiSystem>(system))
        midiSystem->SetOwnTiming(locked);
}

void CMidi::SetSystemRepeatCount(CSystem& system, int count)
{
    if (CMidiSystem* midiSystem = MidiPartnerOf<CMidiSystem>(system))
        midiSystem->SetMeasureCount(MidiMeasureCountOf(*midiSystem, count));
}

void CMidi::MoveSystemEvents(CSystem& source, CSystem& target)
{
    CMidiSystem* from = MidiPartnerOf<CMidiSystem>(source);
    CMidiSystem* to = MidiPartnerOf<CMidiSystem>(target);
    if (from != nullptr && to != nullptr)
        from->MoveConductorEvents(*to);
}

void CMidi::RefreshSystemTimeSignature(CSystem& system)
{
    CMidiSystem* midiSystem = MidiPartnerOf<CMidiSystem>(system);
    if (midiSystem != nullptr && &midiSystem->GetModel() == this)
        SyncMidiSystem(system, *midiSystem);
}

void CMidi::SetMeasureKey(CMeasure& measure, int key)
{
    if (CMidiMeasure* midiMeasure = AsScoreMidiMeasure(measure))
        SetMidiMeasureKey(*midiMeasure, key);
}

void CMidi::SetMeasureRepeatLast(CMeasure& measure, bool repeat)
{
    if (CMidiMeasure* midiMeasure = MidiPartnerOf<CMidiMeasure>(measure))
        midiMeasure->SetRepeatLast(repeat);
}

} // namespace ov
