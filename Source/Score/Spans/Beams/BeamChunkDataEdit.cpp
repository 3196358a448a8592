// CBeamChunkData: the heights from the stems, flipping, merging, splitting,
// the stems' voices, following the stems' staff and deletion.

#include "Score/Spans/Beams/BeamChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

// The end of the stem its stored length reaches: the bottom end for a
// negative length, else the top end.
int BeamStoredEnd(const CStemChunk& stem)
{
    return stem.GetStoredStemLength() < 0 ? stem.GetBottomEnd(true) : stem.GetTopEnd(true);
}

} // namespace

// Derives both beam heights from the outer stems. A height packs a vertical position together with
// a staff selector in its kSelectorMask bits, so the code takes the two apart, settles on one
// selector for the whole beam and then pushes the ends clear of the heads. Nothing changes unless
// the first and last stems are both note stems.
void CBeamChunkData::UpdateBeamHeights(COperationRecorder& recorder)
{
    auto* first = m_stems.empty() ? nullptr : AsStem(m_stems.front());
    auto* last = m_stems.empty() ? nullptr : AsStem(m_stems.back());
    if (first == nullptr || last == nullptr)
        return;
    const int a = BeamStoredEnd(*first);
    // The last stem is turned to the first stem's side before its end is read. Read earlier, c
    // would lie on the other side of the heads and the beam would slant across the notes.
    if ((first->GetStoredStemLength() < 0) != (last->GetStoredStemLength() < 0))
        last->FlipStem(recorder, true);
    const int c = BeamStoredEnd(*last);
    const int d = first->GetStoredStemLength();

    int selector = 0;
    // The selectors of the stem ends are combined by OR; a result other than exactly kStaffBelow
    // or kStaffAbove falls back to kOwnStaff.
    for (const CDurationChunk* stem : m_stems) {
        if (const auto* noteStem = AsStem(stem))
            selector |= (d <= 0 ? noteStem->GetBottomEnd(true) : noteStem->GetTopEnd(true)) & kSelectorMask;
    }
    if (selector != kStaffBelow && selector != kStaffAbove)
        selector = kOwnStaff;
    int start = selector | (a & ~kSelectorMask);
    int end = selector | (c & ~kSelectorMask);

    // Each end is clamped on its own against every chord it shares a staff
    // with: an end already far enough from the heads keeps its height.
    for (const CDurationChunk* stem : m_stems) {
        const auto* noteStem = AsStem(stem);
        if (noteStem == nullptr || noteStem->GetNoteCount() == 0)
            continue;
        // The beam lies below the heads: an end may come no nearer than kClearanceSteps under a
        // chord's lowest note. With a bottom position of 2 the limit is (2 - kClearanceSteps) *
        // kStepUnit, and a higher end drops to it. The walk goes on through the other chords, so
        // the tightest limit wins.
        if (d < 1) {
            const int f = (noteStem->GetBottomPosition() - kClearanceSteps) * CStemChunk::kStepUnit;
            for (int* height : { &start, &end }) {
                if ((*height & kSelectorMask) == (f & kSelectorMask) && *height >= f)
                    *height = f;
            }
        } else {
            const int f = (noteStem->GetTopPosition() + kClearanceSteps) * CStemChunk::kStepUnit;
            for (int* height : { &start, &end }) {
                if ((*height & kSelectorMask) == (f & kSelectorMask) && f >= *height)
                    *height = f;
            }
        }
    }
    SetStartHeight(recorder, start);
    SetEndHeight(recorder, end);
}

// Mirrors each end of the beam around the chord of its outer stem, then turns the stored stem
// lengths if the beam was an upward one.
void CBeamChunkData::Flip(COperationRecorder& recorder)
{
    auto* first = m_stems.empty() ? nullptr : AsStem(m_stems.front());
    auto* last = m_stems.empty() ? nullptr : AsStem(m_stems.back());
    if (first == nullptr || last == nullptr)
        return;
    // The directions before the flip decide whether the stored lengths
    // turn with the beam.
    const bool turnLengths = first->IsStemDown() == last->IsStemDown() && !first->IsStemDown();
    // Top plus bottom, less the old height, reflects the height around the middle of the chord.
    // With heads from 2 to 6 and the beam at 10 steps, the result is 8 - 10 = -2: four steps above
    // the top head become four below the bottom one.
    const int start = (first->GetTopPosition() + first->GetBottomPosition()) * CStemChunk::kStepUnit - m_startHeight;
    const int end = (last->GetTopPosition() + last->GetBottomPosition()) * CStemChunk::kStepUnit - m_endHeight;
    SetStartHeight(recorder, start);
    SetEndHeight(recorder, end);
    // Stored lengths are negated only if both outer stems pointed up; otherwise the heights alone
    // change.
    if (!turnLengths)
        return;
    const std::vector<CDurationChunk*> stems = m_stems;
    for (CDurationChunk* stem : stems) {
        auto* noteStem = AsStem(stem);
        if (noteStem != nullptr && noteStem->GetStoredStemLength() > 0)
            noteStem->SetStemLength(recorder, -noteStem->GetStoredStemLength());
    }
}

// Takes over the stems of the other beam and deletes it. The heights are not derived again by a
// call to UpdateBeamHeights here, unlike after a split.
void CBeamChunkData::MergeFrom(COperationRecorder& recorder, CBeamChunkData& other)
{
    // Merging a beam with itself would end in deleting the beam that should survive.
    if (&other == this)
        return;
    // The walk uses a copy, so it does not depend on a list that Deassociate may change.
    const std::vector<CDurationChunk*> moved = other.m_stems;
    for (CDurationChunk* stem : moved) {
        other.Deassociate(recorder, *stem);
        Associate(recorder, *stem);
    }
    other.Delete(recorder, 0);
}

// Moves the stems in front of the given one into a new beam: with A B C D and C given, A and B
// leave. A stem that is first or not in this beam is ignored, since nothing would be left to move.
void CBeamChunkData::SplitBefore(COperationRecorder& recorder, CDurationChunk& stem)
{
    const auto found = std::find(m_stems.begin(), m_stems.end(), &stem);
    if (found == m_stems.end() || found == m_stems.begin())
        return;
    MoveIntoNewBeam(recorder, std::vector<CDurationChunk*>(m_stems.begin(), found));
}

// Moves the stems behind the given one into a new beam, last stem first: with A B C D and B given,
// the order is D, C. The new beam's staff is therefore looked up through the last stem.
void CBeamChunkData::SplitAfter(COperationRecorder& recorder, CDurationChunk& stem)
{
    const auto found = std::find(m_stems.begin(), m_stems.end(), &stem);
    if (found == m_stems.end() || found + 1 == m_stems.end())
        return;
    // From the back.
    MoveIntoNewBeam(recorder, std::vector<CDurationChunk*>(m_stems.rbegin(), std::make_reverse_iterator(found + 1)));
}

// The list must not be empty, as its front element picks the staff. The new beam is created before
// a stem is touched, so a failed creation leaves this beam whole.
void CBeamChunkData::MoveIntoNewBeam(COperationRecorder& recorder, const std::vector<CDurationChunk*>& moved)
{
    CMeasure* measure = moved.front()->GetMeasure();
    CStaff* staff = measure != nullptr ? measure->GetStaff() : GetStaff();
    CBeamChunkData* beam = staff != nullptr ? Create(&recorder, *staff) : nullptr;
    if (beam == nullptr)
        return;
    for (CDurationChunk* stem : moved) {
        Deassociate(recorder, *stem);
        beam->Associate(recorder, *stem);
    }
    // Both beams have a new outer stem after the split, so both need their heights derived again.
    UpdateBeamHeights(recorder);
    beam->UpdateBeamHeights(recorder);
}

void CBeamChunkData::SetVoiceOfStems(COperationRecorder& recorder, int voice)
{
    const std::vector<CDurationChunk*> stems = m_stems;
    for (CDurationChunk* stem : stems)
        stem->SetVoice(recorder, voice);
}

// Walks m_stems itself, not a copy as SetVoiceOfStems does, so SetPermanentVoice must not add
// stems to this beam or remove them.
void CBeamChunkData::SetPermanentVoiceOfStems(COperationRecorder& recorder, int voice)
{
    for (CDurationChunk* stem : m_stems)
        stem->SetPermanentVoice(recorder, voice);
}

// Builds the pasted beam from the copies the map knows for this beam's stems; a stem without a
// copy is left out.
void CBeamChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map)
{
    CBeamChunkData* beam = Create(&recorder, staff);
    if (beam == nullptr)
        return;
    for (const CDurationChunk* stem : m_stems) {
        if (auto* copy = dynamic_cast<CDurationChunk*>(map.FindObject(stem->GetId())))
            beam->Associate(recorder, *copy);
    }
    const auto* oldFirst = m_stems.empty() ? nullptr : AsStem(m_stems.front());
    const auto* newFirst = AsStem(beam->GetFirstStem());
    if (newFirst == nullptr || m_stems.empty())
        return;
    if (oldFirst == nullptr) {
        beam->UpdateBeamHeights(recorder);
        return;
    }
    // Both heights move by the same amount, which keeps the slant. If the first stem's bottom
    // position goes from 3 to 5, each height gains 2 * kStepUnit.
    const int shift = (newFirst->GetBottomPosition() - oldFirst->GetBottomPosition()) * CStemChunk::kStepUnit;
    beam->SetStartHeight(recorder, m_startHeight + shift);
    beam->SetEndHeight(recorder, m_endHeight + shift);
}

void CBeamChunkData::FollowStaff(COperationRecorder& recorder)
{
    if (m_stems.empty())
        return;
    CStaff* staff = nullptr;
    for (const CDurationChunk* stem : m_stems) {
        CMeasure* measure = stem->GetMeasure();
        CStaff* own = measure != nullptr ? measure->GetStaff() : nullptr;
        // One stem in a different staff is enough to delete the beam. A stem without a measure
        // counts as different once a staff has been found.
        if (staff != nullptr && own != staff) {
            Delete(recorder, 0);
            return;
        }
        staff = own;
    }
    if (staff == nullptr || staff == GetStaff())
        return;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkChangeStaff>(*this, *staff); },
        [&] { return SetStaff(staff); });
}

bool CBeamChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    // The deletion keeps kind, staff and id only: the heights go first, so
    // that undo restores them.
    if (recorder.HasUndoHistory()) {
        SetStartHeight(recorder, m_startHeight);
        SetEndHeight(recorder, m_endHeight);
    }
    // The stems leave before the beam itself is removed; the copy keeps the walk independent of
    // changes to m_stems.
    const std::vector<CDurationChunk*> stems = m_stems;
    for (CDurationChunk* stem : stems)
        Deassociate(recorder, *stem);
    return RecordSpanRemoval(recorder, *this);
}

} // namespace ov
