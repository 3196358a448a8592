/*
 * Keeps a track's name and its track-name events in step. Edits run from ChangeString to the
 * staff, if the track has one, and then to the base text; SetString passes stored text on to the
 * track. Attaching and detaching let the track work out its name again.
 */
#include "MIDI/MetaEvents/MidiTrackNameText.h"

#include "MIDI/Model/MidiTrack.h"
#include "Score/Staves/Staff.h"

namespace ov {

CString CMidiTrackNameText::GetString() const
{
    const CMidiTrack* track = GetTrack();
    return track != nullptr && track->GetStaff() != nullptr ? track->GetName() : GetOwnText();
}

void CMidiTrackNameText::SetString(const CString& text)
{
    CMidiMetaText::SetString(text);
    CMidiTrack* track = GetTrack();
    if (track == nullptr)
        return;
    // On a track without a staff an earlier name event has precedence, so this text is stored but
    // does not rename the track.
    if (track->GetStaff() == nullptr && track->FindPrevEvent(this, kMeta, kType) != nullptr)
        return;
    track->SetName(text);
}

void CMidiTrackNameText::ChangeString(COperationRecorder& recorder, const CString& text)
{
    const CMidiTrack* track = GetTrack();
    if (CStaff* staff = track != nullptr ? track->GetStaff() : nullptr)
        staff->SetNameAndAbbreviation(recorder, text, text);
    CMidiMetaText::ChangeString(recorder, text);
}

CMidiTrackEvent* CMidiTrackNameText::Clone() const
{
    auto* copy = new CMidiTrackNameText(GetId());
    CopyTextInto(*copy);
    return copy;
}

bool CMidiTrackNameText::AttachToMeasure(CMidiMeasure& measure)
{
    if (!CMidiMetaText::AttachToMeasure(measure))
        return false;
    if (CMidiTrack* track = GetTrack())
        track->SyncNameFromEvent();
    return true;
}

bool CMidiTrackNameText::DetachFromMeasure(CMidiMeasure& measure, bool destroy)
{
    // Track and teardown state are read before the base detach, since afterwards the event may
    // have left its track or been destroyed.
    CMidiTrack* track = GetTrack();
    const bool tearingDown = GoesWithModel();
    if (!CMidiMetaText::DetachFromMeasure(measure, destroy))
        return false;
    // The name the deleted event gave gives way to the next one's.
    if (destroy && track != nullptr && !tearingDown)
        track->SyncNameFromEvent();
    return true;
}

} // namespace ov
