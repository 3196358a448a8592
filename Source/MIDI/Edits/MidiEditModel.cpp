// CMidi as the operations' model (IMidiEditModel): the lookups by id, the
// structure of parts (systems, tracks, measures), the division and the
// event values every event has.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiEvent.h"
#include "MIDI/Events/MidiNewEvent.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>

namespace ov {

namespace {

// Like its siblings below, gives null for an object of another kind. The methods of CMidi turn
// that null into a neutral answer or do nothing, so a wrong object isn't reported as an error.
CMidiSystem* AsSystem(IMidiPathObject& object)
{
    return dynamic_cast<CMidiSystem*>(&object);
}

CMidiTrack* AsTrack(IMidiPathObject& object)
{
    return dynamic_cast<CMidiTrack*>(&object);
}

CMidiMeasure* AsMeasure(IMidiPathObject& object)
{
    return dynamic_cast<CMidiMeasure*>(&object);
}

// A placed event, or one the factory made that no measure holds yet.
CMidiTrackEvent* AsEvent(IMidiPathObject& object)
{
    // A placed event is the object itself; one fresh from the factory sits inside a wrapper and
    // has to be taken out. Methods that use this helper therefore work on both.
    if (auto* event = dynamic_cast<CMidiTrackEvent*>(&object))
        return event;
    auto* made = dynamic_cast<CMidiNewEvent*>(&object);
    return made != nullptr ? made->GetEvent() : nullptr;
}

} // namespace

// Also refuses a part that belongs to a different CMidi, so an operation can't read or change
// another model through this one.
CMidiPart* CMidi::AsPart(IMidiPathObject& object) const
{
    auto* part = dynamic_cast<CMidiPart*>(&object);
    return part != nullptr && &part->GetModel() == this ? part : nullptr;
}

// Operations carry ids as DWORD while the model's lookups take LONG, hence the casts here and in
// the lookups below.
IMidiPathObject* CMidi::FindPart(DWORD id)
{
    return FindPartById(static_cast<LONG>(id));
}

IMidiPathObject* CMidi::FindSystem(IMidiPathObject& part, DWORD id)
{
    CMidiPart* midiPart = AsPart(part);
    return midiPart != nullptr ? midiPart->FindSystemById(static_cast<LONG>(id)) : nullptr;
}

IMidiPathObject* CMidi::FindTrack(IMidiPathObject& part, DWORD id)
{
    CMidiPart* midiPart = AsPart(part);
    return midiPart != nullptr ? midiPart->FindTrackById(static_cast<LONG>(id)) : nullptr;
}

// A measure can be found through its system or, with FindTrackMeasure, through its track; both
// take the same kind of id.
IMidiPathObject* CMidi::FindSystemMeasure(IMidiPathObject& system, DWORD id)
{
    CMidiSystem* midiSystem = AsSystem(system);
    return midiSystem != nullptr ? midiSystem->FindMeasureById(static_cast<LONG>(id)) : nullptr;
}

IMidiPathObject* CMidi::FindTrackMeasure(IMidiPathObject& track, DWORD id)
{
    CMidiTrack* midiTrack = AsTrack(track);
    return midiTrack != nullptr ? midiTrack->FindMeasureById(static_cast<LONG>(id)) : nullptr;
}

IMidiPathObject* CMidi::FindEvent(IMidiPathObject& measure, DWORD id)
{
    CMidiMeasure* midiMeasure = AsMeasure(measure);
    return midiMeasure != nullptr ? midiMeasure->FindEventById(static_cast<LONG>(id)) : nullptr;
}

int CMidi::GetSystemCount(IMidiPathObject& part)
{
    CMidiPart* midiPart = AsPart(part);
    return midiPart != nullptr ? midiPart->GetSystemCount() : 0;
}

IMidiPathObject* CMidi::GetSystemAt(IMidiPathObject& part, int index)
{
    CMidiPart* midiPart = AsPart(part);
    return midiPart != nullptr ? midiPart->GetSystemAt(index) : nullptr;
}

// Gives -1 if either object is of the wrong kind or the part belongs to another model.
int CMidi::GetSystemIndex(IMidiPathObject& part, IMidiPathObject& system)
{
    CMidiPart* midiPart = AsPart(part);
    CMidiSystem* midiSystem = AsSystem(system);
    return midiPart != nullptr && midiSystem != nullptr ? midiPart->GetSystemIndex(*midiSystem) : -1;
}

// The id is the caller's choice and isn't drawn from a counter here. measuresInAllTracks is passed
// on to the part.
void CMidi::InsertSystem(IMidiPathObject& part, DWORD id, int index, bool measuresInAllTracks)
{
    if (CMidiPart* midiPart = AsPart(part))
        midiPart->InsertSystem(static_cast<LONG>(id), index, measuresInAllTracks);
}

// Destroys the system, so no pointer to it may be used afterwards.
void CMidi::RemoveSystem(IMidiPathObject& part, IMidiPathObject& system)
{
    CMidiPart* midiPart = AsPart(part);
    CMidiSystem* midiSystem = AsSystem(system);
    // The index test keeps a system of some other part from being removed and deleted through this
    // one.
    if (midiPart == nullptr || midiSystem == nullptr || midiPart->GetSystemIndex(*midiSystem) < 0)
        return;
    midiPart->RemoveSystem(*midiSystem, false);
    delete midiSystem;
}

// Tells how many systems must be appended for the part to reach tick, if each is as long as the
// present last one. With a last system of 1920 ticks and an end at 7680, tick 9600 needs one
// system when endInclusive is set and two when it isn't. A part without systems gives 0, as there
// is no length to go by.
int CMidi::CountSystemsForTick(IMidiPathObject& part, LONG tick, bool endInclusive)
{
    const CMidiPart* midiPart = AsPart(part);
    const CMidiSystem* last = midiPart != nullptr ? midiPart->GetLastSystem() : nullptr;
    if (last == nullptr)
        return 0;
    const long long length = last->GetLength();
    const long long end = midiPart->GetEndTick();
    // With endInclusive a tick exactly on the part's end is already covered. Otherwise it belongs
    // to the next system, which the added 1 accounts for.
    const long long beyond = endInclusive ? static_cast<long long>(tick) - end : static_cast<long long>(tick) - end + 1;
    // Besides ticks already covered, this catches a length of 0, which the division below couldn't
    // take.
    if (beyond <= 0 || length <= 0)
        return 0;
    // Rounds up, so that a system needed only in part still counts. The result is then capped at
    // kMaxAppendedSystems before it is narrowed to int, so a far tick can ask for less than it
    // would take to reach it.
    const long long count = (beyond + length - 1) / length;
    return static_cast<int>(std::min<long long>(count, CMidiPart::kMaxAppendedSystems));
}

int CMidi::GetTrackCount(IMidiPathObject& part)
{
    CMidiPart* midiPart = AsPart(part);
    return midiPart != nullptr ? midiPart->GetTrackCount() : 0;
}

// The index is checked here, so one outside the part's tracks gives null and never reaches
// GetTrack.
IMidiPathObject* CMidi::GetTrackAt(IMidiPathObject& part, int index)
{
    CMidiPart* midiPart = AsPart(part);
    return midiPart != nullptr && index >= 0 && index < midiPart->GetTrackCount() ? midiPart->GetTrack(index)
                                                                                  : nullptr;
}

int CMidi::GetTrackIndex(IMidiPathObject& part, IMidiPathObject& track)
{
    CMidiPart* midiPart = AsPart(part);
    CMidiTrack* midiTrack = AsTrack(track);
    return midiPart != nullptr && midiTrack != nullptr ? midiPart->GetTrackIndex(*midiTrack) : -1;
}

// The track gets the caller's id and its own name before it joins the part. The part then takes
// over ownership.
void CMidi::InsertTrack(IMidiPathObject& part, DWORD id, int index, const CString& name)
{
    CMidiPart* midiPart = AsPart(part);
    if (midiPart == nullptr)
        return;
    auto track = std::make_unique<CMidiTrack>(static_cast<LONG>(id), midiPart, false);
    track->SetOwnName(name);
    midiPart->InsertTrack(index, std::move(track));
}

// As with RemoveSystem, the caller shouldn't go on using the object after this call.
void CMidi::RemoveTrack(IMidiPathObject& part, IMidiPathObject& track)
{
    CMidiPart* midiPart = AsPart(part);
    CMidiTrack* midiTrack = AsTrack(track);
    if (midiPart != nullptr && midiTrack != nullptr)
        midiPart->RemoveTrack(*midiTrack, true);
}

CString CMidi::GetTrackName(IMidiPathObject& track)
{
    const CMidiTrack* midiTrack = AsTrack(track);
    return midiTrack != nullptr ? midiTrack->GetName() : CString();
}

IMidiPathObject* CMidi::GetDrumTrack(IMidiPathObject& part)
{
    const CMidiPart* midiPart = AsPart(part);
    return midiPart != nullptr ? midiPart->GetDrumTrackIfAny() : nullptr;
}

// Null takes the part's drum track away, whereas an object that isn't a track leaves the present
// one as it is.
void CMidi::SetDrumTrack(IMidiPathObject& part, IMidiPathObject* track)
{
    CMidiPart* midiPart = AsPart(part);
    if (midiPart == nullptr)
        return;
    if (track == nullptr)
        midiPart->RemoveDrumTrack();
    else if (CMidiTrack* midiTrack = AsTrack(*track))
        midiPart->AdoptDrumTrack(*midiTrack);
}

// Creates a measure with the given id where the track and the system cross. Nothing happens unless
// both belong to the same part.
void CMidi::InsertMeasure(IMidiPathObject& track, IMidiPathObject& system, DWORD id)
{
    CMidiTrack* midiTrack = AsTrack(track);
    CMidiSystem* midiSystem = AsSystem(system);
    if (midiTrack == nullptr || midiSystem == nullptr || midiTrack->GetPart() != &midiSystem->GetPart())
        return;
    // The measure goes behind the track's measures of earlier systems.
    int position = 0;
    for (const CMidiMeasure* measure = midiTrack->GetFirstMeasure(); measure != nullptr;
         measure = measure->GetNext()) {
        // Counts the measures that come before the new one. If the track has measures in systems
        // 0, 1 and 3, one for system 2 gets position 2. A measure without a system doesn't stop
        // the count.
        if (measure->GetSystem() != nullptr && measure->GetSystem()->GetIndex() >= midiSystem->GetIndex())
            break;
        ++position;
    }
    auto* measure = new CMidiMeasure(static_cast<LONG>(id));
    // When the track refuses the measure, it still belongs to this method and is freed here.
    if (!midiTrack->InsertMeasure(position, *measure, midiSystem))
        delete measure;
}

void CMidi::RemoveMeasure(IMidiPathObject& track, IMidiPathObject& measure)
{
    CMidiTrack* midiTrack = AsTrack(track);
    CMidiMeasure* midiMeasure = AsMeasure(measure);
    if (midiTrack != nullptr && midiMeasure != nullptr)
        midiTrack->RemoveMeasure(*midiMeasure);
}

// An object that isn't a system yields a default record, which the caller can't tell from a real
// one by the return value alone.
SMidiTimeSignature CMidi::GetTimeSignature(IMidiPathObject& system)
{
    const CMidiSystem* midiSystem = AsSystem(system);
    return midiSystem != nullptr ? midiSystem->GetTimeSignatureRecord() : SMidiTimeSignature();
}

// The event id is handed over with the values, so the caller decides which id goes with the time
// signature.
void CMidi::SetTimeSignature(IMidiPathObject& system, const SMidiTimeSignature& values, DWORD eventId)
{
    if (CMidiSystem* midiSystem = AsSystem(system))
        midiSystem->ApplyTimeSignatureRecord(values, static_cast<LONG>(eventId));
}

// Acts only if the event really lies in this measure. An event just made by the factory has none
// yet and is left alone, as is one that has moved elsewhere.
void CMidi::DetachFromMeasure(IMidiPathObject& measure, IMidiPathObject& event)
{
    CMidiMeasure* midiMeasure = AsMeasure(measure);
    CMidiTrackEvent* midiEvent = AsEvent(event);
    if (midiMeasure != nullptr && midiEvent != nullptr && midiEvent->GetMeasure() == midiMeasure)
        midiMeasure->RemoveEvent(*midiEvent, true);
}

// Null stands both for an object that isn't an event and for an event no measure holds yet.
IMidiPathObject* CMidi::GetEventMeasure(IMidiPathObject& event)
{
    const CMidiTrackEvent* midiEvent = AsEvent(event);
    return midiEvent != nullptr ? midiEvent->GetMeasure() : nullptr;
}

int CMidi::GetEventStatus(IMidiPathObject& event)
{
    const CMidiTrackEvent* midiEvent = AsEvent(event);
    return midiEvent != nullptr ? midiEvent->GetStatus() : 0;
}

// Only statuses from kSystemExclusive upwards have a subtype here; channel events below it report
// 0, so a 0 has to be read together with the status.
int CMidi::GetEventSubtype(IMidiPathObject& event)
{
    const CMidiTrackEvent* midiEvent = AsEvent(event);
    return midiEvent != nullptr && midiEvent->GetStatus() >= CMidiTrackEvent::kSystemExclusive
        ? midiEvent->GetSubType()
        : 0;
}

LONG CMidi::GetEventTime(IMidiPathObject& event)
{
    const CMidiTrackEvent* midiEvent = AsEvent(event);
    return midiEvent != nullptr ? midiEvent->GetTime() : 0;
}

// Sets the two times on the event as given and leaves it in its measure. SetEventTime is the one
// to use for a move to another tick.
void CMidi::SetEventTimes(IMidiPathObject& event, LONG time, LONG secondTime)
{
    if (CMidiTrackEvent* midiEvent = AsEvent(event))
        midiEvent->SetTimes(time, secondTime);
}

LONG CMidi::GetAbsoluteTime(IMidiPathObject& event)
{
    const CMidiTrackEvent* midiEvent = AsEvent(event);
    return midiEvent != nullptr ? midiEvent->GetAbsoluteTime() : 0;
}

// The track carries out the move, because the new tick may lie in another of its measures.
void CMidi::SetEventTime(IMidiPathObject& track, IMidiPathObject& event, LONG tick, bool endInclusive)
{
    CMidiTrack* midiTrack = AsTrack(track);
    CMidiTrackEvent* midiEvent = AsEvent(event);
    if (midiTrack != nullptr && midiEvent != nullptr)
        midiTrack->MoveEventTo(*midiEvent, tick, endInclusive);
}

// Looks at the object itself and doesn't unwrap a factory-made event, so such a wrapper answers
// false here and is ignored by SetFollowInstrument.
bool CMidi::GetFollowInstrument(IMidiPathObject& event)
{
    const auto* change = dynamic_cast<const CMidiProgramChange*>(&event);
    return change != nullptr && change->FollowsInstrument();
}

void CMidi::SetFollowInstrument(IMidiPathObject& event, bool follow)
{
    if (auto* change = dynamic_cast<CMidiProgramChange*>(&event))
        change->SetFollow(follow);
}

// An id of 0 means no instrument. It is returned for events that can't have one as well as for
// those that have none set.
DWORD CMidi::GetEventInstrument(IMidiPathObject& event)
{
    const auto* channelEvent = dynamic_cast<const CMidiEvent*>(&event);
    const CMidiInstrument* instrument = channelEvent != nullptr ? channelEvent->GetInstrument() : nullptr;
    return instrument != nullptr ? static_cast<DWORD>(instrument->GetId()) : 0;
}

// The counterpart of GetEventInstrument: an id of 0 clears the event's instrument, so a value read
// there can be written back here. Events that aren't channel events are left unchanged.
void CMidi::SetEventInstrument(IMidiPathObject& event, DWORD instrumentId)
{
    auto* channelEvent = dynamic_cast<CMidiEvent*>(&event);
    if (channelEvent == nullptr)
        return;
    const CMidiInstrumentList* list = GetInstrumentList();
    CMidiInstrument* instrument = list != nullptr && instrumentId != 0 ? list->FindById(static_cast<LONG>(instrumentId)) : nullptr;
    // An instrument the list no longer has leaves the event without one.
    channelEvent->SetInstrument(instrument);
}

} // namespace ov
