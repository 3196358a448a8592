// CMidi: life, parts and the walks over the tracks of all parts.

#include "MIDI/Model/Midi.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/MidiHints.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kFullVolume = 0xFFFF;

} // namespace

CMidi::CMidi(IMidiDocument* document) : m_pDocument(document)
{
    m_volumeLeft.fill(kFullVolume);
    m_volumeRight.fill(kFullVolume);
}

CMidi::~CMidi()
{
    m_bTearingDown = true;
    DetachTransport();
    // The views of a document that deletes its model hear nothing more.
    m_pDocument = nullptr;
    // The groups delete what they generated while its measures stand.
    m_noteGroups.clear();
    // Each pass erases the front part, so the loop ends. RemovePart still sends its hints, but
    // without a document they reach no view.
    while (!m_parts.empty())
        RemovePart(*m_parts.front(), true);
    // A tempo event placed in a measure goes with the parts and clears m_pTempo through
    // ForgetTempoEvent. One that no measure holds belongs to the model and is deleted here.
    if (m_pTempo != nullptr && m_pTempo->GetMeasure() == nullptr)
        delete m_pTempo;
    m_pTempo = nullptr;
}

CMidiPart* CMidi::InsertNewPart(int index)
{
    auto created = std::make_unique<CMidiPart>(*this, NewId());
    CMidiPart* part = created.get();
    InsertPart(index, std::move(created));
    // Reset runs once the part is in the list, so the views get the insertion hint before the part
    // is reset.
    part->Reset();
    return part;
}

bool CMidi::InsertPart(int index, std::unique_ptr<CMidiPart> part)
{
    StopPlayback();
    // A negative index or one past the end appends: with 3 parts, -1 and 7 both become 3, while 1
    // stays 1.
    const int at = index < 0 || index > GetPartCount() ? GetPartCount() : index;
    CMidiPart* inserted = part.get();
    m_parts.insert(m_parts.begin() + at, std::move(part));
    // Parts before the insertion point keep their index; the new part and those behind it need
    // theirs set.
    for (int n = at; n < GetPartCount(); ++n)
        GetPart(n)->SetIndex(n);
    RenumberTracks();
    CMidiPartInsertHint hint(*inserted);
    NotifyViews(IMidiDocument::kHintPartInserted, &hint);
    return true;
}

std::unique_ptr<CMidiPart> CMidi::RemovePart(CMidiPart& part, bool destroy)
{
    const int index = GetPartIndex(part);
    if (index < 0)
        return nullptr;
    // One hint serves both notifications: the first goes out while the part is still listed, the
    // second when it is out of the list but still alive.
    CMidiPartRemoveHint hint(part, part.GetId());
    NotifyViews(IMidiDocument::kHintPartRemoving, &hint);
    std::unique_ptr<CMidiPart> removed = std::move(m_parts[static_cast<std::size_t>(index)]);
    m_parts.erase(m_parts.begin() + index);
    for (int n = index; n < GetPartCount(); ++n)
        GetPart(n)->SetIndex(n);
    RenumberTracks();
    NotifyViews(IMidiDocument::kHintPartRemoved, &hint);
    // Deletion waits until the views have heard of the removal, because the hint refers to the
    // part. The result is then empty, just as for a part of another model.
    if (destroy)
        removed.reset();
    return removed;
}

void CMidi::RemoveAllParts()
{
    while (!m_parts.empty())
        RemovePart(*m_parts.front(), true);
    // The tempo event may have been deleted with the measure that held it, so the model makes sure
    // it has one again.
    EnsureTempoEvent();
}

int CMidi::GetPartIndex(const CMidiPart& part) const
{
    for (int n = 0; n < GetPartCount(); ++n) {
        if (GetPart(n) == &part)
            return n;
    }
    return -1;
}

CMidiPart* CMidi::FindPartById(LONG id) const
{
    for (const std::unique_ptr<CMidiPart>& part : m_parts) {
        if (part->GetId() == id)
            return part.get();
    }
    return nullptr;
}

CMidiPart* CMidi::GetNextPart(const CMidiPart* part) const
{
    if (part == nullptr)
        return m_parts.empty() ? nullptr : GetPart(0);
    const int index = GetPartIndex(*part);
    // A part of another model has index -1 and gets no successor.
    return index >= 0 && index + 1 < GetPartCount() ? GetPart(index + 1) : nullptr;
}

CMidiPart* CMidi::GetPrevPart(const CMidiPart* part) const
{
    if (part == nullptr)
        return m_parts.empty() ? nullptr : GetPart(GetPartCount() - 1);
    const int index = GetPartIndex(*part);
    return index > 0 ? GetPart(index - 1) : nullptr;
}

CMidiTrack* CMidi::GetNextTrack(const CMidiTrack* track) const
{
    // Without a track, part stays null and the walk below starts at the first part.
    const CMidiPart* part = nullptr;
    if (track != nullptr) {
        part = track->GetPart();
        if (part == nullptr || GetPartIndex(*part) < 0)
            return nullptr;
        const int index = part->GetTrackIndex(*track);
        if (index >= 0 && index + 1 < part->GetTrackCount())
            return part->GetTrack(index + 1);
    }
    // Reached from the last track of a part, or from a track its part does not list. Parts without
    // tracks are skipped: with 2, 0 and 3 tracks, track 1 of part 0 is followed by track 0 of part
    // 2.
    for (part = GetNextPart(part); part != nullptr; part = GetNextPart(part)) {
        if (part->GetTrackCount() > 0)
            return part->GetTrack(0);
    }
    return nullptr;
}

CMidiTrack* CMidi::GetPrevTrack(const CMidiTrack* track) const
{
    const CMidiPart* part = nullptr;
    if (track != nullptr) {
        part = track->GetPart();
        if (part == nullptr || GetPartIndex(*part) < 0)
            return nullptr;
        const int index = part->GetTrackIndex(*track);
        if (index > 0)
            return part->GetTrack(index - 1);
    }
    // The mirror of GetNextTrack: it enters each earlier part at its last track, and a null track
    // starts from the last part.
    for (part = GetPrevPart(part); part != nullptr; part = GetPrevPart(part)) {
        if (part->GetTrackCount() > 0)
            return part->GetTrack(part->GetTrackCount() - 1);
    }
    return nullptr;
}

CMidiTrack* CMidi::GetFirstTrack() const
{
    // Asks the first part only, whereas GetNextTrack with null looks past parts without tracks.
    return m_parts.empty() ? nullptr : m_parts.front()->GetFirstTrack();
}

void CMidi::RenumberTracks()
{
    // Parts with 3, 2 and 4 tracks start at 0, 3 and 5. The numbers depend on part order and track
    // counts, so they go stale when either changes.
    int number = 0;
    for (const std::unique_ptr<CMidiPart>& part : m_parts) {
        part->SetFirstTrackNumber(number);
        number += part->GetTrackCount();
    }
}

void CMidi::MarkRange(LONG start, LONG end, DWORD channelMask)
{
    StoreRangeWithin(start, end, GetLength());
    Mark();
    // The parts get the range as stored above, not the arguments as passed.
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        part->MarkRange(GetRangeStart(), GetRangeEnd(), channelMask);
}

void CMidi::ForEachChild(const std::function<void(CMidiRangeSelectionObject&)>& visit)
{
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        visit(*part);
}

void CMidi::NotifyViews(LPARAM hint, CObject* hintObject) const
{
    // A model without a document stays silent, and so does one in its destructor once m_pDocument
    // is cleared.
    if (m_pDocument != nullptr)
        m_pDocument->UpdateMidiViews(nullptr, hint, hintObject);
}

} // namespace ov
