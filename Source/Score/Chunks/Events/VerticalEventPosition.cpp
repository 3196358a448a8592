// The horizontal place of a vertical event: the room it keeps from its
// neighbours and its moves with its proxies, arpeggio chain and the markers
// of the spans it opens or closes.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VisitingVe.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <array>

namespace ov {

namespace {

// The cast is unchecked, so only chunks found by a search for the kind "vert" may come here; null
// passes through as null.
const CVerticalEventChunk* AsPositionEvent(const CChunk* chunk)
{
    return static_cast<const CVerticalEventChunk*>(chunk);
}

} // namespace

// Nine eighths of the line spacing, or half that for a grace column, in whole numbers: a spacing
// of 16 gives 18, and 9 for grace. Without a measure the result is 0.
int CVerticalEventChunk::GetHeadWidth() const
{
    const CMeasure* measure = GetMeasure();
    const int spacing = measure != nullptr ? measure->GetParam(CMeasure::kLineSpacing) : 0;
    return IsGrace() ? spacing * 9 / 16 : spacing * 9 / 8;
}

// The head width as a share of the measure's content width, scaled to kMeasureEnd. With a spacing
// of 8 and a content width of 90, a normal column gets a tenth of kMeasureEnd and a grace column a
// twentieth.
int CVerticalEventChunk::GetHeadWidthInPositions() const
{
    const CMeasure* measure = GetMeasure();
    const int width = measure != nullptr ? measure->GetContentWidth() : 0;
    if (width <= 0)
        return 0;
    // Wide arithmetic, since the product with kMeasureEnd is formed before the division. Both
    // divisors are joined so that rounding down happens once.
    const LONGLONG spacing = measure->GetParam(CMeasure::kLineSpacing);
    const LONGLONG eighths = IsGrace() ? 16 : 8;
    return static_cast<int>(spacing * 9 * kMeasureEnd / (eighths * width));
}

// The widest voice decides; the result is never below 0, also for a column without voices.
int CVerticalEventChunk::GetMaxAccidentalExtent() const
{
    int extent = 0;
    for (const CChunk* voice : m_voices) {
        if (voice != nullptr)
            extent = std::max(extent, voice->GetAccidentalExtent());
    }
    return extent;
}

// Writes a usable position to out in every case and returns true only if the proposal stood
// unchanged. A move to the right is held by the next column and clef, a move to the left by the
// previous ones.
bool CVerticalEventChunk::ClampWithinNeighbours(int proposed, int& out) const
{
    const int h = GetHeadWidthInPositions();
    // The gap is five quarters of a head, and at least 1 so that columns stay apart even when the
    // head width is 0. With h = 40 the gap is 50; an accidental extent of 2 adds a room of 20, so
    // a previous column at 100 puts lo at 170.
    const int g = std::max(h + h / 4, 1);
    const int current = GetPosition();
    const int room = GetMaxAccidentalExtent() * h / 4;
    const CMeasure* measure = GetMeasure();
    const auto* previous =
        measure != nullptr ? AsPositionEvent(measure->FindPreviousChunk(this, MakeKind("vert"))) : nullptr;
    const auto* next = measure != nullptr ? AsPositionEvent(measure->FindNextChunk(this, MakeKind("vert"))) : nullptr;

    int c = proposed > 0 ? proposed : 1;
    out = c;
    bool result = proposed > 0;
    int lo = previous != nullptr ? previous->GetPosition() + g + room : 0;
    // The next column's accidentals stand to its left, so they widen the gap on that side.
    const int gn = g + (next != nullptr ? next->GetMaxAccidentalExtent() * h / 4 : 0);
    int hi = next != nullptr ? next->GetPosition() - gn : kMeasureEnd;
    // Neighbours too close to leave a valid range: both bounds fall back to the current place.
    if (hi < lo)
        lo = hi = current;

    if (current < c) {
        if (next != nullptr && next->GetPosition() - gn < c) {
            c = std::max(next->GetPosition() - gn, lo);
            out = c;
            result = false;
        }
        const auto* clef = measure != nullptr ? static_cast<const CMeasureChunk*>(measure->FindNextChunk(this, MakeKind("clef"))) : nullptr;
        // A clef at position 0 sets no limit. The maximum with current keeps a clef that is
        // already too near from pushing the column back to the left.
        if (clef != nullptr && clef->GetPosition() != 0 && clef->GetPosition() - gn < c) {
            c = std::max(clef->GetPosition() - gn, current);
            out = c;
            result = false;
        }
    }
    // A rightward move that the next column forced back past the current place goes on to the
    // leftward checks.
    if (c >= current)
        return result;
    if (previous != nullptr && c < lo) {
        c = std::min(hi, lo);
        out = c;
        result = false;
    }
    const auto* clef =
        measure != nullptr ? static_cast<const CMeasureChunk*>(measure->FindPreviousChunk(this, MakeKind("clef"))) : nullptr;
    if (clef != nullptr && clef->GetPosition() != 0 && c < clef->GetPosition() + g + room) {
        // The minimum with current keeps this clef from pushing the column to the right.
        out = std::min(current, clef->GetPosition() + g + room);
        result = false;
    }
    return result;
}

// The arpeggio chain is asked about the clamped position, not the proposal. If it cannot follow,
// the column keeps its present place.
bool CVerticalEventChunk::ClampPosition(int proposed, int& out) const
{
    const bool accepted = ClampWithinNeighbours(proposed, out);
    if (m_pArpeggio != nullptr && !m_pArpeggio->ChainCanMove(out)) {
        out = GetPosition();
        return false;
    }
    return accepted;
}

// The markers take their places from the argument, not from the column, so they can go first. The
// column moves on its own only when there is no arpeggio or the chain reports that it did not
// move.
bool CVerticalEventChunk::MoveToPosition(COperationRecorder& recorder, int position)
{
    MoveSpanMarkers(recorder, position);
    if (m_pArpeggio == nullptr || !m_pArpeggio->ChainMove(recorder, position))
        MoveWithProxies(recorder, position);
    return true;
}

// A proxy holds its own copy of the position, which would stay behind if it were not moved here
// too.
void CVerticalEventChunk::MoveWithProxies(COperationRecorder& recorder, int position)
{
    CVeBaseChunk::SetPosition(&recorder, position);
    for (CVisitingVe* proxy : { m_pProxyAbove, m_pProxyBelow }) {
        if (proxy != nullptr)
            proxy->MoveToPosition(recorder, position);
    }
}

// Opening markers go one unit before the column and closing ones one unit after: for position 500,
// to 499 and 501. The loops run over copies of the slots, so a change to m_voices during a call
// does not disturb them.
void CVerticalEventChunk::MoveSpanMarkers(COperationRecorder& recorder, int position)
{
    for (CChunk* voice : std::array<CChunk*, kVoiceCount>(m_voices)) {
        if (auto* chunk = dynamic_cast<CDurationChunk*>(voice))
            chunk->MoveSpanStarts(recorder, position - 1, false, false);
    }
    MoveTempoSpanEdges(recorder, position - 1, true);
    for (CChunk* voice : std::array<CChunk*, kVoiceCount>(m_voices)) {
        if (auto* chunk = dynamic_cast<CDurationChunk*>(voice))
            chunk->MoveSpanEnds(recorder, position + 1, false, false);
    }
    MoveTempoSpanEdges(recorder, position + 1, false);
}

void CVerticalEventChunk::MoveTempoSpanEdges(COperationRecorder& recorder, int position, bool starts)
{
    CMeasure* measure = GetMeasure();
    if (measure == nullptr || measure->GetStaff() == nullptr)
        return;
    // Only the spans that cover the column can have it for their first or
    // last column. A moved marker rebuilds its span, which registers its
    // columns anew: the list is read from a copy.
    const std::vector<CTempoChunkData*> tempos = m_tempoSpans;
    for (CTempoChunkData* tempo : tempos) {
        CLongChunkEnd* marker = starts ? tempo->GetStartMarker() : tempo->GetEndMarker();
        // A marker that lies in another measure belongs to a different stretch of the span and is
        // not pulled over here.
        if (marker == nullptr || marker->GetMeasure() != measure)
            continue;
        const std::vector<CVerticalEventChunk*> covered = tempo->GetCoveredEvents();
        if (covered.empty() || (starts ? covered.front() : covered.back()) != this)
            continue;
        // Alone, the column only pushes the marker outwards.
        const bool outwards = starts ? position < marker->GetPosition() : position > marker->GetPosition();
        // If the span covers this column alone, a start marker at 480 stays there for a target of
        // 499, while one at 510 is pushed out to 499. With more columns covered, the marker
        // follows both ways.
        if (outwards || covered.size() > 1)
            marker->MoveToMeasure(recorder, *measure, position);
    }
}

// Lays the markers around the column's present place again, for use after voices have changed
// columns.
void CVerticalEventChunk::ReanchorSpans(COperationRecorder& recorder)
{
    MoveSpanMarkers(recorder, GetPosition());
}

bool CVerticalEventChunk::CanMergeWith(const CVerticalEventChunk& other) const
{
    if (CountVoices(false) + other.CountVoices(false) > kVoiceCount)
        return false;
    // A beam with a stem in the other column holds a voice of it.
    const auto sharesBeam = [](const CVerticalEventChunk& from, const CVerticalEventChunk& to) {
        return std::any_of(from.m_voices.begin(), from.m_voices.end(), [&to](const CChunk* voice) {
            if (voice == nullptr)
                return false;
            const std::vector<CVerticalEventChunk*> columns = voice->GetBeamColumns();
            return std::find(columns.begin(), columns.end(), &to) != columns.end();
        });
    };
    // Each call reads only the beams of its first column's voices, so both directions are asked.
    return !sharesBeam(*this, other) && !sharesBeam(other, *this);
}

} // namespace ov
