// Inserting, walking to, deleting and re-slotting vertical events.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kDeleteVerticalEventStep = 44044;

// The first column of the measure after (before, walking back) the chunk,
// from the start (end) without one; grace columns passed over when asked.
CVerticalEventChunk* WalkEditColumns(const CMeasure& measure, const CChunk* from, bool forward, bool skipGrace)
{
    // Null means no starting column, which is how GetNext and GetPrev enter a neighbouring measure
    // from its near end.
    const CChunk* at = from;
    for (;;) {
        CChunk* found = forward ? measure.FindNextChunk(at, MakeKind("vert")) : measure.FindPreviousChunk(at, MakeKind("vert"));
        // The cast is unchecked and relies on the kind "vert" belonging only to vertical events.
        auto* event = static_cast<CVerticalEventChunk*>(found);
        if (event == nullptr || !skipGrace || !event->IsGrace())
            return event;
        // Going on from the grace column just passed moves the search one column per round, so it
        // ends with null when the measure runs out.
        at = event;
    }
}

} // namespace

CVerticalEventChunk* CVerticalEventChunk::Insert(COperationRecorder& recorder, CMeasure& measure, int position)
{
    // The id is taken before the column exists, so the recorded and the direct path create it
    // under the same id and the lookup at the end finds it either way.
    const DWORD id = recorder.NewId();
    const DWORD kind = MakeKind("vert");
    if (!RecordOrApply(
            &recorder, [&] { return std::make_unique<COpMeasureChunkIns>(measure, kind, position, id, 0); },
            [&] { return CreateMeasureChunk(kind, id, measure, position, 0); }))
        return nullptr;
    return dynamic_cast<CVerticalEventChunk*>(measure.FindChunk(id));
}

CVerticalEventChunk* CVerticalEventChunk::GetNext(bool withinMeasure, bool skipGrace) const
{
    const CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return nullptr;
    CVerticalEventChunk* event = WalkEditColumns(*measure, this, true, skipGrace);
    // A measure without a suitable column is passed over until one answers or the measures run
    // out; withinMeasure keeps the search from leaving the first measure.
    for (const CMeasure* next = measure->GetNext(); event == nullptr && !withinMeasure && next != nullptr;
         next = next->GetNext())
        event = WalkEditColumns(*next, nullptr, true, skipGrace);
    return event;
}

CVerticalEventChunk* CVerticalEventChunk::GetPrev(bool withinMeasure, bool skipGrace) const
{
    const CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return nullptr;
    CVerticalEventChunk* event = WalkEditColumns(*measure, this, false, skipGrace);
    for (const CMeasure* previous = measure->GetPrevious(); event == nullptr && !withinMeasure && previous != nullptr;
         previous = previous->GetPrevious())
        event = WalkEditColumns(*previous, nullptr, false, skipGrace);
    return event;
}

bool CVerticalEventChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteVerticalEventStep);
    // The loop runs over a copy of the array, so a voice that leaves m_voices while it is deleted
    // does not disturb it.
    for (CChunk* voice : std::array<CChunk*, kVoiceCount>(m_voices)) {
        if (voice != nullptr)
            voice->Delete(recorder);
    }
    if (recorder.HasUndoHistory()) {
        SetGraceRecorded(recorder, kNormal);
        // SetLyricRecorded can end in SetLyric, which writes to m_lyrics and may shorten it, so
        // the verses are read from a copy.
        const std::vector<CLyricSyllable> syllables = m_lyrics;
        for (std::size_t verse = 0; verse < syllables.size(); ++verse)
            SetLyricRecorded(recorder, static_cast<int>(verse), syllables[verse]);
    }
    if (m_pArpeggio != nullptr)
        m_pArpeggio->Delete(recorder);
    // The column goes last, after its voices and arpeggio; the result is kept so that the step is
    // closed before returning.
    const bool deleted = CVeBaseChunk::Delete(recorder);
    recorder.End();
    return deleted;
}

// After true the caller must not use the pointer again: a column without a measure deletes itself
// here, so it has to live on the heap.
bool CVerticalEventChunk::RemoveIfEmpty()
{
    if (HasContent())
        return false;
    if (GetMeasure() != nullptr)
        DetachFromMeasure(*GetMeasure(), true, nullptr);
    else
        delete this;
    return true;
}

bool CVerticalEventChunk::SetVoiceSlot(CChunk& chunk, int slot, int oldSlot)
{
    if (slot < 0 || slot >= kVoiceCount || GetVoiceChunk(oldSlot) != &chunk)
        return false;
    // The two slots trade contents, so nothing is lost when the new slot is taken: moving a voice
    // from 0 to 2 puts the former holder of 2, or null, into 0.
    std::swap(m_voices[static_cast<std::size_t>(slot)], m_voices[static_cast<std::size_t>(oldSlot)]);
    for (int moved : { slot, oldSlot }) {
        if (auto* voice = dynamic_cast<CDurationChunk*>(GetVoiceChunk(moved)))
            voice->SetVoiceIndex(moved);
    }
    UpdateColumnTiming();
    return true;
}

void CVerticalEventChunk::SyncPermanentVoices(COperationRecorder& recorder, int slot)
{
    for (int index = 0; index < kVoiceCount; ++index) {
        auto* voice = dynamic_cast<CDurationChunk*>(GetVoiceChunk(index));
        if (voice == nullptr)
            continue;
        // With slot 1, the voice in slot 1 is set to 1; a voice in slot 2 that has 0 stored is
        // reset to -1, while one that has 2 or -1 stored is left alone.
        if (index == slot)
            voice->SetPermanentVoice(recorder, slot);
        else if (voice->GetPermanentVoice() != -1 && voice->GetPermanentVoice() != index)
            voice->SetPermanentVoice(recorder, -1);
    }
}

} // namespace ov
