// Building the MIDI mirror of a score, whole or one part, staff, column or
// measure at a time.

#include "MIDI/ScoreMirror/MidiScoreBuild.h"
#include "Score/Parts/DrumPattern.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <memory>
#include <vector>

namespace ov {

// The build is all or nothing. The first part that fails empties the model again, so a caller
// never sees some parts mirrored and others absent. The tempo is set before the part count is
// looked at, so a score without parts still passes its default tempo to a tempo event the model
// already has.
bool BuildMidiFromScore(CScore& score, CMidi& model)
{
    model.RemoveAllParts();
    if (CMidiTempo* tempo = model.GetTempoEvent())
        tempo->SetTempo(CMidiTempo::TempoOfQuarterBpm(score.GetDefaultQuarterTempo()));
    if (score.GetPartCount() == 0) {
        model.RemoveAllParts();
        return false;
    }
    // Since a failure ends the loop, no index is skipped and each MIDI part sits at the same index
    // as its score part.
    for (int index = 0; index < score.GetPartCount(); ++index) {
        CPart* part = score.GetPart(index);
        auto created = std::make_unique<CMidiPart>(model, static_cast<LONG>(part->GetId()));
        CMidiPart* midiPart = created.get();
        model.InsertPart(index, std::move(created));
        if (!BuildMidiPart(*part, *midiPart)) {
            model.RemoveAllParts();
            return false;
        }
        if (part == score.GetDrumTrackPart() && DrumTrackHasNotes(score, false))
            model.SetDrumPart(midiPart);
    }
    model.EnsureTempoEvent();
    return true;
}

// Columns come before staves because BuildMidiTrack walks the part's systems to place its
// measures; with no systems yet, a track would end up without any.
bool BuildMidiPart(CPart& part, CMidiPart& midiPart)
{
    midiPart.Reset();
    midiPart.LinkScoreObject(&part);
    const CSystemManager* grid = part.GetSystemManager();
    if (grid == nullptr)
        return false;
    for (int column = 0; column < grid->GetSystemCount(); ++column)
        CreateMidiSystem(*grid->GetSystem(column), midiPart);
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        CStaff* staff = grid->GetStaff(row);
        if (staff->IsOssia())
            continue;
        // Tracks are appended in staff order with ossia staves left out, so a row number is no
        // track number: with staves normal, ossia, normal, row 2 gets the second appended track.
        auto created = std::make_unique<CMidiTrack>(static_cast<LONG>(staff->GetId()), &midiPart, false);
        CMidiTrack* track = created.get();
        midiPart.AppendTrack(std::move(created));
        if (!BuildMidiTrack(*staff, *track))
            return false;
    }
    return true;
}

// Works in two passes. The first gives every system a measure and copies the column settings, the
// second fills the measures with events, so no measure is filled while a later one is still absent
// from the track.
bool BuildMidiTrack(CStaff& staff, CMidiTrack& track)
{
    CMidiPart* midiPart = track.GetPart();
    if (midiPart == nullptr)
        return false;
    track.LinkScoreObject(&staff);
    CMidi& model = midiPart->GetModel();

    // Each system takes the staff's measure of its column, or an empty one
    // so that the track covers the whole timeline.
    std::vector<std::pair<CMeasure*, CMidiMeasure*>> filled;
    // A system that already has a measure for this track is passed over, and that measure is not
    // filled again here.
    for (CMidiSystem* system = midiPart->GetFirstSystem(); system != nullptr; system = system->GetNext()) {
        if (system->GetTrackMeasure(track) != nullptr)
            continue;
        const CSystem* column = system->GetScoreSystem();
        CMeasure* measure = column != nullptr ? column->GetMeasure(staff.GetIndex()) : nullptr;
        // The column's measure at the staff's index counts only if it names this staff as its own;
        // otherwise the slot is treated as having none and gets an empty measure.
        if (measure != nullptr && measure->GetStaff() != &staff)
            measure = nullptr;
        auto* midiMeasure = new CMidiMeasure(measure != nullptr ? static_cast<LONG>(measure->GetId()) : model.NewId());
        // A refused measure still belongs to this function and is deleted here; an accepted one is
        // left to the track.
        if (!track.InsertMeasureInSystem(*midiMeasure, *system)) {
            delete midiMeasure;
            return false;
        }
        if (measure == nullptr)
            continue;
        midiMeasure->LinkScoreObject(measure);
        SyncMidiSystem(*measure, *midiMeasure);
        filled.emplace_back(measure, midiMeasure);
    }
    for (const auto& [measure, midiMeasure] : filled) {
        if (!SyncMidiMeasure(*measure, *midiMeasure))
            return false;
    }
    // Spans wait until all measures are filled, because a span can cross barlines and its group
    // needs the notes on both sides.
    staff.RefreshSpanMidi();
    track.UpdateEndOfTrackPosition();
    return true;
}

CMidiPart* CreateMidiPart(CPart& part, CMidi& model)
{
    auto created = std::make_unique<CMidiPart>(model, static_cast<LONG>(part.GetId()));
    CMidiPart* midiPart = created.get();
    model.InsertPart(part.GetIndex(), std::move(created));
    BuildMidiPart(part, *midiPart);
    return midiPart;
}

CMidiTrack* CreateMidiTrack(CStaff& staff, CMidiPart& midiPart)
{
    const int normalIndex = staff.GetNormalIndex();
    if (normalIndex < 0)
        return nullptr;
    // With normal index 0 the new track becomes track 1, with 2 it becomes track 3. The part's
    // systems must exist by now, or the track gets no measures.
    auto created = std::make_unique<CMidiTrack>(static_cast<LONG>(staff.GetId()), &midiPart, false);
    CMidiTrack* track = created.get();
    // Track 0 is the part's fixed track; the staves' tracks follow it.
    midiPart.InsertTrack(normalIndex + 1, std::move(created));
    BuildMidiTrack(staff, *track);
    return track;
}

CMidiSystem* CreateMidiSystem(CSystem& system, CMidiPart& midiPart)
{
    const int index = system.GetIndex();
    if (index < 0)
        return nullptr;
    CMidiSystem* midiSystem = midiPart.InsertSystem(static_cast<LONG>(system.GetId()), index, false);
    midiSystem->LinkScoreObject(&system);
    return midiSystem;
}

CMidiMeasure* CreateMidiMeasure(CMeasure& measure, CMidiSystem& midiSystem)
{
    // The track is found through the staff's own MIDI link, so a staff that has not been mirrored
    // yet yields none.
    const CStaff* staff = measure.GetStaff();
    auto* track = staff != nullptr ? dynamic_cast<CMidiTrack*>(staff->GetMidiObject()) : nullptr;
    if (track == nullptr || track->GetPart() != &midiSystem.GetPart()
        || midiSystem.GetPart().GetSystemIndex(midiSystem) < 0)
        return nullptr;
    if (CMidiMeasure* held = midiSystem.GetTrackMeasure(*track)) {
        // An empty measure kept the track whole until the staff's measure
        // came; one that stands for a measure keeps its place.
        if (held->GetScoreObject() != nullptr)
            return nullptr;
        track->RemoveMeasure(*held);
    }
    auto* midiMeasure = new CMidiMeasure(static_cast<LONG>(measure.GetId()));
    if (!track->InsertMeasureInSystem(*midiMeasure, midiSystem)) {
        delete midiMeasure;
        return nullptr;
    }
    midiMeasure->LinkScoreObject(&measure);
    // No separate settings step is needed as in BuildMidiTrack, since filling a single measure
    // copies its column's settings first.
    SyncMidiMeasure(measure, *midiMeasure);
    return midiMeasure;
}

} // namespace ov
