/*
 * Turns the line counts at a beam's stems into the straight segments of one measure. GetSegments
 * is used twice: Draw sends its result to the draw context, and RegisterBoxes measures it so that
 * the box covers the ink. Heights, length and voice come from the beam data shared by the pieces,
 * while the stems and levels belong to the piece. Editing runs the other way: RegisterHitAreas
 * puts handles on the beam's outer ends, and MoveTo hands a dragged height back to the beam data.
 */
#include "Score/Spans/Beams/BeamChunk.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Drawing/BeamLines.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// Steps between a tablature staff's outer line and its flat beam.
constexpr int kBeamTablatureGap = 5;

} // namespace

CBeamChunk::CBeamChunk(DWORD id, CBeamChunkData* beam) : CLongChunk(MakeKind("bea~"), id, beam) {}

CBeamChunkData* CBeamChunk::GetBeam() const
{
    return static_cast<CBeamChunkData*>(GetSpanData());
}

// Takes out every entry for this stem and does nothing when there is none; m_levels is not
// adjusted here.
void CBeamChunk::RemoveStem(const CDurationChunk& stem)
{
    m_stems.erase(std::remove(m_stems.begin(), m_stems.end(), &stem), m_stems.end());
}

// The first level stands for what arrives from the left and the last for what leaves to the right;
// those between belong to the stems. Neighbours are joined by the smaller of the two counts that
// face each other, and the larger count adds a hook at its own stem. With 1 facing 2, one line
// spans the gap and a hook of 2 lines stands left of the second stem, its full count overlapping
// the long line.
std::vector<CBeamChunk::SSegment> CBeamChunk::GetSegments(int boxLeft, int boxRight, int lineSpacing) const
{
    std::vector<SSegment> segments;
    const CBeamChunkData* beam = GetBeam();
    // The arriving and leaving levels have to be separate entries, and the index of the last
    // stem's level is counted back from the size.
    if (beam == nullptr || m_levels.size() < 2)
        return segments;
    const bool tablature = beam->IsOnTablatureStaff();
    const bool grace = beam->IsGraceBeam();
    const bool firstDown = beam->IsFirstStemDown();
    // Serves as the pattern for each segment: add copies it and fills in only the count and the x
    // range, so every segment follows the slope of the whole beam.
    SSegment line;
    line.length = beam->GetTotalLength();
    line.rise = beam->GetEndHeight() - beam->GetStartHeight();
    line.height = beam->GetStartHeight();
    if (tablature) {
        const CMeasure* measure = GetMeasure();
        const int bottom = measure != nullptr ? measure->GetParam(CMeasure::kBottomLine) : 0;
        const int lines = measure != nullptr ? measure->GetParam(CMeasure::kLineCount) : 0;
        line.rise = 0;
        // Steps are scaled by 256. With the bottom line at 0 and 6 lines, the top line is at step
        // 10: stems up put the beam at step 15, stems down at -5, both 5 steps clear of the staff.
        line.height = (firstDown ? bottom - kBeamTablatureGap : bottom + 2 * lines + 3) * 256;
    }
    // The beam began before this box by the length of the earlier pieces: a box at 400 with 150
    // before it gives 250, and the slope runs on unbroken from there.
    line.origin = boxLeft - GetLengthBefore();
    line.upward = firstDown;
    line.grace = grace;
    // Multiplying first matters in whole numbers, where 9 / 16 alone would be 0. A spacing of 16
    // gives a hook of 18, or 9 for grace and tablature beams.
    const int hook = grace || tablature ? lineSpacing * 9 / 16 : lineSpacing * 9 / 8;
    // Level positions count from the measure's left edge, while the box starts GetStartX further
    // right.
    const int measureLeft = boxLeft - GetStartX();
    const auto add = [&](int lines, int x1, int x2) {
        // Lets the calls below pass a minimum of 0 without testing it themselves.
        if (lines <= 0)
            return;
        SSegment segment = line;
        segment.lines = lines;
        segment.x1 = x1;
        segment.x2 = x2;
        segments.push_back(segment);
    };

    const SLevel& incoming = m_levels.front();
    const SLevel& outgoing = m_levels.back();
    if (m_stems.empty()) {
        // With no stem in this measure, the lines common to both sides cross the whole box and
        // there is nothing to hang a hook on.
        add(std::min(incoming.right, outgoing.left), boxLeft, boxRight);
        return segments;
    }
    const SLevel& first = m_levels[1];
    const SLevel& last = m_levels[m_levels.size() - 2];
    add(std::min(incoming.right, first.left), boxLeft, measureLeft + first.x);
    if (first.left > incoming.right)
        add(first.left, measureLeft + first.x - hook, measureLeft + first.x);
    // Visits pairs of neighbouring stems only. Three stems make five levels, so it runs for 1 and
    // 2; a single stem makes three and the loop is skipped.
    for (std::size_t at = 1; at + 2 < m_levels.size(); ++at) {
        const SLevel& left = m_levels[at];
        const SLevel& right = m_levels[at + 1];
        const int x1 = measureLeft + left.x;
        const int x2 = measureLeft + right.x;
        add(std::min(left.right, right.left), x1, x2);
        if (left.right > right.left)
            add(left.right, x1, x1 + hook);
        if (right.left > left.right)
            add(right.left, x2 - hook, x2);
    }
    add(std::min(last.right, outgoing.left), measureLeft + last.x, boxRight);
    if (last.right > outgoing.left)
        add(last.right, measureLeft + last.x, measureLeft + last.x + hook);
    return segments;
}

bool CBeamChunk::IsHidden() const
{
    // The first stem answers for the whole piece. The empty test must stay in front, as front()
    // needs an element.
    return m_stems.empty() || m_stems.front()->IsHidden();
}

int CBeamChunk::GetVoice() const
{
    return GetBeam() != nullptr ? GetBeam()->GetVoice() : -1;
}

void CBeamChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    CBeamChunkData* beam = GetBeam();
    if (box == nullptr || beam == nullptr)
        return;
    if (beam->IsOnTablatureStaff()) {
        // A tablature beam shows only on screen and in the active row, and then in the hidden
        // state.
        if (dc.IsPrinting() || (stateFlags & CScoreDrawContext::kStateActiveRow) == 0)
            return;
        stateFlags |= CScoreDrawContext::kStateHidden;
    }
    dc.BeginDraw(stateFlags, beam->GetVoice(), 0);
    for (const SSegment& segment : GetSegments(box->GetRect().left, box->GetRect().right, box->GetLineSpacing()))
        dc.DrawBeams(segment.lines, segment.length, segment.rise, segment.origin, segment.x1, segment.x2,
                     segment.height, segment.upward, segment.grace);
    dc.EndDraw(1);
}

void CBeamChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int /*width*/, std::vector<int>& rowBoxes)
{
    const CBeamChunkData* beam = GetBeam();
    const int left = xOffset + GetStartX();
    const int right = xOffset + GetEndX();
    // The box holds every line the piece draws, so that the page redraws
    // and picks the beam where it is inked.
    int low = beam != nullptr ? std::min(beam->GetStartHeight(), beam->GetEndHeight()) : 0;
    int high = beam != nullptr ? std::max(beam->GetStartHeight(), beam->GetEndHeight()) : 0;
    // Spacing affects only the length of the hooks, so 0 without a measure still leaves the long
    // lines to be measured.
    const int spacing = GetMeasure() != nullptr ? GetMeasure()->GetSpacingInForce() : 0;
    const std::vector<SSegment> segments = GetSegments(left, right, spacing);
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const SSegment& segment = segments[index];
        const SBeamLinesExtent extent = BeamLinesExtent(
            segment.lines, segment.length, segment.rise, segment.origin, segment.x1, segment.x2, segment.height,
            segment.upward, segment.grace ? kBeamSmallThick : kBeamThick,
            segment.grace ? kBeamSmallDistance : kBeamDistance);
        // The first segment replaces the heights of the beam's ends, which would stretch the box
        // of a piece in the middle of a sloping beam. They remain only when there are no segments.
        low = index == 0 ? extent.low : std::min(low, extent.low);
        high = index == 0 ? extent.high : std::max(high, extent.high);
    }
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, left, low, right, high, left);
    rowBoxes.push_back(index);
}

void CBeamChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    const CBeamChunkData* beam = GetBeam();
    if (box == nullptr || beam == nullptr || beam->IsOnTablatureStaff())
        return;
    const auto addHandle = [&](int x, int height, int handle) {
        const int index = pool.Take();
        CChunkHitArea& area = pool.GetRecord(index);
        area.Set(x, height, kHitAreaKind, this, handle);
        // Adds to the flags the area already has instead of replacing them.
        area.SetFlags(area.GetFlags() | kAcrossStaves);
        rowHitAreas.push_back(index);
    };
    // A beam within one measure is both first and last piece and gets both handles; a piece in
    // between gets none.
    if (IsFirstPiece())
        addHandle(box->GetRect().left, beam->GetStartHeight(), kHandleStart);
    if (IsLastPiece())
        addHandle(box->GetRect().right, beam->GetEndHeight(), kHandleEnd);
}

void CBeamChunk::MoveTo(CChunkHitArea* hitArea, int /*x*/, int y, COperationRecorder& recorder)
{
    CBeamChunkData* beam = GetBeam();
    if (hitArea == nullptr || beam == nullptr)
        return;
    // Only y is used, so a drag changes the height of the grabbed end and never its x.
    if (hitArea->GetKind() == kHandleStart)
        beam->SetStartHeight(recorder, y);
    else if (hitArea->GetKind() == kHandleEnd)
        beam->SetEndHeight(recorder, y);
}

} // namespace ov
