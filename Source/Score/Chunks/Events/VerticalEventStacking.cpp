// The vertical event's voices: stacking them side by side, choosing their
// slots, and the column edits that order them.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/ChordImageRect.h"
#include "Score/Chunks/Events/ColumnStacker.h"
#include "Score/Chunks/Events/VoicesStruct.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// Added to a rank to give the order key: ranks 1 to 4 become 10 to 13, and a value of 0 becomes 9.
constexpr int kStackingKeyImageBase = 9;
// Large enough to lift the lowest of those ranked keys above the highest, as 10 + 4 = 14 is above
// 13.
constexpr int kStackingKeyStep = 4;
// Recognition edges up to this value are ranks already (or no rectangle).
constexpr int kStackingLargestRank = 4;

// Lists the duration voices in slot order and skips empty slots. Callers may move voices between
// slots or columns while they walk the list, as it is a separate copy.
std::vector<CDurationChunk*> StackingVoicesOf(const CVerticalEventChunk& event)
{
    std::vector<CDurationChunk*> voices;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (auto* voice = dynamic_cast<CDurationChunk*>(event.GetVoiceChunk(slot)))
            voices.push_back(voice);
    }
    return voices;
}

// An unbeamed voice is turned away first; otherwise its null beam would equal that of another
// unbeamed voice.
bool StackingSharesBeam(const CDurationChunk& voice, const CVerticalEventChunk& target)
{
    if (!voice.IsBeamed())
        return false;
    for (const CDurationChunk* other : StackingVoicesOf(target)) {
        if (other->GetBeam() == voice.GetBeam())
            return true;
    }
    return false;
}

// The spans the voice opens take its voice when theirs differs and is not
// every voice: its tuplets and, for a note stem, its slurs and the ties
// that leave its heads.
void StackingHandVoiceToSpans(COperationRecorder& recorder, CDurationChunk& voice)
{
    const int slot = voice.GetVoice();
    // A span voice of -1 stands for every voice and is left alone.
    const auto follows = [slot](const CLongChunkData& span) {
        return span.GetVoice() != -1 && span.GetVoice() != slot;
    };
    std::vector<CLongChunkData*> spans;
    for (int index = 0; index < voice.GetTupletCount(); ++index) {
        CTupletChunkData* tuplet = voice.GetTuplet(index);
        // Only the first member hands its voice on, so a later member in another voice does not
        // change the span. Slurs follow the same rule below.
        if (tuplet != nullptr && !tuplet->GetMembers().empty() && tuplet->GetMembers().front() == &voice)
            spans.push_back(tuplet);
    }
    if (const auto* stem = dynamic_cast<const CStemChunk*>(&voice)) {
        for (int index = 0; index < stem->GetSlurCount(); ++index) {
            CSlurChunkData* slur = stem->GetSlur(index);
            if (slur != nullptr && !slur->GetStems().empty() && slur->GetStems().front() == stem)
                spans.push_back(slur);
        }
        for (int index = 0; index < stem->GetNoteCount(); ++index) {
            const auto* head = dynamic_cast<const CNoteChunk*>(stem->GetNote(index));
            if (auto* tie = head != nullptr ? dynamic_cast<CLongChunkData*>(head->GetTie(1)) : nullptr)
                spans.push_back(tie);
        }
    }
    // The spans are gathered before any is changed, so the voice's lists are not walked while
    // SetVoice works on them.
    for (CLongChunkData* span : spans) {
        if (follows(*span))
            span->SetVoice(recorder, slot);
    }
}

// Every stem of the beam moves into the voice, from the beam's first stem
// along the beam.
void StackingGiveBeamVoice(COperationRecorder& recorder, const CBeamChunkData& beam, int voice)
{
    // Taken as a copy, since changing a stem's voice may alter the beam while the loop runs.
    const std::vector<CDurationChunk*> stems = beam.GetStems();
    for (CDurationChunk* stem : stems) {
        // Stems already in the voice need no operation, and one without a column has no slots to
        // change.
        if (stem->GetVoice() == voice || stem->GetVerticalEvent() == nullptr)
            continue;
        RecordOrApply(
            &recorder, [&] { return std::make_unique<COpDurationChunkVoice>(*stem, voice); },
            [&] { return SetDurationChunkVoice(*stem, voice); });
    }
}

} // namespace

// While the measure gathers stacking work for the end of a batch, nothing is stacked here.
void CVerticalEventChunk::Restack()
{
    if (CMeasure* measure = GetMeasure(); measure != nullptr && measure->DeferToBatchEnd(CMeasure::kBatchStacking))
        return;
    CColumnStacker(*this).Run();
}

// Puts the voices in the chosen slot order, then brings whole beams into line with the slots. The
// beam step also runs when the order was right already, since a beam can still carry another
// voice.
void CVerticalEventChunk::NormalizeVoices(COperationRecorder& recorder, bool followSpans)
{
    CVoiceOrderChooser chooser;
    const CVoicesStruct::Order order = chooser.ChooseOrder(*this);
    // The identity order is skipped so that no operation is recorded for a change that does
    // nothing.
    if (order != CVoicesStruct::kIdentity) {
        ReorderVoicesRecorded(recorder, order);
        if (followSpans) {
            for (CDurationChunk* voice : StackingVoicesOf(*this))
                StackingHandVoiceToSpans(recorder, *voice);
        }
    }
    // The voices are listed again because the reordering above may have changed their slots.
    for (CDurationChunk* voice : StackingVoicesOf(*this)) {
        const CBeamChunkData* beam = voice->GetBeam();
        if (dynamic_cast<CStemChunk*>(voice) != nullptr && beam != nullptr && beam->GetVoice() != voice->GetVoice())
            StackingGiveBeamVoice(recorder, *beam, voice->GetVoice());
    }
}

// Turns the left edges from the recognised image into order keys. Edges of 120, 80 and 80 rank 3,
// 1 and 2, which gives the keys 12, 10 and 11.
void CVerticalEventChunk::AssignOrderKeysByImage()
{
    const std::vector<CDurationChunk*> voices = StackingVoicesOf(*this);
    std::vector<int> edges;
    // A chord ranks by its heads as well as its stem: a stem of a voice
    // whose heads stand left of it is further right than the chord.
    for (const CDurationChunk* voice : voices)
        edges.push_back(ChordImageRect(*voice).GetLeft());
    for (std::size_t index = 0; index < voices.size(); ++index) {
        CDurationChunk& voice = *voices[index];
        int value = edges[index];
        if (value > kStackingLargestRank) {
            // Rank from the left; equal edges rank in slot order.
            int rank = 1;
            for (std::size_t other = 0; other < voices.size(); ++other) {
                if (edges[other] < edges[index] || (edges[other] == edges[index] && other < index))
                    ++rank;
            }
            value = rank;
            // The rank takes the place of the left edge in the stored rectangle. All edges were
            // read beforehand, so this does not upset the ranks of later voices.
            const CRecogRect& rect = voice.GetRecogRect();
            voice.SetRecogRect(CRecogRect(value, rect.GetTop(), rect.GetRight(), rect.GetBottom(), rect.GetPage()));
        }
        voice.SetParamRaw(CDurationChunk::kParamOrderKey, value + kStackingKeyImageBase);
    }
}

// Works on the first two selected voices in slot order; further ones are ignored, and fewer than
// two change nothing.
void CVerticalEventChunk::SwapColumns(COperationRecorder& recorder)
{
    std::vector<CDurationChunk*> selected;
    for (CDurationChunk* voice : StackingVoicesOf(*this)) {
        if (voice->IsSelected())
            selected.push_back(voice);
    }
    if (selected.size() < 2)
        return;
    CDurationChunk& first = *selected[0];
    CDurationChunk& second = *selected[1];
    const int firstKey = first.GetOrderKey();
    const int secondKey = second.GetOrderKey();
    if (firstKey != secondKey) {
        first.SetOrderKeyRecorded(recorder, secondKey);
        second.SetOrderKeyRecorded(recorder, firstKey);
    } else {
        // Equal keys would gain nothing from an exchange, so the left voice is raised past the
        // other: with both at 10 it gets 14. At equal offsets the first one is raised.
        CDurationChunk& left = second.GetColumnOffset() < first.GetColumnOffset() ? second : first;
        left.SetOrderKeyRecorded(recorder, firstKey + kStackingKeyStep);
    }
    Restack();
}

// Gives each selected voice a new column of its own, spread around the present one in order of the
// keys.
void CVerticalEventChunk::SpreadSelectedVoices(COperationRecorder& recorder)
{
    CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return;
    const CVerticalEventChunk* previous = GetPrev(true, false);
    const CVerticalEventChunk* next = GetNext(true, false);
    const int x = GetPosition();
    // A third of the way towards each neighbour, or towards the measure's edge where there is
    // none. With columns at 100, 400 and 700, low is 300 and high is 500.
    const int low = ((previous != nullptr ? previous->GetPosition() : 0) + 2 * x) / 3;
    const int high = ((next != nullptr ? next->GetPosition() : kMeasureEnd) + 2 * x) / 3;
    std::vector<CDurationChunk*> voices = StackingVoicesOf(*this);
    // A stable sort keeps voices with equal keys in slot order.
    std::stable_sort(voices.begin(), voices.end(), [](const CDurationChunk* a, const CDurationChunk* b) {
        return a->GetOrderKey() < b->GetOrderKey();
    });
    const int count = static_cast<int>(voices.size());
    std::vector<CVerticalEventChunk*> columns;
    for (int rank = 0; rank < count; ++rank) {
        CDurationChunk& voice = *voices[static_cast<std::size_t>(rank)];
        if (!voice.IsSelected())
            continue;
        // The rank counts unselected voices too, so each keeps its share of the range: rank 2 of 4
        // between 300 and 500 lands at 400.
        CVerticalEventChunk* column = Insert(recorder, *measure, low + (high - low) * rank / count);
        if (column != nullptr && voice.MoveToEvent(recorder, *column))
            columns.push_back(column);
    }
    if (columns.empty())
        return;
    // Moving a tempo marker can change which columns its span covers, so this column is done once
    // before the new ones and once more after them.
    ReanchorSpans(recorder);
    for (CVerticalEventChunk* column : columns)
        column->ReanchorSpans(recorder);
    ReanchorSpans(recorder);
}

// Stops as soon as the target has no free slot; the voices not yet reached stay selected with
// their keys unchanged.
void CVerticalEventChunk::MoveSelectedVoicesInto(COperationRecorder& recorder, CVerticalEventChunk& target)
{
    for (CDurationChunk* voice : StackingVoicesOf(*this)) {
        if (target.FirstFreeVoice() == -1)
            return;
        if (!voice->IsSelected())
            continue;
        voice->Deselect();
        // The raised key puts the voice behind those of the target. This and the deselection
        // happen even if the voice then stays.
        voice->SetOrderKeyRecorded(recorder, voice->GetOrderKey() + kStackingKeyStep);
        // A beam must not have two stems in one column, so a voice that shares one with the target
        // is not moved.
        if (!StackingSharesBeam(*voice, target))
            voice->MoveToEvent(recorder, target);
    }
}

} // namespace ov
