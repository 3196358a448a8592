// CStaff: finding the groups of a voice that repeat a model group's rhythm
// and giving each a tuplet.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/RhythmPattern.h"
#include "Score/Format/ScoreKind.h"

#include <algorithm>

namespace ov {

namespace {

// Gives tuplets to groups of one voice whose rhythm matches a model's, and hides or shows a run of
// equal tuplets. ApplyTupletToSimilarGroups turns the voice's chunks of a measure into rhythm
// text, searches it for the pattern and maps a hit back to chunks, counting two characters per
// chunk. A group must pass the beam test before a tuplet is created over it, and the spans are
// updated once after the last measure. SetTupletRunHidden works apart from this: it starts at a
// given tuplet's marker and walks on through the columns.
enum EStaffTupletBeamTest { kStaffTupletWholeBeam = 0, kStaffTupletInsideBeam = 1, kStaffTupletUnbeamed = 2 };

// The beam every chunk of the group shares, or none when one is unbeamed or
// two differ.
CBeamChunkData* StaffTupletSharedBeam(const std::vector<CDurationChunk*>& group)
{
    // The group must not be empty; ApplyTupletToSimilarGroups tests that before it asks for the
    // beam.
    CBeamChunkData* beam = group.front()->GetBeam();
    for (const CDurationChunk* chunk : group) {
        if (chunk->GetBeam() != beam)
            return nullptr;
    }
    return beam;
}

bool StaffTupletPassesBeamTest(const std::vector<CDurationChunk*>& group, int mode)
{
    switch (mode) {
    case kStaffTupletWholeBeam:
    case kStaffTupletInsideBeam: {
        const CBeamChunkData* beam = StaffTupletSharedBeam(group);
        if (beam == nullptr)
            return false;
        const bool whole = beam->GetFirstStem() == group.front() && beam->GetLastStem() == group.back();
        // With kStaffTupletInsideBeam the group passes when its shared beam reaches beyond it on
        // at least one side. A group that mixes beamed and unbeamed chunks passes none of the
        // three named modes, while any other mode value accepts every group.
        return whole == (mode == kStaffTupletWholeBeam);
    }
    case kStaffTupletUnbeamed:
        return std::none_of(group.begin(), group.end(), [](const CDurationChunk* chunk) { return chunk->IsBeamed(); });
    default:
        return true;
    }
}

} // namespace

std::string CStaff::RhythmText(const std::vector<CChunk*>& chunks)
{
    CString pattern;
    for (const CChunk* chunk : chunks) {
        if (chunk != nullptr)
            AppendRhythmCode(pattern, *chunk);
    }
    return pattern.ToStdString();
}

int CStaff::ApplyTupletToSimilarGroups(COperationRecorder& recorder, const std::string& pattern, int voice, int mode,
                                       int first, int second, const CString& text)
{
    int made = 0;
    // Chunks in the pattern: 6 characters make a group of 3. An empty pattern gives 0 and ends the
    // call before any search.
    const std::size_t length = pattern.size() / 2;
    if (length == 0 || voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return 0;
    for (CMeasure* measure : std::vector<CMeasure*>(m_measures)) {
        if (measure == nullptr)
            continue;
        std::vector<CVerticalEventChunk*> events;
        measure->CollectVerticalEvents(events);
        std::vector<CDurationChunk*> chunks;
        for (const CVerticalEventChunk* event : events) {
            // Empty slots and chunks without a duration are dropped here, so that the index of a
            // chunk is half its character offset in the rhythm text.
            if (auto* chunk = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(voice)))
                chunks.push_back(chunk);
        }
        const std::string rhythm = RhythmText(std::vector<CChunk*>(chunks.begin(), chunks.end()));
        std::size_t at = rhythm.find(pattern);
        while (at != std::string::npos) {
            const std::size_t begin = at / 2;
            const std::size_t end = std::min(begin + length, chunks.size());
            const std::vector<CDurationChunk*> group(chunks.begin() + static_cast<std::ptrdiff_t>(begin),
                                                     chunks.begin() + static_cast<std::ptrdiff_t>(end));
            bool taken = false;
            if (!group.empty() && group.front()->GetTupletCount() == 0 && StaffTupletPassesBeamTest(group, mode)) {
                // The tuplet reaches one position beyond the group on both sides, kept within the
                // measure: a first chunk at 480 starts it at 479, one at 0 leaves it at 0.
                const int startPos = std::max(group.front()->GetPosition() - 1, 0);
                const int endPos =
                    std::min(group.back()->GetPosition() + 1, static_cast<int>(CMeasureChunk::kMeasureEnd));
                CMeasure* endMeasure = group.back()->GetMeasure();
                if (CTupletChunkData* tuplet = CTupletChunkData::Create(&recorder, *measure, startPos,
                                                                        endMeasure != nullptr ? *endMeasure : *measure,
                                                                        endPos)) {
                    tuplet->RecordRatio(recorder, first, second, text);
                    ++made;
                    taken = true;
                }
            }
            // After a new tuplet the search resumes behind the whole group, so that two tuplets do
            // not share chunks: a 6-character pattern found at 4 is next sought from 10.
            at = rhythm.find(pattern, taken ? at + pattern.size() : at + 1);
        }
    }
    UpdateSpans();
    return made;
}

void CStaff::SetTupletRunHidden(COperationRecorder& recorder, int first, int second, const CTupletChunkData& tuplet,
                                bool hidden)
{
    const CLongChunkEnd* start = tuplet.GetStartMarker();
    const CMeasure* startMeasure = start != nullptr ? start->GetMeasure() : nullptr;
    const int startColumn = startMeasure != nullptr ? GetMeasureIndex(startMeasure) : -1;
    if (startColumn < 0)
        return;
    int lastFound = startColumn;
    // The walk looks one column past the last that held a matching tuplet. With matches in columns
    // 4 and 5 and none in 6, lastFound stays 5 and column 7 is not entered; a missing measure ends
    // the run in the same way.
    for (int column = startColumn; column < GetMeasureCount() && column <= lastFound + 1; ++column) {
        const CMeasure* measure = GetMeasure(column);
        if (measure == nullptr)
            continue;
        const CScoreObjectList& chunks = measure->GetChunks();
        auto from = chunks.begin();
        if (column == startColumn)
            from = std::find(chunks.begin(), chunks.end(), start);
        // Gathered first: each change is a step of its own.
        std::vector<CTupletChunkData*> run;
        for (auto at = from; at != chunks.end(); ++at) {
            const auto* marker = (*at)->GetKind() == MakeKind("tup[") ? dynamic_cast<CLongChunkEnd*>(*at) : nullptr;
            auto* spanned = marker != nullptr ? dynamic_cast<CTupletChunkData*>(marker->GetSpanData()) : nullptr;
            if (spanned != nullptr && spanned->GetFirstNumber() == first && spanned->GetSecondNumber() == second)
                run.push_back(spanned);
        }
        if (!run.empty())
            lastFound = column;
        for (CTupletChunkData* member : run) {
            // Members already in the wanted state are passed over, so they add no step to the
            // recorder.
            if (member->GetHiddenState() != hidden)
                member->SetHidden(recorder, hidden);
        }
    }
}

} // namespace ov
