/*
 * Inserts and removes systems, measures, tracks and events as pairs of operations that are each
 * other's inverse. An operation captures ids along the path to its target, and Apply resolves them
 * to objects again before it calls the model. The depth says how far down the path must resolve:
 * an insertion stops above the new object, a deletion goes down to the object itself. An inverse
 * therefore copies the path and then sets its own depth. Where the ids are not enough to rebuild
 * the object, the pair also passes along an index, a name or a kept copy.
 */
#include "Score/Operations/Midi/MidiStructureOperations.h"

#include "Score/Operations/Midi/MidiEditModel.h"
#include "Score/Operations/Midi/MidiPath.h"

#include <utility>

namespace ov {

namespace {

// Levels of the path from the part downwards; a larger number asks for more of it to resolve.
constexpr int kMidiPartDepth = 0;
constexpr int kMidiSystemDepth = 1;
constexpr int kMidiTrackDepth = 2;
constexpr int kMidiMeasureDepth = 3;

} // namespace

// Accepts the MIDI status values with no channel in the low bits, so 144 (note on) passes and 145
// does not. Note off, 128, is not accepted either. COpMidiEventIns relies on this to refuse an
// event before it looks anything up.
bool IsMidiEventStatus(int status)
{
    switch (status) {
    case 144:
    case 160:
    case 176:
    case 192:
    case 208:
    case 224:
    case 240:
    case 247:
    case 255:
        return true;
    default:
        return false;
    }
}

void CaptureMidiEventPath(IMidiEditModel& model, IMidiPathObject& event, SMidiPath& path)
{
    // An event outside a measure gets only its own id; the owners' ids in the path stay as they
    // were.
    if (IMidiPathObject* measure = model.GetEventMeasure(event))
        CMidiAtomOperation::CaptureMidiMeasurePath(*measure, path);
    path.ids[SMidiPath::kEvent] = event.GetPathId();
}

// --- Systems ---

COpMidiSystemIns::COpMidiSystemIns(IMidiEditModel& model, IMidiPathObject& part, DWORD systemId, int index)
    : CMidiAtomOperation(0u), m_index(index)
{
    SetMidiModel(&model);
    CaptureMidiPart(part, Path());
    Path().ids[SMidiPath::kSystem] = systemId;
    // The system slot already holds the id for the new system, which does not exist yet, so the
    // path must resolve no further than the part.
    SetDepth(kMidiPartDepth);
}

COpMidiSystemIns::COpMidiSystemIns(int index) : CMidiAtomOperation(0u), m_index(index) {}

std::unique_ptr<CAtomOperation> COpMidiSystemIns::CreateAtomInverse() const
{
    auto* inverse = new COpMidiSystemDel(m_index);
    CopyPathInto(*inverse);
    // Must follow the copy of the path: the system will exist when the inverse runs, and it has to
    // be found to be removed.
    inverse->SetDepth(kMidiSystemDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiSystemIns::Apply()
{
    IMidiPathObject* part = ResolveTargets() ? GetPath().objects[SMidiPath::kPart] : nullptr;
    if (part == nullptr)
        return false;
    GetMidiModel()->InsertSystem(*part, GetPath().ids[SMidiPath::kSystem], m_index, false);
    return true;
}

COpMidiSystemDel::COpMidiSystemDel(IMidiEditModel& model, IMidiPathObject& system) : CMidiAtomOperation(0u)
{
    SetMidiModel(&model);
    CaptureMidiSystem(system, Path(), true);
    IMidiPathObject* part = system.GetPathPart();
    // The position is read now because it cannot be asked for once the system is gone. Only this
    // index and the path are kept, so what the system holds is not part of the operation.
    m_index = part != nullptr ? model.GetSystemIndex(*part, system) : 0;
    SetDepth(kMidiSystemDepth);
}

COpMidiSystemDel::COpMidiSystemDel(int index) : CMidiAtomOperation(0u), m_index(index) {}

std::unique_ptr<CAtomOperation> COpMidiSystemDel::CreateAtomInverse() const
{
    auto* inverse = new COpMidiSystemIns(m_index);
    CopyPathInto(*inverse);
    // Back to the part, since the system's id names nothing until the insertion has run.
    inverse->SetDepth(kMidiPartDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiSystemDel::Apply()
{
    if (!ResolveTargets())
        return false;
    IMidiPathObject* part = GetPath().objects[SMidiPath::kPart];
    IMidiPathObject* system = GetPath().objects[SMidiPath::kSystem];
    if (part == nullptr || system == nullptr)
        return false;
    GetMidiModel()->RemoveSystem(*part, *system);
    return true;
}

// --- Track measures ---

COpMidiMeasureIns::COpMidiMeasureIns(IMidiEditModel& model, IMidiPathObject& track, IMidiPathObject& system,
                                     DWORD measureId)
    : CMidiAtomOperation(0u)
{
    SetMidiModel(&model);
    CaptureMidiTrack(track, Path());
    // A measure belongs to a track and to a system, so both are captured before its own id is
    // added.
    CaptureMidiSystem(system, Path(), false);
    Path().ids[SMidiPath::kMeasure] = measureId;
    SetDepth(kMidiTrackDepth);
}

COpMidiMeasureIns::COpMidiMeasureIns() : CMidiAtomOperation(0u) {}

std::unique_ptr<CAtomOperation> COpMidiMeasureIns::CreateAtomInverse() const
{
    // Needs no values of its own: the ids in the path say where the measure goes and which id it
    // gets back.
    auto* inverse = new COpMidiMeasureDel();
    CopyPathInto(*inverse);
    inverse->SetDepth(kMidiMeasureDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiMeasureIns::Apply()
{
    if (!ResolveTargets())
        return false;
    IMidiPathObject* system = GetPath().objects[SMidiPath::kSystem];
    IMidiPathObject* track = GetPath().objects[SMidiPath::kTrack];
    if (system == nullptr || track == nullptr)
        return false;
    GetMidiModel()->InsertMeasure(*track, *system, GetPath().ids[SMidiPath::kMeasure]);
    return true;
}

COpMidiMeasureDel::COpMidiMeasureDel(IMidiEditModel& model, IMidiPathObject& measure) : CMidiAtomOperation(0u)
{
    SetMidiModel(&model);
    CaptureMidiMeasurePath(measure, Path());
    SetDepth(kMidiMeasureDepth);
}

COpMidiMeasureDel::COpMidiMeasureDel() : CMidiAtomOperation(0u) {}

std::unique_ptr<CAtomOperation> COpMidiMeasureDel::CreateAtomInverse() const
{
    auto* inverse = new COpMidiMeasureIns();
    CopyPathInto(*inverse);
    inverse->SetDepth(kMidiTrackDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiMeasureDel::Apply()
{
    if (!ResolveTargets())
        return false;
    IMidiPathObject* track = GetPath().objects[SMidiPath::kTrack];
    IMidiPathObject* measure = GetPath().objects[SMidiPath::kMeasure];
    // The measure found must also name the resolved track as its owner; otherwise it would be
    // taken out of a track it is not in.
    if (track == nullptr || measure == nullptr || measure->GetPathTrack() != track)
        return false;
    GetMidiModel()->RemoveMeasure(*track, *measure);
    return true;
}

// --- Tracks ---

COpMidiTrackIns::COpMidiTrackIns(IMidiEditModel& model, IMidiPathObject& part, DWORD trackId, int index,
                                 const CString& name)
    : CMidiAtomOperation(0u), m_index(index), m_name(name), m_drumTrack(false)
{
    SetMidiModel(&model);
    CaptureMidiPart(part, Path());
    Path().ids[SMidiPath::kTrack] = trackId;
    SetDepth(kMidiPartDepth);
}

// Only this form can carry the drum track mark, which a track regains when its deletion is undone;
// the public constructor starts without it.
COpMidiTrackIns::COpMidiTrackIns(int index, const CString& name, bool drumTrack)
    : CMidiAtomOperation(0u), m_index(index), m_name(name), m_drumTrack(drumTrack)
{
}

std::unique_ptr<CAtomOperation> COpMidiTrackIns::CreateAtomInverse() const
{
    auto* inverse = new COpMidiTrackDel(m_index, m_name, m_drumTrack);
    CopyPathInto(*inverse);
    inverse->SetDepth(kMidiTrackDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiTrackIns::Apply()
{
    IMidiPathObject* part = ResolveTargets() ? GetPath().objects[SMidiPath::kPart] : nullptr;
    if (part == nullptr)
        return false;
    IMidiEditModel& model = *GetMidiModel();
    const DWORD trackId = GetPath().ids[SMidiPath::kTrack];
    model.InsertTrack(*part, trackId, m_index, m_name);
    // The track has to be in the part before it can be marked, so it is looked up by the id it was
    // just inserted under.
    if (m_drumTrack)
        model.SetDrumTrack(*part, model.FindTrack(*part, trackId));
    return true;
}

COpMidiTrackDel::COpMidiTrackDel(IMidiEditModel& model, IMidiPathObject& track)
    : CMidiAtomOperation(0u), m_index(0), m_name(model.GetTrackName(track)), m_drumTrack(false)
{
    SetMidiModel(&model);
    CaptureMidiTrack(track, Path());
    // Index and drum track mark are properties of the part, so both are read here while the track
    // is still in it. Without a part they stay 0 and false.
    if (IMidiPathObject* part = track.GetPathPart()) {
        m_index = model.GetTrackIndex(*part, track);
        m_drumTrack = model.GetDrumTrack(*part) == &track;
    }
    SetDepth(kMidiTrackDepth);
}

COpMidiTrackDel::COpMidiTrackDel(int index, const CString& name, bool drumTrack)
    : CMidiAtomOperation(0u), m_index(index), m_name(name), m_drumTrack(drumTrack)
{
}

std::unique_ptr<CAtomOperation> COpMidiTrackDel::CreateAtomInverse() const
{
    auto* inverse = new COpMidiTrackIns(m_index, m_name, m_drumTrack);
    CopyPathInto(*inverse);
    // The inverse inserts the track, so only its part has to be there when it runs.
    inverse->SetDepth(kMidiPartDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiTrackDel::Apply()
{
    if (!ResolveTargets())
        return false;
    IMidiPathObject* part = GetPath().objects[SMidiPath::kPart];
    IMidiPathObject* track = GetPath().objects[SMidiPath::kTrack];
    if (part == nullptr || track == nullptr)
        return false;
    GetMidiModel()->RemoveTrack(*part, *track);
    return true;
}

// --- Events ---

COpMidiEventIns::COpMidiEventIns(IMidiEditModel& model, IMidiPathObject& measure, DWORD eventId, LONG time,
                                 int status, int subtype)
    : CMidiAtomOperation(0u), m_time(time), m_status(status), m_subtype(subtype)
{
    SetMidiModel(&model);
    CaptureMidiMeasurePath(measure, Path());
    Path().ids[SMidiPath::kEvent] = eventId;
    // The event id belongs to an event still to be made, so resolving ends at the measure.
    SetDepth(kMidiMeasureDepth);
}

COpMidiEventIns::COpMidiEventIns(LONG time, int status, int subtype, SMidiEventKept kept)
    : CMidiAtomOperation(0u), m_time(time), m_status(status), m_subtype(subtype), m_kept(std::move(kept))
{
}

std::unique_ptr<CAtomOperation> COpMidiEventIns::CreateAtomInverse() const
{
    // Passes the kept state on, so that an event restored by undo can be deleted and restored
    // again with the same contents.
    auto* inverse = new COpMidiEventDel(m_time, m_status, m_subtype, m_kept);
    CopyPathInto(*inverse);
    inverse->SetDepth(kEventDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiEventIns::Apply()
{
    // The status is tested first, so an unsupported one fails without any lookup.
    if (!IsMidiEventStatus(m_status) || !ResolveTargets())
        return false;
    IMidiPathObject* measure = GetPath().objects[SMidiPath::kMeasure];
    if (measure == nullptr)
        return false;
    IMidiEditModel& model = *GetMidiModel();
    std::unique_ptr<IMidiEventObject> event;
    if (m_kept.copy != nullptr) {
        // Places a new copy and holds on to the kept one, which stays available for the next undo
        // or redo.
        event = model.CopyEvent(*m_kept.copy);
    } else {
        // With no kept copy the event starts new under the id from the path and gets its time
        // here; a copied event is not given m_time.
        event = model.CreateMidiEvent(GetPath().ids[SMidiPath::kEvent], m_status, m_subtype);
        if (event != nullptr)
            model.SetEventTimes(*event, m_time, m_time);
    }
    if (event == nullptr)
        return false;
    // The measure takes over ownership and the local pointer is empty afterwards, so the steps
    // below work on the returned object.
    IMidiPathObject* placed = model.AddEvent(*measure, std::move(event));
    if (placed == nullptr)
        return false;
    // The links to instruments were read separately from the copy, so they are set again once the
    // event is in its measure. An id of 0 means there was no such link and is skipped.
    if (m_kept.follows)
        model.SetFollowInstrument(*placed, true);
    if (m_kept.instrument != 0)
        model.SetEventInstrument(*placed, m_kept.instrument);
    if (m_kept.namedInstrument != 0)
        model.SetTextInstrument(*placed, m_kept.namedInstrument);
    return true;
}

COpMidiEventDel::COpMidiEventDel(IMidiEditModel& model, IMidiPathObject& event)
    : CMidiAtomOperation(0u),
      m_time(model.GetEventTime(event)),
      m_status(model.GetEventStatus(event)),
      m_subtype(model.GetEventSubtype(event))
{
    SetMidiModel(&model);
    CaptureMidiEventPath(model, event, Path());
    // Copied while the event is still in its measure; the inverse rebuilds from this copy and not
    // from the removed object.
    m_kept.copy = model.CopyEvent(event);
    m_kept.instrument = model.GetEventInstrument(event);
    m_kept.namedInstrument = model.GetTextInstrument(event);
    m_kept.follows = model.GetFollowInstrument(event);
}

COpMidiEventDel::COpMidiEventDel(LONG time, int status, int subtype, SMidiEventKept kept)
    : CMidiAtomOperation(0u), m_time(time), m_status(status), m_subtype(subtype), m_kept(std::move(kept))
{
}

std::unique_ptr<CAtomOperation> COpMidiEventDel::CreateAtomInverse() const
{
    auto* inverse = new COpMidiEventIns(m_time, m_status, m_subtype, m_kept);
    CopyPathInto(*inverse);
    // The event will be gone when the inverse runs, so the path may resolve only as far as its
    // measure.
    inverse->SetDepth(kMidiMeasureDepth);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiEventDel::Apply()
{
    if (!ResolveTargets())
        return false;
    IMidiPathObject* measure = GetPath().objects[SMidiPath::kMeasure];
    IMidiPathObject* event = GetPath().objects[SMidiPath::kEvent];
    // Both are needed: the event to detach and the measure to take it from.
    if (measure == nullptr || event == nullptr)
        return false;
    GetMidiModel()->DetachFromMeasure(*measure, *event);
    return true;
}

} // namespace ov
