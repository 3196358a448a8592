// CMidiPart: its tracks, the fixed track and the automatic drum track.

#include "MIDI/Model/MidiPart.h"

#include "MIDI/MidiDocument.h"
#include "MIDI/MidiHints.h"
#include "MIDI/MidiModelPlayback.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Keeps three things in step: the part's track list, the index stored in each track and the slot
// at that index in every system. Inserting and removing both stop playback, change the list,
// renumber the tracks behind the change, adjust the slots and tell playback and the views. The
// drum track is an ordinary entry in the list that m_pDrumTrack also points at without owning it,
// so that pointer has to be cleared before the track goes. It is made on first request and
// refilled on each one.
constexpr UINT kDrumTrackName = 24762;

// Ossia staves are left out; a part without a system manager counts 0.
int CountNormalStaves(const CPart& part)
{
    const CSystemManager* grid = part.GetSystemManager();
    int count = 0;
    for (int index = 0; grid != nullptr && index < grid->GetStaffCount(); ++index) {
        if (!grid->GetStaff(index)->IsOssia())
            ++count;
    }
    return count;
}

} // namespace

// The drum pointer is cleared before the list that owns the track. The new first track goes in
// after the old systems are deleted, so it meets none of their slots.
void CMidiPart::Reset()
{
    StopModelPlayback();
    m_pDrumTrack = nullptr;
    ClearChangedMeasures();
    m_tracks.clear();
    DeleteAllSystems();
    m_model.RenumberTracks();
    InsertTrack(0, std::make_unique<CMidiTrack>(m_model.NewId(), this, true));
}

bool CMidiPart::InsertTrack(int index, std::unique_ptr<CMidiTrack> track)
{
    StopModelPlayback();
    // An index outside the list appends.
    const int at = index < 0 || index > GetTrackCount() ? GetTrackCount() : index;
    // The raw pointer is taken first because the move below empties the unique_ptr.
    CMidiTrack* inserted = track.get();
    m_tracks.insert(m_tracks.begin() + at, std::move(track));
    for (int n = at; n < GetTrackCount(); ++n)
        GetTrack(n)->SetIndex(n);
    m_model.RenumberTracks();

    // Every system gets the slot; the track's own measures fill the slots
    // in order, systems appended for measures beyond the last.
    CMidiMeasure* measure = inserted->GetFirstMeasure();
    // A track with fewer measures than there are systems leaves the later slots empty. With three
    // systems and five measures, three slots are filled here and two systems are appended below.
    for (CMidiSystem* system = m_pFirstSystem; system != nullptr; system = system->GetNext()) {
        system->InsertTrackSlot(at);
        if (measure != nullptr) {
            system->SetTrackMeasure(at, measure);
            measure->SetSystem(system);
            measure = measure->GetNext();
        }
    }
    // The track is already in the list, so a new system is built with a slot for it at this index.
    for (; measure != nullptr; measure = measure->GetNext()) {
        CMidiSystem* system = InsertSystem(m_model.NewId(), m_systemCount, false);
        system->SetTrackMeasure(at, measure);
        measure->SetSystem(system);
    }

    inserted->CopyStyles(m_styles);
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->TrackInserted(m_model, *inserted);
    CMidiTrackInsertHint hint(*inserted);
    m_model.NotifyViews(IMidiDocument::kHintTrackInserted, &hint);
    return true;
}

bool CMidiPart::AppendTrack(std::unique_ptr<CMidiTrack> track)
{
    return InsertTrack(GetTrackCount(), std::move(track));
}

std::unique_ptr<CMidiTrack> CMidiPart::RemoveTrack(CMidiTrack& track, bool destroy)
{
    StopModelPlayback();
    const int index = GetTrackIndex(track);
    if (index < 0)
        return nullptr;
    // Views and playback hear of the removal while the track is still listed and its index holds.
    CMidiTrackRemoveHint hint(track, track.GetId());
    m_model.NotifyViews(IMidiDocument::kHintTrackRemoving, &hint);
    if (IMidiModelPlayback* playback = GetMidiModelPlayback())
        playback->TrackRemoved(m_model, track);
    if (m_pDrumTrack == &track)
        m_pDrumTrack = nullptr;
    std::unique_ptr<CMidiTrack> removed = std::move(m_tracks[static_cast<std::size_t>(index)]);
    m_tracks.erase(m_tracks.begin() + index);
    for (int n = index; n < GetTrackCount(); ++n)
        GetTrack(n)->SetIndex(n);
    m_model.RenumberTracks();
    for (CMidiSystem* system = m_pFirstSystem; system != nullptr; system = system->GetNext())
        system->RemoveTrackSlot(index);
    // The hint still refers to the track, so the track may only be destroyed after this second
    // notice.
    m_model.NotifyViews(IMidiDocument::kHintTrackRemoved, &hint);
    // The result is then empty, just as for a track that is not in this part; otherwise the caller
    // takes over the track.
    if (destroy)
        removed.reset();
    return removed;
}

int CMidiPart::GetTrackCount(bool withoutFixed) const
{
    const int count = static_cast<int>(m_tracks.size());
    // The fixed track is taken to be one entry of the list; an empty list stays 0 rather than
    // going to -1.
    return withoutFixed && count > 0 ? count - 1 : count;
}

CMidiTrack* CMidiPart::GetFirstTrack() const
{
    return m_tracks.empty() ? nullptr : m_tracks.front().get();
}

int CMidiPart::GetTrackIndex(const CMidiTrack& track) const
{
    for (int n = 0; n < GetTrackCount(); ++n) {
        if (GetTrack(n) == &track)
            return n;
    }
    return -1;
}

CMidiTrack* CMidiPart::FindTrackById(LONG id) const
{
    for (const std::unique_ptr<CMidiTrack>& track : m_tracks) {
        if (track->GetId() == id)
            return track.get();
    }
    return nullptr;
}

// Without a score part only the fixed track must stay. With one, the drum track must stay, and any
// other track may go only while more than one staff that is not an ossia remains.
bool CMidiPart::CanRemoveTrack(const CMidiTrack& track) const
{
    const CPart* scorePart = GetScorePart();
    if (scorePart == nullptr)
        return !track.IsFixed();
    if (&track == m_pDrumTrack)
        return false;
    return CountNormalStaves(*scorePart) > 1;
}

CMidiTrack* CMidiPart::GetDrumTrack()
{
    if (m_pDrumTrack == nullptr) {
        auto created = std::make_unique<CMidiTrack>(m_model.NewId(), this, false);
        CString name;
        name.LoadString(kDrumTrackName);
        created->SetOwnName(name);
        created->SetEditable(false);
        CMidiTrack* track = created.get();
        // Appending gives every system a slot for the track, but the track has no measures yet;
        // the loop then adds one per system, which the track owns.
        AppendTrack(std::move(created));
        for (CMidiSystem* system = m_pFirstSystem; system != nullptr; system = system->GetNext())
            track->AppendMeasure(*new CMidiMeasure(m_model.NewId()), system);
        m_pDrumTrack = track;
    }
    // An existing drum track is refilled too, so each call brings the pattern up to date from the
    // first system on.
    if (m_pFirstSystem != nullptr)
        m_pDrumTrack->RefillDrumPattern(*m_pFirstSystem);
    return m_pDrumTrack;
}

void CMidiPart::RemoveDrumTrack()
{
    // RemoveTrack clears m_pDrumTrack itself.
    if (m_pDrumTrack != nullptr)
        RemoveTrack(*m_pDrumTrack, true);
}

// A track of another part is ignored. A drum track held before stays in the list as it is and is
// merely no longer pointed at.
void CMidiPart::AdoptDrumTrack(CMidiTrack& track)
{
    if (track.GetPart() != this || m_pDrumTrack == &track)
        return;
    track.SetEditable(false);
    m_pDrumTrack = &track;
}

} // namespace ov
