// CMidiTrack: names, the recorded insertion and deletion of tracks, the
// end-of-track event and the drum patterns of the automatic drum track.

#include "MIDI/Model/MidiTrack.h"
#include "Score/Parts/DrumPattern.h"

#include "MIDI/MetaEvents/MidiMetaEOT.h"
#include "MIDI/MetaEvents/MidiMetaText.h"
#include "MIDI/MetaEvents/MidiTrackNameText.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Keeps a track's name, builds its caption, adds and removes tracks, places the end-of-track event
// and refills drum measures. Naming, adding and removing take one of two routes: where a staff or
// score part stands behind the track, the change goes through the staff, otherwise through name
// events and MIDI operations. Work that takes a recorder can be recorded for undo, while SetName,
// SetEndOfTrack and RefillDrumPattern change the model directly. The end-of-track code shares
// m_pEndOfTrack, which may be null, and RefillDrumPattern finishes by placing that event again.
constexpr UINT kTrackCaptionLong = 24756;
constexpr UINT kTrackCaptionLongNamed = 24757;
constexpr UINT kTrackCaptionShort = 24758;
constexpr UINT kTrackCaptionShortNamed = 24759;
constexpr UINT kCreateStaffName = 44112;
constexpr UINT kAddMidiTrackName = 44170;
constexpr UINT kRemoveMidiTrackName = 44171;

} // namespace

// Sets the name without recording it; Rename is the route that takes a recorder. The staff is
// called only when its name differs.
void CMidiTrack::SetName(const CString& name)
{
    m_name = name;
    CStaff* staff = GetStaff();
    if (staff != nullptr && staff->GetName() != name)
        staff->SetName(name);
}

CMidiMetaText* CMidiTrack::GetNameEvent() const
{
    // The cast gives null both when no name event is found and when the event found is not a text
    // event.
    return dynamic_cast<CMidiMetaText*>(
        FindNextEvent(nullptr, CMidiTrackEvent::kMeta, CMidiTrackNameText::kType));
}

void CMidiTrack::SyncNameFromEvent()
{
    const CMidiMetaText* event = GetNameEvent();
    // A staff keeps its name when the track has no name event left: the
    // staff, not the event, names a staff track.
    if (event == nullptr && GetStaff() != nullptr) {
        m_name = CString();
        return;
    }
    // With an event its text becomes the name, for the staff too. Without one the name is emptied,
    // and only a track without a staff gets this far then.
    SetName(event != nullptr ? event->GetString() : CString());
}

// Takes the first route that applies: the staff, the existing name event, or a new name event at
// time 0 of the first measure. m_name is not written here, and a track with neither staff, name
// event nor measure is left unchanged.
void CMidiTrack::Rename(COperationRecorder& recorder, const CString& name)
{
    if (CStaff* staff = GetStaff()) {
        // The staff's own abbreviation is handed back to it, so that only the name changes.
        staff->SetNameAndAbbreviation(recorder, name, staff->GetOwnAbbreviation());
        return;
    }
    if (CMidiMetaText* event = GetNameEvent())
        event->ChangeString(recorder, name);
    else if (m_pFirst != nullptr)
        CMidiMetaText::Insert(recorder, CMidiTrackNameText::kType, *m_pFirst, 0, name);
}

CString CMidiTrack::GetCaption(bool shortForm) const
{
    const CString name = GetName();
    // An index below zero would turn into a huge unsigned number, so it is shown as 0.
    const auto index = static_cast<unsigned>(std::max(m_index, 0));
    CString caption;
    // The part number is left out when it would tell nothing apart, that is with fewer than two
    // parts, as well as on request.
    if (shortForm || m_pPart == nullptr || m_pPart->GetModel().GetPartCount() < 2) {
        if (name.IsEmpty())
            caption.Format(kTrackCaptionShort, index);
        else
            caption.Format(kTrackCaptionShortNamed, index, static_cast<LPCSTR>(name));
        return caption;
    }
    // Parts are shown from 1 but tracks by their plain index: part index 1 and track index 3 give
    // the numbers 2 and 3.
    const auto part = static_cast<unsigned>(m_pPart->GetIndex() + 1);
    if (name.IsEmpty())
        caption.Format(kTrackCaptionLong, part, index);
    else
        caption.Format(kTrackCaptionLongNamed, part, index, static_cast<LPCSTR>(name));
    return caption;
}

// In a part with a score part the track comes into being through a new staff, otherwise through a
// MIDI operation that also fills it with measures. The result is null when no track could be made
// or found, so callers must check it.
CMidiTrack* CMidiTrack::InsertTrack(COperationRecorder& recorder, CMidiPart& part, int index, const CString& name)
{
    if (CPart* scorePart = part.GetScorePart()) {
        CSystemManager* grid = scorePart->GetSystemManager();
        if (grid == nullptr)
            return nullptr;
        // The new staff goes where the staff of the track now at the index
        // stands (track 0 has none), at the end without one.
        const CMidiTrack* current = index > 0 && index < part.GetTrackCount() ? part.GetTrack(index) : nullptr;
        const CStaff* before = current != nullptr ? current->GetStaff() : nullptr;
        // GetStaffCount is one past the last row, so the new staff is appended when no staff was
        // found to stand before.
        const int row = before != nullptr ? grid->GetStaffIndex(before) : grid->GetStaffCount();
        recorder.Begin(kCreateStaffName);
        CStaff* staff = grid->AddStaff(recorder, CStaff::kNormal, row);
        if (staff != nullptr)
            staff->SetNameAndAbbreviation(recorder, name, staff->GetOwnAbbreviation());
        recorder.End();
        return staff != nullptr ? dynamic_cast<CMidiTrack*>(staff->GetMidiObject()) : nullptr;
    }
    CMidi& model = part.GetModel();
    recorder.Begin(kAddMidiTrackName);
    // The id is drawn before the insertion so that the recorded and the direct route use the same
    // one, and the lookup below can find the new track by it.
    const DWORD id = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiTrackIns>(model, part, id, index, name); },
        [&] { model.InsertTrack(part, id, index, name); });
    CMidiTrack* track = part.FindTrackById(static_cast<LONG>(id));
    if (track != nullptr) {
        // The new track gets a measure for each system of the part. This happens before End, so
        // the measures belong to the same recorded step as the track.
        for (CMidiSystem* system = part.GetFirstSystem(); system != nullptr; system = system->GetNext())
            CMidiMeasure::Create(recorder, *track, *system);
    }
    recorder.End();
    return track;
}

void CMidiTrack::Delete(COperationRecorder& recorder)
{
    if (m_pPart == nullptr)
        return;
    // Read before the staff is deleted, because nothing of this track is touched after that call.
    CMidi& model = m_pPart->GetModel();
    if (CStaff* staff = GetStaff()) {
        staff->Delete(recorder);
        model.RelayoutScore();
        return;
    }
    CMidiPart& part = *m_pPart;
    recorder.Begin(kRemoveMidiTrackName);
    // Measures go from last to first, and before the track itself, each removal being recorded on
    // its own.
    while (m_pLast != nullptr) {
        CMidiMeasure* last = m_pLast;
        last->Remove(recorder);
        // A removal that leaves m_pLast unchanged would repeat forever, so the loop gives up
        // there.
        if (m_pLast == last)
            break;
    }
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiTrackDel>(model, *this); },
        [&] { part.RemoveTrack(*this, true); });
    recorder.End();
}

// Clears the pointer only if it refers to this very event, and does not delete the event.
void CMidiTrack::ForgetEndOfTrack(const CMidiTrackEvent& event)
{
    if (m_pEndOfTrack == &event)
        m_pEndOfTrack = nullptr;
}

// The first end of track wins: a further one does not replace the one already held.
void CMidiTrack::AdoptEndOfTrack(CMidiTrackEvent& event)
{
    if (m_pEndOfTrack == nullptr && event.IsEndOfTrack())
        m_pEndOfTrack = &event;
}

// Moves the end of track to an absolute tick, making the event first if there is none. Nothing is
// recorded.
void CMidiTrack::SetEndOfTrack(LONG tick)
{
    const bool made = m_pEndOfTrack == nullptr;
    if (made) {
        if (m_pPart == nullptr)
            return;
        m_pEndOfTrack = new CMidiMetaEOT(m_pPart->GetModel().NewId());
    }
    CMidiTrackEvent* end = m_pEndOfTrack;
    // The inclusive flag lets the end sit on a system's end tick: a system from 1920 to 3840
    // accepts 3840. Only an event made in this call that reached no measure is deleted; an
    // existing one stays where it was.
    if (!MoveEventTo(*end, tick, true) && made && end->GetMeasure() == nullptr) {
        // Nowhere to go: no end rather than an end outside the track.
        m_pEndOfTrack = nullptr;
        delete end;
    }
}

void CMidiTrack::UpdateEndOfTrackPosition()
{
    // Acts only in a part with a score part, where the end follows the last system and not the
    // last event.
    if (m_pLast == nullptr || m_pLast->GetSystem() == nullptr || m_pPart == nullptr
        || m_pPart->GetScorePart() == nullptr)
        return;
    SetEndOfTrack(m_pLast->GetSystem()->GetEndTick());
}

// Brings the end of track up to date and returns it, or null when there is none and none could be
// made. In a part with a score part the recorder is not used.
CMidiTrackEvent* CMidiTrack::UpdateEndOfTrack(COperationRecorder& recorder, bool toMeasureEnd)
{
    if (m_pPart == nullptr)
        return m_pEndOfTrack;
    if (m_pPart->GetScorePart() != nullptr) {
        UpdateEndOfTrackPosition();
        return m_pEndOfTrack;
    }
    // The end follows the last event other than itself, at its performed
    // or notated tick, whichever is later.
    LONG tick = 0;
    // Searches back from the last measure, since trailing measures may be empty. If no other event
    // exists, tick stays 0.
    for (const CMidiMeasure* measure = m_pLast; measure != nullptr; measure = measure->GetPrevious()) {
        const CMidiTrackEvent* last = measure->FindPrevious(nullptr);
        // In an empty measure both pointers can be null and compare equal, hence the second test.
        if (last == m_pEndOfTrack && last != nullptr)
            last = measure->FindPrevious(last);
        if (last != nullptr) {
            tick = std::max(last->GetAbsoluteTime(), last->GetSecondAbsoluteTime());
            break;
        }
    }
    if (toMeasureEnd) {
        const CMidiSystem* last = m_pPart->FindSystem(tick, true);
        if (last == nullptr)
            return m_pEndOfTrack;
        // With the last event at 3010 in a system from 1920 to 3840, the end goes to 3840.
        tick = last->GetEndTick();
    }
    // A new end goes into the system that starts at its tick (the last
    // system when none does), the measure a later move's undo puts it back
    // into, so that undoing the insertion finds it there.
    CMidiSystem* system = m_pPart->FindSystem(tick, false);
    CMidiMeasure* measure = system != nullptr ? system->GetTrackMeasure(*this) : nullptr;
    if (measure == nullptr)
        return m_pEndOfTrack;
    CMidi& model = m_pPart->GetModel();
    if (m_pEndOfTrack != nullptr) {
        // An end already in place records nothing, so repeated calls add no further operations.
        if (m_pEndOfTrack->GetTrack() != this || m_pEndOfTrack->GetAbsoluteTime() != tick) {
            CMidiTrackEvent* end = m_pEndOfTrack;
            RecordOrApply(
                &recorder, [&] { return std::make_unique<COpMidiEventTimeChg>(model, *end, tick, true); },
                [&] { MoveEventTo(*end, tick, true); });
        }
        return m_pEndOfTrack;
    }
    const DWORD id = recorder.NewId();
    // Event times count from the start of their system: tick 3840 in a system starting at 1920
    // gives 1920.
    const LONG time = tick - system->GetStartTick();
    RecordOrApply(
        &recorder,
        [&] {
            return std::make_unique<COpMidiEventIns>(model, *measure, id, time, CMidiTrackEvent::kMeta,
                                                     CMidiTrackEvent::kMetaEndOfTrack);
        },
        [&] {
            auto* end = new CMidiMetaEOT(static_cast<LONG>(id));
            end->SetTimes(time, time);
            measure->AddEvent(*end);
            m_pEndOfTrack = end;
        });
    return m_pEndOfTrack;
}

// Fills the track's measures from the given system to the last one, so a change early in the track
// reaches the later measures too.
void CMidiTrack::RefillDrumPattern(CMidiSystem& system)
{
    const CScore* score = m_pPart != nullptr ? m_pPart->GetModel().GetScore() : nullptr;
    IDrumTrackPatterns* patterns = score != nullptr ? GetDrumTrackPatterns(*score, false) : nullptr;
    if (!IsDrumTrack() || patterns == nullptr)
        return;
    IDrumPattern* pattern = nullptr;
    DWORD lastColumn = 0;
    // Kept apart from the pattern pointer: column 0 is not above the initial lastColumn of 0, so
    // without this flag the first measure would never ask for a pattern.
    bool found = false;
    for (CMidiMeasure* measure = system.GetTrackMeasure(*this); measure != nullptr; measure = measure->GetNext()) {
        const CMidiSystem* own = measure->GetSystem();
        const auto column = static_cast<DWORD>(own != nullptr ? std::max(own->GetIndex(), 0) : 0);
        // A pattern starts over where its item begins.
        if (!found || column > lastColumn) {
            // The loop relies on this call to move lastColumn on. If the answer covers columns 4
            // to 7, columns 5 to 7 reuse it and column 8 asks again.
            pattern = patterns->FindPattern(column, lastColumn);
            found = true;
        }
        // The pattern may be null here and is passed on all the same.
        measure->FillFromDrumPattern(pattern);
    }
    // Emptied measures take the track's end along: it goes back at the end.
    UpdateEndOfTrackPosition();
}

} // namespace ov
