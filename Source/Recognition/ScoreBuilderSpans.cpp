// CScoreBuilder: the creators of spanners between two places of a staff:
// trills and tuplets.

#include "Recognition/ScoreBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// A vertical position on the span's own staff.
constexpr int kSpanOwnStaff = 0x8000000;
// Ten staff steps below the middle of the staff: a bracket below the notes.
constexpr int kBracketBelow = 0x87FFA00;
constexpr int kLastPosition = 0x7FFF;

} // namespace

CTrillChunkData* CScoreBuilder::AddTrill(int n, const CRect& rect)
{
    int startOffset = 0;
    int endOffset = 0;
    CMeasure* start = MeasureAtPixel(n, rect.left, &startOffset);
    CMeasure* end = MeasureAtPixel(n, rect.right, &endOffset);
    if (start == nullptr || end == nullptr)
        return nullptr;
    CTrillChunkData* trill =
        CTrillChunkData::Create(*m_pRecorder, *start, std::clamp(GetMeasureFraction(start, startOffset), 0, 0x8000),
                                *end, std::clamp(GetMeasureFraction(end, endOffset), 0, 0x8000));
    if (trill != nullptr)
        trill->SetBasePitchDirect(StaffStep(n, (rect.top + rect.bottom) / 2) | kSpanOwnStaff);
    return trill;
}

CTupletChunkData* CScoreBuilder::AddTuplet(int n, const CRect& rect, int number)
{
    if (m_options.limitToTriplets && number != 3)
        return nullptr;
    int startOffset = 0;
    int endOffset = 0;
    CMeasure* start = MeasureAtPixel(n, rect.left, &startOffset);
    CMeasure* end = MeasureAtPixel(n, rect.right, &endOffset);
    if (start == nullptr || end == nullptr)
        return nullptr;
    int v = GetMeasureFraction(start, startOffset);
    int w = GetMeasureFraction(end, endOffset);
    if (start != end) {
        // A bracket over a barline belongs to the side it mostly covers.
        if (w < 0x8000 - v) {
            end = start;
            w = kLastPosition;
        } else {
            start = end;
            v = 1;
        }
    }
    // The ends hug the first and last events of the bracket.
    if (const CVerticalEventChunk* first = start->FindVerticalEventNear(v, 0))
        v = first->GetPosition() - 1;
    if (const CVerticalEventChunk* last = start->FindVerticalEventNear(w, -1))
        w = last->GetPosition() + 1;
    CTupletChunkData* tuplet = CTupletChunkData::Create(m_pRecorder.get(), *start, std::max(v, 0), *end,
                                                        std::clamp(w, 0, 0x8000));
    if (tuplet == nullptr)
        return nullptr;
    tuplet->SetFromNumber(number);
    // The tuplet locator's sign for a bracket below the notes.
    if (rect.top > rect.bottom) {
        tuplet->SetBracketHeight(0, kBracketBelow);
        tuplet->SetBracketHeight(1, kBracketBelow);
    }
    return tuplet;
}

} // namespace ov
