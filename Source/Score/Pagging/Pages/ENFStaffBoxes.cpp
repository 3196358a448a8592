/*
 * Builds, sorts, searches and releases the boxes through which a staff row is drawn and hit.
 * BuildBoxes lets the measures register boxes in the shared pool, and FinishBoxes orders them and
 * ties them to the row. Their indexes sit in three lists, for chunks, barlines and vertical
 * events, and releasing a box takes its index out of its list through RemoveBox. Box coordinates
 * run from the row's left edge across and in step codes down, so searches convert page positions
 * first. Rows of ossia staves keep only the chunk boxes that touch an ossia segment.
 */
#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFColumnRecord.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// The per-measure piece of an ossia span.
constexpr DWORD kOssiaSegmentKind = MakeKind("oss~");

// Vertical position code of a step of the own staff.
constexpr int EnfStaffOwnCode(int step)
{
    // One step is 256 units in box coordinates, the same shift that FindBoxAt and ToBoxSpace apply
    // to their vertical positions.
    return (CScoreDrawContext::kRowSelf | step) << 8;
}

void EnfStaffRemoveIndex(std::vector<int>& list, int index)
{
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

} // namespace

void CENFStaff::ReleaseBoxes(std::vector<int>& boxes)
{
    // Emptied first, so that the boxes' release finds nothing to remove.
    const std::vector<int> released = std::move(boxes);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared explicitly.
    boxes.clear();
    for (const int index : released) {
        if (CChunkBox* box = m_pBoxPool->FindRecord(index))
            box->SetRow(nullptr);
        m_pBoxPool->Release(index);
    }
}

// With lyricsOnly just the vertical event boxes go; the chunk and barline boxes stay and the row
// still counts as built.
void CENFStaff::ClearBoxes(bool lyricsOnly)
{
    if (!lyricsOnly) {
        ReleaseBoxes(m_chunkBoxes);
        ReleaseBoxes(m_barlineBoxes);
        m_boxesBuilt = false;
    }
    ReleaseBoxes(m_eventBoxes);
}

// Registers the boxes from left to right, pairing the measures with the column records by index.
// The old boxes are released first, so a rebuild does not double them. With lyricsOnly the call
// ends after that release and registers nothing.
void CENFStaff::BuildBoxes(const std::vector<CENFColumnRecord>& columns, bool lyricsOnly, bool showHidden)
{
    ClearBoxes(lyricsOnly);
    if (lyricsOnly)
        return;
    const int spacing = GetLineSpacing();
    // A row without a line is treated as a top row.
    const bool topRow = m_pLine == nullptr || m_pLine->GetFirstRow() == this;
    int x = 0;
    // Stops at the shorter of the two lists, so a measure without a column record gets no boxes.
    for (std::size_t i = 0; i < m_measures.size() && i < columns.size(); ++i) {
        CMeasure* measure = m_measures[i];
        if (measure == nullptr)
            continue;
        const CENFColumnRecord& record = columns[i];
        CMeasure::SBoxOffsets offsets;
        // The items start where the ones before them end: the clef after the gap, the key
        // signature at the clef's end, the time signature at the key signature's end.
        offsets.clef = record.gap;
        offsets.keySignature = record.clefEnd;
        offsets.timeSignature = record.keySignatureEnd;
        offsets.courtesyTime = record.courtesyTimeEnd;
        offsets.courtesyKey = record.courtesyKeyEnd;
        // The line's first barline stands at the row's left edge; a repeat
        // that opens the line is drawn between the signatures and the content.
        offsets.leftBarlineEnd = 0;
        // One line spacing to the left of the content: an inset of 60 with spacing 8 gives 52.
        offsets.repeatSecondBox = record.leftInset - spacing;
        const bool first = i == 0;
        const bool last = i + 1 == m_measures.size() || i + 1 == columns.size();
        // Only the first measure registers a left barline. Further along, the right barline of the
        // measure before stands at that place.
        if (first)
            measure->RegisterBarlineBox(*m_pBoxPool, true, x, spacing, m_chunkBoxes, m_barlineBoxes, topRow, true,
                                        false, offsets, showHidden);
        measure->RegisterBoxes(*m_pBoxPool, x, spacing, m_chunkBoxes, m_eventBoxes, first, last, offsets, showHidden);
        // Advanced before the right barline is registered, since that one is placed back from the
        // measure's end: a first measure 200 wide with a right inset of 12 has it at 188.
        x += measure->GetWidth();
        measure->RegisterBarlineBox(*m_pBoxPool, false, x - record.rightInset, spacing, m_chunkBoxes, m_barlineBoxes,
                                    topRow, false, last, offsets, showHidden);
    }
    FinishBoxes(false);
}

// Runs after the measures have registered their boxes. The boxes must know their row before the
// ossia step, because that step releases some of them and relies on RemoveBox to take them out of
// the list.
void CENFStaff::FinishBoxes(bool lyricsOnly)
{
    if (!lyricsOnly) {
        // Areas computed once; stable, so equal areas keep their order.
        std::vector<std::pair<unsigned, int>> byArea;
        byArea.reserve(m_chunkBoxes.size());
        for (const int index : m_chunkBoxes) {
            const CChunkBox* box = m_pBoxPool->FindRecord(index);
            byArea.emplace_back(box != nullptr ? box->GetArea() : 0u, index);
        }
        // Smallest area first, so that FindBoxAt, which returns its first match, prefers a small
        // box over a larger one around it. An index without a record counts as area 0.
        std::stable_sort(byArea.begin(), byArea.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < byArea.size(); ++i)
            m_chunkBoxes[i] = byArea[i].second;
        for (const std::vector<int>* list : { &m_chunkBoxes, &m_barlineBoxes }) {
            for (const int index : *list) {
                if (CChunkBox* box = m_pBoxPool->FindRecord(index))
                    box->SetRow(this);
            }
        }
    }
    for (const int index : m_eventBoxes) {
        if (CChunkBox* box = m_pBoxPool->FindRecord(index))
            box->SetRow(this);
    }
    if (IsOssia())
        KeepOssiaSegments();
    if (!lyricsOnly)
        m_boxesBuilt = true;
}

// Works in two passes: the segments' extents are gathered first, then the other chunk boxes are
// tested against them. Without a segment no box overlaps, and the chunk list ends up empty.
// Barline and event boxes are not touched.
void CENFStaff::KeepOssiaSegments()
{
    m_ossiaRanges.clear();
    for (const int index : m_chunkBoxes) {
        const CChunkBox* box = m_pBoxPool->FindRecord(index);
        if (box != nullptr && box->GetChunk() != nullptr && box->GetChunk()->GetKind() == kOssiaSegmentKind)
            m_ossiaRanges.push_back({ box->GetRect().left, box->GetRect().right, box->GetChunk()->GetPickId() });
    }
    const auto overlapsRange = [this](const CRect& rect) {
        for (const OssiaRange& range : m_ossiaRanges) {
            // Touching edges count as overlap. For a range of 100 to 200, a box from 200 to 260
            // passes by its left edge, while one from 50 to 250 has neither edge inside and needs
            // the last test.
            if ((rect.left >= range.from && rect.left <= range.to) || (rect.right >= range.from && rect.right <= range.to)
                || (rect.left < range.from && rect.right > range.to))
                return true;
        }
        return false;
    };
    // A copy, because releasing a box removes its index from m_chunkBoxes while the loop is
    // running.
    const std::vector<int> boxes = m_chunkBoxes;
    for (const int index : boxes) {
        const CChunkBox* box = m_pBoxPool->FindRecord(index);
        if (box == nullptr)
            continue;
        const bool segment = box->GetChunk() != nullptr && box->GetChunk()->GetKind() == kOssiaSegmentKind;
        if (!segment && !overlapsRange(box->GetRect()))
            m_pBoxPool->Release(index); // leaves list 1 through RemoveBox
    }
}

// Takes x measured from the row's left edge, as the ranges are; unlike FindBoxAt it does not
// subtract m_leftX. Both ends count, the first matching range wins, and 0 means none.
DWORD CENFStaff::GetOssiaValueAt(int x) const
{
    for (const OssiaRange& range : m_ossiaRanges) {
        if (range.from <= x && x <= range.to)
            return range.value;
    }
    return 0;
}

void CENFStaff::RemoveBox(int index)
{
    // Called while the pool releases the box: the record still holds its
    // flags, though the index is no longer taken.
    const int flags = m_pBoxPool->IsValidIndex(index) ? m_pBoxPool->GetRecord(index).GetFlags() : 0;
    // The tests follow the three lists, and a box with neither flag belongs to the chunk list.
    if (flags & CChunkBox::kVerticalEvent)
        EnfStaffRemoveIndex(m_eventBoxes, index);
    else if (flags & CChunkBox::kBarline)
        EnfStaffRemoveIndex(m_barlineBoxes, index);
    else
        EnfStaffRemoveIndex(m_chunkBoxes, index);
}

// Takes x on the page and y as a step position, not a device coordinate. Chunk boxes are tried
// before barlines, so a barline is found only where no chunk box matches the tool; vertical event
// boxes are not searched.
CChunkBox* CENFStaff::FindBoxAt(int x, int y, DWORD toolFlags, UINT command, int mode) const
{
    x -= m_leftX;
    // Widened before the shift, since a 32-bit value would overflow from 8388608 upwards.
    const long long code = static_cast<long long>(y) << 8;
    for (const std::vector<int>* list : { &m_chunkBoxes, &m_barlineBoxes }) {
        for (const int index : *list) {
            CChunkBox* box = m_pBoxPool->FindRecord(index);
            if (box == nullptr)
                continue;
            const CRect& rect = box->GetRect();
            if (rect.left <= x && x <= rect.right && rect.top <= code && code <= rect.bottom
                && box->MatchesTool(toolFlags, command, mode))
                return box;
        }
    }
    return nullptr;
}

int CENFStaff::FindVerticalEventBox(const CChunk* verticalEvent) const
{
    for (const int index : m_eventBoxes) {
        const CChunkBox* box = m_pBoxPool->FindRecord(index);
        if (box != nullptr && box->GetChunk() == verticalEvent)
            return index;
    }
    return -1;
}

// The conversion needs this row selected, so the caller's selection is saved and put back.
CRect CENFStaff::ToBoxSpace(const CRect& band, CScoreDrawContext& dc) const
{
    const CENFStaff* previous = dc.GetStaffRow();
    dc.SetStaffRow(this);
    CRect rect(band.left - m_leftX, dc.YToStep(band.top, false, CScoreDrawContext::kRowSelf) << 8,
               band.right - m_leftX, dc.YToStep(band.bottom, false, CScoreDrawContext::kRowSelf) << 8);
    dc.SetStaffRow(previous);
    // Steps count upwards while device y counts downwards, so the band's top edge gets the larger
    // code and the rectangle arrives upside down.
    rect.NormalizeRect();
    return rect;
}

// Adds to the indexes already in the vector and looks at chunk boxes only, in their order of area.
void CENFStaff::CollectBoxesInRect(const CRect& band, CScoreDrawContext& dc, DWORD toolFlags, UINT command, int mode,
                                   std::vector<int>& boxes)
{
    const CRect rect = ToBoxSpace(band, dc);
    for (const int index : m_chunkBoxes) {
        const CChunkBox* box = m_pBoxPool->FindRecord(index);
        if (box != nullptr && box->MatchesTool(toolFlags, command, mode) && box->Intersects(rect))
            boxes.push_back(index);
    }
}

void CENFStaff::CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc, std::vector<CMeasure*>& measures)
{
    const CRect rect = ToBoxSpace(band, dc);
    int x = 0;
    for (CMeasure* measure : m_measures) {
        const int width = measure != nullptr ? measure->GetWidth() : 0;
        // Covers eight steps, the height of four line spacings, so a band that runs entirely above
        // or below this strip selects no measure.
        const CRect area(x, EnfStaffOwnCode(0x8000), x + width, EnfStaffOwnCode(0x8008));
        if (measure != nullptr && CChunkBox::Intersects(area, rect))
            measures.push_back(measure);
        x += width;
    }
}

} // namespace ov
