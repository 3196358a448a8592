// The MIDI event value operations that move events in time, change note
// durations and set systems' time signatures.

#include "Score/Operations/Midi/MidiValueOperations.h"

#include "Score/Operations/Midi/MidiPath.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"

#include <algorithm>

namespace ov {

namespace {

// Where the event lies now: its measure's and that measure's system's ids.
void NoteMidiEventPlace(IMidiEditModel& model, IMidiPathObject& event, DWORD& measureId, DWORD& systemId)
{
    // An event may have no measure, and a measure no system; the missing level is then reported as
    // id 0. Ids are kept rather than pointers so that they can go into another atom's path.
    IMidiPathObject* measure = model.GetEventMeasure(event);
    IMidiPathObject* system = measure != nullptr ? measure->GetPathSystem() : nullptr;
    measureId = measure != nullptr ? measure->GetPathId() : 0;
    systemId = system != nullptr ? system->GetPathId() : 0;
}

} // namespace

// --- Durations ---

COpMidiEventDurationChg::COpMidiEventDurationChg(IMidiEditModel& model, IMidiPathObject& note, LONG duration)
    : COpMidiEventBase(model, note), m_duration(std::max<LONG>(duration, 0)), m_oldDuration(model.GetTiedDuration(note))
{
}

// Takes both durations as they are; the new one was already clamped to 0 or more by the
// constructor that works on a live note.
COpMidiEventDurationChg::COpMidiEventDurationChg(LONG duration, LONG oldDuration)
    : m_duration(duration), m_oldDuration(oldDuration)
{
}

std::unique_ptr<CAtomOperation> COpMidiEventDurationChg::CreateAtomInverse() const
{
    // The old duration covers the whole tie chain: a note of 480 ticks tied to one of 240 is
    // restored as 720, which the model divides over the measures again.
    return Inverse(new COpMidiEventDurationChg(m_oldDuration, m_duration));
}

bool COpMidiEventDurationChg::Apply()
{
    IMidiPathObject* note = ResolveEvent();
    // Read after ResolveEvent, because the path's objects are valid only after a resolution. The
    // track is needed since the note's pieces can spread over several of its measures.
    IMidiPathObject* track = ResolvedTrack();
    if (note == nullptr || track == nullptr)
        return false;
    GetMidiModel()->SetNoteDuration(*track, *note, m_duration);
    return true;
}

// --- Times ---

COpMidiEventTimeChg::COpMidiEventTimeChg(IMidiEditModel& model, IMidiPathObject& event, LONG time,
                                         bool endInclusive)
    : COpMidiEventBase(model, event),
      m_time(time),
      m_oldTime(model.GetAbsoluteTime(event)),
      m_endInclusive(endInclusive ? 1 : 0)
{
}

// Both times are absolute ticks from the start of the part, so they still make sense once the
// event has changed measure.
COpMidiEventTimeChg::COpMidiEventTimeChg(LONG time, LONG oldTime, bool endInclusive)
    : m_time(time), m_oldTime(oldTime), m_endInclusive(endInclusive ? 1 : 0)
{
}

std::unique_ptr<CAtomOperation> COpMidiEventTimeChg::CreateAtomInverse() const
{
    // The typed pointer is kept because PlaceAt is not reachable through the base class pointer;
    // result owns the object by then.
    auto* inverse = new COpMidiEventTimeChg(m_oldTime, m_time, m_endInclusive != 0);
    std::unique_ptr<CAtomOperation> result = Inverse(inverse);
    // The event may have left the measure in this atom's path, so the inverse is given the place
    // recorded by Apply. It must therefore be created after Apply to know where the event went.
    inverse->PlaceAt(m_afterMeasure, m_afterSystem);
    return result;
}

bool COpMidiEventTimeChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    IMidiPathObject* track = ResolvedTrack();
    if (event == nullptr || track == nullptr)
        return false;
    // With measures of 1920 ticks, a move from 1900 to 2000 takes the event from the first measure
    // to the second. A move to exactly 1920 stays in the first with endInclusive and joins the
    // second without it.
    GetMidiModel()->SetEventTime(*track, *event, m_time, m_endInclusive != 0);
    // Must follow the move, as it records where the event ended up for the inverse.
    NoteMidiEventPlace(*GetMidiModel(), *event, m_afterMeasure, m_afterSystem);
    return true;
}

COpMidiEventTimeDurationChg::COpMidiEventTimeDurationChg(IMidiEditModel& model, IMidiPathObject& note, LONG time,
                                                         LONG duration)
    : COpMidiEventBase(model, note),
      m_time(time),
      m_oldTime(model.GetAbsoluteTime(note)),
      m_duration(std::max<LONG>(duration, 0)),
      m_oldDuration(model.GetTiedDuration(note))
{
}

COpMidiEventTimeDurationChg::COpMidiEventTimeDurationChg(LONG time, LONG oldTime, LONG duration, LONG oldDuration)
    : m_time(time), m_oldTime(oldTime), m_duration(duration), m_oldDuration(oldDuration)
{
}

std::unique_ptr<CAtomOperation> COpMidiEventTimeDurationChg::CreateAtomInverse() const
{
    // The arguments are two new and old pairs, and each pair is swapped. A change from time 0,
    // duration 480 to time 960, duration 240 gives an inverse with time 0, old time 960, duration
    // 480 and old duration 240.
    auto* inverse = new COpMidiEventTimeDurationChg(m_oldTime, m_time, m_oldDuration, m_duration);
    std::unique_ptr<CAtomOperation> result = Inverse(inverse);
    // The move can change the note's measure, so the inverse has to search in the measure and
    // system noted after the change.
    inverse->PlaceAt(m_afterMeasure, m_afterSystem);
    return result;
}

bool COpMidiEventTimeDurationChg::Apply()
{
    IMidiPathObject* note = ResolveEvent();
    IMidiPathObject* track = ResolvedTrack();
    if (note == nullptr || track == nullptr)
        return false;
    // Time and duration go to the model in one call, so the tie chain is not first rebuilt for a
    // length or position that is about to change.
    GetMidiModel()->SetNoteTimeDuration(*track, *note, m_time, m_duration);
    NoteMidiEventPlace(*GetMidiModel(), *note, m_afterMeasure, m_afterSystem);
    return true;
}

// --- Time signatures ---

COpMidiTimeSignatureChg::COpMidiTimeSignatureChg(IMidiEditModel& model, IMidiPathObject& system,
                                                 const SMidiTimeSignature& values, DWORD newEventId)
    : m_values(values), m_oldValues(model.GetTimeSignature(system)), m_eventId(newEventId)
{
    SetMidiModel(&model);
    CaptureMidiSystem(system, Path(), true);
    // Resolution stops at the system; no track, measure or event is needed to change its time
    // signature.
    SetDepth(1);
}

// Addresses the system through one of its events. The depth is not cut to 1 as in the constructor
// above, so the path is resolved beyond the system when the change is applied.
std::unique_ptr<COpMidiTimeSignatureChg> COpMidiTimeSignatureChg::FromEvent(IMidiEditModel& model,
                                                                           IMidiPathObject& event,
                                                                           const SMidiTimeSignature& values,
                                                                           DWORD newEventId)
{
    IMidiPathObject* measure = model.GetEventMeasure(event);
    IMidiPathObject* system = measure != nullptr ? measure->GetPathSystem() : nullptr;
    // Without a system there is nothing to read, and the old values fall back to the struct's
    // defaults, 4/4 with 120 and 8.
    const SMidiTimeSignature oldValues = system != nullptr ? model.GetTimeSignature(*system) : SMidiTimeSignature();
    std::unique_ptr<COpMidiTimeSignatureChg> change(new COpMidiTimeSignatureChg(values, oldValues, newEventId));
    change->SetMidiModel(&model);
    CaptureMidiEventPath(model, event, change->Path());
    return change;
}

COpMidiTimeSignatureChg::COpMidiTimeSignatureChg(const SMidiTimeSignature& values,
                                                 const SMidiTimeSignature& oldValues, DWORD eventId)
    : m_values(values), m_oldValues(oldValues), m_eventId(eventId)
{
}

std::unique_ptr<CAtomOperation> COpMidiTimeSignatureChg::CreateAtomInverse() const
{
    // The event id is passed on unchanged, so undo and redo hand the model the same id for any
    // time-signature event it has to add.
    return Inverse(new COpMidiTimeSignatureChg(m_oldValues, m_values, m_eventId));
}

bool COpMidiTimeSignatureChg::Apply()
{
    // The values are tested first, so a signature such as 0/4 is refused before the path is
    // resolved.
    if (m_values.numerator < 1 || m_values.denominator < 1 || !ResolveTargets())
        return false;
    IMidiPathObject* system = GetPath().objects[SMidiPath::kSystem];
    // A successful resolution does not guarantee a system: a part or system id of 0 leaves it
    // null.
    if (system == nullptr)
        return false;
    GetMidiModel()->SetTimeSignature(*system, m_values, m_eventId);
    return true;
}

} // namespace ov
