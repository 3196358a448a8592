/*
 * Gives MIDI atoms a target that outlives pointers: ids are captured from live objects and turned
 * back into objects by a walk down the model from the part. Resolution needs the model set by
 * AttachToDocument, SetMidiModel or CopyPathInto, and goes only as deep as the atom's depth. An id
 * of 0 means the level is not addressed, so a walk can succeed and still leave null objects; code
 * that needs a level must check its pointer.
 */
#include "Score/Operations/Midi/MidiAtomOperation.h"

#include "Score/Operations/Midi/MidiEditModel.h"
#include "Score/Operations/Midi/MidiPath.h"
#include "Score/Operations/OperationDocument.h"

namespace ov {

namespace {

DWORD MidiPathIdOf(const IMidiPathObject* object)
{
    return object != nullptr ? object->GetPathId() : 0;
}

} // namespace

bool ResolveMidiPath(IMidiEditModel* model, int depth, SMidiPath& path)
{
    // Clears pointers left by an earlier resolution, so that levels not reached this time read as
    // null.
    path.objects.fill(nullptr);
    if (model == nullptr)
        return false;
    if (path.ids[SMidiPath::kPart] == 0 || depth < 0)
        return true;
    IMidiPathObject* part = model->FindPart(path.ids[SMidiPath::kPart]);
    if (part == nullptr)
        return false;
    path.objects[SMidiPath::kPart] = part;

    const DWORD trackId = path.ids[SMidiPath::kTrack];
    // A track that is not found is reported only after the system lookup below; a track id of 0 or
    // a depth below 2 just leaves the track null.
    IMidiPathObject* track = trackId != 0 && depth > 1 ? model->FindTrack(*part, trackId) : nullptr;
    path.objects[SMidiPath::kTrack] = track;
    IMidiPathObject* system = nullptr;
    if (path.ids[SMidiPath::kSystem] != 0 && depth > 0) {
        system = model->FindSystem(*part, path.ids[SMidiPath::kSystem]);
        if (system == nullptr)
            return false;
        path.objects[SMidiPath::kSystem] = system;
    }
    if (trackId != 0 && depth >= 2 && track == nullptr)
        return false;

    // Without a measure id the walk ends in success here, even if an event id is set, and the
    // event stays null.
    const DWORD measureId = path.ids[SMidiPath::kMeasure];
    if (measureId == 0 || depth < 3)
        return true;
    // The system takes precedence; the track is searched only when no system was resolved. With
    // neither, the measure stays null and the resolution fails.
    IMidiPathObject* measure = nullptr;
    if (system != nullptr)
        measure = model->FindSystemMeasure(*system, measureId);
    else if (track != nullptr)
        measure = model->FindTrackMeasure(*track, measureId);
    if (measure == nullptr)
        return false;
    path.objects[SMidiPath::kMeasure] = measure;

    const DWORD eventId = path.ids[SMidiPath::kEvent];
    if (depth < 4 || eventId == 0)
        return true;
    IMidiPathObject* event = model->FindEvent(*measure, eventId);
    if (event == nullptr)
        return false;
    path.objects[SMidiPath::kEvent] = event;
    return true;
}

void CMidiAtomOperation::AttachToDocument(IOperationDocument* document)
{
    m_pMidi = document != nullptr ? document->GetMidiEditModel() : nullptr;
}

bool CMidiAtomOperation::IsSameTarget(const CAtomOperation& other) const
{
    if (!CAtomOperation::IsSameTarget(other))
        return false;
    const auto* midiAtom = dynamic_cast<const CMidiAtomOperation*>(&other);
    // Ids are compared because the object pointers hold only right after a resolution. The depth
    // plays no part in the comparison.
    return midiAtom != nullptr && m_path.ids == midiAtom->m_path.ids;
}

void CMidiAtomOperation::CaptureMidiMeasurePath(const IMidiPathObject& measure, SMidiPath& path)
{
    const IMidiPathObject* track = measure.GetPathTrack();
    // The part is reached through the track, so a measure without a track gets part id 0, and such
    // a path resolves to no objects. The event id is left as it was.
    path.ids[SMidiPath::kPart] = MidiPathIdOf(track != nullptr ? track->GetPathPart() : nullptr);
    path.ids[SMidiPath::kSystem] = MidiPathIdOf(measure.GetPathSystem());
    path.ids[SMidiPath::kTrack] = MidiPathIdOf(track);
    path.ids[SMidiPath::kMeasure] = measure.GetPathId();
}

void CMidiAtomOperation::CaptureMidiPart(const IMidiPathObject& part, SMidiPath& path)
{
    path.ids[SMidiPath::kPart] = part.GetPathId();
}

void CMidiAtomOperation::CaptureMidiSystem(const IMidiPathObject& system, SMidiPath& path, bool withPart)
{
    path.ids[SMidiPath::kSystem] = system.GetPathId();
    // Without withPart the part id keeps its earlier value; if that is 0, the path resolves
    // nothing.
    if (withPart)
        path.ids[SMidiPath::kPart] = MidiPathIdOf(system.GetPathPart());
}

void CMidiAtomOperation::CaptureMidiTrack(const IMidiPathObject& track, SMidiPath& path)
{
    path.ids[SMidiPath::kTrack] = track.GetPathId();
    path.ids[SMidiPath::kPart] = MidiPathIdOf(track.GetPathPart());
}

bool CMidiAtomOperation::ResolveTargets()
{
    return ResolveMidiPath(m_pMidi, m_depth, m_path);
}

void CMidiAtomOperation::CopyPathInto(CMidiAtomOperation& inverse) const
{
    inverse.m_path.ids = m_path.ids;
    // Only ids carry over; the inverse has to resolve for itself, since the model may have changed
    // by the time it is applied.
    inverse.m_path.objects.fill(nullptr);
    inverse.m_pMidi = m_pMidi;
    inverse.m_depth = m_depth;
    inverse.SetMergeKind(GetMergeKind());
}

} // namespace ov
