// CScoreBuilder: the creators of spanners between two places of a staff:
// trills, tuplets, hairpins, crescendo and accelerando words, octave
// lines and pedal lines.

#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// A vertical position on the span's own staff.
constexpr int kSpanOwnStaff = 0x8000000;
// Ten staff steps below the middle of the staff: a bracket below the notes.
constexpr int kBracketBelow = 0x87FFA00;
// One short of the measure's end at 0x8000, so a marker placed here still lies before the barline.
constexpr int kLastPosition = 0x7FFF;

// The pedal line that recognition makes.
constexpr int kRecognizedPedalLine = 8;

// Octave lines: the kind above the staff (8va) and below it (8vb).
constexpr int kOttavaAbove = 5;
constexpr int kOttavaBelow = 6;

} // namespace

// Shared by hairpins, crescendo and accelerando words and octave lines. Both ends must lie on a
// measure before anything is recorded, so a failed lookup leaves the score untouched. The kinds
// name the span itself and its two markers, which may sit in different measures.
CLongChunkData* CScoreBuilder::AddSpan(int n, const CRect& rect, SSpanKinds kinds, int subType, int leftShift,
                                       bool endBeforeMeasureEnd)
{
    int startOffset = 0;
    int endOffset = 0;
    // The shift moves only the start; the end stays where it was found.
    CMeasure* start = MeasureAtPixel(n, rect.left - leftShift, &startOffset);
    CMeasure* end = MeasureAtPixel(n, rect.right, &endOffset);
    if (start == nullptr || end == nullptr || start->GetStaff() == nullptr)
        return nullptr;
    const int from = std::clamp(GetMeasureFraction(start, startOffset), 0, 0x8000);
    int to = std::clamp(GetMeasureFraction(end, endOffset), 0, 0x8000);
    // A span within one measure is stretched to the last position: an end found at 0x3000 becomes
    // 0x7FFF. One that reaches another measure, or exactly 0x8000, keeps its end.
    if (endBeforeMeasureEnd && start == end && to < 0x8000)
        to = kLastPosition;
    CLongChunkData* span =
        RecordSpanCreation(m_pRecorder.get(), *start->GetStaff(), MakeKind(kinds.data), NewId(), subType);
    if (span == nullptr)
        return nullptr;
    // The markers refer to the span, so it has to be created first.
    RecordMarkerCreation(*m_pRecorder, *span, *start, MakeKind(kinds.start), from);
    RecordMarkerCreation(*m_pRecorder, *span, *end, MakeKind(kinds.end), to);
    span->SetBasePitchDirect(StaffStep(n, (rect.top + rect.bottom) / 2) | kSpanOwnStaff);
    return span;
}

CLongChunkData* CScoreBuilder::AddHairpin(int n, const CRect& rect, bool crescendo)
{
    // The opening of a hairpin is drawn a little left of where it was found.
    const CPageStaff* staff = GetStaffGeometry(n);
    // Whole pixels: a staff 64 pixels high shifts the start by 4, one under 16 pixels not at all.
    const int shift = staff != nullptr ? (staff->m_box.bottom - staff->m_box.top) / 16 : 0;
    return AddSpan(n, rect, { "dyn-", "dyn[", "dyn]" }, crescendo ? 1 : 2, shift, false);
}

CLongChunkData* CScoreBuilder::AddCrescendo(int n, const CRect& rect, int kind)
{
    return AddSpan(n, rect, { "cre-", "cre[", "cre]" }, kind, 0, false);
}

CLongChunkData* CScoreBuilder::AddAccelerando(int n, const CRect& rect, int kind)
{
    // Unlike the other spans made through AddSpan, this one asks for the stretch to the end of the
    // measure.
    return AddSpan(n, rect, { "acc-", "acc[", "acc]" }, kind, 0, true);
}

CLongChunkData* CScoreBuilder::AddOttava(int n, const CRect& rect)
{
    const int middle = StaffStep(n, (rect.top + rect.bottom) / 2);
    // The middle of the staff is 0x800400, as kBracketBelow shows: ten steps of 0x100 under it is
    // 0x7FFA00. A line centred exactly on the middle therefore counts as below.
    return AddSpan(n, rect, { "al8-", "al8[", "al8]" }, middle < 0x800401 ? kOttavaBelow : kOttavaAbove, 0, false);
}

// Creates the line first, then hangs a step chunk on it for each x in the list. An x that meets no
// measure is skipped and the line is kept.
CLongPedalChunkData* CScoreBuilder::AddLongPedal(int n, const CRect& rect, const std::vector<int>& steps)
{
    int startOffset = 0;
    int endOffset = 0;
    CMeasure* start = MeasureAtPixel(n, rect.left, &startOffset);
    CMeasure* end = MeasureAtPixel(n, rect.right, &endOffset);
    if (start == nullptr || end == nullptr)
        return nullptr;
    CLongPedalChunkData* line = CLongPedalChunkData::Create(
        *m_pRecorder, kRecognizedPedalLine, *start, std::clamp(GetMeasureFraction(start, startOffset), 0, 0x8000),
        *end, std::clamp(GetMeasureFraction(end, endOffset), 0, 0x8000));
    if (line == nullptr)
        return nullptr;
    for (const int x : steps) {
        int offset = 0;
        CMeasure* measure = MeasureAtPixel(n, x, &offset);
        if (measure != nullptr)
            CLongPedalStepChunk::Create(*m_pRecorder, *measure,
                                        std::clamp(GetMeasureFraction(measure, offset), 0, 0x8000), *line);
    }
    const int bottom = StaffStep(n, rect.bottom);
    line->SetBasePitchDirect(bottom | kSpanOwnStaff);
    // A distance between two steps, so it carries no staff flag. A bottom of 0x7FFA00 and a top of
    // 0x7FFC00 give 0x200, two staff steps.
    line->SetHeightDirect(StaffStep(n, rect.top) - bottom);
    return line;
}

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
    // Refused before anything is recorded: with the limit on, a 5 gives null.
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
    // Afterwards start and end are the same measure, which the event searches below rely on since
    // they look only in start.
    if (start != end) {
        // A bracket over a barline belongs to the side it mostly covers.
        if (w < 0x8000 - v) {
            // The part left of the barline is 0x8000 - v, the part right of it w. With v 0x2000
            // and w 0x1000, 0x6000 outweighs 0x1000 and the left measure wins.
            end = start;
            w = kLastPosition;
        } else {
            // With v 0x7000 and w 0x4000 only 0x1000 lies on the left, so the right measure wins.
            // Equal parts also go right.
            start = end;
            v = 1;
        }
    }
    // The ends hug the first and last events of the bracket.
    if (const CVerticalEventChunk* first = start->FindVerticalEventNear(v, 0))
        v = first->GetPosition() - 1;
    if (const CVerticalEventChunk* last = start->FindVerticalEventNear(w, -1))
        w = last->GetPosition() + 1;
    // Stepping one outside the events can leave the measure: a first event at 0 gives -1, which is
    // raised to 0 here. When no event is found, the position from the rectangle stands.
    CTupletChunkData* tuplet = CTupletChunkData::Create(m_pRecorder.get(), *start, std::max(v, 0), *end,
                                                        std::clamp(w, 0, 0x8000));
    if (tuplet == nullptr)
        return nullptr;
    tuplet->SetFromNumber(number);
    // The tuplet locator's sign for a bracket below the notes.
    if (rect.top > rect.bottom) {
        // The sign is an upside-down rectangle, so callers must not normalise it on the way. Both
        // heights get the same value.
        tuplet->SetBracketHeight(0, kBracketBelow);
        tuplet->SetBracketHeight(1, kBracketBelow);
    }
    return tuplet;
}

} // namespace ov
